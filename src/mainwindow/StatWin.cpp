/*
 * Shows a line of text in a small tool window, centred on the primary screen, that closes itself
 * after kCloseMs. showText gets the window from open, which builds one if none exists, then sets
 * the label and restarts the countdown, so successive messages share one window. Keys typed while
 * it has the focus go to the note player.
 */
#include "mainwindow/StatWin.h"

#include "midi/Key_Piano_Module.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

// The window deletes itself on closing; QPointer then turns null, which tells open to build a new
// one.
QPointer<StatWin> g_statWindow;

const QColor kBackground(41, 41, 41);
const QColor kText(226, 226, 226);
constexpr int kLabelLeft = 15;
constexpr int kLabelTop = 1;
constexpr int kLabelWidth = 240;
constexpr int kLabelHeight = 20;
constexpr int kFontPx = 12;

} // namespace

StatWin::StatWin()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(kCloseMs);
    connect(&m_timer1, &QTimer::timeout, this, &StatWin::Timer1_Action);
    m_stat = new QLabel(QStringLiteral("Label:"), this);
    m_stat->setObjectName(QStringLiteral("Stat"));
    m_stat->setGeometry(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight);
    QFont font = m_stat->font();
    font.setPixelSize(kFontPx);
    font.setBold(true);
    m_stat->setFont(font);
    m_stat->setAlignment(Qt::AlignCenter);
    QPalette pal = m_stat->palette();
    pal.setColor(QPalette::WindowText, kText);
    m_stat->setPalette(pal);
    m_stat->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect a = screen->availableGeometry();
        move(a.left() + (a.width() - kWidth) / 2, a.top() + (a.height() - kHeight) / 2);
    }
    m_timer1.start();
    show();
}

StatWin &StatWin::open()
{
    if (!g_statWindow)
        g_statWindow = new StatWin;
    return *g_statWindow;
}

StatWin *StatWin::instance()
{
    return g_statWindow.data();
}

void StatWin::showText(const QString &text)
{
    StatWin &w = open();
    w.m_stat->setText(text);
    // Restarting gives each new text the full display time, even when the previous one was about
    // to run out.
    w.m_timer1.stop();
    w.m_timer1.start();
    w.show();
    w.raise();
}

void StatWin::Timer1_Action()
{
    close();
}

void StatWin::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
}

void StatWin::keyPressEvent(QKeyEvent *event)
{
    // Every key typed here is the note player's; none goes further.
    Key_Piano_Module::isShortcut(event->text(), true);
    event->accept();
}

bool StatWin::event(QEvent *event)
{
    // Without the focus, keyPressEvent would get no keys to pass on to the note player.
    if (event->type() == QEvent::WindowActivate)
        setFocus();
    return QWidget::event(event);
}
