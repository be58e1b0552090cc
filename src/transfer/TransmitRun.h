#pragma once
// One transmission of staging banks to the instrument: the pairs (staging bank, destination), the
// program timer that paces the dumps and the 300 ms pause timer between banks. The transmit window
// shows a run and carries its buttons; the run itself needs no screen, so it is tested headless.
#include "core/PacedTimer.h"
#include "core/ZZZZZ.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class BankClass;

class TransmitRun : public QObject
{
    Q_OBJECT
public:
    static constexpr int PauseMs = 300;
    static constexpr int ProgressMax = 16;
    static constexpr int IntervalMin = 1;
    static constexpr int IntervalMax = 1000;
    static constexpr int IntervalDefault = 250;

    TransmitRun();
    ~TransmitRun() override;

    // Runs mode 0..4 over the pairs (sources[k] → destinations[k]); returns when the run has
    // ended. With startAtOnce the first program goes out before the run is presented.
    static void ShowAndSend(int mode, const QList<int> &sources, const QList<int> &destinations, bool startAtOnce);
    // Shows the run and returns once it has ended; the application puts the transmit window here.
    // Without one, a run that has started is waited for and one that waits for Start is closed.
    static std::function<void(TransmitRun &)> &presenter();
    // The run being presented, if any (the staging banks report to it).
    static TransmitRun *current();
    // The interval a new run opens with: the shared one when it lies in 1..1000, else 250 (which
    // then becomes the shared one).
    static int openInterval();
    // A stopped run's status for the program of `bank` and `prog` that was not written: a lost
    // connection named as its notice names it ("Stopped at U-5 01: the JACK server has stopped"),
    // else the brief reason of ZZZZZ::writeFailure (which names what kept a dump back when the
    // MIDI layer knows: "Stopped at U-5 01: the JACK server did not take it (paused or
    // overloaded)").
    static QString stopReason(ZZZZZ::WriteResult result, int bank, int prog);

    // ---- what the window binds -------------------------------------------------------------
    void StartCom_Action();
    void PushClose_Action();
    void TM_ValueChanged(int interval);
    void closeWindow();   // the close box, or the window's own close

    // ---- what the staging bank touches ---------------------------------------------------
    void setStatus(const QString &text);
    void setProgress(int value);
    // Single shot, one shared interval from now (the transport has taken the tick's dump), due
    // the transport's lead ahead (MIDI_Module::pacedLeadMs): the next dump carries the interval
    // as its pause (pacedPause), which such a transport keeps itself.
    void armProgramTimer();
    // The 300 ms between banks: the next dump keeps the interval and the pause after the last one.
    void armPauseTimer();
    // The pause the dump the next tick sends keeps after the run's previous dump left
    // (MIDI_Module::PacedSend); 0 before the first.
    int pacedPause() const { return m_pace; }
    void disableStart();
    // A program was not written: the run stops where it is (nothing more is sent or stored),
    // Start stays off and the status line says why; the window stays until it is closed.
    void stopFailed(const QString &text);

    // ---- state ----------------------------------------------------------------------------
    int transmit_TYPE = 0;
    QList<int> bank_Source;
    QList<int> bank_Destin;
    bool Started = false;
    int INCR = 0;
    QString caption() const { return m_caption; }
    QString status() const { return m_status; }
    int progress() const { return m_progress; }
    bool startEnabled() const { return m_startEnabled; }
    bool isClosed() const { return m_closed; }
    bool failed() const { return m_failed; }
    PacedTimer &TimerFire() { return m_fire; }
    PacedTimer &TimerClose() { return m_pause; }

signals:
    void changed();
    void statusWritten(const QString &text);
    void closed();
    void stopped();   // by stopFailed

private:
    BankClass *currentBank() const;
    void prepare(int mode, const QList<int> &sources, const QList<int> &destinations);
    void StartSending();
    void TimerFire_Action();
    void TimerClose_Action();

    QString m_caption;
    QString m_status; // empty until the first program is written
    int m_progress = 0;
    bool m_startEnabled = true;
    bool m_closed = false;
    bool m_failed = false;
    // Both pace what goes to the instrument: never shorter than the interval, the pause.
    PacedTimer m_fire;
    PacedTimer m_pause;
    int m_pace = 0; // see pacedPause
};
