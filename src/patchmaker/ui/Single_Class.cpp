/*
 * Turns mouse and wheel events into gestures on a descriptor, then mirrors the catalogue's value
 * back into it and emits Changed. A press sets m_dragging from the gesture's answer, and moves and
 * the release count only while it is set. The private helpers use the descriptor unchecked, so
 * their callers test it first.
 */
#include "patchmaker/ui/Single_Class.h"

#include "core/Declaration_Module.h"
#include "editor/QvLVirContGesture.h"
#include "editor/QvLVirContPainter.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

Single_Class::Single_Class(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

Single_Class::~Single_Class() = default;

void Single_Class::InitializeSC(qint64 number, qint64 section, const QString &caption, qint64 left, qint64 top,
                                qint64 width, qint64 height, qint64 min, qint64 max, qint64 kind,
                                qint64 displayKind, qint64 twelfth)
{
    // Replaces any earlier descriptor, so pointers taken from XarV() before this call become
    // invalid.
    m_desc = std::make_unique<QvLVirCont>();
    m_desc->InitializeMe(number, section, caption, left, top, width, height, min, max, kind, displayKind, twelfth);
}

void Single_Class::Par_SetValue(int, qint64 value, bool send)
{
    if (!m_desc)
        return;
    m_desc->setValue(value, send);
    update();
}

void Single_Class::JustSetValue()
{
    if (!m_desc)
        return;
    m_desc->setValue(Declaration_Module::EVL_EDIT.byteAt(int(m_desc->xIndex)), false);
    update();
}

qint64 Single_Class::catalogueValue() const
{
    const qint64 n = m_desc->xIndex;
    // A number outside the catalogue or an empty slot falls back to the descriptor's own value, so
    // mirror() then changes nothing.
    if (n < 0 || n >= qint64(Ror_2_Module::ParV.size()) || !Ror_2_Module::ParV[size_t(n)])
        return m_desc->xValue;
    return Ror_2_Module::ParV[size_t(n)]->xValue;
}

void Single_Class::mirror()
{
    Par_SetValue(0, catalogueValue(), false);
}

QPoint Single_Class::relative(const QPointF &p) const
{
    // Makes the point relative to the control's area: with Top 20, a press at y 30 becomes 10.
    return QPoint(int(p.x()) - int(m_desc->Left), int(p.y()) - int(m_desc->Top));
}

void Single_Class::paintEvent(QPaintEvent *)
{
    if (!m_desc)
        return;
    QPainter g(this);
    QvLVirContPainter::get_Image(*m_desc, g);
}

void Single_Class::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_desc || event->button() != Qt::LeftButton)
        return;
    const QPoint r = relative(event->position());
    m_dragging = QvLVirContGesture::MouseDown(*m_desc, r.x(), r.y());
    mirror();
    emit Changed();
}

void Single_Class::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_desc || !m_dragging)
        return;
    // Compared after the drag so that Changed is emitted only for moves that alter the value.
    const qint64 before = catalogueValue();
    const QPoint r = relative(event->position());
    QvLVirContGesture::MouseDrag(*m_desc, r.x(), r.y());
    if (catalogueValue() == before)
        return;
    mirror();
    emit Changed();
}

void Single_Class::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_desc || !m_dragging)
        return;
    m_dragging = false;
    const QPoint r = relative(event->position());
    QvLVirContGesture::MouseUp(*m_desc, r.x(), r.y());
    mirror();
    emit Changed();
}

void Single_Class::wheelEvent(QWheelEvent *event)
{
    // A purely horizontal scroll has no vertical delta and is left to the parent widget.
    if (!m_desc || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // Only the direction counts: deltas of 120 and 240 both pass 1.
    const bool handled = QvLVirContGesture::MouseWheel(*m_desc, event->angleDelta().y() > 0 ? 1 : -1);
    mirror();
    if (handled)
        emit Changed();
    event->setAccepted(handled);
}
