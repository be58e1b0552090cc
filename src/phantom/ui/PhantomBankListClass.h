#pragma once
// The list of banks by number and name in the phantom views (the phantom window's bank and
// factory lists, the write dialog's phantom bank list): the styled list's look, one row
// selectable, and a bank renamed in place after a double click on the selected row. The rename
// goes to the row whose cell was edited, and only while this list is the collection's bound one.
#include "phantom/PhantomList.h"
#include "widgets/List_BoxClass.h"

class PhantomBankListClass : public List_BoxClass, public PhantomList
{
    Q_OBJECT
public:
    explicit PhantomBankListClass(QWidget *parent = nullptr);

    void DeleteAllRows() override;
    void AddRow(const QString &first) override;
    int RowCount() const override { return rowCount(); }
    QString Cell(int row, int column) const override { return List_BoxClass::Cell(row, column); }
    void SetCell(int row, int column, const QString &text) override;
    int ListIndex() const override { return List_BoxClass::ListIndex(); }
    void SetListIndex(int row) override { setListIndex(row); }
    bool Selected(int row) const override;
    void SetSelected(int row, bool on) override;

    // The row whose name cell the last double click made editable.
    qint64 Lastrow = 0;

signals:
    // The selected row changed, by the user or by code.
    void Change();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void selectionMoved();
    void cellEdited(int row, int column);

    int m_lastIndex = -1;
    int m_editRow = -1;
};
