#pragma once
// Cell colours of the generator's two program lists and the plain fill of the step-sequencer
// templates window. The light appearance draws the lists as a black panel with coloured
// numbers; the dark one keeps the list's own cells and draws the numbers in amber.
#include <QColor>

class QPainter;
class QRect;

namespace Additions_Module {

enum class ListKind { Kids, Top };

// Whether the application shows its dark appearance (asked of the palette at every paint).
bool isDark();

// The cell fill: black in the light appearance, nothing in the dark one.
void Lib_CellBack(QPainter &g, const QRect &cell);
// The text colour of a cell; an invalid colour means the list's default text colour.
QColor cellTextColor(ListKind kind, int row, int selectedRow, int column);
void Kid_CellText(QPainter &g, int row, int selectedRow, int column);
void Top_CellText(QPainter &g, int row, int selectedRow, int column);
// 0x202124 over the whole area in either appearance.
void FillBackColor(QPainter &g, const QRect &area);

} // namespace Additions_Module
