/*
 * Prepares the numbered strip and the dimming mask once at open, then composes the visible window
 * into a buffer at each paint. ResizeMe makes that buffer and openEvent calls it, while moves and
 * length changes just ask for a repaint. The end of the sequence is read from the model while
 * painting, so the model has to hold the new length by then.
 */
#include "sequencer/ui/SqS_Hor_Control.h"

#include "sequencer/SeqNote_Module.h"
#include "sequencer/ui/SeqLaneLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {
const QColor Number(244, 244, 244);
constexpr int NumberSize = 10;
constexpr int NumberBaseline = 12;
constexpr int DimAlpha = 255 - 192; // black under a mask of grey 192
} // namespace

SqS_Hor_Control::SqS_Hor_Control(QWidget *parent)
    : SqS_StepLane(parent)
{
}

void SqS_Hor_Control::Make_Header()
{
    PANEL_T = QImage(CanvasWidth, RulerHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&PANEL_T);
    g.fillRect(0, 0, CanvasWidth, RulerHeight, SeqLaneLook::PanelFill);
    g.setPen(SeqLaneLook::GridLine);
    for (int i = 0; i < Steps; ++i)
        g.drawLine(ColumnWidth * i, 0, ColumnWidth * i, RulerHeight);
    const QFont font = systemFont(NumberSize);
    g.setFont(font);
    g.setPen(Number);
    const QFontMetrics fm(font);
    for (int j = 0; j < Steps; ++j) {
        const QString text = QString::number(j + 1);
        // Centres each number in its column: for step 10 with a text 12 pixels wide, x is 9 + 270
        // = 279.
        g.drawText(QPoint((ColumnWidth - fm.horizontalAdvance(text)) / 2 + ColumnWidth * j, NumberBaseline), text);
    }
    g.end();
    MSK = QImage(ColumnWidth, RulerHeight, QImage::Format_ARGB32_Premultiplied);
    MSK.fill(QColor(0, 0, 0, DimAlpha));
}

void SqS_Hor_Control::openEvent()
{
    Make_Header();
    ResizeMe(width());
}

void SqS_Hor_Control::ResizeMe(qint64 w)
{
    pLeft = 0;
    // Rounds down to whole columns, 1000 becoming 990; the buffer takes its size from the result,
    // so the resize comes first.
    resize(int(w / ColumnWidth * ColumnWidth), height());
    BUFF = width() > 0 && height() > 0 ? QImage(size(), QImage::Format_ARGB32_Premultiplied) : QImage();
}

void SqS_Hor_Control::SetPosition(qint64 step, bool redraw)
{
    moveTo(step);
    if (redraw)
        Action();
}

void SqS_Hor_Control::upDateLen(qint64 length)
{
    if (length == pLen)
        return;
    pLen = length;
    Action();
}

void SqS_Hor_Control::PaintBUFF()
{
    if (BUFF.isNull() || PANEL_T.isNull())
        return;
    QPainter g(&BUFF);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.drawImage(QPoint(0, 0), PANEL_T, QRect(int(ColumnWidth * pLeft), 0, width(), height()));
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const qint64 last = SeqNote_Module::Seq64.SequencerLen();
    // The first dimmed pixel: with last step 15 and pLeft 4 it is (16 - 4) * 30 = 360. Scrolled
    // beyond the end it turns negative, and the wider rectangle then covers the whole ruler.
    const qint64 x0 = (last + 1 - pLeft) * ColumnWidth;
    if (x0 < width())
        g.drawImage(QRect(int(x0), 0, int(width() - x0), height()), MSK);
}

void SqS_Hor_Control::Drag_Steps(qint64 x)
{
    const qint64 first = (CurX - x) / ColumnWidth + mLeft;
    if (first != pLeft)
        SetPosition(first, true);
}

void SqS_Hor_Control::paintEvent(QPaintEvent *)
{
    PaintBUFF();
    if (BUFF.isNull())
        return;
    QPainter g(this);
    g.drawImage(0, 0, BUFF);
}
