#pragma once
// The selection of a list box as numbers: the rows of the transfer windows' program lists.
#include <QList>

class QTableWidget;

namespace WinSend_supportModule {

// With column < 0: the indexes of the selected rows, lowest first. With a column: for each
// selected row, the leading whole number of that cell's text (0 when it has none). Empty when
// nothing is selected or the list has no rows.
QList<qint64> Get_ProgramRange(const QTableWidget &list, int column);

} // namespace WinSend_supportModule
