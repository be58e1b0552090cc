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

namespace {
TopFrame *g_frame = nullptr;

constexpr int kBarTop = 4;
constexpr int kButtonWidth = 66;
constexpr int kButtonHeight = 15;
constexpr int kCmdBanks = 99;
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
    m_indi->setGeometry(7, 1, 44, 10);
    auto button = [this](int left) {
        auto *b = new QvLBut(this);
        b->setGeometry(left, kBarTop, kButtonWidth, kButtonHeight);
        b->SetMe(QStringLiteral("BANKS"), 0, QvLBut::StyleSilver15);
        return b;
    };
    m_butM = button(120);
    m_butB = button(53);
    m_butG = button(187);
    m_timerOnline.setInterval(OnlineMs);
    m_timerOnline.setSingleShot(true);
    connect(&m_timerOnline, &QTimer::timeout, this, &TopFrame::TimerONLINE_Action);
    m_online = new OnLineClass(this);
    m_online->setObjectName(QStringLiteral("STAT_OnLine"));
    m_online->setGeometry(3, 9, 48, 12);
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
    m_butB->SetMe(QStringLiteral("BANKS"), kCmdBanks, QvLBut::StyleSilver15);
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
    // A narrow frame brings the parameter bar closer, never over the GLOBALS button, so that at
    // least one section button and the bar's arrows stay in sight.
    const int afterGlobals = m_butG->x() + m_butG->width() + kBarTop;
    const int left = std::clamp(width() - ParBar::LeastWidth, afterGlobals, int(BarLeft));
    m_bar->setGeometry(left, m_bar->y(), std::max(0, width() - left), m_bar->height());
}

bool TopFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the (hidden) list empties it and goes on to the list.
    if (watched == m_lbug->viewport() && event->type() == QEvent::MouseButtonPress)
        m_lbug->clear();
    return QWidget::eventFilter(watched, event);
}
