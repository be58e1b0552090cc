#include "osupdate/ui/M_UP.h"

#include "midi/MIDI_Module.h"
#include "midi/MidiTransport.h"
#include "widgets/WidgetHooks.h"
#include "widgets/WindowKit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kUpButtonPixels = 11;
constexpr int kLabelPixels = 12;
constexpr int kNotePixels = 10;
// The progress bar takes the place of the hidden Cancel button and the room left of it; after a
// failure it leaves that place to the Close button.
const QRect kProgressBar(43, 39, 309, 18);
const QRect kStoppedBar(43, 39, 225, 18);

} // namespace

std::function<std::unique_ptr<OsUpdateClock>()> M_UP::clockMaker = [] {
    return std::unique_ptr<OsUpdateClock>(new TimerClock);
};

M_UP::M_UP(const QList<QByteArray> &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
    , m_clock(clockMaker())
    , m_run(std::make_unique<OsUpdateRun>(messages, *m_clock))
{
    setWindowTitle(QStringLiteral("Raw sysex dumping utility."));
    setFixedSize(Width, Height);
    setModal(true);
    WindowKit::paintBackground(this);
    m_stat = WindowKit::statusLine(this, QStringLiteral("---"), QRect(43, 9, 396, 20), kLabelPixels);
    m_start = WindowKit::button(this, QStringLiteral("Start"), QRect(364, 38, 75, 20), kUpButtonPixels);
    m_start->setDefault(true);
    m_cancel = WindowKit::button(this, QStringLiteral("Cancel"), QRect(277, 38, 75, 20), kUpButtonPixels);
    m_stat11 = WindowKit::statusLine(this, QStringLiteral("Monitor RIR-5 oLED display..."), QRect(18, 70, 443, 20), kNotePixels);
    m_stat1 = WindowKit::label(this,
                               QStringLiteral("If you are using USB cable, you may have to restart the editor after RIR-5 reboots."),
                               QRect(20, 91, 443, 20), kNotePixels);
    setTabOrder(m_start, m_cancel);
    connect(m_start, &QPushButton::clicked, this, &M_UP::StartCom_Action);
    connect(m_cancel, &QPushButton::clicked, this, &M_UP::PushButton1_Action);
    connect(m_run.get(), &OsUpdateRun::stateChanged, this, &M_UP::runStateChanged);
    connect(m_run.get(), &OsUpdateRun::progress, this, [this] { update(progressBar()); });
    connect(m_run.get(), &OsUpdateRun::ranLateSeen, this, [this] {
        m_stat->setText(QString::fromLatin1(RanLateText));
        m_stat11->setText(QString::fromLatin1(RanLateNote));
    });
    m_start->setFocus();
}

M_UP::~M_UP() = default;

void M_UP::StartCom_Action()
{
    m_start->setEnabled(false);
    m_cancel->hide();
    m_stat->setText(QString::fromLatin1(StartedText));
    m_run->start();
    update();
}

void M_UP::PushButton1_Action()
{
    finish();
}

bool M_UP::busy() const
{
    const OsUpdateRun::State s = m_run->state();
    return s == OsUpdateRun::State::Sending || s == OsUpdateRun::State::Pausing;
}

void M_UP::finish()
{
    if (m_closing)
        return;
    m_closing = true;
    // Before the sending has begun this sends nothing: the armed step is dropped.
    m_run->abort();
    done(QDialog::Accepted);
}

void M_UP::runStateChanged(OsUpdateRun::State state)
{
    switch (state) {
    case OsUpdateRun::State::FollowUp:
        if (m_closeAsked)
            finish();
        else if (m_run->ranLate())
            offerClose();
        break;
    case OsUpdateRun::State::Finished:
        // One that may have been cut stays open with its words until it is closed.
        if (!m_run->ranLate() || m_closeAsked)
            finish();
        break;
    case OsUpdateRun::State::Failed:
        m_stat->setText(failureText());
        // The count is drawn in the progress bar, not in a status line: speech mode is handed
        // it as the status line's next text, so the stop is heard with how far it went.
        WidgetHooks::statusSaid(progressText());
        offerClose();
        break;
    default:
        break;
    }
    update();
}

void M_UP::offerClose()
{
    m_cancel->setText(QStringLiteral("Close"));
    m_cancel->show();
    m_cancel->setFocus();
}

QString M_UP::progressText() const
{
    switch (m_run->state()) {
    case OsUpdateRun::State::Armed:
        return QStringLiteral("Starting...");
    case OsUpdateRun::State::Sending:
        return QStringLiteral("Sent %1 of %2 bytes").arg(m_run->bytesSent()).arg(m_run->totalBytes());
    case OsUpdateRun::State::Pausing:
        return QStringLiteral("Sent. Waiting for the RIR-5: %1 s").arg(m_run->pauseSecondsLeft());
    case OsUpdateRun::State::FollowUp:
    case OsUpdateRun::State::Finished:
        return m_run->ranLate() ? QStringLiteral("Sent: a piece may have been cut") : QStringLiteral("Done");
    case OsUpdateRun::State::Failed:
        return QStringLiteral("Stopped after %1 of %2 bytes").arg(m_run->bytesSent()).arg(m_run->totalBytes());
    default:
        return QString();
    }
}

QRect M_UP::progressBar() const
{
    // Under the status line, which may have grown.
    return (m_cancel->isHidden() ? kProgressBar : kStoppedBar).translated(0, m_stat->grown());
}

QString M_UP::failureText()
{
    const MidiTransport *transport = MIDI_Module::transport();
    if (!transport || transport->outputName().isEmpty())
        return QStringLiteral("Update stopped: no MIDI output is open.");
    return QStringLiteral("Update stopped: the MIDI output did not take the data.");
}

void M_UP::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    const QString text = progressText();
    if (text.isEmpty())
        return;
    QPainter g(this);
    const QRect bar = progressBar();
    g.fillRect(bar, WindowKit::LcdBack);
    const qint64 total = qMax<qint64>(1, m_run->totalBytes());
    const int filled = int(qint64(bar.width() - 2) * m_run->bytesSent() / total);
    g.fillRect(QRect(bar.left() + 1, bar.top() + 1, filled, bar.height() - 2), WindowKit::LcdFill);
    g.setPen(WindowKit::LcdText);
    QFont f = font();
    f.setPixelSize(kNotePixels);
    g.setFont(f);
    g.drawText(bar, Qt::AlignCenter, text);
}

void M_UP::keyPressEvent(QKeyEvent *event)
{
    // Escape presses nothing here; Return goes to the default button (Start) as usual.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void M_UP::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (m_closing)
        return;
    // During the sending and the pause the window takes no input: the close waits for the
    // end of the pause.
    if (busy()) {
        m_closeAsked = true;
        return;
    }
    finish();
}
