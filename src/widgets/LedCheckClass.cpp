/*
 * Shows the LED picture alone at the top left; resizing comes before OpenMe so that a host's own
 * size stands.
 */
#include "widgets/LedCheckClass.h"

#include "widgets/rev_Module.h"

#include <QPainter>

LedCheckClass::LedCheckClass(QWidget *parent)
    : LedCheckBase(parent)
{
}

void LedCheckClass::openEvent()
{
    resize(OpenWidth, OpenHeight);
    emit OpenMe();
}

void LedCheckClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    rev_Module::draw_picture(g, ledPicture(), 0, 0);
}
