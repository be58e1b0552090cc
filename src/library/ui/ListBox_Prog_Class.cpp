/*
 * Shows the sixteen slots of the current bank and carries out selection, menu, rename and drag
 * actions on them. A selection runs through selectionChange to Action, which records the row in
 * Program_Module::Cur_SPr and then either makes the program current or sends it for audition only.
 * Code that only wants to move the highlight uses setListindex, which raises blocked so that
 * Action stays out. The menu and the rename work on Cur_SPr, so they first bring it into line with
 * listIndex().
 */
#include "library/ui/ListBox_Prog_Class.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/NewLibrary_Lists.h"
#include "library/WinSend_supportModule.h"
#include "library/drag_Class_Prg.h"
#include "library/ui/LibraryRows.h"
#include "library/ui/ProgramDrag.h"
#include "core/ZZZZZ.h"
#include "sysex/ui/PopMenu.h"

#include <QMouseEvent>

namespace {

qint64 bank()
{
    return Program_Module::Cur_SBn;
}

// Returns a reference into the bank memory itself, so whatever is done to the result is done to
// the stored program. The bank is read at each call and follows Cur_SBn.
QVL_PROGRAM &slot(qint64 row)
{
    return Declaration_Module::RA5_PROG(int(bank()), int(row));
}

QString label(qint64 row)
{
    return NewLibrary_Module::Format_BankProg(bank(), row);
}

} // namespace

ListBox_Prog_Class::ListBox_Prog_Class(QWidget *parent) : ProgramRowList(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void ListBox_Prog_Class::openList()
{
    if (m_host.OpenMe)
        m_host.OpenMe();
    // Read after the host's OpenMe, so a row height that OpenMe sets already counts for the first
    // display.
    setRowHeight(int(NewLibrary_Module::RowsHeight));
    setRowCount(Rows);
}

void ListBox_Prog_Class::paintRow(QPainter &g, int row, bool selected, int w, int h)
{
    QVL_PROGRAM &p = slot(row);
    switch (LibraryRows::kindFor(h)) {
    case QVL_PROGRAM::RowKind::Expanded:
        p.ROW_DRAW_exp(selected, int(bank()), row, g, w, h, MarkInset);
        break;
    case QVL_PROGRAM::RowKind::NamesOnly:
        p.ROW_DRAW_nn(selected, int(bank()), row, g, w, h);
        break;
    case QVL_PROGRAM::RowKind::NamesAndCategories:
        p.ROW_DRAW_ncat(selected, int(bank()), row, g, w, h);
        break;
    }
}

void ListBox_Prog_Class::selectionChange()
{
    if (!blocked && assert_())
        Action(listIndex());
}

void ListBox_Prog_Class::Action(qint64 row)
{
    if (row < 0 || count() == 0)
        return;
    // Set before the audition branch can leave, so the row counts as the current program even when
    // its data fails OK() and nothing is sent.
    Program_Module::Cur_SPr = row;
    const bool audition = m_host.isAUTO && m_host.isAUTO();
    if (!audition) {
        NewLibrary_Module::SelectBankProgram_B(bank(), row, true);
        return;
    }
    // A copy, so the send works on the program as it was at this moment, whatever happens to the
    // slot meanwhile.
    const QVL_PROGRAM program = slot(row);
    if (!program.OK())
        return;
    // While GONOT is up the library list ignores selection changes, so the send cannot trigger an
    // audition there.
    Declarations::GONOT = true;
    ZZZZZ::Send_Edit_Program(program, false);
    Declarations::GONOT = false;
}

void ListBox_Prog_Class::setListindex(qint64 row)
{
    // SelectBankProgram calls this method to mirror its choice; without the flag the new index
    // would run Action and select and send the program a second time.
    blocked = true;
    setListIndex(int(row));
    blocked = false;
    RefreshMe();
}

void ListBox_Prog_Class::RefreshMe()
{
    viewport()->update();
}

QStringList ListBox_Prog_Class::menuTexts() const
{
    // Nine empty strings, one for each menu place. A text's position is the value PopUp switches
    // on, so texts must stay at their Place index.
    QStringList texts(Places);
    const QList<qint64> rows = selectedRows();
    if (rows.isEmpty())
        return texts;
    // The single row texts name Cur_SPr, not the selected row; they are right only once Cur_SPr
    // has been matched to the selection, as PopUp does before calling.
    if (rows.size() == 1) {
        const QString one = label(Program_Module::Cur_SPr) + QStringLiteral("  ")
            + QString::fromLatin1(slot(Program_Module::Cur_SPr).NameCL());
        texts[PlaceCopy] = QStringLiteral("Copy: ") + one;
        if (NewLibrary_Module::PLIB().COPY_COUNT() >= 1)
            texts[PlacePaste] = QStringLiteral("Paste: ") + NewLibrary_Module::PLIB().Copy_RangeString(true);
        texts[PlaceRename] = QStringLiteral("Rename: ") + one;
        texts[PlaceInitialize] = QStringLiteral("Initialize: ") + one;
    } else {
        // Only the first and last entries are named: rows 2, 5 and 7 read as the range from 2 to
        // 7, though copying and initialising take just the three. Paste and rename stay empty, as
        // they need a single target.
        const QString range =
            WinSend_supportModule::String_ProgramRange(bank(), rows.first(), bank(), rows.last());
        texts[PlaceCopy] = QStringLiteral("Copy: ") + range;
        texts[PlaceInitialize] = QStringLiteral("Initialize: ") + range;
    }
    return texts;
}

bool ListBox_Prog_Class::PopUp(const QPoint &viewportPos)
{
    if (!assert_())
        return false;
    // Makes the clicked row current before the texts are built from Cur_SPr.
    if (listIndex() != Program_Module::Cur_SPr)
        Action(listIndex());
    const QPoint at = viewport()->mapToGlobal(viewportPos);
    switch (Program_Module::PopMenu(menuTexts(), at.x(), at.y())) {
    case PlaceCopy:
        EXE_CopyFromBank();
        break;
    case PlacePaste:
        EXE_PasteToBank();
        break;
    case PlaceRename:
        EXE_RenameProgram();
        break;
    case PlaceInitialize:
        EXE_InitializeInBank();
        break;
    default:
        break;
    }
    return false;
}

void ListBox_Prog_Class::contextClick(const QPoint &pos)
{
    // The press selects the row first, as a plain click would, then the menu opens for it.
    const int row = rowAtPoint(pos);
    // A row that is already selected is left alone, so a context click inside a multiple selection
    // keeps it for copy and initialise.
    if (row >= 0 && !isRowSelected(row))
        setListIndex(row);
    PopUp(pos);
}

void ListBox_Prog_Class::EXE_CopyFromBank()
{
    Library_Class &lib = NewLibrary_Module::PLIB();
    // Each copy replaces the previous contents of the copy buffer instead of adding to them.
    lib.copy_Clear();
    for (qint64 row : selectedRows())
        lib.copy_Add_OneProgram(slot(row), false);
}

void ListBox_Prog_Class::EXE_PasteToBank()
{
    if (assert_())
        NewLibrary_Module::PLIB().copy_PasteToBank(bank(), listIndex());
}

void ListBox_Prog_Class::EXE_InitializeInBank()
{
    const QList<qint64> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // The question is worded from the first and last row, but the hook receives the full list of
    // rows, gaps included.
    const NewLibrary_Module::WriteQuestion q = NewLibrary_Module::writeQuestion(bank(), rows.first(), rows.last());
    LibraryHooks::initializeProgramsInBank(bank(), q.title, q.text, rows);
}

void ListBox_Prog_Class::EXE_RenameProgram()
{
    if (count() == 0 || !assert_())
        return;
    // The hook is given Cur_SPr, so a differing selection has to become current first, with
    // everything Action does for it.
    if (listIndex() != Program_Module::Cur_SPr)
        Action(listIndex());
    LibraryHooks::renameBankProgram(bank(), Program_Module::Cur_SPr);
}

void ListBox_Prog_Class::mouseDoubleClickEvent(QMouseEvent *event)
{
    ProgramRowList::mouseDoubleClickEvent(event);
    EXE_RenameProgram();
}

void ListBox_Prog_Class::rowDragStart(int row)
{
    if (Miscellenous::DRAG_P().drag_row_PRG(selectedRows(), drag_Class_Prg::TagBank, bank(), row))
        ProgramDrag::exec(this);
}

void ListBox_Prog_Class::dropAt(const QPoint &pos)
{
    drag_Class_Prg &c = Miscellenous::DRAG_P();
    // The controller's own tag is handed back as the source and TagBank names this list as the
    // target; the repaint follows whether or not the drop succeeded.
    c.drop_toBanks(c.tag(), bank(), dropRow(pos), drag_Class_Prg::TagBank);
    RefreshMe();
}
