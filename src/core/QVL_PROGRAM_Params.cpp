// Single parameter changes: the one place where a value from the panel or from the instrument
// is written into the edit program and its control brought in line. Nothing here sends.
#include "core/QVL_PROGRAM.h"

#include "core/Seqen_Module.h"
#include "core/Services.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"

#include <algorithm>

using namespace ProgramLayout;

namespace {

constexpr int SectionFirst = 1;
constexpr int SectionLast = 20;
constexpr int NoteMax = 127;
constexpr int TwoByteMax = 0xFFFF;

// A received value clamped to the descriptor's range. Bytes the catalogue leaves without a
// range keep the raw value.
int clampedFor(int number, int value)
{
    const QvLVirCont *d = Ror_2_Module::Par(number);
    if (!d || d->Max <= d->Min)
        return value;
    return int(d->clampToRange(value));
}

void showOnControl(int number, int value, bool redrawAnySection)
{
    QvLVirCont *d = Ror_2_Module::Par(number);
    if (!d)
        return;
    d->setValue(value, false);
    const int section = int(d->Section);
    Services::setCurParNo(section);
    const bool onPanel = redrawAnySection ? section >= SectionFirst
                                          : section >= SectionFirst && section <= SectionLast;
    if (onPanel)
        Services::paramSetValue(section, number, value);
}

void storeTwoBytes(QVL_PROGRAM &p, int low, int value)
{
    value = std::clamp(value, 0, TwoByteMax);
    const int high = value / 256;
    p.setByte(low + 1, high);
    p.setByte(low, value - 256 * high);
}

} // namespace

void QVL_PROGRAM::SetParamChange(int number, int value)
{
    if (number >= 0 && number < VoiceParamCount)
        SetParVoiceChange(number, value);
}

void QVL_PROGRAM::SetParVoiceChange(int number, int value)
{
    if (number < 0 || number >= VoiceParamCount || !OK())
        return;
    value = clampedFor(number, value);
    if (number == CutOffLow || number == FilterStateLow) {
        set_Exception_Par(number, value);
        return;
    }
    if (number >= EnvAFirst && number <= EnvLast) {
        const int envelope = (number - EnvAFirst) % 2 == 0 ? 0 : 1;
        const int stage = (number - (envelope == 0 ? EnvAFirst : EnvBFirst)) / 2;
        Services::envelopeSetValue(envelope, stage, value);
    }
    setByte(number, value);
    // The effect section's ranges follow its type and sync switch; adapt them here, in the
    // model, so values that arrive next are clamped against the right ranges.
    if (number == EffectType || number == EffectSync)
        RIR_5_Module::AdaptEffectSection(byteAt(EffectType), byteAt(EffectSync));
    showOnControl(number, value, false);
}

void QVL_PROGRAM::set_Exception_Par(int number, int value)
{
    if (number == CutOffLow)
        set_CutOff(value);
    else if (number == FilterStateLow)
        set_FilterState(value);
    else
        return;
    showOnControl(number, value, true);
}

void QVL_PROGRAM::SetParSeqChangeNR(int number, int value)
{
    if (number < SeqLength || number > SeqEnd || !OK())
        return;
    value = clampedFor(number, value);
    setByte(number, value);
    if (QvLVirCont *d = Ror_2_Module::Par(number))
        d->xValue = value;
    if (Seqen_Module::SeqWin_ON)
        Services::sequencerWindowRefresh();
}

int QVL_PROGRAM::get_CutOff() const
{
    return byteAt(CutOffLow) + 256 * byteAt(CutOffHigh);
}

void QVL_PROGRAM::set_CutOff(int value)
{
    storeTwoBytes(*this, CutOffLow, value);
}

int QVL_PROGRAM::get_FilterState() const
{
    return byteAt(FilterStateLow) + 256 * byteAt(FilterStateHigh);
}

void QVL_PROGRAM::set_FilterState(int value)
{
    storeTwoBytes(*this, FilterStateLow, value);
}

bool QVL_PROGRAM::is_Unison() const
{
    return byteAt(UnisonOn) > 0;
}

bool QVL_PROGRAM::is_REVERB_ON() const
{
    return byteAt(ReverbOn) > 0;
}

bool QVL_PROGRAM::is_FX_ON() const
{
    return byteAt(EffectOn) > 0;
}

void QVL_PROGRAM::set_KeySplit(int note)
{
    setByte(SplitNote, std::clamp(note, 0, NoteMax));
}

void QVL_PROGRAM::set_KeyOctave(int)
{
}
