// The value texts of the global settings: numeric ones computed, the others from the lists below
// (value 0 first), and the names of the instrument's alternative tunings.
#include "params/Global_Module.h"

#include <array>
#include <span>

namespace Global_Module {

namespace {

// The position is the stored value of setting 24, so the order can't change without renaming
// tunings already in use. The fixed size catches a name too many at compile time, but a dropped
// name still compiles: later ones move down and the last entry becomes null.
constexpr std::array<const char *, 65> TuningNames{
    "Equal Temperam.", "HrmA1-60", "HrmA-12T", "Meantone", "1/4 Tone Equal Temp.",
    "19 Tone Equal Temp.", "31 Tone Equal Temp.", "Pythagorean C", "JI A7/5D", "3-5 Latt A",
    "3-7 Latt A", "7 Lim Blk C", "Pel Slen B", "JI Maj Yam", "JI Min Yam", "Partch 11",
    "Arabian C", "12 of 19t ET", "12 of 31mean", "Rilay Albion C#", "Artusi Lute",
    "JS Bach WellTemp", "Bulgarian Pipes", "Carlos Alpha", "Carlos Beta", "Carlos Gamma",
    "Carlos SuperJust", "Carlos Jl-24", "Chalmers Jl-1", "Chalmers Jl-3", "Chalmers Jl-4",
    "Chinese 4th cent", "Chinese Lu Scale", "Colonna 1", "Colonna2", "Darreg Jl-19",
    "Dorian Diatonic", "Duodenarium 12t", "Ellis Jl Hrmnium", "Emp Slendro", "Emp Tibetan",
    "Erlangen Jl", "Euler MOnochord", "Fokker 7lim Jl", "Bagpipe G", "Gam UdanMas",
    "Grady 7lim Jl", "Harm+SubHarm", "Harrison M. Jl F", "Helmholtz Pure", "Indian Hindustan",
    "Indian Carnatic", "Indian Vina", "Jl 7 Lim 12.1", "Jl 7 Lim 12.2", "Jl 7 Lim 12.3",
    "Jl 3+7 lim 17t", "Johnston 11 lim", "Meantone Comma", "Rousseau 1768", "Santur 16y",
    "Valotti", "Young-LM Guitar", "Young-LM WTPnor", "Young-T WellTmp"};

// Shared by settings 9, 10, 13, 14, 16, 25 and 28; a change of wording shows in all seven.
constexpr const char *OffOn[] = {"OFF", "ON"};
constexpr const char *ClockMode[] = {"OFF", "Out", "Out No S/S", "In", "In / Thru", "In No S/S"};
constexpr const char *CableIn[] = {"MIDI port", "USB"};
constexpr const char *CableOut[] = {"None", "MIDI", "USB", "ALL"};
// Serves both the send setting (6) and the receive setting (8).
constexpr const char *ParamMode[] = {"OFF", "CC", "NRPN"};
constexpr const char *SysexCable[] = {"MIDI", "USB"};
constexpr const char *OutSelect[] = {"OFF", "MIDI", "USB", "ALL"};
constexpr const char *LocalControl[] = {"All Off", "Key/Wh Off", "ON"};
constexpr const char *MonoStereo[] = {"Mono", "Stereo"};
constexpr const char *PotMode[] = {"Relative", "PassThru", "Jump"};
constexpr const char *PedalFunction[] = {"Breath CC2", "Foot CC4", "Exp CC11", "LPF Full", "LPF Half"};
constexpr const char *PedalPolarity[] = {"Normal", "Reversed"};
constexpr const char *FootSwitch[] = {"Sustain", "Arp Hold", "Arp Hold Mom", "Seq Start/Stop"};
constexpr const char *BeatSync[] = {"Off", "Quantize"};

// Ties a setting number to its texts. The span takes its length from the array, which is the upper
// bound MainValDes checks against.
struct TextList
{
    qint64 global;
    std::span<const char *const> texts;
};

//  global  texts
const TextList Lists[] = {
    {  3, ClockMode},
    {  4, CableIn},
    {  5, CableOut},
    {  6, ParamMode},
    {  8, ParamMode},
    {  9, OffOn},
    { 10, OffOn},
    { 11, SysexCable},
    { 12, OutSelect},
    { 13, OffOn},
    { 14, OffOn},
    { 16, OffOn},
    { 17, LocalControl},
    { 18, MonoStereo},
    { 19, PotMode},
    { 20, PedalFunction},
    { 21, PedalPolarity},
    { 22, FootSwitch},
    { 25, OffOn},
    { 28, OffOn},
    { 29, BeatSync},
};

// Centres the stored 0..24 on zero: 0 reads "-12", 12 reads "0" and 24 reads "12".
constexpr qint64 CoarseOffset = 12;
// Centres 0..100 in the same way: 0 reads "-50" and 100 reads "50".
constexpr qint64 FineOffset = 50;
constexpr qint64 LastChannel = 16;
// This and the next limit have to equal Max in the rows of settings 26 and 27, or valid curves
// lose their text.
constexpr qint64 LastAftertouchCurve = 7;
constexpr qint64 LastVelocityCurve = 6;

QString curve(qint64 value, qint64 last)
{
    return value >= 0 && value <= last ? QStringLiteral("Curve ") + QString::number(value + 1) : QString();
}

} // namespace

QString MasterScale(qint64 index)
{
    // Negative indexes have to be refused before the cast to size_t, which would turn them into
    // huge ones.
    if (index < 0 || index >= qint64(TuningNames.size()))
        return QString();
    return QString::fromLatin1(TuningNames[size_t(index)]);
}

// Computed texts are answered in the switch; other settings leave it through default and are
// looked up in Lists.
QString MainValDes(qint64 global, qint64 value)
{
    switch (global) {
    case 0: return QString::number(value - CoarseOffset);
    case 1: return QString::number(value - FineOffset);
    case 2:
        if (value == 0)
            return QStringLiteral("All Channels");
        return value > 0 && value <= LastChannel ? QStringLiteral("Channel ") + QString::number(value) : QString();
    case 24: return QString::number(value + 1) + QStringLiteral(". ") + MasterScale(value);
    case 26: return curve(value, LastAftertouchCurve);
    case 27: return curve(value, LastVelocityCurve);
    default: break;
    }
    // The first entry with the number decides, so a value beyond its texts ends the search with an
    // empty string.
    for (const TextList &l : Lists) {
        if (l.global == global)
            return value >= 0 && value < qint64(l.texts.size()) ? QString::fromLatin1(l.texts[size_t(value)]) : QString();
    }
    return QString();
}

} // namespace Global_Module
