// The program grid's behaviour: selection by press and arrow keys, the scroll model with its own
// scroll bar, the wheel, and the grid's side of the exchange drag.
#include "banks/ui/QvlGridCont.h"

#include "banks/Bank_ModuleExchange.h"
#include "core/App.h"

#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace Bank_Module {
// The drag in progress, shared by the grids. Bank_Drag_start fills it and Bank_Drag_End clears it;
// while it is empty a drop exchanges nothing.
std::optional<DragItem> DPR;
} // namespace Bank_Module

namespace {

constexpr int kPopZoneOffset = 30;  // style 0: a press this far down a row, right of text 3, pops

// The drag object takes ownership of the mime data, and Qt disposes of the drag object afterwards.
// exec() returns only when the drag is over, so a drop on a grid has been handled by then.
void runQDrag(QvlGridCont &source, const Bank_Module::DragItem &item)
{
    auto *drag = new QDrag(&source);
    auto *mime = new QMimeData;
    mime->setText(item.text);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap::fromImage(item.image));
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

QvlGridCont::DragRunner &dragRunner()
{
    static QvlGridCont::DragRunner runner = runQDrag;
    return runner;
}

bool modifierHeld(Qt::KeyboardModifiers m)
{
    return m & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
}

} // namespace

QvlGridCont::QvlGridCont(QWidget *parent)
    : DrawnControl(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The runner is shared by all grids, not kept per object. Passing an empty one restores the real
// Qt drag.
void QvlGridCont::setDragRunner(DragRunner runner)
{
    dragRunner() = runner ? std::move(runner) : DragRunner(runQDrag);
}

void QvlGridCont::openEvent()
{
    // An OpenMe callback that returns true has taken over the set-up; otherwise the present style
    // is applied. Drops are decided afterwards, since the callback may have changed Style.
    if (!(OpenMe && OpenMe()))
        Set_Style(Style);
    setAcceptDrops(Style == 0);
}

// ---- scroll model ------------------------------------------------------------------------------

int QvlGridCont::fittingRows() const
{
    return RowHeight > 0 ? height() / RowHeight : 0;
}

// Derives the scroll range from the rows that fit whole. With 16 rows of 20 in a height of 100,
// five fit, so the bar shows and Max becomes 12: the last position shows rows 12 to 15 and one
// empty line. With five rows Max is 4, below 5, and the bar is hidden.
void QvlGridCont::SetMax()
{
    const int v = fittingRows();
    Max = Rows - 1;
    scrollVisible = Max >= v;
    if (scrollVisible)
        Max = Rows - v + 1;
}

int QvlGridCont::CalculateTop() const
{
    // A grid too low for the thumb to travel keeps it at the top.
    const int travel = height() - ThumbTravelLoss;
    if (Max < 1 || travel <= 0)
        return 0;
    // Pixels per scroll step: a travel of 120 and a Max of 12 give 10, so Value 3 puts the thumb
    // 30 pixels down.
    const float s = float(travel) / float(Max);
    return int(float(Value) * s);
}

void QvlGridCont::setTopIndex(int n)
{
    const int v = fittingRows();
    TopIndex = (Rows < v || n < 0) ? 0 : qMin(n, Rows - v + 1);
    SetMax();
}

void QvlGridCont::SetPosition(int n)
{
    if (n == Value)
        return;
    // Clamped before the second comparison, so a request past the end while already at the end
    // causes no redraw.
    n = Max < 0 ? 0 : qBound(0, n, Max);
    if (n == Value)
        return;
    Value = n;
    SetMax();
    TopIndex = Value;
    Action();
}

void QvlGridCont::Increase(int n)
{
    SetPosition(Max < 0 ? 0 : qBound(0, Value + n, Max));
}

void QvlGridCont::ResetTopIndex()
{
    Row = -1;
    // A value no clamped position can equal, so SetPosition gets past its early returns and
    // redraws even if the list was already at the top.
    Value = -999;
    setTopIndex(0);
    SetPosition(TopIndex);
    Row = -1;
}

void QvlGridCont::Action()
{
    reDraw(false);
}

// Handles a press on the bar from the outside in: end arrows, track above or below the thumb, then
// the thumb itself. Only the thumb returns true, after arming drag_On for mouseDragEvent.
bool QvlGridCont::Scroll_MouseDown(int y)
{
    if (!scrollVisible)
        return false;
    SetMax();
    const int t = CalculateTop();
    if (y < ScrollWidth)
        Increase(-LargeChange);
    else if (y > height() - ScrollWidth)
        Increase(LargeChange);
    else if (y < ScrollWidth + t)
        Increase(-TrackStep);
    else if (y > ScrollWidth + t + ThumbLength)
        Increase(TrackStep);
    else if (height() > ThumbTravelLoss) {
        drag_On = true;
        return true;
    }
    return false;
}

// ---- rows ----------------------------------------------------------------------------------------

int QvlGridCont::get_Row(int, int y) const
{
    if (Rows <= 0 || RowHeight <= 0)
        return 0;
    // The division keeps its fraction until the sum is cut: top row 3, y 50 and height 20 give
    // 5.5, so row 5. A point below the last row counts as the last row.
    return qBound(0, int(TopIndex + double(y) / RowHeight), Rows - 1);
}

int QvlGridCont::find_column(int x) const
{
    int total = 0;
    for (int i = 0; i <= Cols && i < 8; ++i) {
        total += ColWidth[i];
        if (x < total)
            return i;
    }
    return Cols;
}

void QvlGridCont::ListIndex(int n)
{
    // A negative number clears the selection, and an empty grid also ends at -1. No ValueChanged
    // is emitted here, unlike in Increment.
    Row = n < 0 ? -1 : qMin(n, Rows - 1);
    reDraw(false);
}

void QvlGridCont::Increment(int n)
{
    if (Rows <= 0)
        return;
    const int k = qBound(0, Row + n, Rows - 1);
    if (k == Row)
        return;
    Row = k;
    emit ValueChanged(k);
    if (n < 0) {
        if (k < TopIndex && TopIndex > 0)
            SetPosition(TopIndex - 1);
    } else if (n > 0 && RowHeight > 0) {
        // Offset of the last whole row from the top one: 4 for a height of 100 and rows of 20.
        // Going beyond it scrolls by one row.
        const int last = int(double(height()) / RowHeight - 1);
        if (k - TopIndex > last && TopIndex + 1 < Max)
            SetPosition(TopIndex + 1);
    }
    reDraw(false);
}

// ---- mouse and keys ----------------------------------------------------------------------------

bool QvlGridCont::mouseDownEvent(const QPoint &pos, bool contextual)
{
    const int x = pos.x(), y = pos.y();
    drag_On = false;
    drag_OBJ = false;
    Bank_Module::dragprg_OBJ = false;
    // The bar is left out of the test, so quick presses on its arrows keep scrolling instead of
    // counting as a double click.
    if (x < width() - ScrollWidth && App::is_DoubleClick(x, y)) {
        emit mouse_DoubleClick();
        return false;
    }
    setFocus(Qt::MouseFocusReason);
    if (Rows == 0)
        return false;
    if (x > width() - RowsRight)
        return Scroll_MouseDown(y);
    const int r = get_Row(x, y);
    if (Style == 0) {
        if (contextual) {
            if (Pop_Menu)
                Pop_Menu(r, find_column(x), x, y);
            Action();
            return false;
        }
        // The subtraction leaves the offset within the row: y 85 with rows of 48 gives 37, which
        // is over 30 and pops. The selection is not changed.
        if (RowHeight > 0 && x > TextLefts[3] && y - RowHeight * (y / RowHeight) > kPopZoneOffset) {
            emit Pop(r, 2, x, y);
            return false;
        }
    }
    Row = r;
    emit ValueChanged(r);
    Action();
    // Only arms the drag; it starts with the first drag event that follows.
    if (modifierHeld(m_pressModifiers | QGuiApplication::queryKeyboardModifiers()))
        drag_OBJ = true;
    return true;
}

void QvlGridCont::mouseDragEvent(const QPoint &pos)
{
    if (drag_On) {
        const int travel = height() - ThumbTravelLoss;
        if (travel <= 0 || Max < 1)
            return;
        // Reverses CalculateTop: the arrow and half the thumb are taken off so that the thumb's
        // middle follows the pointer, and SetPosition clamps the result.
        const float a = float(pos.y() - ThumbLength / 2 - ScrollWidth);
        const float b = float(double(travel) / Max);
        SetPosition(int(a / b));
        return;
    }
    if (drag_OBJ) {
        // Set before the drag runs, so that mouseUpEvent does not record a source again. Clearing
        // drag_OBJ makes each press start at most one drag.
        Bank_Module::dragprg_OBJ = true;
        drag_OBJ = false;
        Bank_Drag_start(pos.x(), pos.y(), index(), Row);
    }
}

void QvlGridCont::mouseUpEvent(const QPoint &)
{
    if (Style == 0 && !Bank_Module::dragprg_OBJ)
        Bank_Module::Exchange_SetSource_A(index(), Row);
}

void QvlGridCont::mousePressEvent(QMouseEvent *event)
{
    // The keys held with the press (the event's own, and the keyboard's state at this moment).
    m_pressModifiers = event->modifiers();
    DrawnControl::mousePressEvent(event);
}

void QvlGridCont::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        msX = int(event->position().x());
    DrawnControl::mouseMoveEvent(event);
}

bool QvlGridCont::mouseWheelEvent(const QPoint &pos, int, int deltaY)
{
    msX = pos.x();
    if (!scrollVisible || deltaY == 0)
        return true;
    if (msX > width() - RowsRight) {
        Increase(deltaY < 0 ? 1 : -1);
    } else {
        setTopIndex(TopIndex + (deltaY < 0 ? -1 : 1));
        SetPosition(TopIndex);
    }
    return true;
}

void QvlGridCont::keyPressEvent(QKeyEvent *event)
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
        DrawnControl::keyPressEvent(event);
        return;
    }
    event->accept();
}

// ---- exchange drag -------------------------------------------------------------------------------

void QvlGridCont::Bank_Drag_start(int x, int y, int bank, int program)
{
    Bank_Module::Exchange_SetSource_A(bank, program);
    Bank_Module::DPR.reset();
    QImage picture = f_drawRow(Row);
    Bank_Module::DPR = Bank_Module::DragItem{picture, Bank_Module::DragText,
                                             QRect(x, y, picture.width(), picture.height()), this};
    // A copy, because a drop during the run resets DPR and would leave a reference to it dangling.
    const Bank_Module::DragItem item = *Bank_Module::DPR;
    dragRunner()(*this, item);
}

void QvlGridCont::Bank_Drag_End()
{
    if (!Bank_Module::DPR)
        return;
    Bank_Module::Exchange_Execute();
    Bank_Module::DPR.reset();
}

void QvlGridCont::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->text() == Bank_Module::DragText)
        event->acceptProposedAction();
}

void QvlGridCont::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->text() != Bank_Module::DragText)
        return;
    const QPoint p = event->position().toPoint();
    // The target row is updated with each move, so the drop itself only has to execute the
    // exchange.
    Bank_Module::Exchange_SetSource_B(index(), get_Row(p.x(), p.y()));
    event->acceptProposedAction();
}

void QvlGridCont::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->text() != Bank_Module::DragText)
        return;
    event->acceptProposedAction();
    Bank_Drag_End();
}
