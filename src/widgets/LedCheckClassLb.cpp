/*
 * Fills the whole control before the shared LED and caption painting, which draws no background;
 * meColor counts only while hasOwnColor is set, otherwise a dark grey is used.
 */
#include "widgets/LedCheckClassLb.h"

#include <QPainter>

namespace {
const QColor DefaultBackground(QRgb(0x282828));
} // namespace

LedCheckClassLb::LedCheckClassLb(QWidget *parent)
    : LedCheckBase(parent)
{
}

void LedCheckClassLb::openEvent()
{
    emit OpenMe();
}

void LedCheckClassLb::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    PaintMe(g);
}

void LedCheckClassLb::PaintMe(QPainter &g)
{
    g.fillRect(0, 0, width(), height(), hasOwnColor ? meColor : DefaultBackground);
    paintLedAndCaption(g, Caption, fcolor, tSize);
}
