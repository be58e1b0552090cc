/*
 * Sets up the panel's function controls, keeps their values in range and makes their texts. The
 * range has to be set before setValue clamps against it. ToggleValue and changeMinMax both end in
 * setValue, but only the toggle can reach the outside hook.
 */
#include "params/QvLOtherCont.h"

#include "params/ParamHooks.h"
#include "params/Ror_2_Module.h"

namespace {
constexpr qint64 KindKnob = 3;
} // namespace

void QvLOtherCont::InitializeMe(qint64 code, qint64 section, const QString &caption, qint64 left,
                                qint64 top, qint64 width, qint64 height, qint64 min, qint64 max,
                                qint64 kind, qint64 displayKind)
{
    setUp(code, left, top, width, height, min, max);
    Group = section;
    Caption = caption;
    CntType = kind;
    Param = displayKind;
    LedType = 1;
    if (kind == KindKnob) {
        KnobIndex = 0;
        Range = Max - Min;
    }
}

void QvLOtherCont::Reserved(qint64 code, qint64 section, const QString &caption, qint64 min,
                            qint64 max)
{
    setUpHidden(code, min, max);
    Group = section;
    Caption = caption;
}

void QvLOtherCont::setValue(qint64 value, bool act)
{
    xValue = clampToRange(value);
    xCaption = Ror_2_Module::SndValDes(Param, xValue);
    // Other codes stop here: HOLD (7775) changes only its value and text.
    if (act && (xIndex == CodeVolume || xIndex == CodePlay || xIndex == CodeRecord))
        ParamHooks::otherControlAct(xIndex, xValue);
}

void QvLOtherCont::ToggleValue()
{
    // Any value other than Min goes back to Min.
    setValue(xValue == Min ? Max : Min, true);
}

void QvLOtherCont::changeMinMax(qint64 min, qint64 max, qint64 displayKind)
{
    setMinMax(min, max);
    Param = displayKind;
    if (CntType == KindKnob) {
        KnobIndex = 0;
        Range = Max - Min;
    }
    // Fits the old value into the new range and remakes its text: 100 under a new Max of 64
    // becomes 64.
    setValue(xValue, false);
}

void QvLOtherCont::Scale_Me(float factor)
{
    ScaleP = factor;
    scaleRect(factor);
}
