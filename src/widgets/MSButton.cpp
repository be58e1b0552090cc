/*
 * Draws a push button from two pictures and reports a click when the press is released over it.
 * While the mouse is captured, Down makes PaintMe darken the face; mouseUpEvent clears it and
 * calls Clicked(), which raises Changed. Nothing is painted until Style is set to StylePictures,
 * though presses are still handled.
 */
#include "widgets/MSButton.h"

#include "widgets/PictureKit.h"
#include "widgets/WidgetPictures.h"
#include "widgets/rev_Module.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int CaptionPixelSize = 11;
constexpr int RightEndWidth = 10;
constexpr int FaceBrighten = 15;
constexpr int PressedDarken = -30;
} // namespace

MSButton::MSButton(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void MSButton::openEvent()
{
    // Values the host gave these three fields before the open step are overwritten here; those set
    // in its OpenMe handler last.
    ForeColor = QColor(0, 0, 0);
    topOffset = 0;
    Down = false;
    emit OpenMe();
}

void MSButton::SetCaption(const QString &caption)
{
    Caption = caption;
    reDraw(false);
}

void MSButton::Clicked()
{
    emit Changed();
}

int MSButton::captionX() const
{
    // A width of 60 and a caption of 20 give 20; a caption wider than the button gives a negative
    // x.
    return (width() - QFontMetrics(systemFont(CaptionPixelSize)).horizontalAdvance(Caption)) / 2;
}

void MSButton::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    PaintMe(g);
}

void MSButton::PaintMe(QPainter &g)
{
    g.setFont(systemFont(CaptionPixelSize));
    const int x0 = captionX();
    if (Style != StylePictures)
        return;
    const int w = width(), h = height();
    const QImage left = WidgetPictures::msButtSlvL();
    const QImage right = WidgetPictures::msButtSlvR();
    QImage c = PictureKit::ChangeBrightnessAbsoluteKit(PictureKit::NewPicture(w, h), FaceBrighten);
    {
        // The inner block ends this painter before c is read again below.
        QPainter cp(&c);
        rev_Module::draw_picture(cp, left, 0, 0);
        rev_Module::draw_picture(cp, right, w - RightEndWidth, 0);
    }
    rev_Module::draw_picture(g, Down ? PictureKit::ChangeBrightnessAbsoluteKit(c, PressedDarken) : c, 0, 0);
    g.setPen(ForeColor);
    g.drawText(QPoint(x0, topOffset + FontSize), Caption);
}

bool MSButton::mouseDownEvent(const QPoint &, bool)
{
    Down = true;
    reDraw(false);
    // Taking the mouse is what brings the release to mouseUpEvent; without it Down would stay set.
    return true;
}

void MSButton::mouseUpEvent(const QPoint &pos)
{
    Down = false;
    reDraw(false);
    const int x = pos.x(), y = pos.y();
    if (x > 0 && x < width() + 1 && y > -1 && y < height() + 1)
        Clicked();
}
