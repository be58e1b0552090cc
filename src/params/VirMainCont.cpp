#include "params/VirMainCont.h"

namespace {
constexpr qint64 KindSlider = 4;
constexpr qint64 SliderThumb = 31;
constexpr qint64 SliderSteps = 61;
} // namespace

void VirMainCont::InitializeMe(qint64 number, qint64 group, const QString &caption, qint64 left,
                               qint64 top, qint64 width, qint64 height, qint64 min, qint64 max,
                               qint64 kind, qint64 nrpn)
{
    if (width <= 0 || height <= 0)
        return;
    Visible = true;
    Group = group;
    NRPN = nrpn;
    setRect(left, top, width, height);
    xIndex = number;
    Caption = caption;
    Min = min;
    Max = max;
    CntType = kind;
    xValue = 0;
    if (kind == KindKnob) {
        Range = max - min;
    } else if (kind == KindSlider) {
        THUMBSize = SliderThumb;
        SliderZone = height;
        Range = (max - min) / SliderSteps;
    }
}
