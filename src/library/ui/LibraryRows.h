#pragma once
// The library's rows in the three list views, painted straight from the store (no copy is kept),
// and the drag picture of the store's own drag buffer.
#include "core/QVL_PROGRAM.h"

#include <QImage>
#include <vector>

class QPainter;

namespace LibraryRows {

// The marks of a library row stand 24 pixels further left than those of a bank row.
inline constexpr int MarkInset = 24;
// 48: expanded, 20: names only, any other height: names and category.
QVL_PROGRAM::RowKind kindFor(int rowHeight);

void f_ROW_BOX_exp(QPainter &g, bool selected, qint64 cat, qint64 index, int width, int height);
void f_ROW_BOX_ncat(QPainter &g, bool selected, qint64 cat, qint64 index, int width, int height);
void f_ROW_BOX_nn(QPainter &g, bool selected, qint64 cat, qint64 index, int width, int height);
// The texts a row shows (for the view that `height` chooses), as the painters draw them.
std::vector<QVL_PROGRAM::RowText> rowTexts(bool selected, qint64 cat, qint64 index, int width, int height);
// The painter of the view that `height` chooses.
void paintItem(QPainter &g, bool selected, qint64 cat, qint64 index, int width, int height);

// A drag picture: the display picture stretched over width × 48 with one or two lines of text
// (an empty second line is left out).
QImage twoLinePicture(int width, const QString &first, const QString &second);
// The store's drag buffer as a picture: one program's own row, or two lines naming the first
// and the last program. A null image for an empty buffer.
QImage get_DragPicture(qint64 row, int width, int height);

} // namespace LibraryRows
