#pragma once
// The list of banks by number and name in the phantom views (the phantom window's bank and
// factory lists, the write dialog's phantom bank list): the styled list's look, one row
// selectable, and a bank renamed in place after a double click on the selected row. The rename
// goes to the row whose cell was edited, and only while this list is the collection's bound one.
#include "phantom/ui/PhantomListBox.h"

class PhantomBankListClass : public PhantomListBox
{
    Q_OBJECT
public:
    explicit PhantomBankListClass(QWidget *parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
