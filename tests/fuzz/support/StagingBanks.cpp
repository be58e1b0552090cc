/*
 * Runs an open command against emptied staging banks and reads back what it staged. The hooks note
 * each load in one shared BankLoad, then pass the data to Transmit_Support; they must be wired
 * before openIntoStaging for a load to be noted.
 */
#include "fuzz/support/StagingBanks.h"

#include "fuzz/support/FuzzSupport.h"
#include "sysex/SysexHooks.h"
#include "transfer/Transmit_Support.h"

namespace Fuzz {

BankLoad &bankLoad()
{
    static BankLoad load;
    return load;
}

void wireBankLoader()
{
    SysexHooks::loadBanksToBanks = [](const QByteArray &data, const QString &name, int start) {
        // The right side is built before the assignment, so the count carries on while the other
        // fields are replaced.
        bankLoad() = {bankLoad().calls + 1, name, start, {}};
        Transmit_Support::LoadBankColection(data);
    };
    SysexHooks::loadSysexToBanks = [](const QList<QByteArray> &messages, const QString &name, int start) {
        bankLoad() = {bankLoad().calls + 1, name, start, messages};
        Transmit_Support::LoadSysexColection(messages);
    };
}

void openIntoStaging(const QString &path, const std::function<void()> &command)
{
    Transmit_Support::clearAll();
    // With the record reset, zero calls afterwards means this command reached neither hook.
    bankLoad() = {};
    answerDialogWith(path);
    command();
}

QByteArray stagedBankBytes(int bank)
{
    QByteArray bytes;
    for (int p = 0; p < 16; ++p)
        bytes += staged(bank, p);
    return bytes;
}

QByteArray staged(int bank, int slot)
{
    const auto &entry = Transmit_Support::P5_Bank[size_t(bank)];
    return entry ? entry->PRG[size_t(slot)].GetData() : QByteArray();
}

bool stagedBank(int bank)
{
    const auto &entry = Transmit_Support::P5_Bank[size_t(bank)];
    return entry && entry->Bank_OK;
}

} // namespace Fuzz
