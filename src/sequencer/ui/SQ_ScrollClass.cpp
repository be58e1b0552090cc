/*
 * Combines the scrolling arithmetic of ScrollBarCore with a face drawn in advance. User input ends
 * in SetPosition, which moves the thumb, lets the base raise Changed and rebuilds PIC; paintEvent
 * then only copies that picture. Code that changes Value, an arrow flag or the length therefore
 * has to call Paint_Me, or the old face stays on screen. A press is sorted into arrow, page or
 * drag in mouseDownEvent, and DragON carries that decision to the drag and release handlers.
 */
#include "sequencer/ui/SQ_ScrollClass.h"

#include "core/Resources.h"
#include "widgets/PictureKit.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>

namespace {
const QColor StripFrame(56, 56, 56);
const QColor CaptionBox(87, 87, 87);
const QColor CaptionText(255, 255, 255);
const QColor ThumbEdge(128, 128, 128);
// The caption's box on the thumb, from the thumb's leading edge.
const QRect CaptionBoxOnThumb(15, 2, 30, 11);
// The band of Scroll_Slv_H / Scroll_Slv_V that the thumb builders stretch.
constexpr int ThumbBandOffset = 5;
constexpr int ThumbBandThickness = 2;

// One 18 × 18 frame of an arrow pair: released at x 0, pressed at x 18.
QImage arrowFrame(const QImage &pair, int pressed)
{
    // Without the resource the null image is passed on instead of being cut.
    if (pair.isNull())
        return pair;
    const int side = SQ_ScrollClass::ArrowLength;
    return pair.copy(side * pressed, 0, side, side);
}
} // namespace

SQ_ScrollClass::SQ_ScrollClass(QWidget *parent)
    : ScrollBarCore(parent)
{
}

void SQ_ScrollClass::openEvent()
{
    setAttribute(Qt::WA_TranslucentBackground, false);
    // Qt no longer clears the background under the bar, so PIC has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Paint_Me();
}

void SQ_ScrollClass::SetPosition(int position, bool raise)
{
    // Also catches requests that clamping brings back to the present position: at Value 10 with
    // Max 10, a request for 15 raises nothing and rebuilds nothing.
    if (position == Value || clampPosition(position) == Value)
        return;
    movePosition(position, ChangedOrder::AfterStore, raise);
    Paint_Me();
}

void SQ_ScrollClass::SetMax(int max)
{
    applyMax(max);
}

void SQ_ScrollClass::setSize(int length)
{
    if (length == barLength())
        return;
    if (isHorizontal())
        resize(length, height());
    else
        resize(width(), length);
    // Needed besides the resize, because resizeEvent rebuilds the face only for an opened bar.
    Paint_Me();
}

void SQ_ScrollClass::setBounds(int left, int top, int w, int h)
{
    if (left != x())
        move(left, y());
    if (top != y())
        move(x(), top);
    if (h != height())
        resize(width(), h);
    if (w != width())
        resize(w, height());
    // A repaint is enough here: a changed size reaches resizeEvent, which rebuilds the face, and a
    // mere move leaves it valid.
    reDraw(false);
}

void SQ_ScrollClass::Paint_Me()
{
    // At least one pixel each way, so the painter gets a valid image even while the bar has no
    // size.
    PIC = PictureKit::NewPicture(qMax(1, width()), qMax(1, height()));
    QPainter g(&PIC);
    if (isHorizontal())
        paintEndsAndTrack(g, arrowFrame(Resources::Scroll_Slv_HL(), Down_DEC),
                          arrowFrame(Resources::Scroll_Slv_HR(), Down_INC), f_Scroll_Hor());
    else
        paintEndsAndTrack(g, arrowFrame(Resources::Scroll_Slv_VT(), Down_DEC),
                          arrowFrame(Resources::Scroll_Slv_VB(), Down_INC), f_Scroll_Ver());
    // The painter must let go of PIC before a repaint reads it.
    g.end();
    reDraw(false);
}

QImage SQ_ScrollClass::f_Scroll_Ver() const
{
    // A null image stands for "no thumb" when there is nothing to scroll.
    return verticalTrack(hasTravel() ? Resources::Thumb_Ver_60() : QImage(), 1);
}

QImage SQ_ScrollClass::f_Scroll_Hor()
{
    // The strip is what remains between the arrows: a bar 200 pixels wide leaves 200 - 36 = 164.
    // The lower limit of 1 covers bars shorter than their arrows.
    const int length = qMax(1, width() - 2 * ArrowLength);
    QImage pic = PictureKit::NewPicture(length, ArrowLength);
    pic.fill(QColor(128, 128, 128));
    QPainter g(&pic);
    g.setPen(StripFrame);
    g.drawRect(0, 0, length - 1, ArrowLength - 1);
    if (!hasTravel())
        return pic;
    // The thumb's left edge within the strip, cut down to a whole pixel; the caption box and the
    // text move by the same amount.
    const int d = static_cast<int>(static_cast<double>(Value) * static_cast<double>(trackScale(length)));
    g.drawImage(d, 0, Resources::Thumb_Hor_60());
    // GetCaption is optional, and without a caption the thumb keeps its plain picture.
    const QString caption = GetCaption ? GetCaption() : QString();
    if (!caption.isEmpty())
        g.fillRect(CaptionBoxOnThumb.translated(d, 0), CaptionBox);
    drawThumbCaption(g, d, CaptionText, caption, true);
    return pic;
}

QImage SQ_ScrollClass::f_Thumb_HOR()
{
    QImage pic = PictureKit::NewPicture(ThumbLength, ArrowLength);
    QPainter g(&pic);
    const QImage band = Resources::Scroll_Slv_H();
    // Stretches a band two pixels wide over the whole thumb, so its colours run along the full
    // length.
    if (!band.isNull())
        g.drawImage(pic.rect(), band, QRect(ThumbBandOffset, 0, ThumbBandThickness, ArrowLength));
    g.setPen(ThumbEdge);
    g.drawLine(0, 0, 0, ArrowLength);
    return pic;
}

QImage SQ_ScrollClass::f_Thumb_VER()
{
    QImage pic = PictureKit::NewPicture(ArrowLength, ThumbLength);
    QPainter g(&pic);
    const QImage band = Resources::Scroll_Slv_V();
    if (!band.isNull())
        g.drawImage(pic.rect(), band, QRect(0, ThumbBandOffset, ArrowLength, ThumbBandThickness));
    g.setPen(ThumbEdge);
    g.drawLine(0, 0, ArrowLength, 0);
    return pic;
}

bool SQ_ScrollClass::pressArrow(int &downFlag, int direction)
{
    // downFlag is Down_DEC or Down_INC and is set first, so that Paint_Me shows the pressed frame.
    // The rebuild cannot be left to Increase: at the end of the range the position does not change
    // and SetPosition returns early. The first step is made here at once; repeats are up to the
    // host.
    downFlag = 1;
    emit Arrow_Start(direction);
    Paint_Me();
    Increase(direction);
    return true;
}

bool SQ_ScrollClass::mouseDownEvent(const QPoint &pos, bool contextual)
{
    // Cleared before the contextual exit, so a menu press leaves neither a drag nor a held arrow
    // behind.
    DragON = false;
    Down_DEC = 0;
    Down_INC = 0;
    if (contextual) {
        emit Pop_up(pos.x(), pos.y());
        return false;
    }
    emit On_mouseDown();
    // With a bound list the range is taken from its rows again, so the zones below work with the
    // present row count.
    if (LSB)
        SetMax(Max);
    const int p = isHorizontal() ? pos.x() : pos.y();
    // The arrows are tested before hasTravel, so they still show as pressed and send their signals
    // on a bar with nothing to scroll.
    if (p < ArrowLength)
        return pressArrow(Down_DEC, -1);
    if (p > barLength() - ArrowLength)
        return pressArrow(Down_INC, +1);
    if (!hasTravel())
        return false;
    // Between the arrows the shared zones decide: a page before or after the thumb, or a drag.
    DragON = Mouse_Down(pos.x(), pos.y());
    return DragON;
}

void SQ_ScrollClass::mouseDragEvent(const QPoint &pos)
{
    if (!DragON)
        return;
    const float v = dragPosition(isHorizontal() ? pos.x() : pos.y());
    if (v == static_cast<float>(gDrag))
        return;
    // A fraction is dropped: 4.7 asks for position 4, and SetPosition ignores the request if the
    // thumb is already there.
    gDrag = static_cast<int>(v);
    SetPosition(gDrag, true);
}

void SQ_ScrollClass::mouseUpEvent(const QPoint &)
{
    // Only an arrow press ends here with work to do; a thumb drag just stops.
    if (DragON)
        return;
    emit On_mouseUp();
    // Both flags go before Paint_Me, so the new face shows the arrows released.
    Down_DEC = 0;
    Down_INC = 0;
    emit Arrow_Stop();
    Paint_Me();
}

bool SQ_ScrollClass::mouseWheelEvent(const QPoint &, int deltaX, int deltaY)
{
    emit On_mouseWheel();
    return Mouse_Wheel(deltaX, deltaY);
}

void SQ_ScrollClass::paintEvent(QPaintEvent *)
{
    if (PIC.isNull())
        return;
    QPainter g(this);
    g.drawImage(0, 0, PIC);
}

void SQ_ScrollClass::resizeEvent(QResizeEvent *)
{
    // A bar not yet opened is skipped, since openEvent builds its face; the size test avoids a
    // second build for a face that already fits.
    if (isOpened() && PIC.size() != size())
        Paint_Me();
}
