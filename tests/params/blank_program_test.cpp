// The blank program that every new program starts from lies inside every descriptor's range.
#include "params/ParamHooks.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads the built blank program file and checks each described parameter's stored value against
// its descriptor's Min and Max. The same bytes first go through the resource hook, to confirm that
// BasicProgram returns them unchanged.
constexpr int ProgramSize = 4096;
constexpr qint64 CutoffLow = 34;
constexpr qint64 StateLow = 38;

QByteArray readBlankProgram()
{
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/Basic ProgramRir5.rir5_prog"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 valueAt(const QByteArray &p, qint64 n)
{
    const auto byte = [&](qint64 i) { return qint64(quint8(p[int(i)])); };
    // These two values span two bytes, low byte first: 0xFF then 0x03 reads as 255 + 256 * 3 =
    // 1023.
    if (n == CutoffLow || n == StateLow)
        return byte(n) + 256 * byte(n + 1);
    return byte(n);
}

TEST(BlankProgram, LiesInsideEveryDescriptorsRange)
{
    const QByteArray blank = readBlankProgram();
    if (blank.isEmpty())
        GTEST_SKIP() << "the generated resources are not built yet";
    ASSERT_EQ(blank.size(), ProgramSize);

    // The hook is shared and its lambda refers to a local, so it must be restored before the test
    // returns.
    const auto saved = ParamHooks::blankProgramResource;
    ParamHooks::blankProgramResource = [&] { return blank; };
    EXPECT_EQ(RIR_5_Module::BasicProgram(), blank);
    ParamHooks::blankProgramResource = saved;

    Ror_2_Module::Load_P12_Parameters();
    int checked = 0;
    for (qint64 n = 0; n < Ror_2_Module::ParameterCount; ++n) {
        const QvLVirCont &d = *Ror_2_Module::ParV[size_t(n)];
        const bool described = d.NRPN >= 0 || d.Section > 0;
        if (!described)
            continue;
        ++checked;
        EXPECT_TRUE(d.inRange(valueAt(blank, n)))
            << "parameter " << n << " (" << qPrintable(d.get_Label()) << ") holds " << valueAt(blank, n)
            << ", range " << d.Min << ".." << d.Max;
    }
    // Keeps the test from passing when the loop skipped nearly every slot.
    EXPECT_GT(checked, 800);
}

} // namespace
