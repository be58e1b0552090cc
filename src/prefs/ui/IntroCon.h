#pragma once
// The splash and about panel of the main window. Hidden, it is parked and takes no presses.
// Shown, it covers the window's content, darkens it, and shows the splash picture centred with
// the version, a copyright line and the scrolling credits over it. As the start-up splash it
// ends by itself (six ticks of TimerStart, then TimerClose) and leads to the first edit-buffer
// request; as the about panel it adds a support caption, a link and OK, and closes on OK or on
// the second press on its dark area.
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class CreditClass;
class QLabel;
class QvLBut;

class IntroCon : public QWidget
{
    Q_OBJECT
public:
    // The splash picture's size when the picture is missing (its drawing is then skipped).
    static constexpr int PictureWidth = 520;
    static constexpr int PictureHeight = 440;
    static constexpr int TimerStartMs = 400;
    static constexpr int TimerCloseMs = 150;
    static constexpr int CreditsSplashMs = 60;
    static constexpr int CreditsAboutMs = 150;
    static constexpr int EndTick = 5; // the end step runs on the tick after the fifth
    // Where the end step puts the top frame's indicators.
    static constexpr int OnLineLeft = 260;
    static constexpr int OnLineTop = 5;
    static constexpr int MidiLampTop = 6;

    // What the panel asks of the main window it lies in.
    struct Hooks
    {
        // The end step: places the top frame's online indicator at (left, top) and the MIDI
        // activity lamp's top (default: nothing, while the top frame has no indicators).
        std::function<void(int onLineLeft, int onLineTop, int lampTop)> placeIndicators = [](int, int, int) {};
        // Shows the main window and brings it to the front (default: the panel's own window).
        std::function<void(QWidget *window)> showMainWindow;
        // The splash has closed: the main window's Timer1 starts (the edit-buffer request).
        std::function<void()> splashClosed = [] {};
        // Opens a web address in the browser (default: the desktop's handler).
        std::function<void(const QString &url)> openUrl;
    };
    static Hooks &hooks();

    // The panel most recently made (the main window's), or null.
    static IntroCon *instance();

    explicit IntroCon(QWidget *parent = nullptr);
    ~IntroCon() override;

    qint64 g3 = 0;      // ticks of TimerStart so far; never reset
    qint64 Picleft = 0; // the splash picture's place within the panel
    qint64 Pictop = 0;
    bool AboutOn = false;
    qint64 DblC = 0;    // presses on the panel's own area since the about panel showed
    int Credlab_Left = 0;
    int Credlab_Top = 0;
    int QvLButOK_Left = 0;
    int QvLButOK_Top = 0;
    int Version_Left = 0;
    int Version_Top = 0;

    QWidget *SplImg() const { return m_splImg; }
    QTimer *TimerClose() { return &m_timerClose; }
    QTimer *TimerCredit() { return &m_timerCredit; }
    CreditClass *Credlab() const { return m_credlab; }
    QTimer *TimerStart() { return &m_timerStart; }
    QvLBut *QvLButOK() const { return m_ok; }
    QLabel *SoftSupCap() const { return m_softSupCap; }
    QLabel *URLCAP() const { return m_urlCap; }

    // Shows the start-up splash or the about panel over an area of width x height.
    void ShowIntro(int width, int height);
    void ShowAbout(int width, int height);
    // Hides the panel and parks it out of the way.
    void HideMe();

    // The splash picture with the version and the copyright line, as SplImg shows it.
    static void paintSplash(QPainter &g, const QImage &picture, int width, int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Event_Open();
    void placeOver(int width, int height);
    void TimerClose_Action();
    void TimerCredit_Action();
    void TimerStart_Action();
    void QvLButOK_Action();
    void URLCAP_MouseDown();

    QWidget *m_splImg = nullptr;
    CreditClass *m_credlab = nullptr;
    QvLBut *m_ok = nullptr;
    QLabel *m_softSupCap = nullptr;
    QLabel *m_urlCap = nullptr;
    QTimer m_timerClose, m_timerCredit, m_timerStart;
};

// The two entry points of the panel.
namespace Splach_Support {

// The main window's panel (wired by the application; default: IntroCon::instance()).
extern std::function<IntroCon *()> panel;

// The start-up splash over the main window's content (the main window's TimerIntr calls it).
void ShowSplash();
// The about panel over the main window's content (every About command calls it).
void ShowAbout();

} // namespace Splach_Support
