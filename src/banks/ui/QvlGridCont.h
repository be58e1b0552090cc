#pragma once
// The program grid: a self-drawn, scrolling list of program rows, each standing for a slot of
// the bank memory kept in BN / PR. It holds no text of its own: every cell it draws is asked of
// the host (GetCaption). Style 0 draws tall rows of eight texts, style 1 one-line rows of two; a
// vertical scroll bar of its own is drawn at its right edge. A row dragged with a modifier held
// starts an exchange drag; a grid of style 0 that belongs to a control array (index = bank)
// accepts it and exchanges the two slots (Bank_Module::Exchange_Execute).
#include "widgets/DrawnControl.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

class QvlGridCont;

namespace Bank_Module {
// The row drag under way: its image (the dragged row), its text and the grid it started from.
struct DragItem
{
    QImage image;
    QString text;
    QRect rect;
    QPointer<QvlGridCont> source;
};
inline const QString DragText = QStringLiteral("Obj_Bank");
extern std::optional<DragItem> DPR;
} // namespace Bank_Module

class QvlGridCont : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int ScrollWidth = 16;
    static constexpr int RowsRight = 20;      // the rows end this far from the right edge
    static constexpr int ThumbLength = 42;
    static constexpr int ThumbTravelLoss = 74; // two arrows and the thumb
    static constexpr int TrackStep = 10;
    static constexpr int SlotEntries = 129;

    explicit QvlGridCont(QWidget *parent = nullptr);

    // ---- data (see the class comment) ------------------------------------------------------
    int Rows = 0;
    int RowHeight = 0;
    QColor Color_Grid{0, 0, 0};
    int Row = -1;
    int Cols = 0;
    std::array<int, 8> ColWidth{};
    QColor Color_Back{0, 0, 0};
    QColor Color_BackSel{0, 0, 0};
    std::array<QColor, 8> Color_Fore{};
    std::array<QColor, 8> Color_ForeSel{};
    int TopIndex = 0;
    std::array<int, 8> TextSizes{};
    int LargeChange = 10;
    int Max = 100;
    int Value = 0;
    bool scrollVisible = false;
    int Style = 0;
    std::array<int, 8> TextTops{};
    std::array<int, 8> TextLefts{};
    QList<int> BN = QList<int>(SlotEntries, 0);
    QList<int> PR = QList<int>(SlotEntries, 0);
    bool drag_OBJ = false;
    bool drag_On = false;
    int msX = 0;

    // ---- events whose answer the grid uses -------------------------------------------------
    std::function<QString(int row, int column)> GetCaption;  // unset: empty texts
    std::function<bool()> OpenMe;                            // true skips Set_Style at opening
    std::function<void(int row, int column, int x, int y)> Pop_Menu;  // style 0 contextual click

    // ---- layout and drawing ---------------------------------------------------------------
    void Set_Style(int style);
    void setWidths(const QList<int> &widths);
    void setTextSizes(const QList<int> &sizes);
    void setTextTops(const QList<int> &tops);
    void setTextLefts(const QList<int> &lefts);
    void setColors_Columns(int column, const QColor &fore, const QColor &foreSelected);
    void SetColors_Back(const QColor &selectedBack, const QColor &grid);
    QImage f_drawRow(int row);
    // The whole face as the next paint shows it (also what tests and screenshots look at).
    QImage face();

    // ---- scrolling and selection ----------------------------------------------------------
    void SetMax();
    int CalculateTop() const;
    bool Scroll_MouseDown(int y);
    int get_Row(int x, int y) const;
    int find_column(int x) const;
    void ListIndex(int n);
    void ResetTopIndex();
    void Action();
    void Bank_Drag_start(int x, int y, int bank, int program);
    void Bank_Drag_End();

    // How a started row drag is run: by default a QDrag carrying the text and the row image.
    using DragRunner = std::function<void(QvlGridCont &source, const Bank_Module::DragItem &item)>;
    static void setDragRunner(DragRunner runner);

signals:
    void ValueChanged(int row);
    void Pop(int row, int column, int x, int y);
    void mouse_DoubleClick();

protected:
    void openEvent() override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseDragEvent(const QPoint &pos) override;
    void mouseUpEvent(const QPoint &pos) override;
    bool mouseWheelEvent(const QPoint &pos, int deltaX, int deltaY) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int fittingRows() const;
    void setTopIndex(int n);
    void SetPosition(int n);
    void Increase(int n);
    void Increment(int n);
    void Make_LIst(QImage &list);
    void Make_Scroll(QImage &track) const;
    void RePaint(QPainter &g);
    void init_BUFF();

    Qt::KeyboardModifiers m_pressModifiers;
    QImage BUFF;
    int gWidth = 0;
    int gHeight = 0;
};
