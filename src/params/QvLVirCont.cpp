#include "params/QvLVirCont.h"

#include "params/ParamHooks.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"

namespace {
// The arpeggiator knob's range counts from its minimum up to the MIDI maximum.
constexpr qint64 ArpKnobTop = 127;
constexpr qint64 KnobCaptionTop = 70;
constexpr qint64 DispatchCallChange = 1;
// The effect type and the effect sync switch decide the captions, ranges and visibility of the
// other effect controls.
constexpr qint64 EffectTypeParameter = 43;
constexpr qint64 EffectSyncParameter = 47;

// Re-adapts the effect section whenever the catalogue's own type or sync descriptor takes a
// value, so every later store (a paste, a received dump) meets the ranges of the new type.
void followEffectType(const QvLVirCont *d)
{
    if (d->xIndex != EffectTypeParameter && d->xIndex != EffectSyncParameter)
        return;
    if (Ror_2_Module::Par(d->xIndex) != d)
        return; // a private copy outside the catalogue
    RIR_5_Module::AdaptEffectSection(Ror_2_Module::ParV[EffectTypeParameter]->xValue,
                                     Ror_2_Module::ParV[EffectSyncParameter]->xValue);
}
} // namespace

void QvLVirCont::InitializeMe(qint64 number, qint64 section, const QString &label, qint64 left,
                              qint64 top, qint64 width, qint64 height, qint64 min, qint64 max,
                              qint64 kind, qint64 displayKind, qint64 /*twelfth*/)
{
    setUp(number, left, top, width, height, min, max);
    Section = section;
    NRPN = number;
    Label = label;
    CntType = kind;
    Param = displayKind;
    LedType = 1;
    if (kind == KindKnob) {
        CaptionTop = KnobCaptionTop;
        KnobIndex = 0;
        Range = Max - Min;
    } else if (kind == KindArpKnob) {
        KnobIndex = 0;
        Range = ArpKnobTop - Min;
    } else if (kind == KindSlider) {
        setUpSlider();
    }
}

void QvLVirCont::Reserved(qint64 number, qint64 section, const QString &label, qint64 min,
                          qint64 max)
{
    setUpHidden(number, min, max);
    Label = label;
    Section = section;
}

void QvLVirCont::InitializeSeq(qint64 number, qint64 group, const QString &label, qint64 min,
                               qint64 max)
{
    xValue = 0;
    Group = group;
    NRPN = number;
    CntType = KindNone;
    xIndex = number;
    Label = label;
    Min = min;
    Max = max;
}

void QvLVirCont::setValue(qint64 value, bool send)
{
    const qint64 v = clampToRange(value);
    xValue = v;
    followEffectType(this);
    if (send && NRPN >= 0)
        ParamHooks::sendParamChange(DispatchCallChange, xIndex, Param, NRPN, v, true);
}

void QvLVirCont::ToggleValue()
{
    setValue(xValue == Min ? Max : Min, true);
}

void QvLVirCont::Increment()
{
    setValue(xValue < Max ? xValue + 1 : Min, true);
}

void QvLVirCont::changeMinMax(qint64 min, qint64 max, qint64 displayKind)
{
    setMinMax(min, max);
    Param = displayKind;
    if (CntType == KindKnob) {
        KnobIndex = 0;
        Range = Max - Min;
    } else if (CntType == KindArpKnob) {
        KnobIndex = 0;
    }
    setValue(xValue, false);
}

QString QvLVirCont::get_Label() const
{
    return altLabel.isEmpty() ? Label : altLabel;
}

QString QvLVirCont::get_Caption() const
{
    return captionFor(xValue);
}

QString QvLVirCont::captionFor(qint64 value) const
{
    return Ror_2_Module::SndValDes(Param, clampToRange(value));
}

void QvLVirCont::ScaleMe(float factor)
{
    ScaleP = factor;
    scaleRect(factor);
}
