/*
 * Holds the position arithmetic, mouse handling and track pictures of a scroll bar whose positions
 * run from 0 to Max. Presses, drags and wheel turns become a clamped position handed to
 * positionFromUser, while movePosition stores a position, announces it and scrolls the attached
 * list, LSB. With a list attached, rangeFromList takes the range, visibility and height from it,
 * so it runs before hit testing and after a move. Painting and hit testing both build on
 * endLength, thumbLength and the pixels-per-unit scale; they must agree, or the thumb would not
 * react where it is drawn.
 */
#include "widgets/ScrollBarCore.h"

#include "widgets/PictureKit.h"
#include "widgets/WidgetPictures.h"
#include "widgets/rev_Module.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace {
constexpr int ScrollCaptionPixelSize = 11;
constexpr int CaptionBaseline = 12;
// The stretched column of ButtSlvL: x 5, y 0, 2 wide, 15 high.
const QRect SilverColumn(5, 0, 2, 15);
const QColor TrackFill{QRgb(ScrollBarCore::TrackGrey)};
const QColor TrackFrame(QRgb(0x616161));
// Track length of a horizontal bar too short to have one.
constexpr int ShortHorizontalTrack = 1;
} // namespace

ScrollBarCore::ScrollBarCore(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

// Pixels the thumb moves per unit of Value. With a length of 200, a thumb of 20 and ends of 16 the
// travel is 148, so a Max of 74 gives 2.0. Zero means there is nothing to scroll or no room to
// move.
float ScrollBarCore::scaleFor(int length) const
{
    const int travel = length - thumbLength() - 2 * endLength();
    if (Max <= 0 || travel <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(travel) / Max);
}

// The same ratio for a length that already excludes the ends: 168 less a thumb of 20 is again 148.
float ScrollBarCore::trackScale(int trackLength) const
{
    const int travel = trackLength - thumbLength();
    if (Max <= 0 || travel <= 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(travel) / Max);
}

// The thumb's first pixel, counted from the start of the bar: Value 10 at scale 2.0 with ends of
// 16 gives 36.
int ScrollBarCore::CalculateTop() const
{
    return static_cast<int>(static_cast<double>(Value) * static_cast<double>(scale()) + endLength());
}

// Stores without clamping and without announcing; callers that need either go through
// movePosition.
void ScrollBarCore::SetValue(int n)
{
    if (n == Value)
        return;
    Value = n;
    reDraw(false);
}

void ScrollBarCore::movePosition(int n, ChangedOrder order, bool notify)
{
    if (n == Value)
        return;
    // Compared again after clamping, so pushing against an end announces nothing: at Max 10, a
    // request for 14 becomes 10 and stops here.
    n = clampPosition(n);
    if (n == Value)
        return;
    switch (order) {
    case ChangedOrder::BeforeStore:
        // Here a handler still reads the old Value and learns the new one only from the argument;
        // in the other two orders Value is already updated.
        if (notify)
            announceChanged(n);
        SetValue(n);
        break;
    case ChangedOrder::AfterStore:
        Value = n;
        if (notify)
            announceChanged(n);
        break;
    case ChangedOrder::AfterRepaint:
        Value = n;
        reDraw(false);
        if (notify)
            announceChanged(n);
        break;
    }
    if (LSB) {
        // The list may have changed since the last move or during the announcement, so the range
        // is read again. That can pull Value back, which is why the list is scrolled to Value and
        // not to n.
        rangeFromList();
        scrollListTo(LSB, Value);
    }
    if (order == ChangedOrder::AfterStore)
        reDraw(false);
}

void ScrollBarCore::applyMax(int m)
{
    // An attached list dictates the range, so m is ignored.
    if (LSB) {
        rangeFromList();
        return;
    }
    Max = m;
    reDraw(false);
}

int ScrollBarCore::clampPosition(int n) const
{
    // The outer qMax matters when Max is negative, as it can be for a short list: the result is
    // then 0.
    return qMax(0, qMin(n, Max));
}

void ScrollBarCore::Increase(int delta)
{
    positionFromUser(clampPosition(Value + delta));
}

// The answer doubles as a direction for Increase. With a length of 200 and a thickness of 16, 0 to
// 15 gives -1, 185 and up gives 1, and the rest gives 0.
int ScrollBarCore::endAt(int p) const
{
    const int k = barThickness();
    const int length = barLength();
    if (length < 2 * k) // no room for both ends: each takes half the bar
        return p < length / 2 ? -1 : 1;
    if (p < k)
        return -1;
    if (p > length - k)
        return 1;
    return 0;
}

bool ScrollBarCore::Mouse_Down(int x, int y)
{
    // Rows may have come or gone since the last paint; the thumb must be located with the current
    // range before the press is compared with it.
    if (LSB)
        rangeFromList();
    const int c = CalculateTop();
    const int p = isHorizontal() ? x : y;
    // The ends of a horizontal bar step by one, those of a vertical bar by a page.
    const int endStep = isHorizontal() ? 1 : LargeChange;
    // The ends are tested first, so the comparisons below only deal with the track and the thumb.
    if (const int end = endAt(p)) {
        Increase(end * endStep);
        return false;
    }
    if (p < c) {
        Increase(-LargeChange);
        return false;
    }
    // Only a press on the thumb answers true; the ends and the track have done their work by now.
    if (p <= c + thumbLength())
        return true;
    Increase(LargeChange);
    return false;
}

void ScrollBarCore::Mouse_Drag(int x, int y)
{
    positionFromUser(clampPosition(static_cast<int>(dragPosition(isHorizontal() ? x : y))));
}

float ScrollBarCore::dragPosition(int p) const
{
    const float perUnit = scale();
    // Without a scale there is nothing to divide by, and the drag resolves to position 0.
    if (perUnit == 0.0f)
        return 0.0f;
    const float a = static_cast<float>(p - dragCentre());
    // The fraction is dropped later, in Mouse_Drag: 75 pixels past dragCentre() at scale 2.0 is
    // 37.5, which becomes 37.
    return static_cast<float>(static_cast<double>(a) / static_cast<double>(perUnit));
}

bool ScrollBarCore::Mouse_Wheel(int deltaX, int deltaY)
{
    Q_UNUSED(deltaX);
    // Only the sign counts, so a large delta still moves by one unit.
    if (deltaY < 0)
        Increase(1);
    else if (deltaY > 0)
        Increase(-1);
    return false;
}

bool ScrollBarCore::mouseDownEvent(const QPoint &pos, bool)
{
    return Mouse_Down(pos.x(), pos.y());
}

void ScrollBarCore::mouseDragEvent(const QPoint &pos)
{
    Mouse_Drag(pos.x(), pos.y());
}

bool ScrollBarCore::mouseWheelEvent(const QPoint &, int deltaX, int deltaY)
{
    return Mouse_Wheel(deltaX, deltaY);
}

int ScrollBarCore::listRowCount(const QAbstractItemView *list)
{
    if (!list || !list->model())
        return 0;
    return list->model()->rowCount(list->rootIndex());
}

int ScrollBarCore::listRowHeight(const QAbstractItemView *list)
{
    if (!list)
        return 0;
    if (const auto *table = qobject_cast<const QTableView *>(list))
        return table->verticalHeader()->defaultSectionSize();
    // The hint is -1 when the list has no row to measure; the font height then keeps the row
    // height usable.
    const int hint = list->sizeHintForRow(0);
    return hint > 0 ? hint : QFontMetrics(list->font()).height();
}

void ScrollBarCore::scrollListTo(QAbstractItemView *list, int topRow)
{
    if (!list)
        return;
    // In per-item mode the list's own scroll bar counts rows, so the row number can be set
    // directly. In pixel mode the row has to be found through the model, and one past the end is
    // ignored.
    if (list->verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
        list->verticalScrollBar()->setValue(topRow);
        return;
    }
    if (list->model()) {
        const QModelIndex idx = list->model()->index(topRow, 0, list->rootIndex());
        if (idx.isValid())
            list->scrollTo(idx, QAbstractItemView::PositionAtTop);
    }
}

// LSB must be set, as its height is read unchecked. A list 100 high with rows of 18 has 5 in view;
// with 12 rows the bar shows and Max becomes 12 + 1 - 5 = 8.
void ScrollBarCore::rangeFromList()
{
    const int rows = listRowCount(LSB);
    const int rowHeight = listRowHeight(LSB);
    const int listHeight = LSB->height();
    const int inView = rowHeight > 0 ? static_cast<int>(static_cast<double>(listHeight) / rowHeight) : 0;
    setVisible(rows - 1 >= inView);
    Max = rows + 1 - inView;
    // A list that shrank takes the bar's position back into the new range, silently.
    Value = qMax(0, qMin(Value, Max));
    resize(width(), listHeight);
    reDraw(false);
}

void ScrollBarCore::drawSilverColumn(QPainter &g, const QRect &target)
{
    const QImage pic = WidgetPictures::ButtSlvL();
    if (pic.isNull())
        return;
    g.drawImage(target, pic, SilverColumn);
}

void ScrollBarCore::drawThumbCaption(QPainter &g, int thumbStart, const QColor &color)
{
    drawThumbCaption(g, thumbStart, color, GetCaption ? GetCaption() : QString(), false);
}

void ScrollBarCore::drawThumbCaption(QPainter &g, int thumbStart, const QColor &color, const QString &text,
                                     bool bold)
{
    if (text.isEmpty())
        return;
    const QFont f = systemFont(ScrollCaptionPixelSize, bold);
    g.setFont(f);
    g.setPen(color);
    const int tw = QFontMetrics(f).horizontalAdvance(text);
    // A caption wider than the thumb spills over both sides: 30 pixels on a thumb of 20 starts 5
    // pixels before it.
    g.drawText(QPoint(thumbStart + (thumbLength() - tw) / 2, CaptionBaseline), text);
}

QImage ScrollBarCore::verticalTrack(const QImage &thumb, int shortLength) const
{
    int length = height() - 2 * endLength();
    if (length <= 0)
        length = shortLength;
    QImage pic = PictureKit::NewPicture(endLength(), length);
    pic.fill(TrackFill);
    QPainter g(&pic);
    // Measured from the start of the track, so endLength() is left out here, unlike in
    // CalculateTop; paintEndsAndTrack adds it when placing the picture.
    const int y = static_cast<int>(static_cast<double>(Value) * static_cast<double>(scale()));
    // Over the thumb's own length, whatever the picture's: the thumb drawn is the one pressed.
    if (!thumb.isNull())
        g.drawImage(QRect(0, y, thumb.width(), thumbLength()), thumb);
    return pic;
}

QImage ScrollBarCore::horizontalTrack(const QImage &thumb, const QColor &captionColor)
{
    const int length = qMax(ShortHorizontalTrack, width() - 2 * endLength());
    const int thickness = endLength();
    QImage pic = PictureKit::NewPicture(length, thickness);
    pic.fill(TrackFill);
    QPainter g(&pic);
    g.setPen(TrackFrame);
    g.drawRect(0, 0, length - 1, thickness - 1);
    // Scaled by the picture's own length, which the minimum above may have raised, so the thumb
    // stays matched to the track drawn.
    const int x = static_cast<int>(static_cast<double>(Value) * static_cast<double>(trackScale(length)));
    rev_Module::draw_picture(g, thumb, x, 0);
    drawThumbCaption(g, x, captionColor);
    return pic;
}

void ScrollBarCore::paintEndsAndTrack(QPainter &g, const QImage &first, const QImage &last,
                                      const QImage &track) const
{
    const int lastStart = barLength() - endLength();
    // The same split as in endAt, so each half shows the end that a press there triggers. An odd
    // length gives the spare pixel to the last end: 25 splits into 12 and 13. The track is not
    // drawn at all.
    if (barLength() < 2 * endLength()) {
        // Too short for both ends: each end picture over its half of the bar.
        const int half = barLength() / 2;
        const QRect firstHalf = isHorizontal() ? QRect(0, 0, half, barThickness()) : QRect(0, 0, barThickness(), half);
        const QRect lastHalf = isHorizontal() ? QRect(half, 0, barLength() - half, barThickness())
                                              : QRect(0, half, barThickness(), barLength() - half);
        if (!first.isNull())
            g.drawImage(firstHalf, first);
        if (!last.isNull())
            g.drawImage(lastHalf, last);
        return;
    }
    rev_Module::draw_picture(g, first, 0, 0);
    if (isHorizontal()) {
        rev_Module::draw_picture(g, last, lastStart, 0);
        rev_Module::draw_picture(g, track, endLength(), 0);
    } else {
        rev_Module::draw_picture(g, last, 0, lastStart);
        rev_Module::draw_picture(g, track, 0, endLength());
    }
}
