#include "widgets/BarIndicClass.h"

#include <QPainter>
#include <QPaintDevice>

namespace {
const QColor LineColor(QRgb(0xF0D746));
constexpr int FallbackTicksPerStep = 6;
constexpr int UnsetLastStep = 15;
} // namespace

BarIndicClass::BarIndicClass(QWidget *parent)
    : DrawnControl(parent)
{
}

void BarIndicClass::Runner_RUN()
{
    const int rulerLeft = RulerLeft ? RulerLeft() : x();
    if (x() != rulerLeft)
        move(rulerLeft, y());
    if (!is_Running)
        return;
    qint64 d = ClockDivider ? ClockDivider() : FallbackTicksPerStep;
    if (d <= 0)
        d = FallbackTicksPerStep; // never divide by zero, whatever the program holds
    const qint64 steps = qint64(SequencerLen ? SequencerLen() : UnsetLastStep) + 1;
    if (running_POS > d * steps - 1)
        running_POS = 0;
    ++running_POS;
    pLeft = RulerPLeft ? RulerPLeft() : 0;
    qint64 s = running_POS / d;
    // The tick that completes a pass (count d x N) shows step 0, where the next pass begins,
    // not a column past the sequence's last step.
    if (s >= steps)
        s = 0;
    cur_position = StepWidth * s - StepWidth * pLeft;
    emit invalidate_ME();
}

void BarIndicClass::Runner_START()
{
    running_POS = 0;
    is_Running = true;
}

void BarIndicClass::Runner_STOP()
{
    running_POS = 0;
    is_Running = false;
    cur_position = -StepWidth * pLeft;
    emit invalidate_ME();
}

void BarIndicClass::Draw_PosB(QPainter &g)
{
    if (!is_Running || !g.device())
        return;
    const int h = g.device()->height();
    g.fillRect(QRect(static_cast<int>(cur_position), 1, 1, h - 1), LineColor);
}

void BarIndicClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Draw_PosB(g);
}
