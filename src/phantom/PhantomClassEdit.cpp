// Editing the programs and banks of the collection: storing the edit program, copy, paste,
// initialize, removing and adding banks, sending a program to the editor, the context menu.
#include "phantom/PhantomClass.h"

#include "core/Declaration_Module.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "core/QuestionBox.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZZZZZ.h"

namespace {

// PHAN_P holds 16 programs, so this is 15, and loops over rows compare against it with <= or >.
constexpr int kLastRow = PhantomClass::Programs - 1;
// Zero is left out because popMenu returns 0 for a dismissed menu and a separator carries tag 0.
enum Tag { TagCopy = 1, TagPaste = 2, TagInitialize = 4, TagAddCurrent = 5 };

} // namespace

bool PhantomClass::EXE_AddCurrentProg(const QString &name, int category, bool interactive)
{
    // Nothing is stored unless ACTIVE is set, and this refusal is silent even when interactive.
    if (!ACTIVE)
        return false;
    // The destination is the one selected when the program arrives (or OK is pressed).
    if (LIST_BANK && LIST_PROG)
        rereadSelections();
    if (interactive && (!LIST_BANK || LIST_BANK->RowCount() == 0)) {
        ZZZZZ::Notice(QStringLiteral("No banks avaiable!"));
        return false;
    }
    // uCount is the index of the last bank, not a count, and is -1 with no banks. A selection in
    // bank 0 therefore passes while uCount is 0 and fails while it is -1.
    if (phan_BANK < 0 || phan_PROG < 0 || phan_BANK > uCount || phan_PROG > kLastRow) {
        if (interactive)
            ZZZZZ::Notice(QStringLiteral("Select program destination."));
        return false;
    }
    const int row = int(phan_PROG);
    if (interactive) {
        QVL_PROGRAM blank;
        blank.INITIALIZE();
        const QString old = PHAN_P[row].trimName();
        // Only names are compared: a row that carries the name a freshly initialized program gets
        // is replaced without a question. For other rows, an answer other than Ok leaves both the
        // row and the edit program unchanged.
        if (blank.trimName() != old
            && ZZZZZ::MOKBox(QStringLiteral("Replace ") + old + QLatin1Char('?'), true, true, true) != QuestionBox::Ok)
            return false;
    }
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    if (!edit.OK())
        return false;
    if (interactive)
        edit.SetNameA(name.toLatin1()); // the instrument's own name bytes, kept as received
    else
        edit.SetNameA(name); // typed: printable ASCII only
    edit.SetCat(category);
    // The working copy has to change first, because Update_Row reads PHAN_P[row] to refresh the
    // list cells and to write the bank record.
    PHAN_P[row].SetData(edit.Data());
    Update_Row(row);
    if (LIST_PROG)
        LIST_PROG->SetListIndex(row);
    rereadSelections();
    return true;
}

void PhantomClass::EXE_CopyFromPhantom()
{
    // Success also proves that LIST_PROG is not null, which the loop below relies on.
    if (!assert_BP())
        return;
    Library_Class &lib = NewLibrary_Module::PLIB();
    // Cleared only once a selection is confirmed, so a copy without one keeps what was copied
    // before.
    lib.copy_Clear();
    // Copies: a later rename in place never reaches the buffer.
    for (int r = 0; r < LIST_PROG->RowCount() && r <= kLastRow; ++r)
        if (LIST_PROG->Selected(r))
            lib.copy_Add_OneProgram(PHAN_P[r], false);
}

void PhantomClass::selectBlock(int first, int count)
{
    // SetListIndex selects this row alone, which drops the old selection; the further rows are
    // then added one by one. With first 14 and count 4, rows 14 and 15 end up selected, because
    // the loop stops at kLastRow.
    LIST_PROG->SetListIndex(first);
    for (int r = first + 1; r < first + count && r <= kLastRow; ++r)
        LIST_PROG->SetSelected(r, true);
    rereadSelections();
}

void PhantomClass::EXE_PasteToPhantom()
{
    if (!ACTIVE || !assert_BP())
        return;
    const Library_Class &lib = NewLibrary_Module::PLIB();
    if (lib.COPY_COUNT() == 0)
        return;
    // Taken once before the loop, since each Update_Row reads phan_PROG again from the list. With
    // 4 copied programs and row 14 selected, rows 14 and 15 are filled, the loop breaks at 16 and
    // selectBlock gets a count of 2.
    const int first = int(phan_PROG);
    int i = first;
    for (const QVL_PROGRAM &p : lib.COPY()) {
        if (i > kLastRow)
            break;
        PHAN_P[i].CopyFrom(p);
        Update_Row(i);
        ++i;
    }
    selectBlock(first, i - first);
}

void PhantomClass::EXE_InitializePhantom()
{
    if (!ACTIVE || !assert_BP())
        return;
    const int first = int(phan_PROG);
    int n = 0;
    // Goes by the selection and not by a range, so unselected rows between selected ones keep
    // their programs.
    for (int r = 0; r <= kLastRow && r < LIST_PROG->RowCount(); ++r) {
        if (!LIST_PROG->Selected(r))
            continue;
        PHAN_P[r].INITIALIZE();
        Update_Row(r);
        ++n;
    }
    selectBlock(first, n);
}

void PhantomClass::Send_and_edit()
{
    // assert_BP must come first: it refreshes phan_PROG, and the || keeps PHAN_P from being
    // indexed with -1. ACTIVE is not required because this only reads the program.
    if (!assert_BP() || !PHAN_P[phan_PROG].OK())
        return;
    ZZZZZ::Send_Edit_Program(PHAN_P[phan_PROG], true);
    PhantomHooks::showProgramEditor();
}

QList<PhantomHooks::MenuItem> PhantomClass::PROG_PopmenuItems()
{
    QList<PhantomHooks::MenuItem> items;
    // An empty list tells construct_PROG_Popmenu to open no menu.
    if (!assert_BP())
        return items;
    const QList<int> sel = get_Selected();
    const QString name = PHAN_P[phan_PROG].trimName();
    const bool several = sel.size() >= 2;
    // get_Selected returns rows in ascending order, so first and last are the ends of the range,
    // even when rows between them are not selected.
    const QString range = sel.isEmpty() ? QString() : String_PhantomRange(sel.first(), sel.last());
    if (ACTIVE)
        items.append({QStringLiteral("Add Current Program "), TagAddCurrent});
    items.append({several ? QStringLiteral("Copy: ") + range : QStringLiteral("Copy ") + name, TagCopy});
    const Library_Class &lib = NewLibrary_Module::PLIB();
    // Entries that change the collection appear only while ACTIVE is set; Copy is offered either
    // way. The paste label names just the ends of the buffer, so programs A, B and C give "Paste
    // A...C".
    if (ACTIVE && lib.COPY_COUNT() >= 1) {
        QString paste = QStringLiteral("Paste ") + lib.COPY().first().trimName();
        if (lib.COPY_COUNT() >= 2)
            paste += QStringLiteral("...") + lib.COPY().last().trimName();
        items.append({paste, TagPaste});
    }
    if (ACTIVE) {
        items.append({QStringLiteral("-"), 0});
        items.append({several ? QStringLiteral("Initialize: ") + range : QStringLiteral("Initialize ") + name,
                      TagInitialize});
    }
    return items;
}

void PhantomClass::construct_PROG_Popmenu(int x, int y)
{
    const QList<PhantomHooks::MenuItem> items = PROG_PopmenuItems();
    if (items.isEmpty())
        return;
    const int tag = PhantomHooks::popMenu(items, x, y);
    if (tag != 0)
        EXE_PROG_menu(tag);
}

void PhantomClass::EXE_PROG_menu(int tag)
{
    // Checked again because the selection may have changed while the menu was open.
    if (!assert_BP())
        return;
    switch (tag) {
    case TagCopy: EXE_CopyFromPhantom(); break;
    case TagPaste: EXE_PasteToPhantom(); break;
    case TagInitialize: EXE_InitializePhantom(); break;
    case TagAddCurrent: ZUV_MIDI_Module::req_DUMP_toPhan(); break;
    default: break;
    }
}

void PhantomClass::menu_EditAddCurrentProgram()
{
    ZUV_MIDI_Module::req_DUMP_toPhan();
}

void PhantomClass::menu_EditAddIntializedbank()
{
    if (ACTIVE)
        EXE_AddInitializedBank();
}

void PhantomClass::menu_EditClearBank()
{
    if (!ACTIVE || !LIST_BANK)
        return;
    const int r = LIST_BANK->ListIndex();
    // Also covers an empty collection, where uCount is -1 and no row can pass.
    if (r < 0 || r > uCount)
        return;
    // DATA, BANK_NAME and uCount describe the same banks by index and must change together, before
    // populate reads them.
    DATA.removeAt(r);
    BANK_NAME.removeAt(r);
    --uCount;
    // With three banks and phan_BANK at 2, removing row 2 leaves two rows, so populate falls back
    // to row 0. Removing row 1 puts the former bank 2 at that index.
    populate(LIST_BANK, LIST_PROG);
    // The selected index can be the same as before while another bank now stands behind it, so
    // PHAN_P and the program rows are loaded again.
    Select_Bank();
}
