/*
 * Puts a window on a TransmitRun and keeps no transfer state itself. Clicks and slider changes go
 * straight to the run's slots; the run answers with changed, on which refresh rereads everything
 * shown, or with closed, which ends the dialog. The run is held by reference and must outlive the
 * window, which present ensures by keeping the window on its own stack until exec returns.
 */
#include "transfer/ui/M_TRN.h"

#include "transfer/WinPrgSend_supportModule.h"
#include "widgets/DarkPanelStyle.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace {
constexpr int kWidth = 425;
constexpr int kHeight = 116;
constexpr int kCaptionPx = 12;
constexpr int kButtonPx = 11;
constexpr int kPageStep = 20;
QPointer<M_TRN> g_window;

// Reads the shared interval rather than the slider, so the read-out shows the value in force, even
// while the slider is being dragged.
QString intervalText()
{
    return QString::number(WinPrgSend_supportModule::TimerSpoolPeriod) + QStringLiteral(" mS");
}
} // namespace

M_TRN *M_TRN::instance()
{
    return g_window;
}

// A run that is already closed is turned away first, because the dialog relies on the closed
// signal to end exec. Blocks the caller until then; instance() gives the window only during that
// time.
void M_TRN::present(TransmitRun &run)
{
    if (run.isClosed())
        return;
    M_TRN window(run, nullptr);
    g_window = &window;
    window.setFocus();
    window.exec();
    g_window = nullptr;
}

M_TRN::M_TRN(TransmitRun &run, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_run(run)
{
    setWindowTitle(QStringLiteral("Transmit"));
    setFixedSize(kWidth, kHeight);
    setModal(true);
    DarkPanelStyle::apply(*this);
    QFont caption = font();
    caption.setPixelSize(kCaptionPx);
    caption.setBold(true);
    QFont status(QStringLiteral("Helvetica"));
    status.setPixelSize(kCaptionPx);
    QFont button = font();
    button.setPixelSize(kButtonPx);

    SType = new QLabel(this);
    SType->setGeometry(15, 4, 395, 34);
    SType->setFont(caption);
    SType->setWordWrap(true);
    PBar = new QProgressBar(this);
    PBar->setGeometry(15, 43, 395, 20);
    PBar->setRange(0, TransmitRun::ProgressMax);
    PBar->setTextVisible(false);
    Stat = new StatusLine(QString(), QRect(15, 63, 395, 17), this);
    Stat->setFont(status);
    TM = new QSlider(Qt::Horizontal, this);
    TM->setGeometry(12, 93, 100, 16);
    TM->setRange(TransmitRun::IntervalMin, TransmitRun::IntervalMax);
    TM->setSingleStep(1);
    TM->setPageStep(kPageStep);
    // Without tracking, valueChanged comes when the handle is released, not at each step of a
    // drag.
    TM->setTracking(false);
    TM->setToolTip(QStringLiteral("Interval Time"));
    // The range has to be set before this, since a slider clamps its value to the range. The
    // signal is connected further down, so this first value does not reach TM_ValueChanged.
    TM->setValue(TransmitRun::openInterval());
    ButTM = new QPushButton(this);
    ButTM->setGeometry(124, 87, 60, 22);
    // The other buttons give up auto-default so that Start remains the one Return presses.
    ButTM->setAutoDefault(false);
    PushClose = new QPushButton(QStringLiteral("Close"), this);
    PushClose->setGeometry(216, 89, 86, 20);
    PushClose->setFont(button);
    PushClose->setAutoDefault(false);
    StartCom = new QPushButton(QStringLiteral("Start"), this);
    StartCom->setGeometry(313, 89, 86, 20);
    StartCom->setFont(button);
    StartCom->setDefault(true);

    // Centres the client area: on a 1920 × 1080 screen at the origin, (959, 539) minus (212, 57)
    // puts it at (747, 482). Without a primary screen the position is left to the system.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    connect(StartCom, &QPushButton::clicked, &m_run, &TransmitRun::StartCom_Action);
    connect(PushClose, &QPushButton::clicked, &m_run, &TransmitRun::PushClose_Action);
    connect(TM, &QSlider::valueChanged, &m_run, &TransmitRun::TM_ValueChanged);
    connect(&m_run, &TransmitRun::changed, this, &M_TRN::refresh);
    connect(&m_run, &TransmitRun::closed, this, &QDialog::accept);
    refresh();
}

void M_TRN::refresh()
{
    SType->setText(m_run.caption());
    Stat->setText(m_run.status());
    PBar->setValue(m_run.progress());
    StartCom->setEnabled(m_run.startEnabled());
    ButTM->setText(intervalText());
}

void M_TRN::closeEvent(QCloseEvent *e)
{
    // The title bar's close box does not press Close, so the run is told here that its window is
    // going.
    m_run.closeWindow();
    QDialog::closeEvent(e);
}
