/*
 * Paints the silver bars, choosing by orientation between a track laid over a silver background
 * and a track between two end pictures. The track image is built anew at each paint from a thumb
 * picture and the position logic of ScrollBarCore. The vertical pictures come from the function
 * pointers in m_look, which are called without a null check, so a Look must set all three.
 */
#include "widgets/SilverScrollBar.h"

#include "widgets/PictureKit.h"
#include "widgets/rev_Module.h"

#include <QPainter>

namespace {
const QColor ThumbEdge(QRgb(0x808080));
constexpr int BackgroundHeight = 15;
constexpr int ThumbHeight = 15;
// Track length of a vertical bar too short to have one.
constexpr int SilverShortVerticalTrack = 1;
} // namespace

SilverScrollBar::SilverScrollBar(const Look &look, QWidget *parent)
    : ScrollBarCore(parent)
    , m_look(look)
{
}

void SilverScrollBar::SetMax(int m)
{
    applyMax(m);
}

QImage SilverScrollBar::f_Thumb_H() const
{
    const int length = thumbLength();
    QImage pic = PictureKit::NewPicture(length, ThumbHeight);
    QPainter g(&pic);
    drawSilverColumn(g, QRect(0, 0, length, ThumbHeight));
    g.setPen(ThumbEdge);
    // Only the leading edge gets a grey line. Its end point y = 15 lies one below the last row,
    // 14, and is clipped.
    g.drawLine(0, 0, 0, ThumbHeight);
    return pic;
}

QImage SilverScrollBar::f_Scroll_Hor()
{
    return horizontalTrack(f_Thumb_H(), m_look.captionColor);
}

QImage SilverScrollBar::f_Scroll_Ver() const
{
    return verticalTrack(m_look.verticalThumb(), SilverShortVerticalTrack);
}

void SilverScrollBar::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (isHorizontal()) {
        drawSilverColumn(g, QRect(0, 0, width(), BackgroundHeight));
        // The track starts behind the first end, so the silver background stays visible there.
        rev_Module::draw_picture(g, f_Scroll_Hor(), EndLength, 0);
        return;
    }
    paintEndsAndTrack(g, m_look.topEnd(), m_look.bottomEnd(), f_Scroll_Ver());
}
