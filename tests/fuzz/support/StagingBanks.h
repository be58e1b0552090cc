#pragma once
// For the targets whose files end in the bank loader: its loaders wired as the application
// wires them (SysexHooks → the staging banks of Transmit_Support, the window left out), and the
// staged programs read back.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace Fuzz {

struct BankLoad
{
    int calls = 0;       // loads that reached the bank loader
    QString name;        // the file name it was given
    int start = -2;      // the destination it was given
    QList<QByteArray> messages; // the SysEx messages handed over (the SysEx road)
};
// Wires SysexHooks::loadBanksToBanks and loadSysexToBanks to the staging banks.
void wireBankLoader();
BankLoad &bankLoad();
// Empties the staging banks, answers the open dialog with `path` and runs the command that opens
// the file.
void openIntoStaging(const QString &path, const std::function<void()> &command);
// The record staged for bank b, slot p (empty when none).
QByteArray staged(int bank, int slot);
// The 16 records staged for bank b, back to back.
QByteArray stagedBankBytes(int bank);
// True when a loader put a program into staging bank b.
bool stagedBank(int bank);

} // namespace Fuzz
