/*
 * Turns pointer positions on a square pad into parameter values and edits the presets that assign
 * those parameters. Events of the pad and the buttons pass through eventFilter; pointer moves go
 * on to padMove and then to Pad_Drag, either at once or by way of the timer, and Pad_Drag sends
 * only when a value differs from the one it last handled. Clicks and wheel steps on the buttons
 * end in setSlot or Set_Preset, which keep the preset object, the button's tag and its caption in
 * step. The wheel handlers count from those tags, so a tag must follow its assignment.
 */
#include "performance/ui/PadControl.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Resources.h"
#include "params/QvLVirCont.h"
#include "performance/ui/PadPresetPopup.h"
#include "params/Ror_2_Module.h"
#include "widgets/LedCheckClass.h"
#include "widgets/QvLBut.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr int ButtonLeft = 34;
constexpr int ButtonWidth = 140;
constexpr int ButtonHeight = 18;
constexpr int PadTop = 4;
constexpr int LabelX = 4;
// A pop-up result above this leaves the slot as it was.
constexpr int LargestPopupTag = 999;
const QColor Background{0x20, 0x22, 0x23};
const QColor LabelColour{0xF4, 0xF4, 0xF4};
const QColor FrameColour{0x60, 0x60, 0x60};
const QColor CheckTextColour{0xF7, 0xF7, 0xF7};
const QColor CrossHair{0xEE, 0xBB, 0x51};
const QString TimedTip = QStringLiteral(
    "This option should be enabled if P6 causes a drop in USB communication while processing commands, specially "
    "with the clock set to \"Master Out\". The pad may send a lot of parameter changes at once.");

QvLBut *makeButton(QWidget *parent, int left, int top, int width)
{
    auto *b = new QvLBut(parent);
    b->setGeometry(left, top, width, ButtonHeight);
    b->SetMe(QString(), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
    return b;
}

qint64 limit(qint64 v, qint64 lo, qint64 hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The value of a slot at an axis position: Max / 170 in single precision, times the position.
qint64 slotValue(qint64 parameter, qint64 position)
{
    // The scale stays -1 when the index has no descriptor, so the result is the negated position
    // and still changes with each pixel. Pad_Drag relies on this: with A-X unassigned, B-X still
    // follows the pointer. With Max 127 and position 85 the product is about 63.5, cut to 63.
    float scale = -1.0f;
    if (parameter >= 0 && parameter < qint64(Ror_2_Module::ParV.size()) && Ror_2_Module::ParV[size_t(parameter)])
        scale = float(double(Ror_2_Module::ParV[size_t(parameter)]->Max) / double(PadControl::PadSide));
    return qint64(float(double(position) * double(scale)));
}

void setParameter(qint64 parameter, qint64 value)
{
    // The same test as in slotValue, so the negated positions of an unassigned slot never reach a
    // descriptor.
    if (parameter >= 0 && parameter < qint64(Ror_2_Module::ParV.size()) && Ror_2_Module::ParV[size_t(parameter)])
        Ror_2_Module::ParV[size_t(parameter)]->setValue(value, true);
}

} // namespace

PadControl::PadControl(QWidget *parent)
    : QWidget(parent)
    , m_presets(std::make_unique<PadPresetClass>())
{
    resize(DesignWidth, DesignHeight);
    m_xa = makeButton(this, ButtonLeft, 234, ButtonWidth);
    m_yb = makeButton(this, ButtonLeft, 312, ButtonWidth);
    m_xb = makeButton(this, ButtonLeft, 258, ButtonWidth);
    m_ya = makeButton(this, ButtonLeft, 288, ButtonWidth);
    m_presetsButton = makeButton(this, 14, 201, 160);
    m_pad = new QWidget(this);
    m_pad->setGeometry((DesignWidth - PadSide) / 2, PadTop, PadSide, PadSide);
    // paintPad covers the whole square, so Qt need not erase it before each repaint.
    m_pad->setAttribute(Qt::WA_OpaquePaintEvent);
    // The pad is a plain QWidget without handlers of its own; its mouse and paint events are
    // handled in eventFilter.
    m_pad->installEventFilter(this);
    m_reset = new LedCheckClass(this);
    m_reset->move(ButtonLeft, 342);
    m_reset->setToolTip(TimedTip);
    // The timed mode starts off on this platform.
    m_reset->SetValue(false);
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &PadControl::TimePar_Action);

    const Slot allSlots[] = {AX, BX, AY, BY};
    for (Slot s : allSlots) {
        connect(button(s), &QvLBut::Changed, this, [this, s] { assignClicked(s); });
        button(s)->installEventFilter(this);
    }
    connect(m_presetsButton, &QvLBut::Changed, this, &PadControl::presetsClicked);
    m_presetsButton->installEventFilter(this);
    setAutoFillBackground(false);
    // Comes last because it writes captions and tags to the buttons made above.
    Set_Preset(0);
}

PadControl::~PadControl() = default;

QvLBut *PadControl::button(Slot s) const
{
    switch (s) {
    case AX: return m_xa;
    case BX: return m_xb;
    case AY: return m_ya;
    default: return m_yb;
    }
}

QString PadControl::Get_ParDescription(qint64 p) const
{
    // p is the number stored in a slot, not an index into ParV; parameter() translates it, and the
    // range and null tests follow because ParV can have empty entries.
    const qint64 n = m_presets->parameter(p);
    if (n < 0 || n >= qint64(Ror_2_Module::ParV.size()) || !Ror_2_Module::ParV[size_t(n)])
        return QStringLiteral("NONE");
    return Ror_2_Module::ParV[size_t(n)]->get_Label();
}

// Stores p in the preset object, then in the tag from which assignWheel takes its next step, and
// last in the caption.
void PadControl::setSlot(Slot s, qint64 p)
{
    switch (s) {
    case AX: m_presets->set_Pad_XA(p); break;
    case BX: m_presets->set_Pad_XB(p); break;
    case AY: m_presets->set_Pad_YA(p); break;
    case BY: m_presets->set_Pad_YB(p); break;
    }
    button(s)->tag = int(p);
    button(s)->SetCaption(Get_ParDescription(p));
}

void PadControl::SetMousePad(const QByteArray &name, qint64 xa, qint64 xb, qint64 ya, qint64 yb)
{
    m_presetsButton->SetCaption(QString::fromLatin1(name));
    setSlot(AX, xa);
    setSlot(BX, xb);
    setSlot(AY, ya);
    setSlot(BY, yb);
}

void PadControl::Set_Preset(qint64 n)
{
    // Size() is accepted as an index: LoadPad passes it to select the preset it has just added. A
    // negative n, as from a dismissed pop-up, leaves the selection alone.
    if (n < 0 || n > m_presets->Size())
        return;
    m_presetsButton->tag = int(n);
    // The getters below take no index, so the current preset must be switched before they are
    // read.
    m_presets->set_CurPad(n);
    SetMousePad(m_presets->get_Pad_Name(), m_presets->get_Pad_XA(), m_presets->get_Pad_XB(),
                m_presets->get_Pad_YA(), m_presets->get_Pad_YB());
}

void PadControl::LoadPad(const QByteArray &block)
{
    if (block.size() < PadPresetClass::RecordSize)
        return;
    m_presets->Pad_Add(block);
    // The preset just added, so that a host that reloads its record keeps the pad it was left with.
    Set_Preset(m_presets->Size());
}

QByteArray PadControl::SavePad() const
{
    return m_presets->Pad_Collect();
}

void PadControl::assignClicked(Slot s)
{
    const QPoint at = QCursor::pos();
    const qint64 r = m_presets->GPC.Pad_Pop(at.x(), at.y());
    if (r <= LargestPopupTag)
        setSlot(s, r);
}

void PadControl::assignWheel(Slot s, int delta)
{
    if (delta == 0)
        return;
    const qint64 p = button(s)->tag + (delta < 0 ? -1 : 1);
    // Unlike in presetsWheel, the lower limit of -1 is a value that is really stored, since
    // setSlot has no range test.
    setSlot(s, limit(p, -1, m_presets->GPC.GenUsablePar_Count));
}

void PadControl::presetsClicked()
{
    Set_Preset(PadPresetPopup::Select_Preset(*m_presets, QCursor::pos()));
}

void PadControl::presetsWheel(int delta)
{
    if (delta == 0)
        return;
    const qint64 n = m_presetsButton->tag + (delta < 0 ? -1 : 1);
    // Stepping back from preset 0 gives -1, which Set_Preset ignores; stepping past the end is
    // held at Size(), which selects the last preset again.
    Set_Preset(limit(n, -1, m_presets->Size()));
}

// Applies one position, x and y from 0 to PadSide. The A slot decides for its axis: when its value
// is unchanged, neither A nor B is sent. With a Max of 10 on A-X, columns 40 and 45 both give 2,
// so moving between them sends nothing.
void PadControl::Pad_Drag(qint64 x, qint64 y)
{
    Pad_X = x;
    Pad_Y = y;
    const qint64 ax = m_presets->Par_Pad_XA();
    const qint64 bx = m_presets->Par_Pad_XB();
    const qint64 ay = m_presets->Par_Pad_YA();
    const qint64 by = m_presets->Par_Pad_YB();
    const qint64 vax = slotValue(ax, x);
    const qint64 vbx = slotValue(bx, x);
    // Widget rows grow downward, so y is turned round: row 0 gives position 170, the highest
    // value.
    const qint64 vay = slotValue(ay, PadSide - y);
    const qint64 vby = slotValue(by, PadSide - y);
    Pad_ValueX = vax;
    Pad_ValueY = vay;
    const bool xChanged = Pad_ValueX != m_Pad_ValueX;
    const bool yChanged = Pad_ValueY != m_Pad_ValueY;
    if (xChanged) {
        setParameter(ax, vax);
        setParameter(bx, vbx);
    }
    if (yChanged) {
        setParameter(ay, vay);
        setParameter(by, vby);
    }
    // A timer tick with the pointer at rest ends here, without sending or repainting.
    if (!xChanged && !yChanged)
        return;
    m_Pad_ValueX = Pad_ValueX;
    m_Pad_ValueY = Pad_ValueY;
    m_pad->update();
}

void PadControl::TimePar_Action()
{
    Pad_Drag(XXX, YYY);
}

void PadControl::padMove(const QPoint &p)
{
    if (!Pad_ON)
        return;
    // While a button is held Qt keeps reporting moves outside the pad, so the point is limited; a
    // pointer at x = 300 counts as 170.
    XXX = limit(p.x(), 0, PadSide);
    YYY = limit(p.y(), 0, PadSide);
    if (m_reset->Value) {
        // Starting a running QTimer begins its interval anew, so steady movement would keep
        // putting off the tick.
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    Pad_Drag(XXX, YYY);
}

void PadControl::padRelease(const QPoint &p)
{
    // The point goes out as received, without the limits padMove applies.
    emit Pad_Mouse_Up(p.x(), p.y());
    if (m_reset->Value)
        m_timer.stop();
}

bool PadControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pad) {
        switch (event->type()) {
        // A press changes no parameter; the first move does.
        case QEvent::MouseButtonPress:
            Pad_ON = true;
            return true;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
                padMove(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            padRelease(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::Paint: {
            QPainter g(m_pad);
            paintPad(g);
            // Returning true keeps the event from the pad's own paintEvent.
            return true;
        }
        default:
            return false;
        }
    }
    if (event->type() == QEvent::Wheel) {
        // One step per wheel event, by the vertical direction (down = toward the user = -1 here).
        const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // A negative dy gives +1, the next entry, and a positive one -1. A purely horizontal turn
        // gives 0, which the wheel handlers ignore though the event is still consumed.
        const int delta = dy > 0 ? -1 : (dy < 0 ? 1 : 0);
        if (watched == m_presetsButton) {
            presetsWheel(delta);
            return true;
        }
        const Slot allSlots[] = {AX, BX, AY, BY};
        for (Slot s : allSlots) {
            if (watched == button(s)) {
                assignWheel(s, delta);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PadControl::paintPad(QPainter &g)
{
    const QImage back = Resources::morphpic();
    if (!back.isNull())
        g.drawImage(QPoint(0, 0), back, QRect(0, 0, PadSide, PadSide));
    else
        g.fillRect(0, 0, PadSide, PadSide, Qt::black);
    g.setPen(CrossHair);
    g.drawLine(int(Pad_X), 0, int(Pad_X), PadSide);
    g.drawLine(0, int(Pad_Y), PadSide, int(Pad_Y));
}

void PadControl::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), Background);
    g.setPen(LabelColour);
    g.drawText(LabelX, m_presetsButton->y() - 8, QStringLiteral("Presets:"));
    g.drawText(LabelX, m_xa->y() + 12, QStringLiteral("A-X:"));
    g.drawText(LabelX, m_xb->y() + 12, QStringLiteral("B-X:"));
    g.drawText(LabelX, m_ya->y() + 12, QStringLiteral("A-Y:"));
    g.drawText(LabelX, m_yb->y() + 12, QStringLiteral("B-Y:"));
    g.setPen(FrameColour);
    const QRect pad = m_pad->geometry();
    // drawRect covers one pixel more than the width it is given, hence the - 1. The outer frame is
    // 170 + 2 * 4 = 178 pixels wide, and with PadTop at 4 it starts on row 0.
    g.drawRect(pad.left() - 4, pad.top() - 4, 178 - 1, 178 - 1);
    g.drawRect(pad.left() - 2, pad.top() - 2, 174 - 1, 174 - 1);
    QFont f = font();
    f.setPixelSize(11);
    g.setFont(f);
    g.setPen(CheckTextColour);
    g.drawText(m_reset->x() + 26, m_reset->y() + 10, QStringLiteral("Timed reset"));
}
