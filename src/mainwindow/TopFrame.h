#pragma once
// The strip along the top of the main window's work area: the MIDI lamp area, the "BANKS",
// "MIDI" and "GLOBALS" buttons, the online indicator and the parameter bar. In a narrow frame
// the bar comes left up to GLOBALS (or to the indicator, right of GLOBALS after the intro);
// where it would lack the room for its arrows and a whole section button, the indicator goes
// back under the lamps and then BANKS, MIDI and GLOBALS narrow toward their captions. It also holds two
// hidden status lines and a hidden list box. The editor layout places it (setBounds), the online
// check arms TimerONLINE, and the layout moves the bar's thumb.
#include <QTimer>
#include <QWidget>

class ParBar;
class StatusLabel;
class QListWidget;
class QvLBut;
class OnLineClass;

class TopFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1000;
    static constexpr int DesignHeight = 79;
    static constexpr int BarLeft = 325;
    static constexpr int BackgroundRepeatX = 950;
    static constexpr int OnlineMs = 500;

    explicit TopFrame(QWidget *parent = nullptr);
    ~TopFrame() override;

    ParBar *ParamBar() const { return m_bar; }
    StatusLabel *StatT() const { return m_statT; }
    StatusLabel *StatR() const { return m_statR; }
    QListWidget *LBUG() const { return m_lbug; }
    // The place of the MIDI activity lamps (44 × 10); the lamps themselves are drawn by the
    // transfer windows' indicator when it is hosted here.
    QWidget *M_INDI() const { return m_indi; }
    QvLBut *BUTM() const { return m_butM; }
    QvLBut *BUTB() const { return m_butB; }
    QvLBut *BUTG() const { return m_butG; }
    QTimer *TimerONLINE() { return &m_timerOnline; }
    OnLineClass *STAT_OnLine() const { return m_online; }

    // Sets left, top, width and height, each only where it differs.
    void setBounds(int left, int top, int width, int height);
    void TimerONLINE_Action();

    // The one frame (null when none exists); the hooks of the layout and the online check
    // reach it through this.
    static TopFrame *instance();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Open();
    // Lays out the row at the frame's width: the indicator and the lamps, BANKS, MIDI and
    // GLOBALS, and the parameter bar.
    void placeRow();

    ParBar *m_bar = nullptr;
    StatusLabel *m_statT = nullptr;
    StatusLabel *m_statR = nullptr;
    QListWidget *m_lbug = nullptr;
    QWidget *m_indi = nullptr;
    QvLBut *m_butM = nullptr;
    QvLBut *m_butB = nullptr;
    QvLBut *m_butG = nullptr;
    QTimer m_timerOnline;
    OnLineClass *m_online = nullptr;
    // The indicator's and the lamps' own places, and where the frame last put them.
    QPoint m_onlineHome, m_onlinePut, m_lampsHome, m_lampsPut;
    bool m_placing = false;
};
