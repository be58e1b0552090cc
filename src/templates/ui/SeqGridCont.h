#pragma once
// The owner-drawn list of a template store: rows of equal height drawn by f_drawRow from the
// host's captions, one selected row, and a scroll strip at the right edge. It holds no template
// data: it knows the number of rows, the selected row and the top row, and changes its store
// only through SeqTemp_Add, SeqTemp_Delete and SeqTemp_Reset.
#include "templates/Seq_Module.h"
#include "widgets/DrawnControl.h"

#include <QColor>
#include <QImage>
#include <array>
#include <functional>

class QPainter;
class TemplateGridBar;

class SeqGridCont : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int StripWidth = 20;   // the strip's share of the width (band + bar)
    static constexpr int BarWidth = 16;
    static constexpr int Columns = 6;
    static constexpr int StyledColumns = 5;

    // One column of a style: width (for hit tests), text size, text left, text baseline, and
    // the text colours of plain and selected rows.
    struct ColumnStyle {
        int width, textSize, left, top;
        QRgb fore, foreSel;
    };

    // A grid of the sequencer templates, or of another store (the filter templates).
    explicit SeqGridCont(QWidget *parent = nullptr);
    SeqGridCont(Seq_Module::TemplateStore store, QWidget *parent);

    int Rows = 0;
    int RowHeight = 0;
    QColor Color_Grid = Qt::black;
    int Row = -1;
    int Cols = 0;
    std::array<int, Columns> ColWidth{};
    QColor Color_Back = Qt::black;
    QColor Color_BackSel = Qt::black;
    std::array<QColor, Columns> Color_Fore{};
    std::array<QColor, Columns> Color_ForeSel{};
    int TopIndex = 0;
    std::array<int, Columns> TextSizes{};
    int LargeChange = 10;
    int Max = 100;
    bool scrollVisible = false;
    std::array<int, Columns> TextTops{};
    std::array<int, Columns> TextLefts{};
    QImage PPP;
    int msX = 0;

    // The text of a cell, answered by the host; unset = every caption empty.
    std::function<QString(int row, int column)> GetCaption;

    // The fixed look of the rows (sizes, places and colours of the five columns).
    virtual void Set_Style();
    int find_column(int x) const;
    // The grid shows the store: visible with every template as a row when it holds any,
    // hidden otherwise.
    void showStore();
    void reDraw(bool erase = false) { DrawnControl::reDraw(erase); }
    void ResetTopIndex();
    // The list as it stands without rows, into r of another canvas: its background framed in
    // the grid colour, the strip at the right (what a host shows while the grid is hidden).
    void paintEmpty(QPainter &g, const QRect &r) const;

    // Appends a copy of a whole record as the last template; any other block is refused
    // (false). Neither shows nor redraws: callers end with showStore().
    bool SeqTemp_Add(const QByteArray &data);
    void SeqTemp_Delete();
    void SeqTemp_Reset();

    // Scrolling: the position is the top row.
    int Value() const;
    void SetPosition(int v);
    void Increase(int d);
    void setTopIndex(int t);
    void SetMax();
    int CalculateTop() const;
    int visibleRows() const;
    // Keyboard selection: one row up (-1) or down (+1).
    void Increment(int step);

    QImage f_drawRow(int row) const;
    // The whole face (rows, outline, strip) as painted, for tests and screenshots.
    QImage PaintMe() const;
    TemplateGridBar *bar() const { return m_bar; }
    const Seq_Module::TemplateStore &store() const { return m_store; }

signals:
    void ValueChanged(int row);
    void Pop_Menu(int row, int column, int x, int y);

protected:
    void openEvent() override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    bool mouseWheelEvent(const QPoint &pos, int deltaX, int deltaY) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Columns 0..4 from a style table, rows of 46 pixels, the shared row and line colours.
    void applyStyle(const ColumnStyle (&style)[StyledColumns]);

private:
    void placeBar();

    Seq_Module::TemplateStore m_store;
    TemplateGridBar *m_bar = nullptr;
};
