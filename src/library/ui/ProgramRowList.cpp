#include "library/ui/ProgramRowList.h"

#include "library/NewLibrary_Module.h"
#include "library/ui/ProgramDrag.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Every cell is painted by the list's own row painter; the list box draws nothing of its own.
// A row is as wide as the list's viewport (the list less its frame and its scroll bar), and is
// painted at its own width: what stands at its right (the tempo, the marks) stays inside it.
class RowDelegate : public QStyledItemDelegate
{
public:
    explicit RowDelegate(ProgramRowList *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        m_list->paintRowAt(*painter, index.row(), m_list->isRowSelected(index.row()), option.rect.width(),
                           option.rect.height());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(m_list->viewport()->width(), m_list->rowHeight());
    }

private:
    ProgramRowList *m_list;
};

} // namespace

// The rows of a program list: only how many there are. A row holds nothing (the list paints it
// from its program), so rows that come or go are announced in one step whatever their number,
// and nothing is made or let go for each of them.
class ProgramRows : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // As a list box's rows: selectable and dragged out; drops land beside the rows.
        if (!index.isValid() || index.model() != this || index.row() >= m_rows)
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

    void setRows(int rows)
    {
        if (rows > m_rows) {
            beginInsertRows(QModelIndex(), m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows(QModelIndex(), rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
    }

private:
    int m_rows = 0;
};

ProgramRowList::ProgramRowList(QWidget *parent)
    : QListView(parent), m_rows(new ProgramRows(this)), m_rowHeight(int(NewLibrary_Module::RowsHeight))
{
    setModel(m_rows);
    setItemDelegate(new RowDelegate(this));
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Black below the last row, as the instrument's display.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::black);
    setPalette(p);
    viewport()->setAutoFillBackground(true);
    // Told as a list box tells a change of its selection: not while the list's signals are
    // blocked (a refill).
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!signalsBlocked())
            selectionChange();
    });
}

int ProgramRowList::rowCount() const
{
    return m_rows->rowCount();
}

void ProgramRowList::appendRow()
{
    m_rows->setRows(m_rows->rowCount() + 1);
}

void ProgramRowList::clear()
{
    selectionModel()->clear();
    m_rows->setRows(0);
}

int ProgramRowList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ProgramRowList::setCurrentRow(int row)
{
    if (row >= 0 && row < rowCount())
        selectionModel()->setCurrentIndex(m_rows->index(row), QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

void ProgramRowList::setRowSelected(int row, bool on)
{
    if (row >= 0 && row < rowCount())
        selectionModel()->select(m_rows->index(row), on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QRect ProgramRowList::rowRect(int row) const
{
    return visualRect(m_rows->index(row));
}

void ProgramRowList::open()
{
    m_opened = true;
    openList();
}

void ProgramRowList::showEvent(QShowEvent *event)
{
    if (!m_opened)
        open();
    QListView::showEvent(event);
}

void ProgramRowList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The list view alone keeps the rows as wide as the viewport was when it last laid them out:
    // a scroll bar that comes, or a narrower list, would leave them wider than what shows.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
}

void ProgramRowList::setRowHeight(int height)
{
    m_rowHeight = height;
    doItemsLayout();
    viewport()->update();
}

void ProgramRowList::setRowCount(int rows)
{
    const QSignalBlocker quiet(this);
    // The rows that stay are kept and only the difference is added or removed, in one step
    // (row by row, each row is announced and laid out on its own): after one change to a
    // category of 100,000, or a switch from it to another category, the list does the work of
    // one step.
    m_rows->setRows(qMax(rows, 0));
    // The view then starts afresh as after a new list: no selection, no current row, nothing
    // pressed; the scroll position stays where it was (within the new rows).
    reset();
    viewport()->update();
}

int ProgramRowList::listIndex() const
{
    // The least top of the ranges: a selection of thousands of rows is a handful of ranges.
    int first = -1;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}

void ProgramRowList::setListIndex(int row)
{
    clearSelection();
    if (row >= 0 && row < count())
        setCurrentRow(row);
    viewport()->update();
}

bool ProgramRowList::isRowSelected(int row) const
{
    return row >= 0 && row < rowCount() && selectionModel()->isSelected(m_rows->index(row));
}

QList<qint64> ProgramRowList::selectedRows() const
{
    // From the selection's ranges: as much work as the selection holds, not as the list.
    QList<qint64> rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ProgramRowList::rowAtPoint(const QPoint &viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

int ProgramRowList::dropRow(const QPoint &viewportPos) const
{
    const int row = rowAtPoint(viewportPos);
    if (row >= 0)
        return row;
    return m_lastOverRow >= 0 ? m_lastOverRow : 0;
}

void ProgramRowList::paintRowAt(QPainter &g, int row, bool selected, int w, int h)
{
    paintRow(g, row, selected, w, h);
}

void ProgramRowList::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pressRow = rowAtPoint(pos);
    m_pressTaken = false;
    if (event->button() == Qt::RightButton) {
        contextClick(pos);
    } else if (event->button() == Qt::LeftButton && m_pressRow >= 0) {
        const QRect cell = visualRect(model()->index(m_pressRow, 0));
        if (cellClick(m_pressRow, pos - cell.topLeft())) {
            m_pressTaken = true;
            event->accept();
            return;
        }
    }
    QListView::mousePressEvent(event);
}

void ProgramRowList::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressTaken) {
        m_pressTaken = false;
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void ProgramRowList::startDrag(Qt::DropActions)
{
    if (m_pressRow >= 0)
        rowDragStart(m_pressRow);
}

void ProgramRowList::dragEnterEvent(QDragEnterEvent *event)
{
    m_lastOverRow = -1;
    if (ProgramDrag::isProgramDrag(event->mimeData()) || acceptsOther(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProgramRowList::dragMoveEvent(QDragMoveEvent *event)
{
    if (ProgramDrag::isProgramDrag(event->mimeData())) {
        const int row = rowAtPoint(event->position().toPoint());
        if (row >= 0)
            m_lastOverRow = row;
        dragOverRow(row);
        event->acceptProposedAction();
    } else if (acceptsOther(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ProgramRowList::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void ProgramRowList::dropEvent(QDropEvent *event)
{
    if (ProgramDrag::isProgramDrag(event->mimeData())) {
        event->acceptProposedAction();
        dropAt(event->position().toPoint());
    } else if (acceptsOther(event->mimeData())) {
        event->acceptProposedAction();
        dropOther(event->mimeData());
    } else {
        event->ignore();
    }
}
