/*
 * Displays rows of text cells, paints them itself, and lets a row be dragged to a new place
 * without Qt's own drag and drop. A press notes the row, a move decides whether it has become a
 * drag, and the release moves the row and emits rowDropped. The cells are the sole record of the
 * new order here, so a host reads them back after that signal. ListIndex() is the common source
 * for the selection, used by the painter, the text colours and the host.
 */
#include "playlists/ui/PlayListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kTextPixels = 12;
constexpr int kTextLeft = 3;
// Width 0 also means hidden: the constructor hides those columns, yet their cells exist and travel
// with the row when it is moved.
const int kWidths[PlayListBox::Columns] = {22, 56, 154, 100, 0, 0};
const QColor kColumnText[4] = {QColor(0xD3, 0xA4, 0x12), QColor(0xEB, 0xBD, 0x54), QColor(0xFF, 0xFF, 0xFF),
                               QColor(0x60, 0x98, 0xD7)};
const QColor kGrid(0x2A, 0x33, 0x3A);

// Paints a cell completely, without calling the base class, so no style-drawn selection or focus
// frame appears. The highlight comes from the list's ListIndex() rather than from the option's
// state, which keeps it the same whether or not the list has the focus.
class CellPainter : public QStyledItemDelegate
{
public:
    explicit CellPainter(PlayListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *g, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        g->save();
        g->fillRect(option.rect, PlayListBox::Fill);
        if (index.row() == m_list->ListIndex())
            g->fillRect(option.rect, PlayListBox::Highlight);
        g->setPen(m_list->cellTextColor(index.row(), index.column()));
        g->setFont(option.font);
        const QRect text = option.rect.adjusted(kTextLeft, 0, 0, 0);
        g->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        g->restore();
    }

private:
    PlayListBox *m_list;
};

} // namespace

PlayListBox::PlayListBox(QWidget *parent) : QTableWidget(0, Columns, parent)
{
    setObjectName(QStringLiteral("Play"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections keep the row height from being changed with the mouse.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    // A style may bring a minimum row height above 20 pixels, so the minimum is lowered to match.
    verticalHeader()->setMinimumSectionSize(RowHeight);
    for (int c = 0; c < Columns; ++c) {
        setColumnWidth(c, kWidths[c]);
        setColumnHidden(c, kWidths[c] == 0);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without its own bars the view still scrolls by wheel; wheelScrolled lets a separate scroll
    // bar follow.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::ClickFocus);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(kTextPixels);
    setFont(f);
    // A view does not take ownership of its delegate. The delegate is deleted with the list
    // because the list is its QObject parent.
    setItemDelegate(new CellPainter(this));
    QPalette p = palette();
    p.setColor(QPalette::Base, Fill);
    p.setColor(QPalette::Window, Fill);
    setPalette(p);
    setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; border: 1px solid #000; }").arg(kGrid.name()));
}

int PlayListBox::ListIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    int lowest = -1;
    for (const QModelIndex &i : rows)
        if (lowest < 0 || i.row() < lowest)
            lowest = i.row();
    return lowest;
}

void PlayListBox::setListIndex(int row)
{
    if (row < 0 || row >= rowCount())
        clearSelection();
    else
        selectRow(row);
    // The painter asks for ListIndex() while drawing, so the whole visible area is redrawn to
    // clear the old highlight and show the new one.
    viewport()->update();
}

void PlayListBox::AddRow(const QStringList &cells)
{
    const int r = rowCount();
    insertRow(r);
    // value(c) gives an empty string past the end of the list, so a row added with just "7" gets
    // "7" in column 0 and five empty cells. Later reads and writes then find an item in each
    // column.
    for (int c = 0; c < Columns; ++c)
        setItem(r, c, new QTableWidgetItem(cells.value(c)));
}

// A position without an item, including one outside the table, reads as empty text.
QString PlayListBox::Cell(int row, int column) const
{
    const QTableWidgetItem *i = item(row, column);
    return i ? i->text() : QString();
}

void PlayListBox::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= Columns)
        return;
    if (QTableWidgetItem *i = item(row, column))
        i->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

QColor PlayListBox::cellTextColor(int row, int column) const
{
    if (row == ListIndex())
        return Qt::black;
    return column >= 0 && column < 4 ? kColumnText[column] : QColor(Qt::black);
}

int PlayListBox::topRow() const
{
    // rowAt gives -1 when there is no row at the top edge, as in an empty list; that becomes 0 so
    // the result can serve as a scroll position.
    const int r = rowAt(0);
    return r < 0 ? 0 : r;
}

void PlayListBox::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so the pressed row is already selected when the drag state is
    // noted.
    QTableWidget::mousePressEvent(event);
    // Another button, or a press below the last row, stores -1, which turns the move and release
    // handlers into no-ops for dragging.
    m_pressedRow = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint().y()) : -1;
    m_pressedAt = event->position().toPoint();
    m_dragging = false;
}

void PlayListBox::mouseMoveEvent(QMouseEvent *event)
{
    // The press chose the row; a drag only moves it, it never extends the selection.
    if (m_pressedRow < 0)
        return;
    // Horizontal and vertical distance are added: with a threshold of 10, a move of 6 across and 4
    // down counts as a drag. The flag then stays set until the release, even if the pointer
    // returns.
    if ((event->position().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance())
        m_dragging = true;
}

void PlayListBox::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    // The press is copied and cleared before anything moves, so slots run by rowDropped see no
    // drag in progress.
    const int from = m_pressedRow;
    const bool dragged = m_dragging;
    m_pressedRow = -1;
    m_dragging = false;
    if (!dragged || from < 0)
        return;
    const int to = rowAt(event->position().toPoint().y());
    if (to < 0 || to == from)
        return; // dropped outside the rows: nothing moves
    // The row must be moved before the signal, because the host reads the new order from the
    // cells.
    moveRow(from, to);
    emit rowDropped();
}

void PlayListBox::wheelEvent(QWheelEvent *event)
{
    // Scrolling comes first, so that topRow() already gives the new position when the signal
    // arrives.
    QTableWidget::wheelEvent(event);
    emit wheelScrolled();
}

// The row ends at index `to` in the finished list, in both directions. With A B C D E, moving 1 to
// 3 gives A C D B E, and moving 3 to 1 gives A D B C E.
void PlayListBox::moveRow(int from, int to)
{
    QList<QTableWidgetItem *> cells;
    // takeItem hands the items over to this function. Left in the table, they would be deleted by
    // removeRow; setItem below gives them back.
    for (int c = 0; c < Columns; ++c)
        cells << takeItem(from, c);
    removeRow(from);
    insertRow(to);
    for (int c = 0; c < Columns; ++c)
        setItem(to, c, cells[c]);
    // Removing the old row drops its selection, so the moved row is selected again.
    selectRow(to);
}
