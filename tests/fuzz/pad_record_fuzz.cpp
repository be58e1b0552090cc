// The XY pad's 100-byte record (the pad file "soundPadT.prfn" and the pad block of the generator
// and morpher settings). Whatever the bytes, the preset it adds drives only parameters of the
// list or none, and its record read back gives the same preset and the same record.
//
// Input: the record as it stands in the file (a shorter one changes nothing).
#include "fuzz/support/FuzzSupport.h"

#include "performance/PadPresetClass.h"

namespace {

void checkPreset(const PadPresetClass &pads)
{
    const qint64 parameters[] = {pads.Par_Pad_XA(), pads.Par_Pad_XB(), pads.Par_Pad_YA(), pads.Par_Pad_YB()};
    for (qint64 p : parameters)
        Fuzz::check(p < 4096, "a pad assignment drives a parameter outside the program", QString::number(p));
    Fuzz::check(pads.get_Pad_Name().size() <= PadPresetClass::NameBytes, "a pad name longer than its field");
}

} // namespace

void Fuzz::targetSetUp() {}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    PadPresetClass pads;
    QList<Fuzz::Seed> seeds;
    for (qint64 n = 0; n <= pads.Size(); ++n) {
        pads.set_CurPad(n);
        seeds.append({QStringLiteral("factory-%1").arg(n), pads.Pad_Collect()});
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray block(reinterpret_cast<const char *>(data), qsizetype(size));
    PadPresetClass pads;
    const qint64 before = pads.Size();
    pads.Pad_Add(block);
    if (block.size() < PadPresetClass::RecordSize) {
        Fuzz::check(pads.Size() == before, "a short pad record added a preset");
        return 0;
    }
    Fuzz::check(pads.Size() == before + 1 && pads.curPad() == pads.Size(), "a pad record did not add one current preset");
    checkPreset(pads);
    const QByteArray record = pads.Pad_Collect();
    Fuzz::check(record.size() == PadPresetClass::RecordSize, "a pad record that is not 100 bytes");
    PadPresetClass again;
    again.Pad_Add(record);
    checkPreset(again);
    Fuzz::check(again.get_Pad_Name() == pads.get_Pad_Name() && again.get_Pad_XA() == pads.get_Pad_XA()
                    && again.get_Pad_XB() == pads.get_Pad_XB() && again.get_Pad_YA() == pads.get_Pad_YA()
                    && again.get_Pad_YB() == pads.get_Pad_YB(),
                "pad record save and load give another preset");
    Fuzz::check(again.Pad_Collect() == record, "a pad record changed on its second save");
    return 0;
}
