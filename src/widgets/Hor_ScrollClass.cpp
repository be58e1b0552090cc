#include "widgets/Hor_ScrollClass.h"

#include "widgets/PictureKit.h"
#include "widgets/WidgetPictures.h"
#include "widgets/rev_Module.h"

#include <QPainter>

namespace {
const QColor TrackFill(QRgb(0x808080));
const QColor TrackFrame(QRgb(0x616161));
const QColor ThumbEdge(QRgb(0x808080));
const QColor CaptionColor(QRgb(0x000000));
constexpr int BackgroundHeight = 15;
constexpr int ThumbHeight = 15;
} // namespace

Hor_ScrollClass::Hor_ScrollClass(QWidget *parent)
    : ScrollBarCore(parent)
{
}

void Hor_ScrollClass::SetPosition(int n, bool notify)
{
    if (n == Value)
        return;
    n = clampPosition(n);
    if (n == Value)
        return;
    if (notify)
        emit Changed(n);
    SetValue(n);
    if (LSB) {
        SetMax(Max);
        scrollListTo(LSB, Value);
    }
}

void Hor_ScrollClass::SetMax(int m)
{
    if (LSB) {
        rangeFromList();
        return;
    }
    Max = m;
    reDraw(false);
}

QImage Hor_ScrollClass::f_Thumb_H() const
{
    QImage pic = PictureKit::NewPicture(slidSize, ThumbHeight);
    QPainter g(&pic);
    drawSilverColumn(g, QRect(0, 0, slidSize, ThumbHeight));
    g.setPen(ThumbEdge);
    g.drawLine(0, 0, 0, ThumbHeight);
    return pic;
}

QImage Hor_ScrollClass::f_Scroll_Hor()
{
    const int t = qMax(1, width() - 2 * EndLength);
    QImage pic = PictureKit::NewPicture(t, TrackThickness);
    pic.fill(TrackFill);
    QPainter g(&pic);
    g.setPen(TrackFrame);
    g.drawRect(0, 0, t - 1, TrackThickness - 1);
    const int x = static_cast<int>(static_cast<double>(Value) * static_cast<double>(trackScale(t)));
    rev_Module::draw_picture(g, f_Thumb_H(), x, 0);
    drawThumbCaption(g, x, CaptionColor);
    return pic;
}

QImage Hor_ScrollClass::f_Scroll_Ver() const
{
    const int t = qMax(1, height() - 2 * EndLength);
    QImage pic = PictureKit::NewPicture(TrackThickness, t);
    pic.fill(TrackFill);
    QPainter g(&pic);
    const int y = static_cast<int>(static_cast<double>(Value) * static_cast<double>(scale()));
    rev_Module::draw_picture(g, WidgetPictures::ButtSver(), 0, y);
    return pic;
}

void Hor_ScrollClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (isHorizontal()) {
        drawSilverColumn(g, QRect(0, 0, width(), BackgroundHeight));
        rev_Module::draw_picture(g, f_Scroll_Hor(), EndLength, 0);
        return;
    }
    rev_Module::draw_picture(g, WidgetPictures::ButtSver_T(), 0, 0);
    rev_Module::draw_picture(g, WidgetPictures::ButtSver_B(), 0, height() - EndLength);
    rev_Module::draw_picture(g, f_Scroll_Ver(), 0, EndLength);
}
