// A program bank file (".rir5_bank" or ".syx", Load Bank): exactly 16 program dumps. Whatever
// the bytes, a bank is taken exactly when the file's messages (as FuzzSupport states them) are
// 16 program dumps, the bank loader then gets the 16 programs the dumps carry in their order,
// and a bank saved with Save Bank opens again as the same 16 programs.
//
// Input: the file in the compact form.
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/StagingBanks.h"

#include "core/Declaration_Module.h"
#include "sysex/File_Manager.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"
#include "transfer/Transmit_Support.h"

namespace {

constexpr int kSlots = 16;

// The bank as the loader staged it (bank 0 of the data it was given), or empty.
QByteArray open(const QString &path)
{
    Fuzz::openIntoStaging(path, [] { File_Manager::Load_Single_Bank_As(4); });
    return Fuzz::bankLoad().calls == 0 ? QByteArray() : Fuzz::stagedBankBytes(0);
}

} // namespace

void Fuzz::targetSetUp()
{
    Fuzz::wireBankLoader();
    Declaration_Module::InitBankMemory();
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    QByteArray file;
    for (int p = 0; p < kSlots; ++p)
        file += ZZZZZ::Format_T5_PROGRAM_Data(Fuzz::program(QStringLiteral("Bank %1").arg(p), p), 2, p);
    // A bank, and a dump too few or too many around it.
    const qsizetype dump = Fuzz::kProgramDumpBytes;
    return {{QStringLiteral("bank"), Fuzz::fold(file)},
            {QStringLiteral("fifteen"), Fuzz::fold(file.left(15 * dump))},
            {QStringLiteral("seventeen"), Fuzz::fold(file + file.right(dump))}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] {
        Transmit_Support::clearAll();
    });
    const QByteArray bytes = Fuzz::unfold(data, size, 160 * 1024);
    Fuzz::putDataFile(QStringLiteral("opened.rir5_bank"), bytes);
    const QByteArray bank = open(Fuzz::dataFolder() + QStringLiteral("opened.rir5_bank"));
    // The programs the file's dumps carry, in file order: a bank when they are 16 program dumps.
    const QList<QByteArray> messages = Fuzz::sysexMessages(bytes);
    QByteArray carried;
    for (const QByteArray &m : messages)
        carried += m.size() == Fuzz::kProgramDumpBytes && m.startsWith("\xF0\x10\x5A\x02") ? Fuzz::programOfDump(m) : QByteArray();
    const bool isBank = messages.size() == kSlots && carried.size() == kSlots * 4096;
    Fuzz::check((Fuzz::bankLoad().calls != 0) == isBank, isBank ? "a file of 16 program dumps was refused"
                                                                : "a file that is not 16 program dumps reached the bank loader");
    if (!isBank)
        return 0;
    Fuzz::check(Fuzz::bankLoad().calls == 1 && Fuzz::bankLoad().start == 4, "the bank did not go once to the chosen bank");
    Fuzz::check(bank == carried, "the bank is not what the dumps carry");

    for (int p = 0; p < kSlots; ++p)
        Declaration_Module::RA5_PROG(7, p).SetData(bank.mid(p * 4096, 4096));
    const QString saved = Fuzz::dataFolder() + QStringLiteral("saved.rir5_bank");
    Fuzz::answerDialogWith(saved);
    Fuzz::check(File_Manager::Save_Single_Bank_As(7, QStringLiteral("saved")), "the bank could not be saved");
    Fuzz::check(open(saved) == bank, "bank save and open differ");
    return 0;
}
