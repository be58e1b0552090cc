/*
 * Shows one bank-receive run and lets the user steer it. The buttons and the slider pass their
 * input to m_run; its changed signal makes refresh copy the run's state back into the widgets, and
 * its closed signal closes the window. Closing also ends the run, so m_closing is set first to
 * keep the two from calling each other in a circle and to stop instance() from handing out a
 * window about to be deleted.
 */
#include "sysex/ui/M_REC.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace {
constexpr int kWidth = 423;
constexpr int kHeight = 106;
constexpr int kFontPx = 12;
// Turns null by itself when the window is deleted.
QPointer<M_REC> g_window;
} // namespace

M_REC *M_REC::instance()
{
    // A window that has closed is only waiting to be deleted: the next run gets a new one.
    if (!g_window || g_window->m_closing)
        g_window = new M_REC();
    return g_window;
}

M_REC *M_REC::ShowREC(qint64 type)
{
    M_REC *w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    // Called directly because the WindowActivate event may come later, or not at all when the
    // window is already active. event() can make the same call again for one opening.
    w->m_run.Event_Activate();
    w->m_run.ShowREC(type);
    return w;
}

M_REC::M_REC(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("Receive"));
    setFixedSize(kWidth, kHeight);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont small = font();
    small.setPixelSize(kFontPx);
    QFont bold = small;
    bold.setBold(true);

    SType = new QLabel(QStringLiteral(":"), this);
    SType->setGeometry(8, 2, 405, 20);
    SType->setFont(bold);
    SType->setAlignment(Qt::AlignCenter);
    PBar = new QProgressBar(this);
    PBar->setGeometry(13, 28, 395, 20);
    PBar->setRange(0, 128);
    PBar->setValue(0);
    PBar->setTextVisible(false);
    Stat = new StatusLine(QStringLiteral(":"), QRect(16, 46, 390, 20), this);
    Stat->setFont(small);
    HScroll1 = new QSlider(Qt::Horizontal, this);
    HScroll1->setGeometry(6, 81, 100, 16);
    HScroll1->setRange(BankReceiveRun::PauseMin, BankReceiveRun::PauseMax);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    HScroll1->setTracking(true);
    SSPanel1 = new QLabel(QStringLiteral(":"), this);
    SSPanel1->setGeometry(111, 81, 86, 13);
    SSPanel1->setFont(small);
    PushButton1 = new QPushButton(QStringLiteral("Close"), this);
    PushButton1->setGeometry(217, 78, 86, 20);
    StartCom = new QPushButton(QStringLiteral("Start"), this);
    StartCom->setGeometry(315, 78, 86, 20);
    StartCom->setDefault(true);

    // Needs the fixed size set above: on a 1920 x 1080 screen at 0,0 the centres are 959,539 and
    // 211,52, which puts the window at 748,487.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    connect(StartCom, &QPushButton::clicked, this, &M_REC::StartCom_Action);
    connect(PushButton1, &QPushButton::clicked, this, &M_REC::PushButton1_Action);
    connect(HScroll1, &QSlider::valueChanged, this, &M_REC::HScroll1_ValueChanged);
    connect(&m_run, &BankReceiveRun::changed, this, &M_REC::refresh);
    connect(&m_run, &BankReceiveRun::closed, this, [this] {
        // Event_Close may raise closed while closeEvent or the destructor is running; close() must
        // not be entered again then.
        if (!m_closing)
            close();
    });
}

M_REC::~M_REC()
{
    // Also covers a window deleted without being closed. After a normal close this is the second
    // Event_Close for the run.
    m_closing = true;
    m_run.Event_Close();
}

void M_REC::refresh()
{
    SType->setText(m_run.heading());
    Stat->setText(m_run.status());
    // The maximum goes first, since QProgressBar ignores a value outside its range.
    PBar->setMaximum(m_run.progressMax());
    PBar->setValue(m_run.progress());
    SSPanel1->setText(m_run.pauseText());
    // A pause below PauseMin has no place on the slider, which then stays put. The blocker keeps
    // setValue from coming back through HScroll1_ValueChanged into setPause.
    if (m_run.pause() >= BankReceiveRun::PauseMin && HScroll1->value() != m_run.pause()) {
        const QSignalBlocker block(HScroll1);
        HScroll1->setValue(m_run.pause());
    }
}

bool M_REC::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        m_run.Event_Activate();
    return QDialog::event(e);
}

void M_REC::closeEvent(QCloseEvent *e)
{
    m_closing = true;
    m_run.Event_Close();
    QDialog::closeEvent(e);
}

void M_REC::StartCom_Action()
{
    m_run.REC_Action();
}

void M_REC::PushButton1_Action()
{
    // Goes through closeEvent like the title bar's button, so the run ends the same way.
    close();
}

void M_REC::HScroll1_ValueChanged(int value)
{
    m_run.setPause(value);
}
