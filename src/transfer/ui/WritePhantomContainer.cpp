/*
 * Builds the two phantom lists, hands them to the base pane, and on OK passes the name and
 * category to the phantom collection, which does the storing.
 */
#include "transfer/ui/WritePhantomContainer.h"

#include "phantom/FileH.h"
#include "phantom/ui/PhantomBankListClass.h"

#include <QLineEdit>

WritePhantomContainer::WritePhantomContainer(QWidget *parent)
    : WritePane(parent, 62)
{
    Combo_Bank = new PhantomBankListClass(this);
    Combo_Prog = new PhantomListBox(3, this);
    Combo_Prog->setColumnWidths(QStringLiteral("38,200"));
    Combo_Prog->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(Combo_Bank, &PhantomListBox::Change, this, [this] {
        // The collection can be bound to another list, so a change here selects a bank only while
        // it holds this one.
        if (FileH::PhC().LIST_BANK == Combo_Bank)
            FileH::PhC().Select_Bank();
    });
    Combo_Prog->tracksProgram();
    setLists(Combo_Bank, Combo_Prog);
}

bool WritePhantomContainer::action()
{
    return FileH::PhC().EXE_AddCurrentProg(sper->text(), categX, false);
}
