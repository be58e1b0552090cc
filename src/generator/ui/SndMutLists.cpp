// The sound generator pane's two program lists: "The Kids" and "Top Offspring". Each row is
// painted from its store (number and name), choosing a row auditions it, rows drag out through
// the drag controller, and "Top Offspring" takes program drags from the other lists.
#include "generator/ui/SndMutCont.h"

#include "core/Declaration_Module.h"
#include "generator/ui/Additions_Module.h"
#include "generator/ui/SndMutLayout.h"
#include "library/drag_Class_Prg.h"
#include "library/ui/List_Box_Class.h"
#include "library/ui/ProgramDrag.h"

#include <QCheckBox>
#include <QPainter>

namespace {

// Null for a negative row or one at or past the end of MW_Kid, so a list row can be passed in
// unchecked. The pointer goes into the store itself: use it at once rather than keep it while
// MW_Kid may change.
const QVL_PROGRAM *kidAt(qint64 row)
{
    if (row < 0 || size_t(row) >= Declaration_Module::MW_Kid.size())
        return nullptr;
    return &Declaration_Module::MW_Kid[size_t(row)];
}

// A row must lie below both TopKidsCount and the size of TopKids. Entries at or past the count
// give null even where the store has room for them, and the size test keeps a count larger than
// the store from indexing outside it.
const QVL_PROGRAM *topAt(qint64 row)
{
    if (row < 0 || row >= Declaration_Module::TopKidsCount || size_t(row) >= Declaration_Module::TopKids.size())
        return nullptr;
    return &Declaration_Module::TopKids[size_t(row)];
}

QString nameOf(const QVL_PROGRAM *p)
{
    return p ? p->nameText() : QString();
}

} // namespace

QString SndMutCont::kidCell(int row, int column)
{
    // Width 2 is a minimum: row 0 shows "01" and row 99 shows "100". The number is painted even
    // when the row has no program; the name is then empty.
    if (column == 0)
        return QStringLiteral("%1").arg(row + 1, 2, 10, QLatin1Char('0'));
    return column == 1 ? nameOf(kidAt(row)) : QString();
}

QString SndMutCont::topCell(int row, int column)
{
    // Three digits here, so row 0 shows "001".
    if (column == 0)
        return QStringLiteral("%1").arg(row + 1, 3, 10, QLatin1Char('0'));
    return column == 1 ? nameOf(topAt(row)) : QString();
}

void SndMutCont::setUpLists()
{
    for (List_Box_Class *list : {m_topList, m_kids}) {
        // Settled once per list at set-up; the callbacks below capture the list pointer by value,
        // so they outlive this loop.
        const bool top = list == m_topList;
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setFocusPolicy(Qt::StrongFocus);
        list->setAcceptDrops(top);
        List_Box_Class::Host &h = list->host();
        h.OpenMe = [list] { list->setRowHeight(SndMutLayout::ListRowHeight); };
        // A row's program number is the row itself, which is why the ACTION handlers can index
        // their store with it.
        h.get_ProgNo = [](qint64 row) { return row; };
        h.paintCell = [this, list](QPainter &g, int row, bool selected, int w, int rh) {
            paintListRow(list, g, row, selected, w, rh);
        };
        if (top) {
            h.ACTION = [this](qint64, qint64 program) { Top_List_ACTION(program); };
            h.dragRow = [list](int row) {
                // The drag controller is loaded first, and the drag starts only if it accepted the
                // selected rows.
                if (Miscellenous::DRAG_P().drag_row_TOPKIDS(list->selectedRows(), row))
                    ProgramDrag::exec(list);
            };
            // The row dropped on is ignored; the controller gets back the tag it already holds.
            h.drop = [](int) {
                drag_Class_Prg &c = Miscellenous::DRAG_P();
                c.drop_toTopKids(c.tag());
            };
        } else {
            h.ACTION = [this](qint64, qint64 program) { List_Kids_ACTION(program); };
            h.dragRow = [list](int row) {
                if (Miscellenous::DRAG_P().drag_row_KIDS(list->selectedRows(), row))
                    ProgramDrag::exec(list);
            };
        }
    }
}

void SndMutCont::paintListRow(List_Box_Class *list, QPainter &g, int row, bool selected, int w, int h)
{
    using namespace SndMutLayout;
    const QRect cell(0, 0, w, h);
    // Painting order matters: background, then the highlight over it, then the text on top.
    Additions_Module::Lib_CellBack(g, cell);
    if (selected)
        g.fillRect(cell, palette().color(QPalette::Highlight));
    QFont f = g.font();
    f.setPixelSize(ListTextPixels);
    g.setFont(f);
    const bool top = list == m_topList;
    const int sel = list->listIndex();
    // The number takes x 0 to 44 and the name starts at 45. With the 2-pixel inset the name is
    // drawn from 47, 168 pixels wide.
    const int lefts[2] = {0, NumberColumn};
    const int widths[2] = {NumberColumn, NameColumn};
    for (int column = 0; column < 2; ++column) {
        // Set again for each column because the CellText call below receives the painter, and a
        // pen changed there for one cell must not carry over to the next.
        g.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        if (top)
            Additions_Module::Top_CellText(g, row, sel, column);
        else
            Additions_Module::Kid_CellText(g, row, sel, column);
        g.drawText(QRect(lefts[column] + 2, 0, widths[column] - 2, h), Qt::AlignLeft | Qt::AlignVCenter,
                   top ? topCell(row, column) : kidCell(row, column));
    }
}

void SndMutCont::List_Kids_ACTION(qint64 program)
{
    // Stored before the checks, so kdrow follows the choice even when the row is empty or Auto is
    // off and nothing sounds.
    kdrow = int(program);
    const QVL_PROGRAM *kid = kidAt(program);
    if (!kid || !kid->OK() || !m_autoA->isChecked())
        return;
    ParentSources::audition(*kid);
}

void SndMutCont::Top_List_ACTION(qint64 program)
{
    // As with kdrow, torow is updated whether or not the program is auditioned.
    torow = int(program);
    const QVL_PROGRAM *kept = topAt(program);
    if (!kept || !kept->OK() || !m_autoA->isChecked())
        return;
    ParentSources::audition(*kept);
}
