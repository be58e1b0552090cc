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
