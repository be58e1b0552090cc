#pragma once
// The multi-column list box with the editor's own row look: 22-pixel rows in the interface font
// at 12 pixels; ordinary rows on a band of the picture MoLCD, the selected row (the lowest
// selected one) a flat fill in ColorOfSelected with near-white text, black below the last row;
// text colours by column (gold, white, light blue). Everything else is a plain QTableWidget.
#include "widgets/WheelAccumulator.h"

#include <QColor>
#include <QStringList>
#include <QTableWidget>

class List_BoxClass : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 22;
    static constexpr int TextPixelSize = 12;

    explicit List_BoxClass(QWidget *parent = nullptr);

    QColor ColorOfSelected{0x00, 0x80, 0xC0};

    // Runs the open step once (raise OpenMe, then impose grid lines, row height and font);
    // done on the first show when the host has not called it.
    void open();
    bool isOpened() const { return m_opened; }

    // The selected row, the lowest-numbered one when several are selected; -1 for none.
    int ListIndex() const;
    void setListIndex(int row);
    // Column widths as a comma-separated list of pixels ("70,160,150").
    void setColumnWidths(const QString &widths);
    void setHeadings(const QStringList &headings);
    void AddRow(const QStringList &cells);
    void DeleteAllRows();
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);

    // Background and text colour of a cell, as painted.
    enum class Background { Picture, Selected, Empty };
    Background cellBackground(int row) const;
    QColor cellTextColor(int row, int column, const QColor &listColor) const;

signals:
    void OpenMe();

protected:
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_opened = false;
    WheelAccumulator m_wheel;
};
