/*
 * Paints the LED and caption through the base class and passes its open event on as OpenMe;
 * SetCaption also repaints, which a direct write to Caption does not.
 */
#include "sequencer/ui/GF_CheckClass.h"

#include <QPainter>

GF_CheckClass::GF_CheckClass(QWidget *parent)
    : LedCheckBase(parent)
{
}

void GF_CheckClass::SetCaption(const QString &caption)
{
    Caption = caption;
    reDraw(false);
}

void GF_CheckClass::PaintMe(QPainter &g) const
{
    paintLedAndCaption(g, Caption, fcolor, tSize);
}

void GF_CheckClass::openEvent()
{
    emit OpenMe();
}

void GF_CheckClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    PaintMe(g);
}
