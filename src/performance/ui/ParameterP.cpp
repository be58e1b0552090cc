#include "performance/ui/ParameterP.h"

#include "core/Resources.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr int DesignHeight = 90;
constexpr int DesignWidth = 18;
} // namespace

ParameterP::ParameterP(qint64 kind, qint64 min, qint64 max, QWidget *parent)
    : QWidget(parent)
    , Min(min)
    , Max(max)
    , CntType(kind)
    , m_slot(Resources::SliderVBlue())
    , m_thumb(Resources::ThumbBlue())
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    mValue = -99;
    Value = Min;
    // The wheel takes the size of its slot picture.
    if (!m_slot.isNull())
        setFixedSize(m_slot.size());
    else
        setFixedSize(DesignWidth, DesignHeight);
    SetMinMax(Min, Max);
}

void ParameterP::SetMinMax(qint64 min, qint64 max)
{
    Min = min;
    Max = max;
    // A slot no taller than its thumb has no travel: the thumb stays at the top and every drag
    // gives Max, rather than dividing by zero.
    const int travel = height() - (m_thumb.isNull() ? 0 : m_thumb.height());
    const double r = travel > 0 ? double(Max - Min) / double(travel) : 0.0;
    Range = std::isfinite(r) && r > 0.0 ? float(r) : 0.0f;
    if (CntType == KindPitch)
        SetValue(PitchCentre);
}

void ParameterP::SetValue(qint64 v)
{
    Value = v;
    if (v < 0 || v == mValue)
        return;
    mValue = v;
    update();
}

float ParameterP::thumbTop() const
{
    return Range > 0.0f ? float(Max - Value) / Range : 0.0f;
}

void ParameterP::Event_MouseDrag(int y)
{
    const double d = std::max(y - PointerOffset, 0);
    qint64 v = Max - qint64(std::floor(d * double(Range)));
    if (v > Max)
        v = Max;
    if (v < Min)
        v = Min;
    if (v == mValue)
        return;
    SetValue(v);
    emit ValueChanged();
}

void ParameterP::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(0x29, 0x29, 0x29));
    if (!m_slot.isNull())
        g.drawImage(QPoint(0, 0), m_slot);
    if (!m_thumb.isNull())
        g.drawImage(QPointF(ThumbLeft, thumbTop()), m_thumb);
}

void ParameterP::mousePressEvent(QMouseEvent *event)
{
    // A press alone moves nothing; it only takes the gesture.
    event->accept();
}

void ParameterP::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton)
        Event_MouseDrag(event->position().toPoint().y());
}

void ParameterP::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit mouseReleased(p.x(), p.y());
}

void ParameterP::wheelEvent(QWheelEvent *event)
{
    // The wheels answer only to dragging.
    event->ignore();
}
