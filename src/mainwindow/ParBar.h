#pragma once
// The parameter bar of the top frame: five section buttons (GLIDE, OSCILLATORS, ENVELOPES,
// MODULATION lay the editor out at a scroll stop; SEQUENCER opens the step sequencer) and a
// scroll bar that steps the editor through its stops 0..13. A button's click leaves through its
// command code; the editor layout moves the thumb (without notification) at stops 0..7.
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
    std::array<QvLBut *, ButtonCount> m_but{};
    QvLBut *m_butB = nullptr;
    QvLBut *m_butA = nullptr;
    HorScrollClass *m_horScr = nullptr;
};
