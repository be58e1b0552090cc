/*
 * Shows a buffer that others draw into; setBounds replaces that buffer, so earlier contents are
 * lost and no painter may be open on it then.
 */
#include "generator/ui/MorphScreenClass.h"

#include <QPainter>

MorphScreenClass::MorphScreenClass(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Lets mouse events pass to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MorphScreenClass::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    PPP = QImage(qMax(1, width), qMax(1, height), QImage::Format_ARGB32_Premultiplied);
    PPP.fill(QColor(0x202223)); // blank until the engine draws the graph
}

void MorphScreenClass::paintEvent(QPaintEvent *)
{
    if (PPP.isNull())
        return;
    QPainter g(this);
    g.drawImage(QPoint(0, 0), PPP);
}
