#pragma once
// The bank-receive window: shows the run of BankReceiveRun (heading, progress of the current
// bank, status line, pause slider) and closes when the run ends. One window at a time.
#include "sysex/BankReceiveRun.h"
#include "widgets/StatusLine.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

class M_REC : public QDialog
{
    Q_OBJECT
public:
    // The open window, created when none is open.
    static M_REC *instance();
    // Opens the window for a run of `type` (0..31 one bank, 33 user, 44 factory, 55 all banks).
    static M_REC *ShowREC(qint64 type);

    explicit M_REC(QWidget *parent = nullptr);
    ~M_REC() override;

    BankReceiveRun &run() { return m_run; }

    QLabel *SType = nullptr;
    QProgressBar *PBar = nullptr;
    StatusLine *Stat = nullptr;   // the window grows downwards for a long one
    QSlider *HScroll1 = nullptr;
    QLabel *SSPanel1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *StartCom = nullptr;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void refresh();
    void StartCom_Action();
    void PushButton1_Action();
    void HScroll1_ValueChanged(int value);

    BankReceiveRun m_run;
    bool m_closing = false;
};
