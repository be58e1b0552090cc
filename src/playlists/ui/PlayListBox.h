#pragma once
// The play-list panel's list box: six columns (position, three captions, and the bank and program
// numbers in two columns of no width), 20-pixel rows on a dark fill, no scroll bars of its own,
// one row at most selected. A row dragged with the mouse and dropped on another row moves there;
// `rowDropped` follows so the host can renumber and take the new order.
#include <QTableWidget>

class PlayListBox : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int Columns = 6;
    static constexpr int RowHeight = 20;
    static constexpr int ColumnBank = 4;
    static constexpr int ColumnProgram = 5;
    static inline const QColor Fill{0x0D, 0x13, 0x17};
    static inline const QColor Highlight{0x00, 0x80, 0xC0};

    explicit PlayListBox(QWidget *parent = nullptr);

    // -1 when no row is selected.
    int ListIndex() const;
    // Selects the row; a row outside the list clears the selection.
    void setListIndex(int row);
    void AddRow(const QStringList &cells);
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // The text colour of a cell as painted: black on the selected row, else by column.
    QColor cellTextColor(int row, int column) const;
    // The top visible row.
    int topRow() const;

signals:
    void rowDropped();
    void wheelScrolled();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void moveRow(int from, int to);

    int m_pressedRow = -1;
    QPoint m_pressedAt;
    bool m_dragging = false;
};
