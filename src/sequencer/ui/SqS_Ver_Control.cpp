/*
 * Shows a window onto one tall prebuilt picture of all the rows. Scrolling changes only pTop,
 * which PaintMe turns into a pixel offset, so the picture is rebuilt on opening or when the width
 * no longer fits. SetPosition is the common path for scrolling: it clamps the row, emits both
 * signals and repaints on request; Drag_List feeds it rows worked out from pointer movement.
 */
#include "sequencer/ui/SqS_Ver_Control.h"

#include "core/Resources.h"
#include "params/CaptionModule.h"
#include "sequencer/ui/SeqLaneLook.h"

#include <QPainter>
#include <algorithm>

namespace {
const QColor NameColour(233, 233, 233);
constexpr int NameSize = 12;
constexpr int NameX = 4;
constexpr int LineFrom = 2;
constexpr int LineTo = 30;
constexpr int KeysFromRight = 27;
constexpr int OctaveHeight = 120;
constexpr int OctaveStamps = 11;
constexpr int StepWidth = 30;
} // namespace

SqS_Ver_Control::SqS_Ver_Control(QWidget *parent)
    : DrawnControl(parent)
{
}

qint64 SqS_Ver_Control::Max_VER() const
{
    // A height of 400 shows 40 rows, so the last top row is 88.
    return Rows - height() / RowHeight;
}

void SqS_Ver_Control::setTOP(qint64 row)
{
    // The upper bound comes first: a control 1400 high gives a maximum of -12, which the test for
    // negatives then lifts to 0.
    pTop = row < Max_VER() ? row : Max_VER();
    if (pTop < 0)
        pTop = 0;
}

void SqS_Ver_Control::SetPosition(qint64, qint64 row, bool redraw)
{
    setTOP(row);
    emit PositionChanged(row);
    emit SetMaxArea(Max_VER());
    if (redraw)
        reDraw(false);
}

void SqS_Ver_Control::ResizeVerCnt(qint64 w, qint64 h)
{
    pTop = 0;
    // Integer division rounds down: 100 by 405 becomes 90 by 400.
    resize(int(w / StepWidth * StepWidth), int(h / RowHeight * RowHeight));
}

void SqS_Ver_Control::Make_List()
{
    const int w = qMax(1, width());
    PANEL_L = QImage(w, CanvasHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&PANEL_L);
    g.fillRect(0, 0, w, CanvasHeight, SeqLaneLook::PanelFill);
    const QImage keys = Resources::SeqKeyImg();
    // Stamped from the bottom up, the first at y = 1160. Eleven stamps span 1320 pixels, so the
    // topmost starts at -40 and is cut off by the picture's edge.
    if (!keys.isNull())
        for (int i = 1; i <= OctaveStamps; ++i)
            g.drawImage(w - KeysFromRight, CanvasHeight - OctaveHeight * i, keys);
    g.setPen(NameColour);
    g.setFont(systemFont(NameSize));
    for (int n = 0; n <= 120; n += 12) {
        // Note 60 has its line at y = 680, the lower edge of its row, and its name on a baseline
        // two pixels above.
        g.drawText(QPoint(NameX, CanvasHeight - 2 - RowHeight * n), CaptionModule::KeyListCol(n));
        g.drawLine(LineFrom, CanvasHeight - RowHeight * n, LineTo, CanvasHeight - RowHeight * n);
    }
}

void SqS_Ver_Control::openEvent()
{
    Make_List();
}

void SqS_Ver_Control::PaintMe(QPainter &g) const
{
    g.drawImage(QPoint(0, 0), PANEL_L, QRect(0, int(RowHeight * pTop), width(), height()));
}

void SqS_Ver_Control::Drag_List(qint64 track, qint64, qint64 y)
{
    // Moving 25 pixels up from CurY gives mTop + 2. Division truncates toward zero, so less than a
    // full row either way changes nothing.
    const qint64 row = (CurY - y) / RowHeight + mTop;
    if (row != pTop)
        SetPosition(track, row, true);
}

void SqS_Ver_Control::paintEvent(QPaintEvent *)
{
    // The picture is built at the width the editor gives the ruler.
    if (PANEL_L.isNull() || PANEL_L.width() != qMax(1, width()))
        Make_List();
    QPainter g(this);
    PaintMe(g);
}
