/*
 * Shows the parameter rows and turns presses and wheel turns into signals for its host. The marks
 * live in m_marks, outside the table's items, with one element per row; AddRow and DeleteAllRows
 * change both together, and the delegate reads the marks back when it paints. A press first goes
 * through the table's own selection handling, then is reported as CellAction or CellClick. The
 * hidden vertical scroll bar still holds the scroll position, counted in rows.
 */
#include "generator/ui/GenParGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// The colours carry no alpha byte; QColor built from a QRgb ignores alpha and is opaque.
constexpr QRgb GridLineColor = 0x3C4E58;
constexpr QRgb BoxFrameColor = 0xB0BEC8;
constexpr QRgb BoxMarkColor = 0xF0B030;
constexpr int BoxSize = 10;

// Paints every cell itself: the dark fill, the selected row's light band, the text, and the
// mark column's box.
class GenParCellDelegate : public QStyledItemDelegate
{
public:
    explicit GenParCellDelegate(GenParGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    void paint(QPainter *g, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Read from the grid's selection instead of the option's state flags, so all three cells
        // of a row agree.
        const bool selected = index.row() == m_grid->ListIndex();
        const QRect r = option.rect;
        g->fillRect(r, QColor(GenParGrid::CellBackColor));
        if (selected)
            g->fillRect(r, QColor(GenParGrid::SelectedBackColor));
        if (index.column() == GenParGrid::MarkColumn) {
            // Centres the box: in a cell 18 pixels each way it starts (18 - 10) / 2 = 4 pixels in.
            const QRect box(r.left() + (r.width() - BoxSize) / 2, r.top() + (r.height() - BoxSize) / 2, BoxSize, BoxSize);
            g->setPen(QColor(selected ? GenParGrid::SelectedTextColor : BoxFrameColor));
            g->setBrush(Qt::NoBrush);
            // A one-pixel outline covers one pixel more than the rectangle's width and height, so
            // 9 by 9 is passed to get a box of 10 by 10. The mark inside it is 6 by 6.
            g->drawRect(box.adjusted(0, 0, -1, -1));
            if (m_grid->mark(index.row()))
                g->fillRect(box.adjusted(2, 2, -2, -2), QColor(selected ? GenParGrid::SelectedTextColor : BoxMarkColor));
            return;
        }
        g->setPen(QColor(selected ? GenParGrid::SelectedTextColor : GenParGrid::TextColor));
        g->setFont(option.font);
        g->drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
    }

private:
    GenParGrid *m_grid;
};

} // namespace

GenParGrid::GenParGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setItemDelegate(new GenParCellDelegate(this));
    setColumnCount(3);
    setColumnWidth(0, 30);
    setColumnWidth(MarkColumn, 18);
    setColumnWidth(2, 170);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes the scroll bar's value a row number; topRow and wheelEvent count on that and would
    // work in pixels otherwise.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setFocusPolicy(Qt::StrongFocus);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style's own minimum may be more than 18 pixels, so it is lowered before the row height
    // is set.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setFrameShape(QFrame::Box);
    QFont f = font();
    f.setPixelSize(TextPixelSize);
    setFont(f);
    // Below the last row the list is as dark as its rows; the frame and grid lines are muted.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(CellBackColor));
    pal.setColor(QPalette::Window, QColor(CellBackColor));
    pal.setColor(QPalette::WindowText, QColor(GridLineColor));
    pal.setColor(QPalette::Mid, QColor(GridLineColor));
    pal.setColor(QPalette::Dark, QColor(GridLineColor));
    pal.setColor(QPalette::Light, QColor(GridLineColor));
    setPalette(pal);
    // Spells out GridLineColor a second time as text; the two have to change together.
    setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #3C4E58; border: 1px solid #3C4E58; }"));
}

void GenParGrid::DeleteAllRows()
{
    setRowCount(0);
    m_marks.clear();
}

void GenParGrid::AddRow(const QStringList &cells)
{
    const int row = rowCount();
    insertRow(row);
    // A short list leaves its last cells without an item, which Cell reads as empty text; strings
    // beyond the third column are dropped. The table owns the items it is given.
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        setItem(row, c, new QTableWidgetItem(cells.at(c)));
    m_marks.push_back(false);
}

QString GenParGrid::Cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

int GenParGrid::ListIndex() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // Selection is limited to a single row, so the first range is the whole selection.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

bool GenParGrid::mark(int row) const
{
    // The sign is tested before the cast, since -1 as size_t would be a huge index.
    return row >= 0 && size_t(row) < m_marks.size() && m_marks[size_t(row)];
}

void GenParGrid::setMark(int row, bool on)
{
    if (row < 0 || size_t(row) >= m_marks.size() || m_marks[size_t(row)] == on)
        return;
    m_marks[size_t(row)] = on;
    // The model knows nothing of the marks and cannot announce the change, so the one cell is
    // repainted by hand.
    viewport()->update(visualRect(model()->index(row, MarkColumn)));
}

int GenParGrid::topRow() const
{
    return verticalScrollBar()->value();
}

QPair<int, int> GenParGrid::cellAt(const QPoint &viewportPos) const
{
    const QModelIndex idx = indexAt(viewportPos);
    if (!idx.isValid())
        return {-1, -1};
    return {idx.row(), idx.column()};
}

void GenParGrid::mousePressEvent(QMouseEvent *event)
{
    // Runs first, so a handler of the signals below already finds the pressed row in ListIndex().
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const auto [row, column] = cellAt(event->position().toPoint());
    if (row >= 0 && column == MarkColumn) {
        setMark(row, !mark(row));
        emit CellAction(row, column, mark(row));
        return;
    }
    // A press below the last row also ends here, with -1 for both row and column; the receiver has
    // to check for it.
    emit CellClick(row, column);
}

void GenParGrid::wheelEvent(QWheelEvent *event)
{
    // Accepted even when no whole step results, so that a small turn over the list does not travel
    // up and scroll the pane around it.
    event->accept();
    const int steps = m_wheel.take(event).y();
    if (steps == 0)
        return;
    verticalScrollBar()->setValue(verticalScrollBar()->value() + steps);
    // Raised after the bar has moved, because the host reads topRow() in its handler. The bar
    // limits the value itself at either end of the list.
    emit MouseWheel();
}
