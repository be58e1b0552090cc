#pragma once
// The 16 programs of the bank shown in the phantom window: striped rows, the selected rows'
// number and name highlighted, a send picture in the last column. A click in the send column
// auditions the program, one in the category column changes the category, a double click
// renames the program in place (the row edited is the row renamed), a contextual click opens
// the program menu, and rows are dragged out and program drags dropped in through the one
// drag controller.
#include "phantom/ui/PhantomListBox.h"

class PhantomProgListClass : public PhantomListBox
{
    Q_OBJECT
public:
    static constexpr int SendColumn = 3;

    explicit PhantomProgListClass(QWidget *parent = nullptr);

    // Colours of the rows.
    static QColor stripe(int row);
    static QColor textColour(int column, bool highlighted);

signals:
    // A status text for the host's status line ("Sent: " and the program's name).
    void updateStatus(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool cellClick(int row, int column);

    int m_pressRow = -1;
};
