#include "sequencer/ui/NoteVelCntr.h"

#include "sequencer/ui/SeqLaneLook.h"

#include <QPainter>

namespace {

// Tick rows of the velocity legend: y and how far left of the right edge each starts.
struct Tick {
    int y;
    int fromRight;
};
constexpr Tick Ticks[] = {{0, 10}, {16, 3}, {32, 5}, {48, 3}, {64, 10}, {80, 3}, {96, 5}, {112, 3}};
constexpr int TickEnd = 2;
constexpr int BottomFromRight = 10;

} // namespace

NoteVelCntr::NoteVelCntr(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void NoteVelCntr::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const int w = width();
    const int h = height();
    g.fillRect(0, 0, w, h, SeqLaneLook::PanelFill);
    g.setPen(Qt::white);
    for (const Tick &t : Ticks)
        g.drawLine(w - t.fromRight, t.y, w - TickEnd, t.y);
    g.drawLine(w - BottomFromRight, h - 1, w, h - 1);
}
