// A bank read from a file into the phantom collection (Load Bank From File): a raw bank of
// 65,536 bytes or 16 program dumps. Whatever the bytes, a bank is added whole or nothing is
// added, which files are taken and the bank each gives are as stated below, and an added bank
// exported as program dumps (the bank export) reads back as the same bank.
//
// Input: the file in the compact form.
#include "fuzz/support/FuzzSupport.h"

#include "phantom/PhantomClass.h"
#include "sysex/ZUV_Format.h"
#include "core/ZZZZZ.h"

namespace {

PhantomClass &collection()
{
    static PhantomClass phantom;
    return phantom;
}

// ---- the bank a file gives, as this test states it ---------------------------------------------
// A file of 65,536 bytes is the bank as it stands. A file of 75,120 bytes is 16 pieces of 4695
// bytes, each a program dump (F0 10 5A 02 first, F7 last; FuzzSupport states the rest): the bank
// is their programs in order. Any other file, or one piece that is no dump, gives nothing.
QByteArray bankOfFile(const QByteArray &file)
{
    if (file.size() == PhantomClass::BankSize)
        return file;
    if (file.size() != PhantomClass::Programs * Fuzz::kProgramDumpBytes)
        return {};
    QByteArray bank;
    for (int k = 0; k < PhantomClass::Programs; ++k) {
        const QByteArray dump = file.mid(k * Fuzz::kProgramDumpBytes, Fuzz::kProgramDumpBytes);
        if (!dump.startsWith("\xF0\x10\x5A\x02") || !dump.endsWith('\xF7'))
            return {};
        bank += Fuzz::programOfDump(dump);
    }
    return bank;
}

void startEmpty(PhantomClass &p)
{
    p.uCount = -1;
    p.DATA.clear();
    p.BANK_NAME.clear();
}

QByteArray exported(PhantomClass &p, int bank)
{
    for (int i = 0; i < PhantomClass::Programs; ++i)
        p.PHAN_P[i].SetData(p.get_prgData(bank, i));
    p.Format_PhProgram_Bank(0, true);
    return ZUV_Format::Q_BANK_Q.join();
}

} // namespace

void Fuzz::targetSetUp() {}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    QByteArray raw;
    QByteArray dumps;
    for (int p = 0; p < PhantomClass::Programs; ++p) {
        const QByteArray record = Fuzz::program(QStringLiteral("Bank file %1").arg(p), p);
        raw += record;
        dumps += ZZZZZ::Format_T5_PROGRAM_Data(record, 0, p);
    }
    return {
        {QStringLiteral("raw-bank"), Fuzz::fold(raw)},
        {QStringLiteral("sysex-bank"), Fuzz::fold(dumps)},
        // The size of 16 dumps, one piece of which is no program dump.
        {QStringLiteral("sysex-bank-not-all-dumps"), Fuzz::fold(QByteArray(dumps).replace(8 * Fuzz::kProgramDumpBytes + 3, 1, "\x03"))},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::unfold(data, size, 160 * 1024);
    PhantomClass &p = collection();
    startEmpty(p);
    const QByteArray wanted = bankOfFile(bytes);
    if (!p.addBankFromFile(bytes, QStringLiteral("from a file"))) {
        Fuzz::check(wanted.isEmpty(), "a bank file was refused");
        Fuzz::check(p.DATA.isEmpty() && p.uCount == -1, "a refused bank file added something");
        return 0;
    }
    Fuzz::check(!wanted.isEmpty(), "a file that is no bank was taken");
    Fuzz::check(p.DATA.size() == 1 && p.uCount == 0 && p.DATA[0] == wanted, "a bank file did not add exactly the bank it holds");
    const QByteArray bank = p.DATA[0];
    const QByteArray file = exported(p, 0);
    Fuzz::check(file.size() == PhantomClass::SysexBankSize, "the bank export is not 16 whole dumps");
    startEmpty(p);
    Fuzz::check(p.addBankFromFile(file, QStringLiteral("exported")), "the bank's own export was refused");
    Fuzz::check(p.DATA.value(0) == bank, "bank export and load differ");
    return 0;
}
