#pragma once
// The main window's global-settings pane: the panel background, the "MASTER TUNING" frame, the
// drawn controls of the 27 settings and the names of the value fields, all drawn into one
// buffer. It routes presses, drags, releases and wheel turns to the control under the pointer,
// refuses edits of the settings the editor itself depends on with a status text, and shows
// values from the instrument (a dump or single NRPNs) without sending anything back. A work
// area smaller than the design brings the rest of the pane in along its own scroll bars: the
// controls keep their design places (VirMainCont Left/Top), drawn and hit shifted by the
// scroll offset.
#include "widgets/WheelAccumulator.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <vector>

class GLB_PAR_Class;
class GLB_VAL_Class;
class PaneScroller;
class QLabel;
class QPainter;
class VButton_Class;

class Glob_Con : public QWidget
{
    Q_OBJECT
public:
    static constexpr int StatMs = 1500;
    // The room left around what the pane draws (as much as left of its leftmost field name).
    static constexpr int DesignMargin = 20;

    explicit Glob_Con(QWidget *parent = nullptr);
    ~Glob_Con() override;

    // The main window's pane, or null before it exists.
    static Glob_Con *instance();

    // Shows every stored value (Global_Module::MAIN_PAR); sends nothing.
    void Display_Main();
    // One global received as NRPN: stored within the setting's range and shown; setting 2 also
    // moves the editor's channel. Numbers no setting carries are ignored.
    void MAIN_Parameter(qint64 nrpn, qint64 value);
    // Shows value in control index (clamped by the control) and redraws its rectangle.
    void Par_SetValue(qint64 index, qint64 value);
    // Shows text in the status line for StatMs.
    void TurnOnStat(const QString &text);
    void setBounds(int left, int top, int width, int height);
    // The shown global whose rectangle strictly contains the pane's point (x, y), or -1.
    qint64 FindControl(qint64 x, qint64 y) const;
    // The pane's scroll bars; offset() is how far the design lies left of and above the pane.
    PaneScroller *scroller() const { return m_scroller; }
    // What the pane draws at its design places: the shown controls, the field names left of the
    // value fields, the "MASTER TUNING" frame with its caption, and the status line.
    QRect drawnRect() const;
    // The size the pane needs to show all of it: drawnRect() with DesignMargin right of and
    // below it.
    QSize designSize() const;

    // The speech-mode controls: the list of the globals, the values of one global, and the
    // button to the bank view. Created hidden; the speech switch brings out the list and the
    // button, and the pane puts them away when it is shown outside speech mode.
    GLB_PAR_Class *PAR_LIST() const { return m_parList; }
    GLB_VAL_Class *VAL_LIST() const { return m_valList; }
    VButton_Class *PushBanks() const { return m_pushBanks; }

    const std::vector<qint64> &CntNo() const { return m_cntNo; }
    QLabel *Stat() const { return m_stat; }
    QTimer &TimerStat() { return m_timerStat; }
    qint64 CurControl() const { return m_curControl; }
    // The whole pane as painted (tests and screenshots).
    QImage render();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void InitializeMe();
    void makeSpeechControls();
    bool PAR_LIST_KeyDown(const QString &key);
    void PAR_LIST_Hide_Par_List();
    void PAR_LIST_show_Values(qint64 global);
    bool VAL_LIST_KeyDown(const QString &key);
    void PushBanks_GotFocus();
    bool PushBanks_KeyDown(const QString &key);
    void PushBanks_Action();
    void PaintBUFF(QPainter &g);
    void PrintCap(QPainter &g, const QString &text, int x, int y, int w);
    void PrintLabels(QPainter &g);
    // The "MASTER TUNING" frame around the coarse and fine knobs (its caption above it).
    QRect tuningFrame() const;
    void refuse(qint64 global);
    void TimerStat_Action();

    std::vector<qint64> m_cntNo;
    qint64 m_curControl = 0;
    bool m_tracking = false; // the last press was taken by a control
    qint64 msX = 0;
    qint64 msY = 0;
    QLabel *m_stat = nullptr;
    GLB_PAR_Class *m_parList = nullptr;
    GLB_VAL_Class *m_valList = nullptr;
    VButton_Class *m_pushBanks = nullptr;
    QTimer m_timerStat;
    WheelAccumulator m_wheel;
    PaneScroller *m_scroller = nullptr;
};
