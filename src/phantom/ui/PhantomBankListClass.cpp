/*
 * Accepts a double click itself and opens the name editor on the selected row; the finished edit
 * reaches the collection through nameEdited.
 */
#include "phantom/ui/PhantomBankListClass.h"

#include "phantom/FileH.h"

#include <QMouseEvent>

PhantomBankListClass::PhantomBankListClass(QWidget *parent)
    : PhantomListBox(2, parent)
{
    setColumnWidths(QStringLiteral("38"));
    connect(this, &PhantomListBox::nameEdited, this, [this](int row) {
        PhantomClass &phc = FileH::PhC();
        if (phc.LIST_BANK == this)
            phc.EXE_renamePhantomBank(row);
    });
}

void PhantomBankListClass::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    const int row = ListIndex();
    // With no row selected, the double click does nothing.
    if (row >= 0)
        editName(row);
}
