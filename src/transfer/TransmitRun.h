#pragma once
// One transmission of staging banks to the instrument: the pairs (staging bank, destination) and
// the one program dump it has with the transport at a time. Each dump is handed over with its
// pause (none for the run's first, the interval after a dump, the interval and 300 ms between
// banks) once the transport told the one before it left; the transport keeps the pause. A dump is
// stored, counted and shown only once it left. The transmit window shows a run and carries its
// buttons; the run itself needs no screen, so it is tested headless.
#include "core/ZZZZZ.h"
#include "midi/PacedDump.h"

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
    // also once it is back while the instrument has not answered since,
    // else the brief reason of ZZZZZ::writeFailure, with what kept the dump back when the
    // transport said (`cause`: "Stopped at U-5 01: the JACK server did not take it (paused or
    // overloaded)").
    static QString stopReason(ZZZZZ::WriteResult result, int bank, int prog, const QString &cause = QString());
    // The status while the dump for `bank`, `prog` waits for the JACK server (a late cycle may have
    // cost it on the way; PacedDump::waiting): "U-1 03: waiting for the JACK server…". The send
    // windows show it for as long as the wait lasts, then what they showed before.
    static QString waitText(int bank, int prog);
    // A status line `line` as the dump for `bank`, `prog` begins (`waiting`) or ends its wait:
    // the wait's text while it lasts, then what the line said before it (kept in `before`); a
    // line that says something else by then stays. Whether the line changed.
    static bool sayWait(QString &line, QString &before, int bank, int prog, bool waiting);

    // ---- what the window binds -------------------------------------------------------------
    void StartCom_Action();
    // Close: before Start, or while a run goes (Stop): the dump held is withdrawn at once (one
    // that had begun to leave counts as written) and the run ends.
    void PushClose_Action();
    void TM_ValueChanged(int interval);
    // The close box, the window's own close, the quit's end of the window: as Stop.
    void closeWindow();
    // The quit, before any store is written: the run ends as by Stop, except that a dump under
    // way is given its bound to finish and is stored only when the output recorded it left
    // (PacedDump::finish). The bank memory then holds what the instrument got.
    void endForQuit();

    // ---- what the staging bank touches ---------------------------------------------------
    void setStatus(const QString &text);
    void setProgress(int value);
    // Hands the dump of `program` for `bank`, `prog` to the transport with its pause
    // (MIDI_Module::Send_sysex_paced); the staging bank hears of it again once it left
    // (BankClass::Transmit_Written), and the run goes on from there. Not written (off line, or
    // refused at once): the run stops there.
    void sendProgram(const QVL_PROGRAM &program, int bank, int prog);
    // The current staging bank is done: the next bank starts, or the run ends.
    void bankDone();
    void disableStart();
    // A program was not written: the run stops where it is (nothing more is sent or stored),
    // Start stays off and the status line says why (stopReason, once the loss that stopped it, if
    // any, is said as what it turned out to be: N_o_t_e_s::whenLossSaid); the window stays until
    // it is closed.
    void stopFailed(ZZZZZ::WriteResult result, int bank, int prog, const QString &cause);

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
    // Whether a dump was handed over and not yet told left or failed.
    bool dumpHeld() const { return m_dump.held(); }

signals:
    void changed();
    void statusWritten(const QString &text);
    void closed();
    void stopped();   // by stopFailed

private:
    BankClass *currentBank() const;
    void prepare(int mode, const QList<int> &sources, const QList<int> &destinations);
    void StartSending();
    // The held dump left (told, or withdrawn after it had begun to leave): stored and counted.
    void dumpLeft();
    void dumpFailed(const QString &cause);
    // The held dump began or ended a wait for the server: said in the status line while it lasts.
    void dumpWaiting(bool waiting);
    // Stop's end, or the quit's (see closeWindow, endForQuit).
    void end(bool quitting);

    QString m_caption;
    QString m_status; // empty until the first program is written
    QString m_statusBeforeWait; // what the status said as the held dump's wait began
    int m_progress = 0;
    bool m_startEnabled = true;
    bool m_closed = false;
    bool m_failed = false;
    bool m_firstDump = true;    // the run's first dump goes without a pause
    bool m_bankChanged = false; // the next dump is a later bank's first
    PacedDump m_dump;
    struct Held {
        QVL_PROGRAM program;
        int bank = 0;
        int prog = 0;
    } m_held;
};
