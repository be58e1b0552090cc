#include "phantom/ui/PhantomListBox.h"

#include "phantom/FileH.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>

PhantomListBox::PhantomListBox(int columns, QWidget *parent)
    : List_BoxClass(parent)
{
    setColumnCount(columns);
    horizontalHeader()->hide();
    connect(this, &QTableWidget::itemSelectionChanged, this, &PhantomListBox::selectionMoved);
    connect(this, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (column == 1 && row == m_editRow)
            emit nameEdited(row);
    });
    // The end of editing makes the name cell plain again.
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (QTableWidgetItem *it = item(m_editRow, 1))
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        m_editRow = -1;
    });
}

void PhantomListBox::DeleteAllRows()
{
    m_editRow = -1;
    List_BoxClass::DeleteAllRows();
    selectionMoved();
}

void PhantomListBox::AddRow(const QString &first)
{
    const QSignalBlocker quiet(this);
    QStringList cells(columnCount());
    cells[0] = first;
    List_BoxClass::AddRow(cells);
}

void PhantomListBox::SetCell(int row, int column, const QString &text)
{
    const QSignalBlocker quiet(this); // a cell written by code is no rename
    setCell(row, column, text);
    viewport()->update();
}

void PhantomListBox::SetListIndex(int row)
{
    setListIndex(row);
    if (row >= 0 && row < rowCount())
        setCurrentCell(row, 1, QItemSelectionModel::NoUpdate);
}

bool PhantomListBox::Selected(int row) const
{
    return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void PhantomListBox::SetSelected(int row, bool on)
{
    if (row < 0 || row >= rowCount())
        return;
    const QItemSelection range(model()->index(row, 0), model()->index(row, columnCount() - 1));
    selectionModel()->select(range, on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void PhantomListBox::selectionMoved()
{
    viewport()->update();
    const int now = List_BoxClass::ListIndex();
    if (now == m_lastIndex)
        return;
    m_lastIndex = now;
    emit Change();
}

void PhantomListBox::editName(int row)
{
    QTableWidgetItem *it = item(row, 1);
    if (!it)
        return;
    Lastrow = row;
    it->setFlags(it->flags() | Qt::ItemIsEditable);
    m_editRow = row;
    editItem(it);
}

void PhantomListBox::tracksProgram()
{
    connect(this, &PhantomListBox::Change, this, [this] {
        PhantomClass &phc = FileH::PhC();
        if (phc.LIST_PROG == this && rowCount() > 0)
            phc.phan_PROG = ListIndex();
    });
}
