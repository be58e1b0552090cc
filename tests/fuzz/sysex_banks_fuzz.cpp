// A SysEx file opened into the bank loader (Load SysEx File to Banks): every program dump in it
// goes to the bank and slot its own bytes name. Whatever the bytes, the loader gets only whole
// program dumps of the 32 × 16 wanted, each slot holds the program of the last dump for it and
// nothing else, a file without one is told, and the bank memory saved as a SysEx file (Save All
// Banks as SysEx) opens again as the same 512 programs.
//
// Input: the file in the compact form.
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/StagingBanks.h"

#include "core/Declaration_Module.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"
#include "transfer/Transmit_Support.h"

#include <QHash>

namespace {

void open(const QString &path)
{
    Fuzz::clearNotices();
    Fuzz::openIntoStaging(path, [] { Files_Module::F_LOAD(Files_Module::KindSysex, QString(), Files_Module::TargetBanks, 0); });
}

// What each slot should hold: the program of the last whole dump naming it.
QHash<int, QByteArray> expected(const QByteArray &file)
{
    QHash<int, QByteArray> wanted;
    for (const QByteArray &m : Fuzz::sysexMessages(file)) {
        if (m.size() != Fuzz::kProgramDumpBytes)
            continue;
        const int b = quint8(m.at(4));
        const int p = quint8(m.at(5));
        if (b < 32 && p < 16)
            wanted[b * 16 + p] = Fuzz::programOfDump(m);
    }
    return wanted;
}

void checkStaged(const QHash<int, QByteArray> &wanted)
{
    for (int b = 0; b < 32; ++b) {
        bool any = false;
        for (int p = 0; p < 16; ++p) {
            const auto it = wanted.constFind(b * 16 + p);
            const QByteArray got = Fuzz::staged(b, p);
            if (it == wanted.constEnd()) {
                Fuzz::check(Fuzz::staged(b, p).isEmpty() || !Fuzz::stagedBank(b) || got.size() == 4096,
                            "a slot without a dump holds a piece of a program");
                continue;
            }
            any = true;
            Fuzz::check(got == it.value(), "a slot does not hold the program of its last dump",
                        QStringLiteral("bank %1 slot %2").arg(b).arg(p));
        }
        Fuzz::check(any == Fuzz::stagedBank(b), "a bank is marked loaded that got no dump, or the reverse", QString::number(b));
    }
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
    for (int i = 0; i < 3; ++i)
        file += ZZZZZ::Format_T5_PROGRAM_Data(Fuzz::program(QStringLiteral("Dump %1").arg(i), i), i * 11, i * 5);
    QByteArray mixed = QByteArray::fromHex("F07E000602F7") + file.left(ZUV_Zip::kProgramDumpSize)
                       + QByteArray::fromHex("F0105A0F000102F7");
    // Dumps naming a bank or a slot there is not, around the last there is.
    QByteArray edges;
    for (const auto &[bank, slot] : {std::pair{32, 3}, std::pair{31, 15}, std::pair{5, 16}})
        edges += Fuzz::dumpOfProgram(Fuzz::program(QStringLiteral("Edge")), bank, slot);
    return {{QStringLiteral("three-dumps"), Fuzz::fold(file)}, {QStringLiteral("mixed"), Fuzz::fold(mixed)},
            {QStringLiteral("edges"), Fuzz::fold(edges)}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] {
        Transmit_Support::clearAll();
    });
    const QByteArray bytes = Fuzz::unfold(data, size, 256 * 1024);
    Fuzz::putDataFile(QStringLiteral("opened.syx"), bytes);
    open(Fuzz::dataFolder() + QStringLiteral("opened.syx"));
    if (Fuzz::bankLoad().calls == 0)
        return 0;
    const QHash<int, QByteArray> wanted = expected(bytes);
    Fuzz::check(!wanted.isEmpty(), "a file without a program dump reached the bank loader");
    for (const QByteArray &m : Fuzz::bankLoad().messages)
        Fuzz::check(m.size() == Fuzz::kProgramDumpBytes && quint8(m.at(0)) == 0xF0 && quint8(m.at(4)) < 32
                        && quint8(m.at(5)) < 16 && quint8(m.back()) == 0xF7,
                    "the bank loader was handed a message that is no program dump of a bank and slot there are");
    checkStaged(wanted);

    // The staged programs into the bank memory, saved as one SysEx file (512 dumps, 2.4 MB),
    // opened again: on one input in eight, picked by its bytes, so the loader's own checks keep
    // their rate.
    if (qHash(bytes) % 8 != 0)
        return 0;
    Declaration_Module::InitBankMemory();
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        Declaration_Module::RA5_PROG(it.key() / 16, it.key() % 16).SetData(it.value());
    QHash<int, QByteArray> all;
    for (int s = 0; s < 512; ++s)
        all[s] = Declaration_Module::RA5_PROG(s / 16, s % 16).GetData();
    Fuzz::answerDialogWith(Fuzz::dataFolder() + QStringLiteral("saved.syx"));
    Files_Module::F_SAVE(Files_Module::KindSysex, QString(), 0, QByteArray());
    open(Fuzz::dataFolder() + QStringLiteral("saved.syx"));
    checkStaged(all);
    return 0;
}
