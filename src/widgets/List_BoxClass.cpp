/*
 * Sets up a table whose cells are drawn by ListBoxCellDelegate, and adds row selection by index,
 * text access to cells and wheel scrolling in whole steps. While painting, the delegate calls
 * cellBackground() and cellTextColor(); both compare the row with ListIndex(), so the current
 * selection decides the look. The open step has to run before the rows have their final height and
 * font, and showEvent sees to it if the host has not.
 */
#include "widgets/List_BoxClass.h"

#include "widgets/ListBoxCellDelegate.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
const QColor SelectedText(QRgb(0xFFFFEE));
// Text colour of an ordinary row, by column; later columns keep the list's own colour.
const QColor ColumnText[] = {QColor(QRgb(0xD3A412)), QColor(QRgb(0xFFFFFF)), QColor(QRgb(0x6098D7))};
} // namespace

List_BoxClass::List_BoxClass(QWidget *parent)
    : QTableWidget(parent)
{
    setItemDelegate(new ListBoxCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    // The space below the last row is black in every column.
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::black);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
}

void List_BoxClass::open()
{
    if (m_opened)
        return;
    // Set before OpenMe is raised, so a handler that shows the list or calls open() does not start
    // the step again.
    m_opened = true;
    emit OpenMe();
    // Imposed after OpenMe: whatever the host set, rows are 22 pixels in the interface font.
    setShowGrid(false);
    // Lowered first, since the header will not resize a section below its minimum, which a style
    // may put above 22 pixels.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    // The default size serves rows added later; rows that exist by now, perhaps with heights of
    // their own, are set one by one.
    for (int r = 0; r < rowCount(); ++r)
        verticalHeader()->resizeSection(r, RowHeight);
    QFont f = font();
    f.setPixelSize(TextPixelSize);
    setFont(f);
}

void List_BoxClass::showEvent(QShowEvent *event)
{
    open();
    QTableWidget::showEvent(event);
}

void List_BoxClass::wheelEvent(QWheelEvent *event)
{
    const int steps = m_wheel.take(event).y();
    // Scrolling is per item, so one step moves the list by one row, and setValue() keeps the
    // result within the bar's range.
    if (steps != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + steps);
    event->accept();
}

int List_BoxClass::ListIndex() const
{
    int lowest = -1;
    // The order of the ranges is not relied on: ranges starting at rows 7 and 3 give 3.
    for (const QTableWidgetSelectionRange &r : selectedRanges()) {
        if (lowest < 0 || r.topRow() < lowest)
            lowest = r.topRow();
    }
    return lowest;
}

void List_BoxClass::setListIndex(int row)
{
    // Clearing comes first, so an index out of range, such as -1, leaves nothing selected.
    clearSelection();
    if (row >= 0 && row < rowCount())
        selectRow(row);
}

void List_BoxClass::setColumnWidths(const QString &widths)
{
    // Empty parts are dropped before columns are counted, so "70,,150" sets columns 0 and 1. A
    // part that is not a number, or is negative, leaves its column's width alone but still uses up
    // its place.
    const QStringList parts = widths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int c = 0; c < parts.size() && c < columnCount(); ++c) {
        bool ok = false;
        const int w = parts.at(c).trimmed().toInt(&ok);
        if (ok && w >= 0)
            setColumnWidth(c, w);
    }
}

void List_BoxClass::setHeadings(const QStringList &headings)
{
    if (columnCount() < headings.size())
        setColumnCount(headings.size());
    setHorizontalHeaderLabels(headings);
    horizontalHeader()->setVisible(!headings.isEmpty());
}

void List_BoxClass::AddRow(const QStringList &cells)
{
    const int row = rowCount();
    insertRow(row);
    // Columns are added for a longer row; a shorter one leaves its remaining cells without items,
    // which Cell() reads as an empty string.
    if (columnCount() < cells.size())
        setColumnCount(cells.size());
    for (int c = 0; c < cells.size(); ++c)
        setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

void List_BoxClass::DeleteAllRows()
{
    setRowCount(0);
}

QString List_BoxClass::Cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void List_BoxClass::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem *it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

List_BoxClass::Background List_BoxClass::cellBackground(int row) const
{
    if (row >= rowCount())
        return Background::Empty;
    if (row == ListIndex())
        return Background::Selected;
    return Background::Picture;
}

QColor List_BoxClass::cellTextColor(int row, int column, const QColor &listColor) const
{
    if (row == ListIndex())
        return SelectedText;
    if (column >= 0 && column < int(std::size(ColumnText)))
        return ColumnText[column];
    return listColor;
}
