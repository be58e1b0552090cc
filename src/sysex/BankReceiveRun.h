#pragma once
// The run of the bank-receive window without its widgets: which banks are fetched, the request
// to send next or repeat, the pause before it and the 1200 ms time-out that watches it (the
// first request of a run included; it counts from when the request left, and a request that
// could not leave stops the run, saying why), and the texts the window shows. Program dumps received
// while the run is open are reported through programStored(), which asks for the next program
// or ends the run.
#include "core/PacedTimer.h"

#include <QObject>
#include <QString>
#include <QTimer>

class BankReceiveRun : public QObject
{
    Q_OBJECT
public:
    // Receive types: 0..31 one bank, 33 the user banks, 44 the factory banks, 55 all banks.
    static constexpr qint64 AllUserBanks = 33;
    static constexpr qint64 AllFactoryBanks = 44;
    static constexpr qint64 AllBanks = 55;
    static constexpr int TimeoutMs = 1200;
    static constexpr int PauseStepMs = 10;
    static constexpr int PauseMin = 1;
    static constexpr int PauseMax = 100;
    static constexpr int ProgramsPerBank = 16;

    explicit BankReceiveRun(QObject *parent = nullptr);
    ~BankReceiveRun() override;

    // Opens the run of `type`: heading, then the start step.
    void ShowREC(qint64 type);
    // Start step (also the Start button): stops a pending pause or time-out, then sends the
    // run's first request, watched by the time-out.
    void REC_Action();
    // Next request after the pause; stops the time-out of the request just answered.
    void Fire_Req(int type, int bank, int prog);
    void Timer1_Action();
    // The time-out: asks whether to request again, unless its question is open already. The
    // question belongs to the run: a dump that moves the run on closes it, and so does the run's
    // end or destruction; an answer that comes after either repeats nothing.
    void TimerREC_Action();
    // Pause setting 1..100 (the slider): label 10·v mS, pause 10·v + 1 ms.
    void setPause(int value);
    // Activation: the remembered pause (at least 1), heading by type.
    void Event_Activate();
    // Ends the run: flag off, type 0, timers stopped; emits closed() once.
    void Event_Close();

    // Called by the program-dump handler after it stored program `prog` of `bank`: the answer to
    // the request under way moves the run on (any other changes nothing here).
    void programStored(int bank, int prog, const QString &trimmedName);
    // Whether the run's question is open.
    bool asking() const { return m_asking; }

    bool isOpen() const { return m_open; }
    qint64 type() const { return m_type; }
    QString heading() const { return m_heading; }
    QString status() const { return m_status; }
    int progress() const { return m_progress; }
    int progressMax() const { return m_progressMax; }
    int pause() const { return m_pause; }
    QString pauseText() const { return m_pauseText; }
    PacedTimer &pauseTimer() { return m_timer1; }
    QTimer &timeoutTimer() { return m_timerRec; }
    int pendingBank() const { return m_fireHH; }
    int pendingProgram() const { return m_fireLL; }

signals:
    void changed();   // heading, status, progress or pause text changed
    void closed();

private:
    void setHeadingByType();
    void setStatus(const QString &text);
    void sendPending();
    void closeQuestion();

    bool m_open = false;
    qint64 m_type = 0;
    QString m_heading = QStringLiteral(":");
    QString m_status = QStringLiteral(":");
    QString m_pauseText = QStringLiteral(":");
    int m_progress = 0;
    int m_progressMax = 128;
    int m_pause = 0;
    int m_fireReq = 0;
    int m_fireHH = 0;
    int m_fireLL = 0;
    bool m_asking = false;           // the time-out's question is open
    bool m_questionOutdated = false; // it was closed by the run (moved on or ended), not answered
    quint64 m_requests = 0; // counts the requests handed over: only the last one's notice counts
    PacedTimer m_timer1;
    QTimer m_timerRec;
};
