/*
 * Presents a send spool as a modal dialog: presses go to the spool, and its changed signal brings
 * the window up to date through refresh. The spool also decides when the window may go, by
 * mayClose for the user's requests and by closeRequested for its own. Cancel, a press on the
 * background and reject() all meet in PushCAN_Action, and accepting then passes through done(),
 * which tells the spool that the window has closed. The spool is held by reference and must
 * outlive the window.
 */
#include "transfer/ui/WinPrgSend.h"

#include "transfer/WinPrgSend_supportModule.h"
#include "widgets/DarkPanelStyle.h"
#include "widgets/WindowKit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr int kSendCaptionPx = 12;
constexpr int kSendButtonPx = 11;
constexpr int kSendPageStep = 20;
QPointer<WinPrgSend> g_sendWindow;

// A status line: centred, on further lines when long (the window grows for them).
StatusLine *caption(QWidget *parent, const QRect &place)
{
    return WindowKit::statusLine(parent, QStringLiteral("-"), place, kSendCaptionPx, Qt::AlignHCenter);
}

} // namespace

WinPrgSend *WinPrgSend::instance()
{
    return g_sendWindow;
}

void WinPrgSend::present(WinPrgSendSpool &spool)
{
    if (spool.isClosed())
        return;
    // The window lives on the stack and exec() returns after it has closed, so the pointer behind
    // instance() is valid just for that time.
    WinPrgSend window(spool, nullptr);
    g_sendWindow = &window;
    window.exec();
    g_sendWindow = nullptr;
}

WinPrgSend::WinPrgSend(WinPrgSendSpool &spool, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_spool(spool)
{
    setWindowTitle(QStringLiteral("Send"));
    setFixedSize(Width, FoldedHeight);
    setModal(true);
    DarkPanelStyle::apply(*this);

    TM = new QSlider(Qt::Horizontal, this);
    TM->setGeometry(122, 121, 100, 16);
    // The range is set before the value, which the slider would otherwise clamp to its default
    // range.
    TM->setRange(WinPrgSendSpool::IntervalMin, WinPrgSendSpool::IntervalMax);
    TM->setSingleStep(1);
    TM->setPageStep(kSendPageStep);
    // Without tracking, a drag reports its value on release and not at each step on the way.
    TM->setTracking(false);
    // Set before valueChanged is connected, so showing the opening interval does not call the
    // spool.
    TM->setValue(WinPrgSendSpool::openInterval());
    ButTM = WindowKit::button(this, QStringLiteral("100 mS"), QRect(234, 115, 80, 22), kSendButtonPx);
    LB = new QListWidget(this);
    LB->setGeometry(20, 149, 409, 189);
    LB->setSelectionMode(QAbstractItemView::SingleSelection);
    LB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LB->setWordWrap(true);   // a stop's row says its whole cause
    ButDone = WindowKit::button(this, QStringLiteral("DONE"), QRect(178, 350, 80, 22), kSendButtonPx);
    Label_A = caption(this, QRect(0, 5, 436, 17));
    PushCAN = WindowKit::button(this, QStringLiteral("&Cancel"), QRect(274, 62, 75, 20), kSendButtonPx);
    PushMORE = WindowKit::button(this, QStringLiteral("&More"), QRect(13, 62, 75, 20), kSendButtonPx);
    PushOK = WindowKit::button(this, QStringLiteral("&OK"), QRect(361, 62, 75, 20), kSendButtonPx);
    PushOK->setDefault(true);
    Label_B = caption(this, QRect(0, 32, 436, 18));
    intTM = new QLabel(QStringLiteral("Interval "), this);
    intTM->setGeometry(36, 116, 74, 18);
    intTM->setAlignment(Qt::AlignCenter);

    connect(TM, &QSlider::valueChanged, &m_spool, &WinPrgSendSpool::TM_ValueChanged);
    connect(ButDone, &QPushButton::clicked, &m_spool, &WinPrgSendSpool::Transmit_Stop_Prg);
    connect(PushCAN, &QPushButton::clicked, this, &WinPrgSend::PushCAN_Action);
    connect(PushMORE, &QPushButton::clicked, this, &WinPrgSend::PushMORE_Action);
    connect(PushOK, &QPushButton::clicked, &m_spool, &WinPrgSendSpool::Transmit_Start_PRG);
    connect(&m_spool, &WinPrgSendSpool::changed, this, &WinPrgSend::refresh);
    connect(&m_spool, &WinPrgSendSpool::closeRequested, this, [this] {
        // Marks the close as granted, so that done() lets it through even if mayClose() says no at
        // that moment.
        m_closing = true;
        accept();
    });
    refresh();
}

// Rebuilds the whole view from the spool; the constructor calls it once so that the window is
// right before the first signal.
void WinPrgSend::refresh()
{
    Label_A->setText(m_spool.labelA());
    Label_B->setText(m_spool.labelB());
    ButTM->setText(QString::number(WinPrgSend_supportModule::TimerSpoolPeriod) + QStringLiteral(" mS"));
    ButDone->setVisible(m_spool.doneVisible());
    PushOK->setEnabled(!m_spool.failed());
    // The list is refilled only when the number of lines or the first line differs, so other
    // changes keep its scroll position. The count is tested before item(0), which is null in an
    // empty list.
    if (LB->count() != m_spool.log().size() || (LB->count() && LB->item(0)->text() != m_spool.log().first())) {
        LB->clear();
        LB->addItems(m_spool.log());
    }
    TM->setVisible(m_spool.isMore);
    ButTM->setVisible(m_spool.isMore);
    LB->setVisible(m_spool.isMore);
    // Must follow the caption texts, whose extra height is added to the base. For example, an
    // unfolded window with one caption grown by 14 is 414 high.
    setFixedSize(Width, (m_spool.isMore ? UnfoldedHeight : FoldedHeight) + Label_A->grown() + Label_B->grown());
}

void WinPrgSend::PushCAN_Action()
{
    // While the spool refuses, the press has no effect at all.
    if (m_spool.mayClose()) {
        m_closing = true;
        accept();
    }
}

void WinPrgSend::PushMORE_Action()
{
    m_spool.a_More(!m_spool.isMore);
}

void WinPrgSend::mousePressEvent(QMouseEvent *e)
{
    // A press on the bare panel counts as Cancel. The buttons take their own presses, so those do
    // not arrive here.
    e->accept();
    PushCAN_Action();
}

void WinPrgSend::keyPressEvent(QKeyEvent *e)
{
    // QDialog would turn Escape into reject(), which acts as Cancel here, so the key is stopped
    // first.
    if (e->key() == Qt::Key_Escape) {
        e->accept();   // presses nothing
        return;
    }
    QDialog::keyPressEvent(e);
}

void WinPrgSend::reject()
{
    // Escape and the platform's close requests: only an idle window closes, and then as Cancel.
    PushCAN_Action();
}

// accept() ends here, so this is the last gate: a close passes if it was granted through m_closing
// or if the spool allows it. The spool is told before the dialog ends its exec() loop.
void WinPrgSend::done(int result)
{
    if (!m_closing && !m_spool.mayClose())
        return;
    m_spool.closed();
    QDialog::done(result);
}

void WinPrgSend::closeEvent(QCloseEvent *e)
{
    // Refused here, before QDialog::closeEvent, which would go on to call reject().
    if (!m_spool.mayClose()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
