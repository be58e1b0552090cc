#pragma once
// The exclusion panel's parameter list: three columns (entry number, exclusion mark, name),
// 18-pixel rows drawn dark with white text, the selected row light with black text, and a
// drawn check box in the mark column. It has no scroll bars of its own; the panel's LscrollClass
// scrolls it. A press reports where it landed: on the mark column as a user's change of that
// row's mark (CellAction, after the mark has flipped), elsewhere as CellClick. Marks set from
// code (setMark) raise nothing.
#include "widgets/WheelAccumulator.h"

#include <QTableWidget>
#include <vector>

class GenParGrid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 18;
    static constexpr int MarkColumn = 1;
    static constexpr int TextPixelSize = 12;
    static constexpr QRgb CellBackColor = 0x21333D;
    static constexpr QRgb SelectedBackColor = 0x8FB8D6;
    static constexpr QRgb TextColor = 0xFFFFFF;
    static constexpr QRgb SelectedTextColor = 0x000000;

    explicit GenParGrid(QWidget *parent = nullptr);

    // Empties the list (rows and marks).
    void DeleteAllRows();
    void AddRow(const QStringList &cells);
    QString Cell(int row, int column) const;
    // The selected row, -1 for none.
    int ListIndex() const;

    bool mark(int row) const;
    // Sets a row's mark without raising anything; out-of-range rows are ignored.
    void setMark(int row, bool on);
    // The list's top row (what the scroll bar shows).
    int topRow() const;
    // Row and column under a point of the viewport (-1, -1 off the rows).
    QPair<int, int> cellAt(const QPoint &viewportPos) const;

signals:
    void CellAction(int row, int column, bool marked);
    void CellClick(int row, int column);
    // After a wheel turn has scrolled the list.
    void MouseWheel();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    std::vector<bool> m_marks;
    WheelAccumulator m_wheel;
};
