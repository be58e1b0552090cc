#include "widgets/LedCheckClassLb.h"

#include "widgets/rev_Module.h"

#include <QPainter>

namespace {
const QColor DefaultBackground(QRgb(0x282828));
constexpr int LedBand = 12;
constexpr int CaptionX = 24;
} // namespace

LedCheckClassLb::LedCheckClassLb(QWidget *parent)
    : LedCheckBase(parent)
{
}

void LedCheckClassLb::openEvent()
{
    emit OpenMe();
}

int LedCheckClassLb::ledTop() const
{
    return static_cast<int>((height() - LedBand) / 2.0);
}

void LedCheckClassLb::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    PaintMe(g);
}

void LedCheckClassLb::PaintMe(QPainter &g)
{
    g.fillRect(0, 0, width(), height(), hasOwnColor ? meColor : DefaultBackground);
    if (Caption.isEmpty()) {
        rev_Module::draw_picture(g, ledPicture(), 0, 0);
        return;
    }
    const int top = ledTop();
    rev_Module::draw_picture(g, ledPicture(), 0, top);
    g.setPen(fcolor);
    g.setFont(systemFont(tSize));
    g.drawText(QPoint(CaptionX, top + tSize), Caption);
}
