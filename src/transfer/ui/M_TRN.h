#pragma once
// The transmit window: shows a TransmitRun (caption by mode, status line, progress over the 16
// programs of the current bank, interval slider and read-out) and carries Start and Close. It is
// shown modally by the run's presenter and closes when the run ends.
#include "transfer/TransmitRun.h"
#include "widgets/StatusLine.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

class M_TRN : public QDialog
{
    Q_OBJECT
public:
    explicit M_TRN(TransmitRun &run, QWidget *parent = nullptr);

    // Shows `run` modally in a new window and returns when the run has ended (the presenter).
    static void present(TransmitRun &run);
    // The window being shown, if any.
    static M_TRN *instance();

    QLabel *SType = nullptr;
    QProgressBar *PBar = nullptr;
    StatusLine *Stat = nullptr;   // the window grows downwards for a long one
    QSlider *TM = nullptr;
    QPushButton *ButTM = nullptr;
    QPushButton *PushClose = nullptr;
    QPushButton *StartCom = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void refresh();

    TransmitRun &m_run;
};
