/*
 * Shows a template store as a scrolling list of rows and lets the mouse, the arrow keys and the
 * bar move through it. TopIndex is the first row drawn, Row the selected one (-1 for none) and
 * Rows the number shown, which showStore takes from the store. The bar's Value has to agree with
 * TopIndex, and SetMax derives the bar's range from Rows and the height. Painting asks GetCaption
 * for the texts and depends on the sizes and colours set by Set_Style, so the style must be
 * applied before rows can appear.
 */
#include "templates/ui/SeqGridCont.h"

#include "core/Resources.h"
#include "templates/ui/TemplateGridBar.h"
#include "widgets/PictureKit.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor StripFill(0x20, 0x21, 0x24);
// The part of the row picture that is stretched over a row.
const QRect RowBackground(0, 0, 208, 45);

//                                                 width size left top  fore      selected
constexpr SeqGridCont::ColumnStyle SeqStyle[] = {{40,  12,  6,   13, 0xEFEFEF, 0xFFFFFF},
                                              {140, 12,  6,   27, 0xEFEFEF, 0xFFFFFF},
                                              {140, 11,  116, 41, 0x61D0DA, 0x61D0DA},
                                              {20,  10,  150, 13, 0xF0D6B3, 0xFFFFFF},
                                              {20,  10,  184, 16, 0xE85757, 0xE85757}};
constexpr int StyleRowHeight = 46;
} // namespace

SeqGridCont::SeqGridCont(QWidget *parent)
    : SeqGridCont(Seq_Module::sequencerStore(), parent)
{
}

SeqGridCont::SeqGridCont(Seq_Module::TemplateStore store, QWidget *parent)
    : DrawnControl(parent)
    , m_store(store)
    , m_bar(new TemplateGridBar(this))
{
    // Moves must arrive without a button held too, as mouseMoveEvent keeps msX from them.
    setMouseTracking(true);
    // Tab and clicks do not give focus by themselves; mouseDownEvent calls setFocus, which works
    // whatever the policy.
    setFocusPolicy(Qt::NoFocus);
    m_bar->LargeChange = LargeChange;
    m_bar->hide();
    connect(m_bar, &LscrollClass::Changed, this, [this] {
        // Taken straight from the bar: SetPosition would return at once, because the bar already
        // has the new value.
        TopIndex = m_bar->Value;
        SetMax();
        reDraw(false);
    });
}

void SeqGridCont::openEvent()
{
    Set_Style();
}

void SeqGridCont::Set_Style()
{
    applyStyle(SeqStyle);
}

void SeqGridCont::applyStyle(const ColumnStyle (&style)[StyledColumns])
{
    // Cols is the index of the last column, not their number: five styles give 4, hence the loops
    // up to and including Cols.
    Cols = StyledColumns - 1;
    Rows = 0;
    RowHeight = StyleRowHeight;
    for (int i = 0; i <= Cols; ++i) {
        ColWidth[std::size_t(i)] = style[i].width;
        TextSizes[std::size_t(i)] = style[i].textSize;
        TextLefts[std::size_t(i)] = style[i].left;
        TextTops[std::size_t(i)] = style[i].top;
        Color_Fore[std::size_t(i)] = QColor(style[i].fore);
        Color_ForeSel[std::size_t(i)] = QColor(style[i].foreSel);
    }
    Color_Back = QColor(0, 0, 0);
    Color_BackSel = QColor(0x4E, 0x4E, 0x4E);
    Color_Grid = QColor(0x7C, 0x7C, 0x7C);
}

// Adds up the widths to find each right edge: 40, 180, 320, 340 and 360 in the sequencer style, so
// x 200 is column 2. Texts are drawn at TextLefts and play no part here. Beyond the last edge the
// last column answers.
int SeqGridCont::find_column(int x) const
{
    int right = 0;
    for (int i = 0; i <= Cols; ++i) {
        right += ColWidth[std::size_t(i)];
        if (x < right)
            return i;
    }
    return Cols;
}

void SeqGridCont::showStore()
{
    if (m_store.count > 0) {
        Rows = m_store.count;
        setVisible(true);
        reDraw(false);
    } else {
        setVisible(false);
    }
}

void SeqGridCont::ResetTopIndex()
{
    Row = -1;
    // A value no position can have, so that SetPosition(0) sees a difference and sets the bar
    // instead of returning at its first test.
    m_bar->Value = -999;
    setTopIndex(0);
    SetPosition(TopIndex);
    Row = -1;
}

bool SeqGridCont::SeqTemp_Add(const QByteArray &data)
{
    const int index = m_store.count;
    if (!m_store.add(data))
        return false;
    // This is the new template's index; showStore, which the caller runs afterwards, sets the full
    // count.
    Rows = index;
    return true;
}

void SeqGridCont::SeqTemp_Delete()
{
    if (!m_store.remove(Row))
        return;
    // Row keeps its number, so the template that moved up is now selected: after deleting row 2 of
    // five, the former row 3.
    showStore();
}

void SeqGridCont::SeqTemp_Reset()
{
    m_store.clear();
    Rows = 0;
    ResetTopIndex();
    showStore();
}

int SeqGridCont::Value() const
{
    return m_bar->Value;
}

int SeqGridCont::visibleRows() const
{
    // Whole rows only: a height of 244 with rows of 46 gives 5, the remaining 14 pixels not
    // counted.
    return RowHeight > 0 ? static_cast<int>(static_cast<double>(height()) / RowHeight) : 0;
}

void SeqGridCont::SetMax()
{
    const int vis = visibleRows();
    scrollVisible = Rows - 1 >= vis;
    // With 20 rows and 5 visible, Max is 20 - 5 + 1 = 16, one step further than a full last page
    // needs.
    Max = scrollVisible ? Rows - vis + 1 : Rows - 1;
    m_bar->Max = Max;
    m_bar->LargeChange = LargeChange;
    m_bar->setVisible(scrollVisible);
}

void SeqGridCont::SetPosition(int v)
{
    if (v == Value())
        return;
    v = qMax(0, qMin(qMax(0, v), Max));
    // Compared again after clamping: a request beyond the end while already at the end must not
    // repaint.
    if (v == Value())
        return;
    m_bar->SetValue(v);
    SetMax();
    TopIndex = v;
    reDraw(false);
}

void SeqGridCont::Increase(int d)
{
    SetPosition(qMax(0, qMin(Value() + d, Max)));
}

void SeqGridCont::setTopIndex(int t)
{
    const int vis = visibleRows();
    // Moves the rows without touching the bar's value; callers follow with SetPosition(TopIndex)
    // to bring the two together.
    TopIndex = Rows < vis ? 0 : qMax(0, qMin(t, Rows - vis + 1));
    SetMax();
    reDraw(false);
}

int SeqGridCont::CalculateTop() const
{
    return m_bar->CalculateTop() - m_bar->endLength();
}

void SeqGridCont::Increment(int step)
{
    const int t = TopIndex;
    int r = Row + step;
    if (r < 0)
        r = 0;
    // Steps are single, so one back is the last row again: with 8 rows and row 7 selected, 8
    // becomes 7 and the next test ends the call without a signal.
    if (r > Rows - 1)
        r = r - 1;
    if (r == Row)
        return;
    Row = r;
    emit ValueChanged(r);
    if (step < 0) {
        if (r < t && t > 0)
            SetPosition(t - 1);
    } else {
        const int lastSlot = RowHeight > 0 ? static_cast<int>(static_cast<double>(height()) / RowHeight - 1) : 0;
        if ((r + t > lastSlot || r < t) && t + 1 < Max)
            SetPosition(t + 1);
    }
    reDraw(false);
}

QImage SeqGridCont::f_drawRow(int row) const
{
    // At least one pixel each way, since a painter cannot begin on an empty image.
    QImage pic = PictureKit::NewPicture(qMax(1, width() - StripWidth), qMax(1, RowHeight));
    QPainter g(&pic);
    const bool selected = row == Row;
    if (selected) {
        g.fillRect(pic.rect(), Color_BackSel);
    } else {
        const QImage back = Resources::Plistrow();
        if (!back.isNull())
            g.drawImage(QRectF(pic.rect()), back, RowBackground);
    }
    for (int i = 0; i <= Cols; ++i) {
        // GetCaption is optional; without it the rows have a background but no text.
        const QString text = GetCaption ? GetCaption(row, i) : QString();
        if (text.isEmpty())
            continue;
        g.setFont(systemFont(TextSizes[std::size_t(i)], selected));
        g.setPen(selected ? Color_ForeSel[std::size_t(i)] : Color_Fore[std::size_t(i)]);
        g.drawText(QPoint(TextLefts[std::size_t(i)], TextTops[std::size_t(i)]), text);
    }
    g.setPen(Color_Grid);
    g.drawLine(0, RowHeight - 1, width() - StripWidth, RowHeight - 1);
    return pic;
}

QImage SeqGridCont::PaintMe() const
{
    const int w = qMax(1, width());
    const int h = qMax(1, height());
    QImage face = PictureKit::NewPicture(w, h);
    QPainter g(&face);
    const int rowsWidth = qMax(1, w - StripWidth);
    {
        QImage ppp = PictureKit::NewPicture(rowsWidth, h);
        QPainter p(&ppp);
        int y = 0;
        // One row more than fits whole, so that the part of a row at the lower edge is drawn too.
        const int last = qMin(Rows - 1, TopIndex + visibleRows());
        for (int i = TopIndex; i <= last && RowHeight > 0; ++i) {
            p.drawImage(QRect(0, y, rowsWidth, RowHeight), f_drawRow(i));
            y += RowHeight;
        }
        if (y < h)
            p.fillRect(0, y, rowsWidth, h - y, Color_Back);
        p.setPen(Color_Grid);
        p.drawRect(0, 0, rowsWidth - 1, h - 1);
        // Ended before the picture is copied: a QImage copied under an active painter is
        // duplicated in full.
        p.end();
        // PPP keeps the rows without the strip; the cast is needed because painting is const.
        const_cast<SeqGridCont *>(this)->PPP = ppp;
        g.drawImage(0, 0, ppp);
    }
    g.fillRect(w - BarWidth, 0, BarWidth, h, StripFill);
    return face;
}

// Draws a grid without rows through the caller's painter, so it does not depend on the grid being
// visible, which it is not when the store is empty.
void SeqGridCont::paintEmpty(QPainter &g, const QRect &r) const
{
    const int rowsWidth = qMax(1, r.width() - StripWidth);
    g.fillRect(r.x(), r.y(), rowsWidth, r.height(), Color_Back);
    g.setPen(Color_Grid);
    g.drawRect(r.x(), r.y(), rowsWidth - 1, r.height() - 1);
    g.fillRect(r.x() + r.width() - BarWidth, r.y(), BarWidth, r.height(), StripFill);
}

void SeqGridCont::paintEvent(QPaintEvent *)
{
    // showStore changes Rows without renewing the range, so the bar is brought up to date before
    // painting.
    SetMax();
    QPainter g(this);
    g.drawImage(0, 0, PaintMe());
}

void SeqGridCont::placeBar()
{
    m_bar->setGeometry(width() - BarWidth, 0, BarWidth, height());
}

void SeqGridCont::resizeEvent(QResizeEvent *)
{
    placeBar();
    SetMax();
}

bool SeqGridCont::mouseDownEvent(const QPoint &pos, bool contextual)
{
    setFocus(Qt::MouseFocusReason);
    // Also keeps an upper limit of -1 away from the qBound below.
    if (Rows == 0)
        return false;
    // The band between the rows and the bar belongs to the strip; the bar takes its own presses.
    if (pos.x() > width() - StripWidth)
        return false;
    // With TopIndex 3 and y 100, 3 + 100 / 46 = 5.17 gives row 5; a press below the last row
    // selects the last row.
    const int row = qBound(0, static_cast<int>(TopIndex + static_cast<double>(pos.y()) / qMax(1, RowHeight)), Rows - 1);
    if (contextual) {
        // A context press leaves the selection alone; the signal carries the row under the
        // pointer.
        if (isSignalConnected(QMetaMethod::fromSignal(&SeqGridCont::Pop_Menu)))
            emit Pop_Menu(row, find_column(pos.x()), pos.x(), pos.y());
        reDraw(false);
        return false;
    }
    Row = row;
    emit ValueChanged(row);
    reDraw(false);
    return false;
}

bool SeqGridCont::mouseWheelEvent(const QPoint &pos, int, int deltaY)
{
    // A wheel over the bar was the bar's own (it passes the event on).
    if (!scrollVisible || pos.x() > width() - StripWidth)
        return true;
    if (deltaY < 0)
        setTopIndex(TopIndex - 1);
    else if (deltaY > 0)
        setTopIndex(TopIndex + 1);
    // setTopIndex has moved only the rows; this moves the bar after them.
    SetPosition(TopIndex);
    return true;
}

void SeqGridCont::mouseMoveEvent(QMouseEvent *event)
{
    msX = qRound(event->position().x());
    DrawnControl::mouseMoveEvent(event);
}

void SeqGridCont::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        Increment(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        Increment(1);
        break;
    default:
        // Ignored keys travel on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
}
