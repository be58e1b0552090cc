#pragma once
// Keeps every control of a pane reachable when the pane is given less width than its controls
// need: a scroll bar along the pane's bottom edge moves the pane's controls sideways, their
// places relative to each other unchanged. The bar shows only while the pane is too narrow. A
// pane that paints beside its controls paints at their present places; one that places its
// controls again after it was made is not for this helper.
#include <QObject>

class HorScrollClass;
class QWidget;

class PaneScroller : public QObject
{
    Q_OBJECT
public:
    static constexpr int BarHeight = 16;

    // Made once the pane's controls stand at their design places: the width the pane needs is
    // the larger of designWidth and the right edge of its controls.
    PaneScroller(QWidget *pane, int designWidth);

    // Fits the bar to the pane's present width. The pane calls it after each change of its
    // size, before it fits its controls to contentHeight().
    void fit();
    // The pane's height above the bar (its whole height while the bar is hidden).
    int contentHeight() const;
    // How many pixels of the design lie left of the pane's edge.
    int offset() const { return m_offset; }
    int neededWidth() const { return m_neededWidth; }
    HorScrollClass *bar() const { return m_bar; }
    // Moves the controls so that `offset` pixels of the design lie left of the pane's edge
    // (kept within 0 and the width the pane lacks); the bar follows without announcing it.
    void scrollTo(int offset);

private:
    int lacking() const;
    void moveControls(int offset);

    QWidget *m_pane;
    int m_neededWidth;
    int m_offset = 0;
    HorScrollClass *m_bar;
};
