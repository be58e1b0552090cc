/*
 * Turns Qt's show, mouse and wheel events into the simpler hooks that derived controls override.
 * The answer of mouseDownEvent decides whether m_captured is set, and moves and the matching
 * release are passed on only while it is. Wheel events go through m_wheel, which yields whole
 * steps, and each step becomes one mouseWheelEvent call.
 */
#include "widgets/DrawnControl.h"

#include <QMouseEvent>
#include <QWheelEvent>

DrawnControl::DrawnControl(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void DrawnControl::open()
{
    if (m_opened)
        return;
    // Set before openEvent() so that a handler which calls open() again, or shows the control,
    // does not run the step twice.
    m_opened = true;
    openEvent();
}

void DrawnControl::reDraw(bool eraseBackground)
{
    Q_UNUSED(eraseBackground);
    update();
}

QFont DrawnControl::systemFont(int pixelSize, bool bold) const
{
    QFont f = font();
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

bool DrawnControl::mouseDownEvent(const QPoint &, bool)
{
    return false;
}

void DrawnControl::mouseDragEvent(const QPoint &) {}

void DrawnControl::mouseUpEvent(const QPoint &) {}

bool DrawnControl::mouseWheelEvent(const QPoint &, int, int)
{
    return false;
}

void DrawnControl::showEvent(QShowEvent *event)
{
    open();
    QWidget::showEvent(event);
}

void DrawnControl::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_captured)
        return; // a second button while the first is held changes nothing
    const bool contextual = event->button() == Qt::RightButton;
    if (mouseDownEvent(event->position().toPoint(), contextual)) {
        m_captured = true;
        m_captureButton = event->button();
    }
}

void DrawnControl::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_captured)
        mouseDragEvent(event->position().toPoint());
}

void DrawnControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // With the left button captured, a right release ends nothing and the drag goes on.
    if (!m_captured || event->button() != m_captureButton)
        return;
    m_captured = false;
    m_captureButton = Qt::NoButton;
    mouseUpEvent(event->position().toPoint());
}

void DrawnControl::wheelEvent(QWheelEvent *event)
{
    const QPoint steps = m_wheel.take(event);
    const QPoint pos = event->position().toPoint();
    bool handled = false;
    // The call stands left of || so that later steps are still delivered after one was handled; a
    // y of -3 gives three calls with deltaY -1.
    for (int i = 0; i < qAbs(steps.y()); ++i)
        handled = mouseWheelEvent(pos, 0, steps.y() > 0 ? 1 : -1) || handled;
    for (int i = 0; i < qAbs(steps.x()); ++i)
        handled = mouseWheelEvent(pos, steps.x() > 0 ? 1 : -1, 0) || handled;
    event->setAccepted(handled);
}
