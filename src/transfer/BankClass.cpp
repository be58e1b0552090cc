/*
 * Fills staging banks from the program banks or from given programs, and feeds one bank's programs
 * to the running transmission. The Write_ methods copy first and then open the run; the Send_
 * methods send what is already staged. During a run, Transmit_Start resets INCR, Transmit_Prog
 * offers the next whole program, and Transmit_Written moves on after its dump has left, until
 * Transmit_Prog finds none and ends the bank.
 */
#include "BankClass.h"

#include "core/Declaration_Module.h"
#include "core/ZZZZZ.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"

namespace {

// Both ends are included, so range(16, 31) holds 16 banks; a last below first gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> r;
    for (int i = first; i <= last; ++i)
        r.append(i);
    return r;
}

bool isStagingBank(int bank)
{
    return bank >= 0 && bank < Transmit_Support::StagingBanks;
}

} // namespace

BankClass::BankClass(int bank)
    : bank_Index(bank)
{
}

void BankClass::CopyFromBank(int bank)
{
    if (!isStagingBank(bank))
        return;
    BankClass *target = Transmit_Support::P5_Bank[bank].get();
    // This bank's own slot is refilled in place when it already holds an object; another index, or
    // an empty slot, goes through stage().
    if (bank != bank_Index || !target)
        target = &Transmit_Support::stage(bank);
    for (int i = 0; i < Programs; ++i)
        target->PRG[i].CopyFrom(Declaration_Module::RA5_PROG(bank, i));
}

void BankClass::Write_Bank(int destination, bool startAtOnce)
{
    CopyFromBank(bank_Index);
    Send_Bank(destination, startAtOnce);
}

void BankClass::Write_Banks_USER(bool startAtOnce)
{
    for (int i = 0; i < Declaration_Module::UserBanks; ++i)
        CopyFromBank(i);
    TransmitRun::ShowAndSend(1, range(0, 15), range(0, 15), startAtOnce);
}

void BankClass::Write_Banks_FACTORY(bool startAtOnce)
{
    for (int i = 16; i < Transmit_Support::StagingBanks; ++i)
        CopyFromBank(i);
    TransmitRun::ShowAndSend(2, range(16, 31), range(16, 31), startAtOnce);
}

void BankClass::Write_Banks_ALL(bool startAtOnce)
{
    for (int i = 0; i < Transmit_Support::StagingBanks; ++i)
        CopyFromBank(i);
    TransmitRun::ShowAndSend(3, range(0, 31), range(0, 31), startAtOnce);
}

void BankClass::Write_Bank_Phantom(int destination, bool startAtOnce, const std::array<QVL_PROGRAM, Programs> &phantom)
{
    if (!isStagingBank(destination))
        return;
    BankClass *target = Transmit_Support::P5_Bank[destination].get();
    if (destination != bank_Index || !target)
        target = &Transmit_Support::stage(destination);
    // A working program without data stays empty here and is skipped with "...".
    for (int i = 0; i < Programs; ++i)
        target->PRG[i].CopyFrom(phantom[i]);
    Send_Bank(destination, startAtOnce);
}

void BankClass::Send_Bank(int destination, bool startAtOnce)
{
    send_To_Bank = destination;
    TransmitRun::ShowAndSend(0, {bank_Index}, {destination}, startAtOnce);
}

void BankClass::Send_Selected(const QList<int> &sources, const QList<int> &destinations, bool startAtOnce)
{
    TransmitRun::ShowAndSend(4, sources, destinations, startAtOnce);
}

// Unlike Write_Banks_ALL, nothing is copied first: the banks go out as they were staged.
void BankClass::Send_Banks_ALL(bool startAtOnce)
{
    TransmitRun::ShowAndSend(3, range(0, 31), range(0, 31), startAtOnce);
}

void BankClass::Transmit_Start(int destination)
{
    send_To_Bank = destination;
    INCR = 0;
    Transmit_Prog();
    // Fetched after Transmit_Prog, whose first send may already have failed; a failed run is left
    // untouched here.
    TransmitRun *run = TransmitRun::current();
    if (run && !run->failed()) {
        run->setProgress(0);
        run->disableStart();
    }
}

void BankClass::Transmit_Prog()
{
    TransmitRun *run = TransmitRun::current();
    // A program without a whole record is passed over ("..."): the next dump keeps its pause
    // after the last one that left all the same.
    while (INCR < Programs && !PRG[INCR].OK()) {
        if (run) {
            run->setStatus(QStringLiteral("..."));
            run->setProgress(int(INCR));
        }
        ++INCR;
    }
    // Reached when the rest of the bank is empty as well as after program 15; INCR is then 16.
    if (INCR > Programs - 1) {
        Transmit_End();
        return;
    }
    // INCR stays put while the dump is on its way: with slot 0 empty and slot 1 whole, slot 1 is
    // sent and only Transmit_Written makes it 2.
    if (run)
        run->sendProgram(PRG[INCR], send_To_Bank, int(INCR));
}

void BankClass::Transmit_Written()
{
    // A call after the bank's end must not index PRG[16].
    if (INCR > Programs - 1)
        return;
    if (TransmitRun *run = TransmitRun::current()) {
        run->setStatus(QStringLiteral("Writing  to: ") + Declaration_Module::FormatPrg(send_To_Bank, INCR)
                       + QStringLiteral("   ") + PRG[INCR].trimName());
        run->setProgress(int(INCR));
    }
    ++INCR;
}

void BankClass::Transmit_End()
{
    if (TransmitRun *run = TransmitRun::current())
        run->bankDone();
}

QString BankClass::get_Prog_Format(int program) const
{
    // Numbered by the source bank, while the status line in Transmit_Written uses the destination.
    return Declaration_Module::FormatPrg(bank_Index, program);
}

QString BankClass::get_BankDest_Format(int bank) const
{
    return QStringLiteral("Bank ") + Declaration_Module::FormatBank(bank);
}

QString BankClass::get_BankDest_Format_sm(int bank) const
{
    return QStringLiteral("Bank ") + Declaration_Module::FormatBankSmall(bank);
}
