/*
 * Turns presses on the program rows into actions on the shared collection, and moves programs in
 * and out by dragging. A press first closes an open name editor and selects the row, then goes to
 * the program menu, to a column's own action or to the table's normal selection. startDrag later
 * uses the row remembered by that press. Program data is read from the collection's PHAN_P, while
 * the cells hold text for display.
 */
#include "phantom/ui/PhantomProgListClass.h"

#include "core/Declarations.h"
#include "core/Resources.h"
#include "library/drag_Class_Prg.h"
#include "library/ui/ProgramDrag.h"
#include "midi/Key_Piano_Module.h"
#include "phantom/FileH.h"
#include "core/ZZZZZ.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kPictureInset = 4;
constexpr int kTextPadding = 4;
const QColor kHighlight(0, 147, 217);

// Paints the rows: stripes, the highlighted number and name of the selected rows, the send
// picture, the text in its column colour.
class ProgDelegate : public QStyledItemDelegate
{
public:
    explicit ProgDelegate(PhantomProgListClass *list) : QStyledItemDelegate(list), m_list(list) {}

    // Draws the whole cell without calling the base delegate, so the style's own selection and
    // focus marks do not appear. save and restore keep the clip, pen and font of one cell from
    // leaking into the next.
    void paint(QPainter *g, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        const int column = index.column();
        // Columns 2 and 3 keep their stripe even in a selected row.
        const bool highlighted = m_list->Selected(row) && column <= 1;
        g->save();
        g->setClipRect(option.rect);
        g->fillRect(option.rect, highlighted ? kHighlight : PhantomProgListClass::stripe(row));
        if (column == PhantomProgListClass::SendColumn)
            g->drawImage(option.rect.topLeft() + QPoint(kPictureInset, kPictureInset), Resources::SendPh_up());
        g->setPen(PhantomProgListClass::textColour(column, highlighted));
        g->setFont(option.font);
        const QRect text = option.rect.adjusted(kTextPadding, 0, -kTextPadding, 0);
        g->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
        g->restore();
    }

private:
    PhantomProgListClass *m_list;
};

// Control with the left button counts as a right click, so it opens the menu instead of toggling a
// row in the selection.
bool contextual(const QMouseEvent *event)
{
    return event->button() == Qt::RightButton
        || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
}

} // namespace

PhantomProgListClass::PhantomProgListClass(QWidget *parent)
    : PhantomListBox(4, parent)
{
    setItemDelegate(new ProgDelegate(this));
    horizontalHeader()->setStretchLastSection(false);
    setColumnWidths(QStringLiteral("38,240,112,55"));
    // Column 2 takes up the spare width, so the 112 set above is not a fixed width.
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    viewport()->setAutoFillBackground(false);
    tracksProgram();
    connect(this, &PhantomListBox::nameEdited, this, [this](int row) {
        PhantomClass &phc = FileH::PhC();
        if (phc.LIST_PROG == this)
            phc.EXE_renamePhantomRow(row);
    });
}

QColor PhantomProgListClass::stripe(int row)
{
    return row % 2 == 0 ? QColor(53, 53, 53) : QColor(36, 36, 36);
}

QColor PhantomProgListClass::textColour(int column, bool highlighted)
{
    if (highlighted)
        return Qt::black;
    switch (column) {
    case 0: return QColor(238, 193, 57);
    case 2: return QColor(96, 152, 215);
    default: return Qt::white;
    }
}

void PhantomProgListClass::paintEvent(QPaintEvent *event)
{
    // The stripes run on below the last row, without a send picture.
    QPainter g(viewport());
    const int h = List_BoxClass::RowHeight;
    // An empty list starts its stripes at 0. Otherwise they start under the last row and go on
    // counting from rowCount(), so the shades keep alternating: after 16 rows the first filler is
    // row 16, which is even and gets the lighter shade.
    const int bottom = rowCount() > 0 ? rowViewportPosition(rowCount() - 1) + rowHeight(rowCount() - 1) : 0;
    int row = rowCount();
    for (int y = bottom; y < viewport()->height(); y += h, ++row)
        g.fillRect(0, y, viewport()->width(), h, stripe(row));
    // The painter must be closed before the base class paints on the same viewport.
    g.end();
    List_BoxClass::paintEvent(event);
}

// Returns true when the click is used up here, and false when the table should still do its normal
// selection.
bool PhantomProgListClass::cellClick(int row, int column)
{
    PhantomClass &phc = FileH::PhC();
    if (Cell(row, 1).isEmpty())
        return true; // an empty slot takes no click
    if (column == 1) {
        // Set directly, because a press on a row that is already selected moves nothing and so
        // raises no Change for tracksProgram to act on.
        phc.phan_PROG = row;
    } else if (column == 2) {
        // Makes the clicked row the list's current choice before the action runs, and leaves the
        // selection alone if it already is.
        if (!(Selected(row) && ListIndex() == row))
            SetListIndex(row);
        phc.EXE_ChangeCategory();
        return true;
    } else if (column == SendColumn) {
        if (!(Selected(row) && ListIndex() == row))
            SetListIndex(row);
        const QVL_PROGRAM &program = phc.PHAN_P[size_t(row)];
        ZZZZZ::Send_Edit_Program(program, true);
        emit updateStatus(QStringLiteral("Sent: ") + program.nameText());
        Key_Piano_Module::Set_Silence();
        return true;
    }
    return false;
}

void PhantomProgListClass::mousePressEvent(QMouseEvent *event)
{
    // The editor is closed before the selection moves, so the edit is committed while its own row
    // is still the one being edited.
    finishEditing();
    pressSelect(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    // Recorded ahead of the early returns below; it is -1 when the press hits no row.
    m_pressRow = at.isValid() ? at.row() : -1;
    // While GONOT is set the press ends here: the row may have been selected, but no menu, column
    // action or drag handling follows.
    if (Declarations::GONOT) {
        event->accept();
        return;
    }
    if (contextual(event)) {
        // The menu acts on the selection as it was before this press.
        event->accept();
        if (ListIndex() >= 0) {
            const QPoint global = event->globalPosition().toPoint();
            FileH::PhC().construct_PROG_Popmenu(global.x(), global.y());
        }
        return;
    }
    if (at.isValid() && event->button() == Qt::LeftButton && cellClick(at.row(), at.column())) {
        event->accept();
        return;
    }
    List_BoxClass::mousePressEvent(event); // the list's own selection, past the editing step
}

void PhantomProgListClass::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // With several rows selected, the current row is preferred over ListIndex(), provided it is
    // itself selected.
    const int row = currentRow() >= 0 && Selected(currentRow()) ? currentRow() : ListIndex();
    // The range test must come before PHAN_P is indexed. A slot whose program is not OK() gets no
    // editor.
    if (row >= 0 && row < PhantomClass::Programs && FileH::PhC().PHAN_P[size_t(row)].OK())
        editName(row);
}

// Replaces the table's own drag, which would carry cell data. The programs are copied in row
// order, whatever order they were selected in, and the drag runs only if the controller accepts
// them.
void PhantomProgListClass::startDrag(Qt::DropActions)
{
    PhantomClass &phc = FileH::PhC();
    QList<QVL_PROGRAM> programs;
    for (int r = 0; r < rowCount() && r < PhantomClass::Programs; ++r)
        if (Selected(r))
            programs << phc.PHAN_P[size_t(r)];
    if (Miscellenous::DRAG_P().drag_row_PHAN(programs, m_pressRow))
        ProgramDrag::exec(this);
}

void PhantomProgListClass::dragEnterEvent(QDragEnterEvent *event)
{
    if (ProgramDrag::isProgramDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PhantomProgListClass::dragMoveEvent(QDragMoveEvent *event)
{
    if (!ProgramDrag::isProgramDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    // Tells the controller which row is under the pointer. Over the empty area no row is reported,
    // but the move is still accepted.
    if (at.isValid())
        Miscellenous::DRAG_P().Source_B(0, at.row());
    event->acceptProposedAction();
}

void PhantomProgListClass::dropEvent(QDropEvent *event)
{
    if (!ProgramDrag::isProgramDrag(event->mimeData())) {
        event->ignore(); // foreign text does nothing
        return;
    }
    event->acceptProposedAction();
    // The base handler is not called, so the table inserts no cells of its own. The drop position
    // is not read here; rows were reported during the move.
    FileH::PhC().drop_toPhantom(ProgramDrag::tagOf(event->mimeData()));
}
