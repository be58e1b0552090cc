#pragma once
// The three MIDI lamps of the top frame, left to right IN, KBD, OUT on a 16-pixel pitch: each
// lights on its trigger and goes dark 500 ms after the last one (a trigger restarts its timer).
// A lamp is redrawn only when it changes between dark and lit.
#include <QTimer>
#include <QWidget>
#include <array>

class MIDIIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int LitMs = 500;
    enum Lamp { In, Kbd, Out };

    explicit MIDIIndicator(QWidget *parent = nullptr);

    void Trigger_IN() { trigger(In); }
    void Trigger_KBD() { trigger(Kbd); }
    void Trigger_OUT() { trigger(Out); }

    bool M_IN() const { return m_lit[In]; }
    bool M_KBD() const { return m_lit[Kbd]; }
    bool M_OUT() const { return m_lit[Out]; }
    QWidget *lampCanvas(Lamp lamp) const { return m_canvas[lamp]; }
    QTimer &lampTimer(Lamp lamp) { return m_timer[lamp]; }
    // The colour a lamp is painted in now.
    QColor lampColor(Lamp lamp) const;

private:
    void trigger(Lamp lamp);
    void putOut(Lamp lamp);

    std::array<bool, 3> m_lit{};
    std::array<QWidget *, 3> m_canvas{};
    std::array<QTimer, 3> m_timer;
};
