/*
 * Fills a list with bank memory slots and passes painting, selection, menus and drags on to host
 * callbacks. The fill methods append rows through Add_Row, which notes each slot in BANK and PROG,
 * while the handlers translate a row back through the host's get_BankNo and get_ProgNo. A callback
 * left unset switches off its action, except for painting, which falls back to the stored program.
 * routeAsBankGrid supplies the callbacks for a list that stands for one fixed bank.
 */
#include "library/ui/List_Box_Class.h"

#include "core/Declaration_Module.h"
#include "library/NewLibrary_Module.h"
#include "library/drag_Class_Prg.h"
#include "library/ui/LibraryRows.h"
#include "library/ui/ProgramDrag.h"

namespace {

constexpr int kBanks = 32;
constexpr int kSlots = 16;

} // namespace

List_Box_Class::List_Box_Class(QWidget *parent) : ProgramRowList(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void List_Box_Class::openList()
{
    setRowHeight(int(NewLibrary_Module::RowsHeight));
    if (m_host.OpenMe)
        m_host.OpenMe();
}

// The answer comes from the host alone, not from BANK; without get_BankNo every row counts as bank
// 0, and programOf treats program numbers the same way.
qint64 List_Box_Class::bankOf(qint64 row) const
{
    return m_host.get_BankNo ? m_host.get_BankNo(row) : 0;
}

qint64 List_Box_Class::programOf(qint64 row) const
{
    return m_host.get_ProgNo ? m_host.get_ProgNo(row) : 0;
}

void List_Box_Class::Add_Row(qint64 bank, qint64 program)
{
    appendRow();
    const int row = count() - 1;
    // The two arrays grow together and nothing in this class shortens them. After a fill of 40
    // rows and then one of 16, entries 16 to 39 may be left over, so count() and not BANK.size()
    // tells how many are valid.
    if (BANK.size() <= row) {
        BANK.resize(row + 1);
        PROG.resize(row + 1);
    }
    BANK[row] = bank;
    PROG[row] = program;
}

void List_Box_Class::Populate_Bank(qint64 bank)
{
    // Holds back the list's Qt signals until the method returns, so listeners do not react to the
    // emptied or half filled list.
    const QSignalBlocker quiet(this);
    clear();
    for (int p = 0; p < kSlots; ++p)
        Add_Row(bank, p);
}

// Rows come out in slot order, by bank and then by program: if only (0, 3) and (2, 0) pass the
// test, they become rows 0 and 1. No match leaves the list empty.
template <typename Test>
void List_Box_Class::populate(Test test)
{
    const QSignalBlocker quiet(this);
    clear();
    for (int b = 0; b < kBanks; ++b) {
        for (int p = 0; p < kSlots; ++p) {
            if (test(Declaration_Module::RA5_PROG(b, p)))
                Add_Row(b, p);
        }
    }
}

void List_Box_Class::Populate_Cat(qint64 category)
{
    populate([category](QVL_PROGRAM &p) { return p.Cat() == category; });
}

void List_Box_Class::Populate_Arp()
{
    populate([](QVL_PROGRAM &p) { return p.Arp_ON(); });
}

void List_Box_Class::Populate_Unison()
{
    populate([](QVL_PROGRAM &p) { return p.is_Unison(); });
}

void List_Box_Class::setListindex(qint64 row)
{
    // Selects without reporting to ACTION. SelectBankProgram relies on this when it moves the
    // highlight in the bank grids; otherwise each move would look like a choice by the user.
    blocked = true;
    setListIndex(int(row));
    blocked = false;
    RefreshMe();
}

void List_Box_Class::RefreshMe()
{
    viewport()->update();
}

void List_Box_Class::Change_View(qint64 mode)
{
    // Mode 0 is expanded and 1 names only; any other value gives names with category. paintRow
    // later picks its painter from the resulting height.
    setRowHeight(int(mode == 0 ? NewLibrary_Module::RowExpanded
                               : mode == 1 ? NewLibrary_Module::RowNamesOnly : NewLibrary_Module::RowNamesCategory));
    RefreshMe();
}

void List_Box_Class::paintRow(QPainter &g, int row, bool selected, int w, int h)
{
    // A host painter takes over the whole row; bank and program are not even looked up.
    if (m_host.paintCell) {
        m_host.paintCell(g, row, selected, w, h);
        return;
    }
    const qint64 bank = bankOf(row), program = programOf(row);
    QVL_PROGRAM &p = Declaration_Module::RA5_PROG(int(bank), int(program));
    switch (LibraryRows::kindFor(h)) {
    case QVL_PROGRAM::RowKind::Expanded:
        p.ROW_DRAW_exp(selected, int(bank), int(program), g, w, h, m_expandedInset);
        break;
    case QVL_PROGRAM::RowKind::NamesOnly:
        p.ROW_DRAW_nn(selected, int(bank), int(program), g, w, h);
        break;
    case QVL_PROGRAM::RowKind::NamesAndCategories:
        p.ROW_DRAW_ncat(selected, int(bank), int(program), g, w, h);
        break;
    }
}

void List_Box_Class::selectionChange()
{
    if (blocked || listIndex() < 0 || count() == 0)
        return;
    if (m_host.ACTION)
        m_host.ACTION(bankOf(listIndex()), programOf(listIndex()));
}

void List_Box_Class::contextClick(const QPoint &pos)
{
    const int row = rowAtPoint(pos);
    if (row < 0)
        return;
    // Selecting the row first lets ACTION run before Pop_Menu, so the host already knows the row
    // as chosen when its menu opens. A row within a multiple selection keeps that selection.
    if (!isRowSelected(row))
        setListIndex(row);
    const QRect cell = visualRect(model()->index(row, 0));
    // The host gets the click relative to the row: a click at y 75 in a row whose top is at 60
    // arrives as 15.
    const QPoint in = pos - cell.topLeft();
    if (m_host.Pop_Menu)
        m_host.Pop_Menu(bankOf(row), programOf(row), in.x(), in.y());
}

// The category zone is the lower right part of a row: at width 300 it needs x above 230 and y
// above 20. A names only row is 20 high, with y running from 0 to 19, so the zone exists only in
// taller rows.
bool List_Box_Class::cellClick(int row, const QPoint &inCell)
{
    // The selection itself is the list box's (so several rows can be chosen for a drag); the
    // category menu needs its row selected first, so ACTION comes before the menu.
    if (inCell.x() > width() - PopCatFromRight && inCell.y() > PopCatBelow && m_host.Pop_Cat) {
        if (!isRowSelected(row))
            setListIndex(row);
        m_host.Pop_Cat(bankOf(row), programOf(row), inCell.x(), inCell.y());
    }
    return false;
}

void List_Box_Class::rowDragStart(int row)
{
    if (m_host.dragRow)
        m_host.dragRow(row);
}

void List_Box_Class::dragOverRow(int row)
{
    if (m_host.dragOver)
        m_host.dragOver(row);
}

void List_Box_Class::dropAt(const QPoint &pos)
{
    if (m_host.drop)
        m_host.drop(dropRow(pos));
}

// The callbacks keep their own copy of the bank number and use this list, which also owns them
// through m_host. They replace earlier callbacks of the same names; ACTION and the menus are left
// as they are.
void List_Box_Class::routeAsBankGrid(qint64 bank)
{
    m_host.get_BankNo = [bank](qint64) { return bank; };
    m_host.get_ProgNo = [](qint64 row) { return row; };
    m_host.dragRow = [this, bank](int row) {
        if (Miscellenous::DRAG_P().drag_row_PRG(selectedRows(), drag_Class_Prg::TagPrx, bank, row))
            ProgramDrag::exec(this);
    };
    m_host.drop = [this, bank](int row) {
        drag_Class_Prg &c = Miscellenous::DRAG_P();
        // Both facts are taken before the drop, because they describe the drag as it began and the
        // drop may change the controller. Only a single program dragged from a panel grid counts
        // as within the panel.
        const bool withinPanel = c.tag() == drag_Class_Prg::TagPrx && c.DRAG_COUNT() == 1;
        const bool sameSlot = c.exBn_A == bank && c.exPr_A == row;
        // A refused drop leaves selection and display as they were.
        if (!c.drop_toBanks(c.tag(), bank, row, drag_Class_Prg::TagPrx))
            return;
        // An exchange within the panel ends with no row selected; a drop on its own slot selects it.
        if (withinPanel)
            setListindex(sameSlot ? row : -1);
        RefreshMe();
    };
}
