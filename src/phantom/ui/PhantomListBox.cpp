#include "phantom/ui/PhantomListBox.h"

#include "phantom/FileH.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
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
    {
        // The change is reported once the rows are gone, never while they are being removed.
        const QSignalBlocker quiet(this);
        List_BoxClass::DeleteAllRows();
    }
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
    {
        // One change for the whole move, never a passing "no row" between two rows.
        const QSignalBlocker quiet(this);
        setListIndex(row);
        if (row >= 0 && row < rowCount())
            setCurrentCell(row, 1, QItemSelectionModel::NoUpdate);
    }
    selectionMoved();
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

void PhantomListBox::finishEditing()
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (m_editRow < 0 || !editor || editor->parentWidget() != viewport())
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void PhantomListBox::mousePressEvent(QMouseEvent *event)
{
    finishEditing();
    pressSelect(event);
    List_BoxClass::mousePressEvent(event);
}

void PhantomListBox::pressSelect(const QMouseEvent *event)
{
    // A plain press on a row not yet selected selects it at once (a press on a selected row
    // keeps a multi-row selection for dragging).
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier || !at.isValid()
        || Selected(at.row()))
        return;
    SetListIndex(at.row());
    setCurrentIndex(at);
}
