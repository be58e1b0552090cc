#pragma once
// The OS update's transmit window ("Raw sysex dumping utility."): Start (the default button,
// Return) arms the run; half a second later the update goes out message by message, the
// instrument gets 30 seconds, and the window closes itself 10 seconds after that. While the
// update is sent and during the 30 seconds it takes no input (a close asked for then waits for
// the end of the pause) and shows how far it is. When the output does not take a packet the
// update stops there: the window says why and how many bytes went, and offers Close. Escape
// presses nothing. Closing it before the sending has begun sends nothing. When the JACK server ran
// late while the update went (OsUpdateRun::ranLate), the window says a piece may have been cut and
// that the update must be run again, and stays (with Close) after the pause instead of closing
// itself. A fresh window is made for every opening.
#include "osupdate/OsUpdateRun.h"
#include "widgets/StatusLine.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

class M_UP : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Width = 481;
    static constexpr int Height = 119;

    static constexpr char StartedText[] = "Transmitting OS... DO NOT TURN OFF POWER! ";
    static constexpr char RanLateText[] = "The JACK server ran late: run the update again.";
    static constexpr char RanLateNote[] = "A piece of the update may have been cut on its way (a JACK xrun).";

    // The clock of the runs of new windows (a real timer unless a test puts its own in).
    static std::function<std::unique_ptr<OsUpdateClock>()> clockMaker;

    // The messages to send: the update file (MIDI_Module::SYSEXSTR) as the chooser split it.
    explicit M_UP(const QList<QByteArray> &messages, QWidget *parent = nullptr);
    ~M_UP() override;

    QPushButton *StartCom() const { return m_start; }
    QPushButton *PushButton1() const { return m_cancel; }
    StatusLine *Stat() const { return m_stat; }
    QLabel *Stat1() const { return m_stat1; }
    StatusLine *Stat11() const { return m_stat11; }
    OsUpdateRun &run() { return *m_run; }

    void StartCom_Action();
    void PushButton1_Action();

    // The progress line under the status (empty before Start; after a failure, how much went).
    QString progressText() const;
    // Where the progress line is drawn: its bar, beside Close once that shows.
    QRect progressBar() const;
    // The status line after a failure: why the update stopped.
    static QString failureText();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void runStateChanged(OsUpdateRun::State state);
    bool busy() const;
    void finish();
    void offerClose();

    std::unique_ptr<OsUpdateClock> m_clock;
    std::unique_ptr<OsUpdateRun> m_run;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    StatusLine *m_stat = nullptr;   // the window grows downwards for a long one
    QLabel *m_stat1 = nullptr;
    StatusLine *m_stat11 = nullptr;
    bool m_closeAsked = false;
    bool m_closing = false;
};
