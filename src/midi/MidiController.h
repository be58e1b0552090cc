#pragma once
// The MIDI layer's own object: it owns the timers of the interface search (1 s after start-up),
// the connection-status tick (500 ms), and the two steps of a MIDI reset (re-initialise after
// 500 ms, Reset button back after 3 s), and the state of the setup window's status line. It
// lives as long as the application, so closing the setup window never leaves MIDI shut down;
// the window only shows what this object holds.
#include <QObject>
#include <QString>
#include <QTimer>

class MidiController : public QObject
{
    Q_OBJECT
public:
    static constexpr int SearchDelayMs = 1000;
    static constexpr int StatusTickMs = 500;
    // While off line with nothing changed, the identity request goes out again every this many
    // status ticks (2 s).
    static constexpr int RepollTicks = 4;
    static constexpr int SpeechFirstTickMs = 2000;
    static constexpr int ResetLockMs = 3000;
    static constexpr int ReinitDelayMs = 500;
    static constexpr unsigned OffLineColor = 0xFF5959;
    static constexpr unsigned NormalColor = 0xFFFFFF;

    explicit MidiController(QObject *parent = nullptr);

    // Status line.
    QString statusText() const { return m_text; }
    unsigned statusColor() const { return m_color; }
    bool statusBold() const { return m_bold; }
    bool statusVisible() const { return m_visible; }
    void setStatusText(const QString &text);
    void SetOffLine();
    void SetOnLine();

    // Arms the one interface search of a start-up.
    void armSearch();
    // An online check began (a request the instrument answers, such as the edit-buffer request):
    // the status tick watches for its answer even when it had stopped on line, and goes on as off
    // line (blinking, asking again) once the answer has not come in its time
    // (N_o_t_e_s::answering), so that an editor off line with its ports connected never stays so
    // unasked. The status line is left as it is meanwhile.
    void watchAnswer();
    // MIDI reset: settings written, ports and client closed, re-initialised 500 ms later; the
    // Reset button is locked for 3 s.
    void reset();
    bool resetEnabled() const { return m_resetEnabled; }

    QTimer &searchTimer() { return m_search; }
    QTimer &statusTimer() { return m_conn; }
    QTimer &resetTimer() { return m_rst; }
    QTimer &initTimer() { return m_init; }

    // One status tick (the timer's action).
    void statusTick();

signals:
    void statusChanged();
    // The port lists, their order, or a chosen port's row or connection changed
    // (MIDI_RT_Module::GetDeviceNames): a shown setup window shows them anew.
    void portsChanged();
    void resetEnabledChanged(bool enabled);

private:
    QTimer m_search;
    QTimer m_conn;
    QTimer m_rst;
    QTimer m_init;
    int m_quietTicks = 0;
    bool m_watching = false; // watchAnswer's tick: no word on line again unless it went off line

    QString m_text = QStringLiteral("Not connected");
    unsigned m_color = NormalColor;
    bool m_bold = false;
    bool m_visible = true;
    bool m_resetEnabled = true;
};
