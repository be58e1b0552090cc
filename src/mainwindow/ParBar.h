#pragma once
// The parameter bar of the top frame: five section buttons (GLIDE, OSCILLATORS, ENVELOPES,
// MODULATION lay the editor out at a scroll stop; SEQUENCER opens the step sequencer) and a
// scroll bar that steps the editor through its stops 0..13. A button's click leaves through its
// command code; the editor layout moves the thumb (without notification) at stops 0..7.
// A bar too narrow for its row (a narrow window) scrolls the row sideways with two arrow
// buttons at its right end, a button at a time, then along the scroll bar.
#include <QWidget>
#include <array>

class QvLBut;
class HorScrollClass;

class ParBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1282;
    static constexpr int Height = 15;
    static constexpr int ScrollLeft = 459;
    static constexpr int ScrollDesignWidth = 301;
    static constexpr int ScrollMinRoom = 16;
    static constexpr int LastStop = 13;
    static constexpr int ButtonCount = 8;
    // The scroll bar's width while the row scrolls, unless it had more (its thumb and steps).
    static constexpr int ScrollLeastWidth = 100;
    static constexpr int RowArrowWidth = 13;
    static constexpr int ButtonWidth = 88; // of each section button
    // The least width that shows an arrow pair and one whole section button (the top frame
    // keeps it): each button stands whole at the row's left edge at one of its steps.
    static constexpr int LeastWidth = 2 * RowArrowWidth + ButtonWidth;

    explicit ParBar(QWidget *parent = nullptr);

    // The scroll position last reported by the user.
    int bV = 0;

    QvLBut *BUT(int index) const { return m_but[size_t(index)]; }
    QvLBut *BUTB() const { return m_butB; }
    QvLBut *BUTA() const { return m_butA; }
    HorScrollClass *HorScr() const { return m_horScr; }

    void HorScr_Changed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the row at the bar's width and the step `m_rowStep` (clamped).
    void placeRow();

    std::array<QvLBut *, ButtonCount> m_but{};
    // The arrows that scroll a row too wide for the bar ("RowBack", "RowOn"; hidden while it
    // fits), the step they stand at and how far the row is scrolled.
    QvLBut *m_rowBack = nullptr;
    QvLBut *m_rowOn = nullptr;
    int m_rowStep = 0;
    int m_rowOffset = 0;
    QvLBut *m_butB = nullptr;
    QvLBut *m_butA = nullptr;
    HorScrollClass *m_horScr = nullptr;
};
