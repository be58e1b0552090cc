#pragma once
// A styled list box the phantom collection can be bound to: the PhantomList operations on a
// List_BoxClass, and Change whenever the selected row moves (by the user or by code). The
// phantom bank and program lists stand on it; the write dialog's slot list is one as it is.
#include "phantom/PhantomList.h"
#include "widgets/List_BoxClass.h"

class PhantomListBox : public List_BoxClass, public PhantomList
{
    Q_OBJECT
public:
    explicit PhantomListBox(int columns, QWidget *parent = nullptr);

    void DeleteAllRows() override;
    void AddRow(const QString &first) override;
    int RowCount() const override { return rowCount(); }
    QString Cell(int row, int column) const override { return List_BoxClass::Cell(row, column); }
    void SetCell(int row, int column, const QString &text) override;
    int ListIndex() const override { return List_BoxClass::ListIndex(); }
    void SetListIndex(int row) override;
    bool Selected(int row) const override;
    void SetSelected(int row, bool on) override;

    // As the collection's bound program list, the row chosen (by the user or by code, not while
    // the collection refills the list) is the collection's program.
    void tracksProgram();

    // The row whose name cell the last double click made editable.
    qint64 Lastrow = 0;

signals:
    void Change();
    // The name cell of `row` was edited in place (the row edited, never another one).
    void nameEdited(int row);

protected:
    // Commits and closes an open name editor, so that the next press acts on the list as usual.
    void finishEditing();
    void mousePressEvent(QMouseEvent *event) override;
    void pressSelect(const QMouseEvent *event);
    // Makes the name cell (column 1) of `row` editable and opens its editor.
    void editName(int row);

private:
    void selectionMoved();

    int m_lastIndex = -1;
    int m_editRow = -1;
};
