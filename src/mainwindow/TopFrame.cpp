#include "mainwindow/TopFrame.h"

#include "core/Resources.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/PanelHooks.h"
#include "mainwindow/ParBar.h"
#include "mainwindow/StatusLabel.h"
#include "midi/MidiHooks.h"
#include "midi/ui/OnLineClass.h"
#include "widgets/HorScrollClass.h"
#include "widgets/QvLBut.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {
TopFrame *g_frame = nullptr;

constexpr int kBarTop = 4;
constexpr int kButtonWidth = 66;
constexpr int kButtonHeight = 15;
// BANKS, MIDI and GLOBALS stand side by side from x 53, a pixel apart; in a narrow frame each
// keeps at least this much room beside its caption.
constexpr int kButtonsLeft = 53;
constexpr int kButtonGap = 1;
constexpr int kCaptionRoom = 6;
// Where the frame makes the lamps and the online indicator: left of BANKS, the indicator under
// the lamps (their places before the intro ends, and in a frame too narrow for the row beside
// the indicator's own place).
constexpr QPoint kLampsStart(7, 1);
constexpr QSize kLampsSize(44, 10);
constexpr QPoint kOnlineStart(3, 9);
constexpr QSize kOnlineSize(48, 12);
constexpr int kTopCmdBanks = 99;
constexpr int kCmdMidiSetup = 1061;
constexpr int kCmdGlobals = 106;
constexpr int kParkedTop = -500;
} // namespace

TopFrame::TopFrame(QWidget *parent)
    : QWidget(parent)
{
    g_frame = this;
    setObjectName(QStringLiteral("DSPL"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(DesignWidth, DesignHeight);

    m_bar = new ParBar(this);
    m_bar->setObjectName(QStringLiteral("ParamBar"));
    m_bar->move(BarLeft, kBarTop);
    m_bar->resize(656, ParBar::Height);
    m_statT = new StatusLabel(this);
    m_statT->setGeometry(381, 20, 273, 28);
    m_statT->hide();
    m_statR = new StatusLabel(this);
    m_statR->setGeometry(97, 20, 273, 28);
    m_lbug = new QListWidget(this);
    m_lbug->setGeometry(576, -84, 360, 70);
    m_lbug->hide();
    m_lbug->viewport()->installEventFilter(this);
    m_indi = new QWidget(this);
    m_indi->setObjectName(QStringLiteral("M_INDI"));
    m_indi->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indi->setGeometry(QRect(kLampsStart, kLampsSize));
    m_lampsHome = m_lampsPut = kLampsStart;
    m_indi->installEventFilter(this);
    auto button = [this](int left) {
        auto *b = new QvLBut(this);
        b->setGeometry(left, kBarTop, kButtonWidth, kButtonHeight);
        b->SetMe(QStringLiteral("BANKS"), 0, QvLBut::StyleSilver15);
        return b;
    };
    m_butM = button(kButtonsLeft + kButtonWidth + kButtonGap);
    m_butB = button(kButtonsLeft);
    m_butG = button(kButtonsLeft + 2 * (kButtonWidth + kButtonGap));
    m_timerOnline.setInterval(OnlineMs);
    m_timerOnline.setSingleShot(true);
    connect(&m_timerOnline, &QTimer::timeout, this, &TopFrame::TimerONLINE_Action);
    m_online = new OnLineClass(this);
    m_online->setObjectName(QStringLiteral("STAT_OnLine"));
    m_online->setGeometry(QRect(kOnlineStart, kOnlineSize));
    m_onlineHome = m_onlinePut = kOnlineStart;
    m_online->installEventFilter(this);
    Open();

    // The neighbours that reach into the frame: the layout places it and moves the bar's thumb,
    // the online check arms the indicator's timer.
    P3_FunctionsModule::hooks().setTopFrameBounds = [](int l, int t, int w, int h) {
        if (g_frame)
            g_frame->setBounds(l, t, w, h);
    };
    PanelHooks::setParamBarScroll = [](int position) {
        if (g_frame)
            g_frame->ParamBar()->HorScr()->SetPosition(position, false);
    };
    MidiHooks::armOnlineIndicator = [] {
        if (g_frame)
            g_frame->TimerONLINE()->start();
    };
}

TopFrame::~TopFrame()
{
    if (g_frame == this)
        g_frame = nullptr;
}

TopFrame *TopFrame::instance()
{
    return g_frame;
}

void TopFrame::Open()
{
    m_butB->SetMe(QStringLiteral("BANKS"), kTopCmdBanks, QvLBut::StyleSilver15);
    m_butM->SetMe(QStringLiteral("MIDI"), kCmdMidiSetup, QvLBut::StyleSilver15);
    m_butG->SetMe(QStringLiteral("GLOBALS"), kCmdGlobals, QvLBut::StyleSilver15);
    m_statR->move(m_statR->x(), kParkedTop);
    m_statT->move(m_statT->x(), kParkedTop);
    m_statR->hide();
    m_statT->hide();
}

void TopFrame::setBounds(int left, int top, int width, int height)
{
    if (x() != left)
        move(left, y());
    if (y() != top)
        move(x(), top);
    if (this->width() != width)
        resize(width, this->height());
    if (this->height() != height)
        resize(this->width(), height);
}

void TopFrame::TimerONLINE_Action()
{
    m_online->Status();
}

void TopFrame::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const QImage back = Resources::ParGBack();
    g.drawImage(0, 0, back);
    g.drawImage(BackgroundRepeatX, 0, back);
}

void TopFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRow();
}

void TopFrame::placeRow()
{
    if (m_placing)
        return;
    m_placing = true;
    // A place given from outside (the intro's end puts the indicator and the lamps to work) is
    // their own place from then on.
    if (m_online->pos() != m_onlinePut)
        m_onlineHome = m_online->pos();
    if (m_indi->pos() != m_lampsPut)
        m_lampsHome = m_indi->pos();
    const int least = ParBar::LeastWidth;
    const int buttonsEnd = kButtonsLeft + 3 * kButtonWidth + 2 * kButtonGap;
    // The indicator at its own place right of GLOBALS keeps the parameter bar right of it while
    // the bar has its least width there; in a narrower frame it goes back under the lamps, which
    // take their first place again.
    const int besideIndicator = m_onlineHome.x() + m_online->width() + kBarTop;
    const bool inRow = m_onlineHome.x() + m_online->width() > buttonsEnd;
    const bool atHome = !inRow || width() - besideIndicator >= least;
    m_online->move(atHome ? m_onlineHome : kOnlineStart);
    m_indi->move(atHome ? m_lampsHome : kLampsStart);
    m_onlinePut = m_online->pos();
    m_lampsPut = m_indi->pos();

    // Where the bar lacks its least width right of GLOBALS, BANKS, MIDI and GLOBALS give up
    // room a pixel at a time (the one with the most room beside its caption first), never
    // below their captions and a margin.
    std::array<QvLBut *, 3> buttons{m_butB, m_butM, m_butG};
    std::array<int, 3> widths{kButtonWidth, kButtonWidth, kButtonWidth};
    std::array<int, 3> spare{};
    for (size_t i = 0; i < buttons.size(); ++i)
        spare[i] = std::max(0, kButtonWidth - buttons[i]->captionWidth() - 2 * kCaptionRoom);
    for (int lack = least - (width() - buttonsEnd - kBarTop); lack > 0; --lack) {
        const auto most = std::max_element(spare.begin(), spare.end());
        if (*most == 0)
            break;
        --*most;
        --widths[size_t(most - spare.begin())];
    }
    int x = kButtonsLeft;
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setGeometry(x, kBarTop, widths[i], kButtonHeight);
        x += widths[i] + kButtonGap;
    }
    // A narrow frame brings the parameter bar closer, never over the GLOBALS button nor the
    // indicator, so that its arrows and a whole section button stay in sight.
    const int afterGlobals = m_butG->x() + m_butG->width() + kBarTop;
    const int nearest = inRow && atHome ? std::max(afterGlobals, besideIndicator) : afterGlobals;
    const int left = std::max(nearest, std::min(width() - least, int(BarLeft)));
    m_bar->setGeometry(left, m_bar->y(), std::max(0, width() - left), m_bar->height());
    m_placing = false;
}

bool TopFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The indicator or the lamps moved from outside: the row makes room for them there.
    if ((watched == m_online || watched == m_indi) && event->type() == QEvent::Move)
        placeRow();
    // A press on the (hidden) list empties it and goes on to the list.
    if (watched == m_lbug->viewport() && event->type() == QEvent::MouseButtonPress)
        m_lbug->clear();
    return QWidget::eventFilter(watched, event);
}
