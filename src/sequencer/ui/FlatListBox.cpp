/*
 * Draws a fixed list and turns presses into row numbers. cellRect and rowAt use the same border
 * and row height, so a change to the layout has to be made in both. The selection is an index into
 * m_rows or -1, and setListIndex turns any row outside the list into -1.
 */
#include "sequencer/ui/FlatListBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr int Border = 1;
constexpr int TextInset = 4;
} // namespace

FlatListBox::FlatListBox(QWidget *parent)
    : DrawnControl(parent)
{
}

void FlatListBox::setRows(const QStringList &rows)
{
    m_rows = rows;
    // An old index could point at a different text or past the end of the new rows.
    m_selected = -1;
    reDraw(false);
}

void FlatListBox::setListIndex(int row)
{
    const int next = row >= 0 && row < RowCount() ? row : -1;
    if (next == m_selected)
        return;
    m_selected = next;
    reDraw(false);
}

QRect FlatListBox::cellRect(int row) const
{
    return QRect(Border, Border + row * RowHeight, width() - 2 * Border, RowHeight);
}

int FlatListBox::rowAt(const QPoint &pos) const
{
    // The test against Border is needed because integer division rounds toward zero: y = 0 would
    // give (0 - 1) / 18 = 0 and hit the first row.
    if (pos.x() < 0 || pos.x() >= width() || pos.y() < Border)
        return -1;
    const int row = (pos.y() - Border) / RowHeight;
    return row < RowCount() ? row : -1;
}

bool FlatListBox::mouseDownEvent(const QPoint &pos, bool contextual)
{
    if (contextual)
        return false;
    const int row = rowAt(pos);
    emit CellClick(row);
    // A handler of CellClick may have replaced the rows; setListIndex checks the number against
    // the current ones.
    if (row >= 0)
        setListIndex(row);
    return false;
}

void FlatListBox::paintEvent(QPaintEvent *event)
{
    QPainter g(this);
    g.setClipRect(event->rect());
    g.fillRect(rect(), CellColor);
    g.setFont(systemFont(TextSize));
    // Centres the text by its size: with the defaults, (18 + 11) / 2 - 1 puts the baseline 13
    // pixels below the cell's top.
    const int baseline = (RowHeight + TextSize) / 2 - 1;
    for (int row = 0; row < RowCount(); ++row) {
        const QRect cell = cellRect(row);
        if (!cell.intersects(event->rect()))
            continue;
        // The selection is a band in the application's highlight, not a text colour alone: dark
        // text on the grey cells could hardly be told apart.
        if (row == m_selected)
            g.fillRect(cell, palette().color(QPalette::Highlight));
        g.setPen(row == m_selected ? palette().color(QPalette::HighlightedText) : TextColor);
        g.drawText(QPoint(cell.left() + TextInset, cell.top() + baseline), m_rows.at(row));
    }
    g.setPen(BorderColor);
    // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle,
    // hence the -1.
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}
