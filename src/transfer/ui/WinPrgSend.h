#pragma once
// The "Send" window: a frameless modal panel that shows a WinPrgSendSpool: its two caption lines,
// More / Cancel / OK, and when unfolded the interval slider TM with its read-out ButTM, the log
// LB of what was sent and DONE. Escape presses nothing, and while a send runs neither Cancel nor
// a press on the background nor any close request ends it.
#include "transfer/WinPrgSendSpool.h"
#include "widgets/StatusLine.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

class WinPrgSend : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Width = 449;
    static constexpr int FoldedHeight = 90;
    static constexpr int UnfoldedHeight = 400;

    explicit WinPrgSend(WinPrgSendSpool &spool, QWidget *parent = nullptr);

    // Shows `spool` modally in a new window and returns when it has closed (the presenter).
    static void present(WinPrgSendSpool &spool);
    // The window being shown, if any.
    static WinPrgSend *instance();

    QSlider *TM = nullptr;
    QPushButton *ButTM = nullptr;
    QListWidget *LB = nullptr;
    QPushButton *ButDone = nullptr;
    StatusLine *Label_A = nullptr;   // the window grows downwards for a long one
    QPushButton *PushCAN = nullptr;
    QPushButton *PushMORE = nullptr;
    QPushButton *PushOK = nullptr;
    StatusLine *Label_B = nullptr;
    QLabel *intTM = nullptr;

    void PushCAN_Action();
    void PushMORE_Action();

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void reject() override;
    void done(int result) override;

private:
    void refresh();

    WinPrgSendSpool &m_spool;
    bool m_closing = false;
};
