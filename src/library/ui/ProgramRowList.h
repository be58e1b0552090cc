#pragma once
// The list box every program list stands on: one column of rows that the list paints itself
// (paintRow), black below the last row, a contextual click (right button), rows dragged out
// through the drag controller and drops of program drags. The rows hold no data: the list's
// model is a row count of its own, so a new count costs the same at 10 rows and at 100,000.
#include <QList>
#include <QListView>

class QMimeData;
class ProgramRows;

class ProgramRowList : public QListView
{
    Q_OBJECT
public:
    explicit ProgramRowList(QWidget *parent = nullptr);

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    int rowCount() const;
    int count() const { return rowCount(); }
    // Makes the list `rows` rows long, adding or removing only the difference (each in one
    // step, whatever its size), and starts the view afresh (no selection, no current row; the
    // scroll position kept).
    void setRowCount(int rows);
    // One row more at the end.
    void appendRow();
    // No rows.
    void clear();
    // The current row, or -1; setCurrentRow makes `row` current and the only one selected.
    int currentRow() const;
    void setCurrentRow(int row);
    // Adds `row` to the selection, or takes it out, the rest of the selection kept.
    void setRowSelected(int row, bool on);
    // Where `row` is, in the viewport's coordinates.
    QRect rowRect(int row) const;
    // The first selected row, or -1.
    int listIndex() const;
    // Selects only `row` (-1 clears the selection); the list reports it like any selection.
    void setListIndex(int row);
    bool isRowSelected(int row) const;
    // The selected rows, ascending.
    QList<qint64> selectedRows() const;
    // The row under a point of the list's viewport; -1 where there is none.
    int rowAtPoint(const QPoint &viewportPos) const;
    // The row a program drop at `viewportPos` lands on: the row under it, else the last row the
    // drag passed over in this list, else 0.
    int dropRow(const QPoint &viewportPos) const;
    // The open step, run once on the first show unless the host ran it before.
    void open();
    bool isOpened() const { return m_opened; }
    // Paints the row into g at its origin, w × h (used by the cells and by screenshots).
    void paintRowAt(QPainter &g, int row, bool selected, int w, int h);

protected:
    // What the list does when it opens (row height, rows, the host's OpenMe).
    virtual void openList() {}
    virtual void paintRow(QPainter &g, int row, bool selected, int w, int h) = 0;
    // A contextual click at a point of the viewport (before the list's own handling).
    virtual void contextClick(const QPoint &) {}
    // A plain press on a row at a point within the row's cell; true when the list takes it.
    virtual bool cellClick(int, const QPoint &) { return false; }
    // A row drag begins at `row` (the row that was pressed).
    virtual void rowDragStart(int) {}
    // A program drag passes over `row` (-1: over no row).
    virtual void dragOverRow(int) {}
    // A program drag is dropped at a point of the viewport.
    virtual void dropAt(const QPoint &) {}
    // Whether the list takes a drag that is not a program drag (files); none by default.
    virtual bool acceptsOther(const QMimeData *) const { return false; }
    virtual void dropOther(const QMimeData *) {}
    // Selection changes from the user or from code.
    virtual void selectionChange() {}

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ProgramRows *m_rows;
    int m_rowHeight;
    bool m_opened = false;
    int m_pressRow = -1;
    int m_lastOverRow = -1;
    bool m_pressTaken = false; // the list took the press itself: its release is not the list box's
};
