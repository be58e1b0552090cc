/*
 * Draws a scroll bar from two end pictures and a track, and leaves position and range to
 * ScrollBarCore. On each paint the orientation picks the pair of ends and the track image that
 * goes with them. Host and user moves both pass through SetPosition, so they share the
 * AfterRepaint order.
 */
#include "widgets/LscrollClass.h"

#include "widgets/WidgetPictures.h"

#include <QPainter>

namespace {
const QColor CaptionColor(QRgb(0xFFFFFF));
// Track length of a vertical bar too short to have one.
constexpr int ShortVerticalTrack = 10;
} // namespace

LscrollClass::LscrollClass(QWidget *parent)
    : ScrollBarCore(parent)
{
}

void LscrollClass::SetPosition(int n)
{
    movePosition(n, ChangedOrder::AfterRepaint, true);
}

void LscrollClass::SetMax()
{
    applyMax(Max);
}

QImage LscrollClass::f_Scroll_Ver() const
{
    return verticalTrack(WidgetPictures::Thumb_Ver(), ShortVerticalTrack);
}

QImage LscrollClass::f_Scroll_Hor()
{
    return horizontalTrack(WidgetPictures::Thumb_Hor(), CaptionColor);
}

void LscrollClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (isHorizontal())
        paintEndsAndTrack(g, WidgetPictures::Left_Hor(), WidgetPictures::right_Hor(), f_Scroll_Hor());
    else
        paintEndsAndTrack(g, WidgetPictures::Top_Ver(), WidgetPictures::Bottom_Ver(), f_Scroll_Ver());
}
