#pragma once
// A drawn one-column list of fixed rows: every cell on one flat colour, the selected row on the
// palette's highlight band in its highlighted text colour, a one-pixel border, no scroll bar. A press raises CellClick with the row
// hit (-1 below the last row) before the list selects that row, so a handler still sees the
// selection as it was and may change it.
#include "widgets/DrawnControl.h"

#include <QColor>
#include <QStringList>

class FlatListBox : public DrawnControl
{
    Q_OBJECT
public:
    explicit FlatListBox(QWidget *parent = nullptr);

    int RowHeight = 18;
    int TextSize = 11;
    QColor CellColor{0x3D, 0x3D, 0x3D};
    QColor TextColor{0xFF, 0xFF, 0xFF};
    QColor BorderColor{0x10, 0x10, 0x10};

    void setRows(const QStringList &rows);
    const QStringList &rows() const { return m_rows; }
    int RowCount() const { return int(m_rows.size()); }
    QString Cell(int row) const { return m_rows.value(row); }
    // The selected row, -1 for none; setting it repaints and raises nothing.
    int ListIndex() const { return m_selected; }
    void setListIndex(int row);
    // The row under a point of the control, -1 when none.
    int rowAt(const QPoint &pos) const;
    QRect cellRect(int row) const;

signals:
    void CellClick(int row);

protected:
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_rows;
    int m_selected = -1;
};
