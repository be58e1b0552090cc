#include "widgets/PaneScroller.h"

#include "widgets/HorScrollClass.h"

#include <QWidget>
#include <algorithm>

PaneScroller::PaneScroller(QWidget *pane, int designWidth)
    : QObject(pane)
    , m_pane(pane)
    , m_neededWidth(std::max(designWidth, pane->childrenRect().right() + 1))
{
    m_bar = new HorScrollClass(pane);
    m_bar->setObjectName(QStringLiteral("PaneScroll"));
    m_bar->Orient = 1;
    m_bar->SetMax(0);
    m_bar->SetValue(0);
    m_bar->hide();
    connect(m_bar, &HorScrollClass::Changed, this, [this] { moveControls(m_bar->Value); });
}

int PaneScroller::lacking() const
{
    return std::max(0, m_neededWidth - m_pane->width());
}

int PaneScroller::contentHeight() const
{
    return m_pane->height() - (m_bar->isHidden() ? 0 : BarHeight);
}

void PaneScroller::fit()
{
    const int lack = lacking();
    m_bar->setGeometry(0, m_pane->height() - BarHeight, m_pane->width(), BarHeight);
    // A page is half the pane: what was at its right edge comes to its middle.
    m_bar->LargeChange = std::max(1, m_pane->width() / 2);
    m_bar->SetMax(lack);
    m_bar->setVisible(lack > 0);
    m_bar->raise();
    scrollTo(m_offset);
}

void PaneScroller::scrollTo(int offset)
{
    moveControls(offset);
    m_bar->SetValue(m_offset);
}

void PaneScroller::moveControls(int offset)
{
    offset = std::clamp(offset, 0, lacking());
    const int d = offset - m_offset;
    if (d == 0)
        return;
    m_offset = offset;
    for (QWidget *child : m_pane->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != m_bar && !child->isWindow())
            child->move(child->x() - d, child->y());
    }
    m_pane->update();
}
