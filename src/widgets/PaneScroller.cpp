#include "widgets/PaneScroller.h"

#include "widgets/HorScrollClass.h"

#include <QPalette>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace {

// A pane's bar. The bottom bar draws no end buttons: all of it beside the thumb is track, and a
// click there pages toward the click. The right bar's end buttons step by PaneScroller::Step.
// The thumb drags, as on every bar.
class PaneBar : public HorScrollClass
{
public:
    using HorScrollClass::HorScrollClass;

protected:
    bool mouseDownEvent(const QPoint &pos, bool contextual) override
    {
        const int p = isHorizontal() ? pos.x() : pos.y();
        if (isHorizontal()) {
            const int thumb = CalculateTop();
            if (p < thumb || p > thumb + thumbLength()) {
                Increase(p < thumb ? -LargeChange : LargeChange);
                return false;
            }
            return true;
        }
        if (const int end = endAt(p)) {
            Increase(end * PaneScroller::Step);
            return false;
        }
        return HorScrollClass::mouseDownEvent(pos, contextual);
    }
};

} // namespace

PaneScroller::PaneScroller(QWidget *pane, QSize design)
    : QObject(pane)
    , m_pane(pane)
    , m_needed(std::max(design.width(), pane->childrenRect().right() + 1),
               std::max(design.height(), pane->childrenRect().bottom() + 1))
{
    m_bar = makeBar("PaneScroll", 1);
    m_vbar = makeBar("PaneScrollV", 0);
    m_corner = new QWidget(m_pane);
    m_corner->setObjectName(QStringLiteral("PaneScrollCorner"));
    QPalette grey = m_corner->palette();
    grey.setColor(QPalette::Window, QColor(QRgb(ScrollBarCore::TrackGrey)));
    m_corner->setPalette(grey);
    m_corner->setAutoFillBackground(true);
    // A press or a turn there is the bars', never the pane's under them.
    m_corner->setAttribute(Qt::WA_NoMousePropagation);
    m_corner->installEventFilter(this);
    m_corner->hide();
    connect(m_bar, &HorScrollClass::Changed, this, [this] { moveControls(QPoint(m_bar->Value, m_offset.y())); });
    connect(m_vbar, &HorScrollClass::Changed, this, [this] { moveControls(QPoint(m_offset.x(), m_vbar->Value)); });
}

HorScrollClass *PaneScroller::makeBar(const char *name, int orient)
{
    auto *bar = new PaneBar(m_pane);
    bar->setObjectName(QString::fromLatin1(name));
    bar->Orient = orient;
    bar->SetMax(0);
    bar->SetValue(0);
    bar->hide();
    // The wheel over a bar moves the view by the pane's own steps, and goes no further.
    bar->installEventFilter(this);
    return bar;
}

QSize PaneScroller::lacking() const
{
    return {std::max(0, m_needed.width() - contentWidth()), std::max(0, m_needed.height() - contentHeight())};
}

int PaneScroller::contentHeight() const
{
    return m_pane->height() - (m_bar->isHidden() ? 0 : BarHeight);
}

int PaneScroller::contentWidth() const
{
    return m_pane->width() - (m_vbar->isHidden() ? 0 : BarHeight);
}

int PaneScroller::layoutHeight() const
{
    return std::max(contentHeight(), m_needed.height());
}

void PaneScroller::fit()
{
    // Each bar takes room from the other direction: a second round settles the pair.
    const int w = m_pane->width(), h = m_pane->height();
    bool down = h < m_needed.height();
    bool across = w - (down ? BarHeight : 0) < m_needed.width();
    down = h - (across ? BarHeight : 0) < m_needed.height();
    across = w - (down ? BarHeight : 0) < m_needed.width();
    m_bar->setVisible(across);
    m_vbar->setVisible(down);
    m_corner->setVisible(across && down);
    const QSize lack = lacking();
    const int viewW = contentWidth(), viewH = contentHeight();
    m_bar->setGeometry(0, h - BarHeight, viewW, BarHeight);
    m_vbar->setGeometry(w - BarHeight, 0, BarHeight, viewH);
    m_corner->setGeometry(viewW, viewH, w - viewW, h - viewH);
    // A page is half the view: what was at its far edge comes to its middle.
    m_bar->LargeChange = std::max(1, viewW / 2);
    m_vbar->LargeChange = std::max(1, viewH / 2);
    m_bar->SetMax(lack.width());
    m_vbar->SetMax(lack.height());
    m_bar->raise();
    m_vbar->raise();
    m_corner->raise();
    scrollTo(m_offset);
}

void PaneScroller::scrollTo(QPoint offset)
{
    moveControls(offset);
    m_bar->SetValue(m_offset.x());
    m_vbar->SetValue(m_offset.y());
}

bool PaneScroller::wheel(QWheelEvent *event)
{
    return turn(event, m_vbar->isHidden() ? m_bar : m_vbar);
}

bool PaneScroller::turn(QWheelEvent *event, const HorScrollClass *along)
{
    if (m_bar->isHidden() && m_vbar->isHidden())
        return false;
    if (along->isHidden())
        along = along == m_bar ? m_vbar : m_bar;
    const QPoint steps = m_wheel.take(event);
    QPoint to = m_offset + QPoint(steps.x() * Step, 0);
    if (along == m_vbar)
        to.ry() += steps.y() * Step;
    else
        to.rx() += steps.y() * Step;
    scrollTo(to);
    return true;
}

bool PaneScroller::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && (watched == m_bar || watched == m_vbar || watched == m_corner)) {
        turn(static_cast<QWheelEvent *>(event), watched == m_bar ? m_bar : m_vbar);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PaneScroller::moveControls(QPoint offset)
{
    const QSize lack = lacking();
    offset = QPoint(std::clamp(offset.x(), 0, lack.width()), std::clamp(offset.y(), 0, lack.height()));
    const QPoint d = offset - m_offset;
    if (d.isNull())
        return;
    m_offset = offset;
    for (QWidget *child : m_pane->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != m_bar && child != m_vbar && child != m_corner && !child->isWindow())
            child->move(child->pos() - d);
    }
    m_pane->update();
}
