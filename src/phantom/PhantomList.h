#pragma once
// What the phantom collection needs of a list it is bound to: rows of text cells and a
// selection. The phantom window's and the write dialog's lists implement it (a plain fake in
// tests). Setting the selected row from code delivers the list's own selection-change handling
// before the setter returns, as the collection relies on.
//
// A list unbinds itself from the collection when it is destroyed, so the collection only ever
// holds live lists (a guarded reference without tying the model to widgets).
#include <QString>

class PhantomList
{
public:
    PhantomList() = default;
    PhantomList(const PhantomList &) = delete;
    PhantomList &operator=(const PhantomList &) = delete;
    virtual ~PhantomList();

    virtual void DeleteAllRows() = 0;
    // Appends a row whose column 0 reads `first`.
    virtual void AddRow(const QString &first) = 0;
    virtual int RowCount() const = 0;
    virtual QString Cell(int row, int column) const = 0;
    virtual void SetCell(int row, int column, const QString &text) = 0;
    // The selected row (the first one when several are), -1 for none.
    virtual int ListIndex() const = 0;
    // Selects `row` alone (-1: none); the selection-change handling runs before it returns.
    virtual void SetListIndex(int row) = 0;
    virtual bool Selected(int row) const = 0;
    // Adds `row` to (or takes it out of) the selection, for lists that allow several rows.
    virtual void SetSelected(int row, bool on) = 0;
};
