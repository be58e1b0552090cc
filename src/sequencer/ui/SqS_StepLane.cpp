/*
 * Gives the step lanes their common scroll position and a picture of their columns, which
 * subclasses can fill through placeColumn and paintEvent copies to the screen. The picture is laid
 * out relative to pLeft and moveTo does not redraw it, so a lane must place its columns again
 * after a move.
 */
#include "sequencer/ui/SqS_StepLane.h"

#include "sequencer/ui/SeqLaneLook.h"

#include <QPainter>

SqS_StepLane::SqS_StepLane(QWidget *parent)
    : DrawnControl(parent)
{
}

qint64 SqS_StepLane::Max_HOR() const
{
    return Steps - width() / ColumnWidth;
}

void SqS_StepLane::setLeft(qint64 p)
{
    // At 600 pixels wide the limit is 64 - 20 = 44, so 50 becomes 44. The clamp to 0 comes last
    // because a control wider than 64 columns has a negative limit.
    pLeft = p < Max_HOR() ? p : Max_HOR();
    if (pLeft < 0)
        pLeft = 0;
}

qint64 SqS_StepLane::getCol(qint64 x) const
{
    return x / ColumnWidth + pLeft; // integer division truncates toward zero, as the frame wants
}

void SqS_StepLane::reDrawRect(int x, int y, int w, int h, bool)
{
    update(x, y, w, h);
}

void SqS_StepLane::moveTo(qint64 left)
{
    setLeft(left);
    emit PositionChanged(left);
    emit SetMaxArea(Max_HOR());
}

void SqS_StepLane::makeBackGround()
{
    BackGround = QImage(CanvasWidth, qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    BackGround.fill(SeqLaneLook::ColumnFill);
}

void SqS_StepLane::placeColumn(qint64 step, const QImage &column, bool redraw)
{
    if (BackGround.isNull())
        makeBackGround();
    const int x = int((step - pLeft) * ColumnWidth);
    QPainter b(&BackGround);
    b.setCompositionMode(QPainter::CompositionMode_Source);
    b.drawImage(x, 0, column);
    b.end();
    if (redraw)
        reDrawRect(x, 0, column.width(), column.height());
}

void SqS_StepLane::paintEvent(QPaintEvent *)
{
    if (BackGround.isNull())
        makeBackGround();
    QPainter g(this);
    g.drawImage(0, 0, BackGround);
}
