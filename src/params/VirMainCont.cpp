/*
 * Fills in the descriptor of one global setting, leaving place and limits to ControlRect's setUp
 * and adding a range only for knobs and sliders.
 */
#include "params/VirMainCont.h"

namespace {
constexpr qint64 KindSlider = 4;
} // namespace

void VirMainCont::InitializeMe(qint64 number, qint64 group, const QString &caption, qint64 left,
                               qint64 top, qint64 width, qint64 height, qint64 min, qint64 max,
                               qint64 kind, qint64 nrpn)
{
    // Returns before anything is stored, so earlier contents stay.
    if (width <= 0 || height <= 0)
        return;
    setUp(number, left, top, width, height, min, max);
    Group = group;
    NRPN = nrpn;
    Caption = caption;
    CntType = kind;
    if (kind == KindKnob)
        Range = max - min;
    else if (kind == KindSlider)
        setUpSlider();
}
