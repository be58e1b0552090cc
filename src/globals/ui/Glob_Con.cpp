#include "globals/ui/Glob_Con.h"

#include "core/Resources.h"
#include "core/Services.h"
#include "editor/PanelPaint.h"
#include "globals/GlobalStore.h"
#include "globals/VirMainContGesture.h"
#include "globals/ui/VirMainContPainter.h"
#include "midi/Key_Piano_Module.h"
#include "params/Global_Module.h"
#include "sequencer/ui/Sequen_Module.h"
#include "globals/ui/GLB_PAR_Class.h"
#include "widgets/PaneScroller.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <cstdlib>

namespace {

Glob_Con *g_pane = nullptr;

constexpr qint64 LastShownGlobal = 31;
constexpr int CaptionSize = 12;
constexpr int LabelSize = 11;
constexpr int FrameHeight = 86;
// The tuning frame's top edge and its caption's strip, above the coarse knob's top.
constexpr int FrameAbove = 16;
constexpr int CaptionAbove = 24;
constexpr int FrameCorner = 6;
constexpr int LabelOffsetX = 100;
constexpr int LabelBaselineY = 10;
const QColor CaptionColour{0xF0, 0xF0, 0xF0};
const QRect StatRect{56, 284, 601, 15};

VirMainCont *control(qint64 n)
{
    if (n < 0 || n >= Global_Module::GlobalSlots)
        return nullptr;
    return Global_Module::MprV[size_t(n)].get();
}

QFont captionFont()
{
    QFont f = PanelPaint::font(CaptionSize);
    f.setBold(true);
    return f;
}

} // namespace

Glob_Con::Glob_Con(QWidget *parent)
    : QWidget(parent)
{
    g_pane = this;
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Its background tiles every pixel: in speech mode the program editor it covers paints nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_stat = new QLabel(QStringLiteral("---"), this);
    m_stat->setObjectName(QStringLiteral("Stat"));
    m_stat->setGeometry(StatRect);
    m_stat->setFont(PanelPaint::font(CaptionSize));
    m_stat->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    m_stat->setWordWrap(true);
    m_stat->hide();
    m_timerStat.setSingleShot(true);
    m_timerStat.setInterval(StatMs);
    connect(&m_timerStat, &QTimer::timeout, this, &Glob_Con::TimerStat_Action);
    makeSpeechControls();
    InitializeMe();
    m_scroller = new PaneScroller(this, designSize());
    Display_Main();
}

Glob_Con::~Glob_Con()
{
    if (g_pane == this)
        g_pane = nullptr;
}

Glob_Con *Glob_Con::instance()
{
    return g_pane;
}

void Glob_Con::InitializeMe()
{
    m_cntNo.clear();
    for (qint64 i = 0; i <= LastShownGlobal; ++i) {
        const VirMainCont *c = control(i);
        if (c && c->Group == Global_Module::GlobalGroup)
            m_cntNo.push_back(i);
    }
}

void Glob_Con::Display_Main()
{
    for (qint64 n : m_cntNo)
        Par_SetValue(n, Global_Module::MAIN_PAR[size_t(n)]);
    if (Services::speechOn && Services::speechOn() && m_parList)
        m_parList->Load_ALL();
}

void Glob_Con::MAIN_Parameter(qint64 nrpn, qint64 value)
{
    const qint64 g = Global_Module::storeReceived(nrpn, value);
    if (g < 0)
        return;
    value = Global_Module::MAIN_PAR[size_t(g)];
    for (qint64 n : m_cntNo) {
        if (control(n)->NRPN == nrpn) {
            Par_SetValue(n, value);
            return;
        }
    }
}

void Glob_Con::Par_SetValue(qint64 index, qint64 value)
{
    VirMainCont *c = control(index);
    if (!c)
        return;
    VirMainContGesture::setValue(*c, value, false);
    update(QRect(int(c->Left), int(c->Top), int(c->Width), int(c->Height)).translated(-m_scroller->offset()));
    // The speech list's row reads the control, and shows the new value with it.
    if (m_parList)
        m_parList->set_Main_val(index);
}

void Glob_Con::TurnOnStat(const QString &text)
{
    m_stat->setText(text);
    m_stat->show();
    m_timerStat.start();
}

void Glob_Con::TimerStat_Action()
{
    m_stat->hide();
}

void Glob_Con::setBounds(int left, int top, int width, int height)
{
    if (x() != left || y() != top)
        move(left, top);
    if (this->width() != width || this->height() != height)
        resize(width, height);
}

QRect Glob_Con::drawnRect() const
{
    QRect drawn = StatRect;
    for (qint64 n : m_cntNo) {
        const VirMainCont &c = *control(n);
        const QRect box(int(c.Left), int(c.Top), int(c.Width), int(c.Height));
        drawn |= box;
        if (c.CntType == VirMainCont::KindValue) // its name, left of it
            drawn |= box.translated(-LabelOffsetX, 0);
    }
    // The frame's caption stands above its top edge.
    return drawn | tuningFrame().adjusted(0, FrameAbove - CaptionAbove, 0, 0);
}

QSize Glob_Con::designSize() const
{
    const QRect drawn = drawnRect();
    return {drawn.right() + 1 + DesignMargin, drawn.bottom() + 1 + DesignMargin};
}

QRect Glob_Con::tuningFrame() const
{
    // Around the coarse and fine knobs.
    const VirMainCont &coarse = *control(0);
    const VirMainCont &fine = *control(1);
    return QRect(int(coarse.Left) - 2, int(coarse.Top) - FrameAbove, int(fine.Left + fine.Width - coarse.Left) + 4,
                 FrameHeight);
}

qint64 Glob_Con::FindControl(qint64 x, qint64 y) const
{
    x += m_scroller->offset().x();
    y += m_scroller->offset().y();
    for (qint64 n : m_cntNo) {
        if (control(n)->is_Me(x, y))
            return n;
    }
    return -1;
}

void Glob_Con::PaintBUFF(QPainter &g)
{
    // The design's places, shifted by the scroll: the background's pattern moves with them.
    const QPoint off = m_scroller->offset();
    g.translate(-off);
    Sequen_Module::MakeBackGround(g, width() + off.x(), height() + off.y());
    const QRect frame = tuningFrame();
    g.setPen(CaptionColour);
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(frame, FrameCorner / 2.0, FrameCorner / 2.0);
    PrintCap(g, QStringLiteral("MASTER TUNING"), frame.x(), frame.y() + FrameAbove - CaptionAbove, frame.width());
    for (qint64 n : m_cntNo)
        VirMainContPainter::GetImage(*control(n), g);
    PrintLabels(g);
}

void Glob_Con::PrintCap(QPainter &g, const QString &text, int x, int y, int w)
{
    const QFont f = captionFont();
    const float tw = PanelPaint::textWidth(f, text);
    const int xc = int(float(x) + (float(w) - tw) / 2.0f);
    // A strip of background behind the caption hides the frame's top edge there.
    PanelPaint::drawPicture(g, Resources::ParGBack(), QRectF(xc - 4, y, tw + 8, 12), QRectF(xc, 0, tw + 8, 13));
    PanelPaint::drawText(g, float(xc), float(y + 13), f, CaptionColour, text);
}

void Glob_Con::PrintLabels(QPainter &g)
{
    const QFont f = PanelPaint::font(LabelSize);
    for (qint64 n : m_cntNo) {
        const VirMainCont &c = *control(n);
        if (c.CntType == VirMainCont::KindValue)
            PanelPaint::drawText(g, float(c.Left - LabelOffsetX), float(c.Top + LabelBaselineY), f, PanelPaint::kWhite,
                                 c.Caption);
    }
}

QImage Glob_Con::render()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter g(&image);
    PaintBUFF(g);
    g.end();
    if (m_stat->isVisible()) {
        QPainter over(&image);
        m_stat->render(&over, m_stat->pos());
    }
    return image;
}

void Glob_Con::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    PaintBUFF(g);
}

void Glob_Con::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroller->fit();
    update();
}

bool Glob_Con::event(QEvent *event)
{
    // The main window coming to the front gives the shown pane the keys, unless a part of it
    // (its speech lists, its button) had them: they go back there.
    if (event->type() == QEvent::WindowActivate && isVisible() && !isAncestorOf(window()->focusWidget()))
        setFocus();
    return QWidget::event(event);
}

void Glob_Con::refuse(qint64 global)
{
    TurnOnStat(QStringLiteral("Changing ") + control(global)->Caption
               + QStringLiteral(" may affect operation of the editor. Change this settting manually."));
}

void Glob_Con::mousePressEvent(QMouseEvent *event)
{
    m_tracking = false;
    const QPoint at = event->position().toPoint();
    const qint64 n = FindControl(at.x(), at.y());
    const QPoint p = at + m_scroller->offset();
    if (n < 0) {
        event->ignore();
        return;
    }
    VirMainCont &c = *control(n);
    if (c.DontChange) {
        refuse(n);
        event->ignore();
        return;
    }
    m_curControl = n;
    m_tracking = VirMainContGesture::MouseDown(c, p.x() - c.Left, p.y() - c.Top);
    event->setAccepted(m_tracking);
}

void Glob_Con::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->buttons() == Qt::NoButton) {
        msX = p.x();
        msY = p.y();
        return;
    }
    if (!m_tracking)
        return;
    const QPoint d = p + m_scroller->offset();
    VirMainCont &c = *control(m_curControl);
    if (!c.DontChange)
        VirMainContGesture::MouseDrag(c, d.x() - c.Left, d.y() - c.Top);
}

void Glob_Con::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    const QPoint p = event->position().toPoint() + m_scroller->offset();
    VirMainCont &c = *control(m_curControl);
    if (c.DontChange)
        return;
    VirMainContGesture::MouseUp(c, p.x() - c.Left, p.y() - c.Top);
    // A value strip's release ran its pop-up over the pane: the pane draws again what the
    // pop-up covered rather than trust the platform to have kept it.
    if (c.CntType == VirMainCont::KindValue)
        update();
}

void Glob_Con::wheelEvent(QWheelEvent *event)
{
    const QPoint steps = m_wheel.take(event);
    // The control under the last pointer move takes the turn, wherever the event says it is.
    const qint64 n = FindControl(msX, msY);
    if (n < 0) {
        // Off the controls the turn scrolls the pane (while it has a scroll bar).
        event->setAccepted(m_scroller->wheel(event));
        return;
    }
    if (control(n)->DontChange) {
        refuse(n);
        event->ignore();
        return;
    }
    const qint64 sign = steps.y() > 0 ? 1 : -1;
    for (int i = 0; i < std::abs(steps.y()); ++i)
        VirMainContGesture::MouseWheel(*control(n), sign);
    event->accept();
}

void Glob_Con::keyPressEvent(QKeyEvent *event)
{
    // Keys that stand for notes play them; every key stops here.
    Key_Piano_Module::isShortcut(event->text(), false);
    event->accept();
}
