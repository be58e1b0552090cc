/*
 * Chooses colours for painting list cells and a plain background. The cell functions read the
 * application palette on every call, so a theme change shows at the next paint. Text colours pass
 * from cellTextColor() through setPen() to the painter.
 */
#include "generator/ui/Additions_Module.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace Additions_Module {

namespace {

// These values carry no alpha byte; QColor built from a QRgb ignores it and is opaque.
constexpr QRgb kLightFill = 0x000000;
constexpr QRgb kKidNumber = 0x8BBEF1;
constexpr QRgb kTopNumber = 0xFCD381;
constexpr QRgb kLightName = 0xFFFFFF;
constexpr QRgb kSelectedText = 0x000000;
constexpr QRgb kDarkNumber = 0xB58B0F;
constexpr QRgb kTemplateBack = 0x202124;
constexpr int kDarkLightness = 128;

void setPen(QPainter &g, const QColor &c)
{
    if (c.isValid())
        g.setPen(c);
}

} // namespace

bool isDark()
{
    return QApplication::palette().color(QPalette::Window).lightness() < kDarkLightness;
}

void Lib_CellBack(QPainter &g, const QRect &cell)
{
    if (!isDark())
        g.fillRect(cell, QColor(kLightFill));
}

QColor cellTextColor(ListKind kind, int row, int selectedRow, int column)
{
    // Past column 0 the invalid colour makes setPen() keep the caller's pen, even on the selected
    // row.
    if (isDark())
        return column == 0 ? QColor(kDarkNumber) : QColor();
    // Tested before the column, so the selected row's number turns black too.
    if (row == selectedRow)
        return QColor(kSelectedText);
    if (column == 0)
        return QColor(kind == ListKind::Kids ? kKidNumber : kTopNumber);
    return QColor(kLightName);
}

void Kid_CellText(QPainter &g, int row, int selectedRow, int column)
{
    setPen(g, cellTextColor(ListKind::Kids, row, selectedRow, column));
}

void Top_CellText(QPainter &g, int row, int selectedRow, int column)
{
    setPen(g, cellTextColor(ListKind::Top, row, selectedRow, column));
}

void FillBackColor(QPainter &g, const QRect &area)
{
    g.fillRect(area, QColor(kTemplateBack));
}

} // namespace Additions_Module
