/*
 * Turns the selected rows of a table into numbers, either row indexes or the number that starts a
 * cell's text.
 */
#include "transfer/ui/WinSend_supportModuleRange.h"

#include <QRegularExpression>
#include <QTableWidget>

namespace WinSend_supportModule {

namespace {

// Gives 12 for "  12 Lead", -3 for "-3x" and 0 for "A5"; a number too large for 64 bits also gives
// 0.
qint64 leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

} // namespace

QList<qint64> Get_ProgramRange(const QTableWidget &list, int column)
{
    QList<qint64> out;
    const QItemSelectionModel *selection = list.selectionModel();
    if (!selection || !selection->hasSelection() || list.rowCount() == 0)
        return out;
    for (int row = 0; row < list.rowCount(); ++row) {
        // True only if the whole row is selected; single selected cells do not count.
        if (!selection->isRowSelected(row, QModelIndex()))
            continue;
        if (column < 0) {
            out.append(row);
        } else {
            const QTableWidgetItem *item = list.item(row, column);
            out.append(item ? leadingNumber(item->text()) : 0);
        }
    }
    return out;
}

} // namespace WinSend_supportModule
