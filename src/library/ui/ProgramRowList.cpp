#include "library/ui/ProgramRowList.h"

#include "library/NewLibrary_Module.h"
#include "library/ui/ProgramDrag.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Every cell is painted by the list's own row painter; the list box draws nothing of its own.
class RowDelegate : public QStyledItemDelegate
{
public:
    explicit RowDelegate(ProgramRowList *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        m_list->paintRowAt(*painter, index.row(), m_list->isRowSelected(index.row()), m_list->width(),
                           option.rect.height());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(m_list->width(), m_list->rowHeight());
    }

private:
    ProgramRowList *m_list;
};

} // namespace

ProgramRowList::ProgramRowList(QWidget *parent)
    : QListWidget(parent), m_rowHeight(int(NewLibrary_Module::RowsHeight))
{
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
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { selectionChange(); });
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
    QListWidget::showEvent(event);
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
    rows = qMax(rows, 0);
    const int had = count();
    // The rows hold no data, so the rows that stay are kept and only the difference is added
    // or removed, each in one step (row by row, each row is announced and laid out on its own):
    // after one change to a category of 100,000 the list does the work of one row.
    if (rows > had)
        addItems(QStringList(rows - had));
    else if (rows < had)
        model()->removeRows(rows, had - rows);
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
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    viewport()->update();
}

bool ProgramRowList::isRowSelected(int row) const
{
    const QListWidgetItem *it = item(row);
    return it && it->isSelected();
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
    QListWidget::mousePressEvent(event);
}

void ProgramRowList::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressTaken) {
        m_pressTaken = false;
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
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
