// A bank read from a file into the phantom collection (Load Bank From File): a raw bank of
// 65,536 bytes or 16 program dumps. Whatever the bytes, a bank is added whole or nothing is
// added, a raw bank is taken byte for byte, and an added bank exported as program dumps (the
// bank export) reads back as the same bank.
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
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::unfold(data, size, 160 * 1024);
    PhantomClass &p = collection();
    startEmpty(p);
    if (!p.addBankFromFile(bytes, QStringLiteral("from a file"))) {
        Fuzz::check(p.DATA.isEmpty() && p.uCount == -1, "a refused bank file added something");
        return 0;
    }
    Fuzz::check(p.DATA.size() == 1 && p.uCount == 0 && p.DATA[0].size() == PhantomClass::BankSize,
                "a bank file did not add exactly one whole bank");
    if (bytes.size() == PhantomClass::BankSize)
        Fuzz::check(p.DATA[0] == bytes, "a raw bank was not taken byte for byte");
    const QByteArray bank = p.DATA[0];
    const QByteArray file = exported(p, 0);
    Fuzz::check(file.size() == PhantomClass::SysexBankSize, "the bank export is not 16 whole dumps");
    startEmpty(p);
    Fuzz::check(p.addBankFromFile(file, QStringLiteral("exported")), "the bank's own export was refused");
    Fuzz::check(p.DATA.value(0) == bank, "bank export and load differ");
    return 0;
}
