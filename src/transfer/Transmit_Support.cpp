/*
 * Fills the shared staging array from file data and starts the transmit commands, each through a
 * write method of one staged bank. Both loaders replace entries 0..31 first, so nothing of an
 * earlier load is left in them, then fill programs and counts. A TransmitRun finds its banks in
 * this same array by index.
 */
#include "Transmit_Support.h"

#include "core/Declaration_Module.h"
#include "core/ZUV_Zip.h"
#include "midi/MIDI_Module.h"
#include "transfer/TransmitRun.h"
#include "transfer/WinPrgSendSpool.h"

namespace Transmit_Support {

namespace {

constexpr int DumpSize = 4695;
constexpr int DumpBankByte = 4;     // 0-based: F0 10 5A 02 bank slot …
constexpr int DumpSlotByte = 5;
constexpr qint64 BankBytes = Declaration_Module::BankBytes;

void recreateStagingBanks()
{
    for (int b = 0; b < StagingBanks; ++b)
        stage(b);
}

} // namespace

std::array<std::shared_ptr<BankClass>, StagingEntries> P5_Bank;

BankClass &stage(int bank)
{
    const int i = qBound(0, bank, StagingEntries - 1);
    P5_Bank[i] = std::make_shared<BankClass>(i);
    return *P5_Bank[i];
}

void clearAll()
{
    for (auto &entry : P5_Bank)
        entry.reset();
}

void LoadSysexColection(const QList<QByteArray> &messages)
{
    recreateStagingBanks();
    for (const QByteArray &m : messages) {
        if (m.size() != DumpSize)
            continue;
        // Read unsigned, so a byte such as 0x80 gives 128 and not a negative index; the upper
        // bounds below are then enough. 1F 0F is the last pair accepted: bank 31, slot 15.
        const int b = quint8(m[DumpBankByte]);
        const int p = quint8(m[DumpSlotByte]);
        if (b >= StagingBanks || p >= BankClass::Programs)
            continue;
        BankClass &bank = *P5_Bank[b];
        if (!bank.PRG[p].SetData(ZUV_Zip::UnPackData(m)))
            continue;
        bank.Bank_OK = true;
        ++bank.NumberOfProg;
    }
}

void LoadBankColection(const QByteArray &data)
{
    recreateStagingBanks();
    // Integer division drops a partial bank: 200,000 bytes give 3 banks, and the last 3,392 bytes
    // are not read.
    const qint64 whole = qMin<qint64>(data.size() / BankBytes, StagingBanks);
    for (qint64 i = 0; i < whole; ++i) {
        BankClass &bank = *P5_Bank[i];
        for (int p = 0; p < BankClass::Programs; ++p) {
            bank.PRG[p].SetData(data.mid(i * BankBytes + qint64(p) * QVL_PROGRAM::Size, QVL_PROGRAM::Size));
            bank.Bank_OK = true;
            ++bank.NumberOfProg;
        }
    }
}

void Transmit_One_Bank(int bank)
{
    if (bank < 0 || bank >= StagingBanks)
        return;
    // The comma stages first and copies the pointer second. The copy keeps the bank alive through
    // its own write even if its entry is replaced meanwhile.
    const auto keep = (stage(bank), P5_Bank[bank]);
    keep->Write_Bank(bank, false);
}

void Transmit_User_Banks()
{
    const auto keep = (stage(0), P5_Bank[0]);
    keep->Write_Banks_USER(false);
}

void Transmit_Factory_Banks()
{
    const auto keep = (stage(16), P5_Bank[16]);
    keep->Write_Banks_FACTORY(false);
}

void Transmit_All_Banks()
{
    const auto keep = (stage(0), P5_Bank[0]);
    keep->Write_Banks_ALL(false);
}

void endSendsForQuit()
{
    if (TransmitRun *run = TransmitRun::current())
        run->endForQuit();
    // A copy, because a spool that goes away removes itself from the live list, which would upset
    // a loop over the original.
    const QList<WinPrgSendSpool *> spools = WinPrgSendSpool::live();
    for (WinPrgSendSpool *spool : spools)
        spool->endForQuit();
    // The window's single writes and requests too: a slot whose write left is stored.
    MIDI_Module::endSinglesForQuit();
}

} // namespace Transmit_Support
