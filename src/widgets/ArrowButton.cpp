/*
 * Paints a two-state button and turns mouse events into Action. Press and release flip Arbdowm and
 * ask for a redraw, and paintEvent picks the colours from it.
 */
#include "widgets/ArrowButton.h"

#include "widgets/WidgetPictures.h"
#include "widgets/rev_Module.h"

#include <QPainter>

namespace {
const QColor DownFill(QRgb(0x494949)), DownFrame(QRgb(0x888888));
const QColor UpFill(QRgb(0x383838)), UpFrame(QRgb(0x6A6A6A));
constexpr double ArrowWidth = 28.0;
constexpr double ArrowHeight = 31.0;
} // namespace

ArrowButton::ArrowButton(QWidget *parent)
    : DrawnControl(parent)
{
}

QPointF ArrowButton::arrowOrigin() const
{
    // A button 40 wide and 22 high gives (6, -4.5): a negative origin just lets the picture
    // overhang evenly.
    return QPointF((width() - ArrowWidth) / 2.0, (height() - ArrowHeight) / 2.0);
}

void ArrowButton::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const int w = width(), h = height();
    g.fillRect(0, 0, w, h, Arbdowm ? DownFill : UpFill);
    g.setPen(Arbdowm ? DownFrame : UpFrame);
    // One less each way, as the outline is drawn a pixel beyond the given size.
    g.drawRect(0, 0, w - 1, h - 1);
    const QPointF at = arrowOrigin();
    if (Facing == FacingLeft)
        rev_Module::draw_picture(g, WidgetPictures::Arrowleft(), at.x(), at.y());
    else if (Facing == FacingRight)
        rev_Module::draw_picture(g, WidgetPictures::Arrowright(), at.x(), at.y());
}

bool ArrowButton::mouseDownEvent(const QPoint &, bool)
{
    Arbdowm = true;
    reDraw(false);
    return true;
}

void ArrowButton::mouseUpEvent(const QPoint &pos)
{
    Arbdowm = false;
    const int x = pos.x(), y = pos.y();
    // The flag is already cleared, so slots of Action see the button released. Positions on row or
    // column 0 do not count.
    if (x > 0 && y > 0 && x < width() && y < height())
        emit Action();
    reDraw(false);
}
