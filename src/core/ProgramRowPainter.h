#pragma once
// The one painter of program list rows: a row is given by what it shows (label, name,
// category, marks, tempo), so bank rows and library rows are drawn by the same code.
#include "core/QVL_PROGRAM.h"

#include <QString>
#include <vector>

class QPainter;

namespace ProgramRowPainter {

struct RowContent
{
    QString label;    // a bank-and-program label, or a list number
    // The longest label of the list the row is in (a list number: the list's row count). The
    // layout gives a label the room of five digits; a longer one moves the name (and, in the
    // expanded view, the category under it) right by what it needs, on every row of the list.
    // Empty: the label's own room.
    QString widestLabel;
    QString name;
    QString category;
    bool arp = false;
    bool unison = false;
    QString tempo;
};

// The texts a row shows, in drawing order (empty texts left out); the marks at the right stand
// `margin` pixels further left.
std::vector<QVL_PROGRAM::RowText> rowTexts(QVL_PROGRAM::RowKind kind, bool selected, const RowContent &content,
                                           int w, int margin);
// Paints a whole row (background, texts, bottom line) at the painter's origin into w × h.
void paintRow(QVL_PROGRAM::RowKind kind, bool selected, const RowContent &content, QPainter &g, int w, int h,
              int margin);

} // namespace ProgramRowPainter
