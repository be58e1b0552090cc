#include "phantom/ui/PhantomBankListClass.h"

#include "phantom/FileH.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QMouseEvent>

PhantomBankListClass::PhantomBankListClass(QWidget *parent)
    : List_BoxClass(parent)
{
    setColumnCount(2);
    horizontalHeader()->hide();
    setColumnWidths(QStringLiteral("38"));
    connect(this, &QTableWidget::itemSelectionChanged, this, &PhantomBankListClass::selectionMoved);
    connect(this, &QTableWidget::cellChanged, this, &PhantomBankListClass::cellEdited);
    // The end of editing makes the name cell plain again.
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (QTableWidgetItem *it = item(m_editRow, 1))
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        m_editRow = -1;
    });
}

void PhantomBankListClass::DeleteAllRows()
{
    m_editRow = -1;
    List_BoxClass::DeleteAllRows();
    selectionMoved();
}

void PhantomBankListClass::AddRow(const QString &first)
{
    QSignalBlocker quiet(this);
    List_BoxClass::AddRow({first, QString()});
}

void PhantomBankListClass::SetCell(int row, int column, const QString &text)
{
    QSignalBlocker quiet(this); // a cell written by code is no rename
    setCell(row, column, text);
    viewport()->update();
}

bool PhantomBankListClass::Selected(int row) const
{
    return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void PhantomBankListClass::SetSelected(int row, bool on)
{
    if (on)
        setListIndex(row);
    else if (Selected(row))
        setListIndex(-1);
}

void PhantomBankListClass::selectionMoved()
{
    const int now = List_BoxClass::ListIndex();
    if (now == m_lastIndex)
        return;
    m_lastIndex = now;
    viewport()->update();
    emit Change();
}

void PhantomBankListClass::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = List_BoxClass::ListIndex();
    event->accept();
    if (row < 0)
        return;
    Lastrow = row;
    QTableWidgetItem *it = item(row, 1);
    if (!it) {
        QSignalBlocker quiet(this);
        setItem(row, 1, it = new QTableWidgetItem());
    }
    it->setFlags(it->flags() | Qt::ItemIsEditable);
    m_editRow = row;
    editItem(it);
}

void PhantomBankListClass::cellEdited(int row, int column)
{
    // The edited row itself: a rename never lands on another row.
    if (column != 1 || row != m_editRow)
        return;
    PhantomClass &phc = FileH::PhC();
    if (phc.LIST_BANK == this)
        phc.EXE_renamePhantomBank(row);
}
