// Value texts of the catalogue: what a value reads under each value-display kind.
#include "params/CaptionModule.h"
#include "params/Ror_2_Module.h"
#include "params/ValueTextTables.h"

namespace Ror_2_Module {

namespace {

using ValueTextTables::entry;

// Kind 21 shows the value minus this centre: 0 reads -127, 127 reads 0 and 130 reads 3, with no
// plus sign, unlike the detune texts.
constexpr qint64 AmountCentre = 127;      // kind 21: signed amounts around 127
constexpr qint64 ArpRepeatCount = 4;      // kind 4: 0..3
constexpr qint64 DetuneCentreLow = 31;    // kind 223: 0..31 read -31..0
constexpr qint64 DetuneCentre = 32;       // kind 223: 32 reads 0, above it +1..
constexpr qint64 MostVoicesIndex = 4;     // kind 191: 1..4 read "2 Voices".."5 Voices"
constexpr qint64 ChordIndex = 5;
constexpr qint64 BendUpMax = 12;
constexpr qint64 BendDownMax = 24;
constexpr qint64 FilterHalf = 256;        // kind 572: LP 256..1 below, HP 1..256 from here

QString num(qint64 v)
{
    return QString::number(v);
}

QString unisonVoices(qint64 v)
{
    if (v == 0)
        return QStringLiteral("1 Voice");
    // The stored value is one below the number of voices, so 1 reads "2 Voices" and 4 reads "5
    // Voices"; 0 has its own case above because of the singular.
    if (v >= 1 && v <= MostVoicesIndex)
        return num(v + 1) + QStringLiteral(" Voices");
    if (v == ChordIndex)
        return QStringLiteral("Chord");
    // No text from 6 on, which also ends the value menu after the "Chord" row.
    return {};
}

// Two neighbouring values read 0: 31 through the subtraction (31 - 31) and 32 through its own
// case. The signed amounts lie on both sides of that pair, 30 reading -1 and 33 reading +1.
QString detune(qint64 v)
{
    if (v < DetuneCentre)
        return num(v - DetuneCentreLow);
    if (v == DetuneCentre)
        return QStringLiteral("0");
    // QString::number writes no plus sign, so it is put in front here: 40 reads "+8".
    return QStringLiteral("+") + num(v - DetuneCentre);
}

// The two halves meet without a zero: 255 reads "LP 1" and 256 reads "HP 1". The numbers grow away
// from that middle, so 0 reads "LP 256" and 511 reads "HP 256".
QString filterState(qint64 v)
{
    if (v < FilterHalf)
        return QStringLiteral("LP ") + num(FilterHalf - v);
    return QStringLiteral("HP ") + num(v - (FilterHalf - 1));
}

} // namespace

// These wrappers turn the table's C string into a QString. A value outside the list gives an empty
// but not null QString, so test the result with isEmpty(), not isNull().
QString ValDes_GlideMode(qint64 v) { return entry(ValueTextTables::GlideMode, v); }
QString ValDes_LfoShape(qint64 v) { return entry(ValueTextTables::LfoShape, v); }
QString ValDes_LfoFrqSync(qint64 v) { return entry(ValueTextTables::LfoSync, v); }
QString ValDes_Destination(qint64 v) { return entry(ValueTextTables::Destination, v); }
QString ValDes_Sources(qint64 v) { return entry(ValueTextTables::Source, v); }
QString ValDes_uKeyAss(qint64 v) { return entry(ValueTextTables::KeyAssign, v); }
QString ValDes_arpmode(qint64 v) { return entry(ValueTextTables::ArpMode, v); }
QString ValDes_arpTimeSig(qint64 v) { return entry(ValueTextTables::ClockDivide, v); }
QString ValDes_FX_type1(qint64 v) { return entry(ValueTextTables::EffectType, v); }

// An unknown kind and a value without a text both give an empty string. BuildValueMenu takes the
// first empty text as the end of its list, so a gap inside a kind would hide every value after it.
QString SndValDes(qint64 kind, qint64 v)
{
    switch (kind) {
    case Disp::Number: return num(v);
    case Disp::ArpMode: return ValDes_arpmode(v);
    case Disp::ArpOctave: return entry(ValueTextTables::ArpOctave, v);
    case Disp::ArpRepeat: return v < ArpRepeatCount ? num(v) : QString();
    case Disp::ClockDivide: return ValDes_arpTimeSig(v);
    case Disp::Tempo: return num(v) + QStringLiteral(" bpm");
    case Disp::Destination: return ValDes_Destination(v);
    case Disp::GlideMode: return ValDes_GlideMode(v);
    case Disp::LfoSync: return ValDes_LfoFrqSync(v);
    case Disp::LfoShape: return ValDes_LfoShape(v);
    case Disp::OnOff: return v > 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
    case Disp::OscNote: return CaptionModule::KeyListCol_osc(v);
    case Disp::Source: return ValDes_Sources(v);
    case Disp::KeyAssign: return ValDes_uKeyAss(v);
    case Disp::Minus127: return num(v - AmountCentre);
    case Disp::UnisonVoices: return unisonVoices(v);
    case Disp::Detune: return detune(v);
    case Disp::EffectType: return ValDes_FX_type1(v);
    case Disp::OverdriveMix: return entry(ValueTextTables::OverdriveMix, v);
    case Disp::EnvRepeat: return entry(ValueTextTables::EnvRepeat, v);
    case Disp::NoiseType: return entry(ValueTextTables::NoiseType, v);
    // The limit itself is included, so this kind lists thirteen values, 0 to 12.
    case Disp::UpTo12: return v <= BendUpMax ? num(v) : QString();
    case Disp::UpTo24: return v <= BendDownMax ? num(v) : QString();
    case Disp::FilterState: return filterState(v);
    default: return {};
    }
}

} // namespace Ror_2_Module
