#include "widgets/LscrollClass.h"

#include "widgets/PictureKit.h"
#include "widgets/WidgetPictures.h"
#include "widgets/rev_Module.h"

#include <QPainter>

namespace {
const QColor TrackFill(QRgb(0x808080));
const QColor TrackFrame(QRgb(0x616161));
const QColor CaptionColor(QRgb(0xFFFFFF));
// Track length used when the bar is too short to have one.
constexpr int ShortVerticalTrack = 10;
constexpr int ShortHorizontalTrack = 1;
} // namespace

LscrollClass::LscrollClass(QWidget *parent)
    : ScrollBarCore(parent)
{
}

void LscrollClass::SetPosition(int n)
{
    if (n == Value)
        return;
    n = clampPosition(n);
    if (n == Value)
        return;
    Value = n;
    reDraw(false);
    emit Changed();
    if (LSB) {
        SetMax();
        scrollListTo(LSB, Value);
    }
}

void LscrollClass::SetMax()
{
    if (LSB)
        rangeFromList();
    else
        reDraw(false);
}

QImage LscrollClass::f_Scroll_Ver() const
{
    int len = height() - 2 * EndLength;
    if (len <= 0)
        len = ShortVerticalTrack;
    QImage pic = PictureKit::NewPicture(TrackThickness, len);
    pic.fill(TrackFill);
    QPainter g(&pic);
    const int t = static_cast<int>(static_cast<double>(Value) * static_cast<double>(scale()));
    rev_Module::draw_picture(g, WidgetPictures::Thumb_Ver(), 0, t);
    return pic;
}

QImage LscrollClass::f_Scroll_Hor()
{
    int len = width() - 2 * EndLength;
    if (len <= 0)
        len = ShortHorizontalTrack;
    const int t = static_cast<int>(static_cast<double>(Value) * static_cast<double>(trackScale(len)));
    QImage pic = PictureKit::NewPicture(len, TrackThickness);
    pic.fill(TrackFill);
    QPainter g(&pic);
    g.setPen(TrackFrame);
    g.drawRect(0, 0, len - 1, TrackThickness - 1);
    rev_Module::draw_picture(g, WidgetPictures::Thumb_Hor(), t, 0);
    drawThumbCaption(g, t, CaptionColor);
    return pic;
}

void LscrollClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (isHorizontal()) {
        rev_Module::draw_picture(g, WidgetPictures::Left_Hor(), 0, 0);
        rev_Module::draw_picture(g, WidgetPictures::right_Hor(), width() - EndLength, 0);
        rev_Module::draw_picture(g, f_Scroll_Hor(), EndLength, 0);
        return;
    }
    rev_Module::draw_picture(g, WidgetPictures::Top_Ver(), 0, 0);
    rev_Module::draw_picture(g, WidgetPictures::Bottom_Ver(), 0, height() - EndLength);
    rev_Module::draw_picture(g, f_Scroll_Ver(), 0, EndLength);
}
