/*
 * A two-state toggle: a press of any mouse button flips mON through setON, whose update() queues
 * the repaint that shows the new state.
 */
#include "patchmaker/ui/PM_lock_Class.h"

#include "core/Resources.h"

#include <QMouseEvent>
#include <QPainter>

PM_lock_Class::PM_lock_Class(QWidget *parent) : QWidget(parent)
{
    resize(Side, Side);
    setFocusPolicy(Qt::NoFocus);
}

void PM_lock_Class::setON(bool on)
{
    mON = on;
    update();
}

void PM_lock_Class::mousePressEvent(QMouseEvent *event)
{
    setON(!mON);
    event->accept();
}

void PM_lock_Class::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QImage cells = Resources::lockBut();
    if (cells.isNull()) {
        // Without the picture: an open or a filled square.
        g.setPen(QColor(0xE0, 0xE0, 0xE0));
        g.setBrush(mON ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::transparent));
        g.drawRect(2, 4, Side - 5, Side - 6);
        return;
    }
    // The cells lie side by side: off copies x 0..11, on copies x 12..23.
    g.drawImage(QPoint(0, 0), cells, QRect(mON ? Side : 0, 0, Side, Side));
}
