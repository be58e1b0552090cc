// Breeding and morphing: both walk the parameter list, skip excluded entries, and carry every
// other byte over from the first program. The cutoff and the filter state are worked on as
// whole two-byte values and split again when a record is written.
#include "core/GeneratParClass.h"

#include "core/Declaration_Module.h"
#include "core/MorpherModule.h"
#include "params/Ror_2_Module.h"

#include <cmath>

namespace {

constexpr int CutOffLow = 34;
constexpr int CutOffHigh = 35;
constexpr int FilterStateLow = 38;
constexpr int FilterStateHigh = 39;
constexpr int RecordSize = QVL_PROGRAM::Size;

} // namespace

// Entries 34 and 38 hold whole two-byte values; the high bytes left at 35 and 39 are ignored when
// programFrom splits the values again. Bytes beyond a short record stay zero.
std::vector<int> GeneratParClass::valueTable(const QVL_PROGRAM &program)
{
    std::vector<int> t(RecordSize, 0);
    const QByteArray &d = program.Data();
    for (int j = 0; j < RecordSize && j < d.size(); ++j)
        t[j] = quint8(d.at(j));
    t[FilterStateLow] = program.get_FilterState();
    t[CutOffLow] = program.get_CutOff();
    return t;
}

// Expects a full table of RecordSize entries. The mask alone would lose the upper part of a whole
// value, so both halves are written afterwards: a cutoff of 300 at 34 becomes 44 there and 1 at
// 35.
QVL_PROGRAM GeneratParClass::programFrom(const std::vector<int> &values)
{
    QByteArray r(RecordSize, '\0');
    for (int j = 0; j < RecordSize; ++j)
        r[j] = char(values[j] & 0xFF);
    r[CutOffLow] = char(values[CutOffLow] % 256);
    r[CutOffHigh] = char(values[CutOffLow] / 256);
    r[FilterStateLow] = char(values[FilterStateLow] % 256);
    r[FilterStateHigh] = char(values[FilterStateLow] / 256);
    QVL_PROGRAM p;
    p.SetData(r);
    return p;
}

int GeneratParClass::clampToDescriptor(int parameter, int value)
{
    const QvLVirCont *d = Ror_2_Module::Par(parameter);
    if (!d)
        return qBound(0, value, 255);
    // The maximum first, as the descriptors do.
    return int(d->clampToRange(value));
}

void GeneratParClass::Generate_P3(int mode, int bankA, int programA, int bankB, int programB)
{
    std::unique_ptr<GeneratorRandom> random = randomFactory ? randomFactory() : nullptr;
    if (!random)
        random = std::make_unique<SeededGeneratorRandom>(QRandomGenerator::system()->generate());
    // Both tables are copies, so the second RA5_PROG call cannot alter the first parent, even when
    // both indexes lie outside the bank table and share one fallback program.
    const std::vector<int> a = valueTable(Declaration_Module::RA5_PROG(bankA, programA));
    const std::vector<int> b = valueTable(Declaration_Module::RA5_PROG(bankB, programB));
    // Starts from A and is reused for all children: included entries are rewritten each time,
    // while excluded and unlisted ones keep A's value.
    std::vector<int> work = a;
    auto &kids = Declaration_Module::MW_Kid;
    if (kids.size() < size_t(ChildCount))
        kids.resize(ChildCount);

    for (int i = 0; i < ChildCount; ++i) {
        for (int k = 0; k <= GenPar_Count; ++k) {
            if (isExcluded(k))
                continue;
            const int m = GenPar_Inx[k];
            int v = a[m];
            switch (mode) {
            case ModeMix:
            case ModeMutate:
                v = random->between(0, 1) == 0 ? a[m] : b[m];
                break;
            case ModeMorph: {
                // Dividing by 99 makes child 0 equal A and child 99 equal B before clamping. Floor
                // rounds falling values down: from 10 to 5, child 50 gives 10 + floor(-2.53) = 7.
                const double f = i / 99.0;
                v = a[m] + int(std::floor(double(b[m] - a[m]) * f));
                break;
            }
            case ModeRandom: {
                const QvLVirCont *d = Ror_2_Module::Par(m);
                v = d ? random->between(int(d->Min), int(d->Max)) : random->between(0, 255);
                break;
            }
            default:
                break;
            }
            // Clamping comes before the split, so the cutoff is limited as a whole value, not byte
            // by byte.
            work[m] = clampToDescriptor(m, v);
        }
        kids[i] = programFrom(work);
    }
}

void GeneratParClass::Morph_Function()
{
    if (!MOM_P12.OK() || !DAD_P12.OK())
        return;
    const std::vector<int> a = valueTable(MOM_P12);
    const std::vector<int> b = valueTable(DAD_P12);
    std::vector<int> step = a;
    for (int i = 0; i < MorpherModule::StepCount; ++i) {
        const double f = i / 100.0;
        for (int k = 0; k <= GenPar_Count; ++k) {
            if (isExcluded(k))
                continue;
            const int m = GenPar_Inx[k];
            // Truncation toward zero of the double, as the morph has always been computed.
            const int v = int(double(b[m] - a[m]) * f + a[m]);
            // The start value is added before truncation: from 10 to 5, step 50 computes 7.5 and
            // passes 7 to the clamp.
            step[m] = clampToDescriptor(m, v);
        }
        MorpherModule::Morphers[i] = programFrom(step);
    }
}
