#include "widgets/msCheckClass.h"

#include "widgets/rev_Module.h"

#include <QPainter>

msCheckClass::msCheckClass(QWidget *parent)
    : LedCheckBase(parent)
{
}

void msCheckClass::openEvent()
{
    resize(OpenSize, OpenSize);
}

void msCheckClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QImage pic = ledPicture();
    // Unrounded: an odd difference puts the picture on a half pixel.
    rev_Module::draw_picture(g, pic, (width() - pic.width()) / 2.0, (height() - pic.height()) / 2.0);
}
