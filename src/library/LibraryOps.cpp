/*
 * Carries out the library list's commands on the single store behind PLIB(). Row numbers count
 * within Current_Cat, so a command must use its rows before it switches that category. Rows may
 * come unsorted or repeated; where order matters they pass through ascending() first. Commands
 * that change the store call changed() as their last step, so listeners see the finished result,
 * while copying, auditioning and writing to a bank do not call it.
 */
#include "library/LibraryOps.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "core/QuestionBox.h"
#include "core/ZZZZZ.h"

#include <algorithm>

namespace LibraryOps {

namespace {

constexpr qint64 kLastSlot = 15;

Library_Class &lib()
{
    return NewLibrary_Module::PLIB();
}

void changed()
{
    LibraryHooks::libraryChanged();
}

// Takes the list by value, so the caller's selection keeps its order. The sort must come first
// because std::unique drops only neighbouring repeats: {3, 1, 3} becomes {1, 3}.
QList<qint64> ascending(QList<qint64> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString rowLabel(qint64 row)
{
    return QString::number(row + 1) + QStringLiteral("  ") + lib().get_Name(lib().Current_Cat, row);
}

} // namespace

QString fun_getCatSizeString(qint64 category)
{
    const qint64 n = lib().getCatSize(category);
    return n == 0 ? QStringLiteral("-") : QStringLiteral("(") + QString::number(n) + QLatin1Char(')');
}

void fun_Add_Program(const QByteArray &block, qint64 category)
{
    // AddItem writes the category into the block it is given, so it gets a copy and the caller's
    // bytes stay as they were.
    QByteArray item = block;
    if (!lib().AddItem(item, category))
        return;
    lib().Current_Cat = category;
    changed();
}

void fun_Add_ProgramsFromBankToLIB(const QList<qint64> &slotList, qint64 bank, qint64 category)
{
    for (qint64 s : slotList) {
        // Works on a scratch copy because Cat() can correct the category byte in place; the bank
        // program itself is not altered.
        QVL_PROGRAM scratch;
        if (!scratch.SetData(Declaration_Module::RA5_PROG(int(bank), int(s)).Data()))
            continue;
        QByteArray block = scratch.GetData();
        lib().AddItem(block, category >= 0 ? category : scratch.Cat());
    }
    // Only a single program takes the view along to its category. A negative category, where each
    // program goes to its own, fails the check and leaves the current one.
    if (slotList.size() == 1 && Library_Class::validCategory(category))
        lib().Current_Cat = category;
    changed();
}

void fun_Add_ProgramsToCat(const QList<QVL_PROGRAM> &programs, qint64 category)
{
    if (programs.isEmpty())
        return;
    for (const QVL_PROGRAM &p : programs) {
        QByteArray block = p.GetData();
        lib().AddItem(block, category);
    }
    changed();
}

bool fun_Add_BankToLib()
{
    // Ok files each program under its own category, No puts all of them into category 0, and any
    // other answer leaves before anything is added.
    const int answer = ZZZZZ::MOKBox(QStringLiteral("Sort bank programs into corresponding library categories?"),
                                     true, true, true);
    if (answer != QuestionBox::Ok && answer != QuestionBox::No)
        return false;
    for (int s = 0; s <= kLastSlot; ++s) {
        QVL_PROGRAM &bankProgram = Declaration_Module::RA5_PROG(int(Program_Module::Cur_SBn), s);
        // Cat() reads a byte above 15 as 0 and writes that back into the bank program.
        const qint64 category = answer == QuestionBox::Ok ? bankProgram.Cat() : 0;
        QByteArray block = bankProgram.GetData();
        lib().AddItem(block, category);
    }
    changed();
    return true;
}

void fun_Add_FromCopyToLib(qint64 category)
{
    lib().copy_PasteToLib(category);
    changed();
}

void fun_Add_FromDragToLib(qint64 category)
{
    lib().drag_ToLib(category);
    if (Library_Class::validCategory(category))
        lib().Current_Cat = category;
    changed();
}

void fun_DeleteSelected(const QList<qint64> &rows)
{
    if (rows.isEmpty())
        return;
    lib().DeleteItemS(rows, lib().Current_Cat);
    changed();
}

void fun_DeleteCurrentCat()
{
    lib().ClearCat(lib().Current_Cat);
    changed();
}

void fun_Delete_All()
{
    // Only the items go: ClearAll leaves the category names and the copy buffer in place.
    lib().Current_Cat = 0;
    lib().ClearAll();
    changed();
}

void fun_New_Library()
{
    // Looks at all 31 categories, so items held only in 26..30 still bring up the question, which
    // hasData() would miss.
    if (lib().hasAnyItem()) {
        const int answer = ZZZZZ::MOKBox(QStringLiteral("Would you like to save changes to the library?"), true,
                                         true, true);
        if (answer == QuestionBox::Cancel)
            return;
        // Nothing is emptied unless the library was really saved (or the user said "&NO").
        if (answer == QuestionBox::Ok && !lib().file_Save_Library_As(QString()))
            return;
    }
    fun_Delete_All();
}

void fun_MoveFromCurCatToOtherCat(const QList<qint64> &rows, qint64 category)
{
    const qint64 from = lib().Current_Cat;
    if (category == from || !Library_Class::validCategory(category))
        return;
    const QList<qint64> sorted = ascending(rows);
    // The records are copied out before the deletion, since removing rows shifts the indexes
    // behind them. Rows {4, 1} are appended to the target as 1, then 4, keeping their library
    // order.
    QList<QByteArray> moving;
    for (qint64 r : sorted) {
        const QByteArray item = lib().getItem(r, from);
        if (!item.isEmpty())
            moving.append(item);
    }
    lib().DeleteItemS(sorted, from);
    for (QByteArray &item : moving)
        lib().AddItem(item, category);
    // Counts distinct rows, so one row listed twice still moves the view to the target category.
    if (sorted.size() == 1)
        lib().Current_Cat = category;
    changed();
}

void fun_CopyProgramsFromLib(const QList<qint64> &rows)
{
    if (!rows.isEmpty())
        lib().copy_Add_ProgramsFromLib(ascending(rows), lib().Current_Cat, true);
}

void Select_CurCat(qint64 category)
{
    lib().Current_Cat = category;
    changed();
}

// Names only the two ends, whatever lies between: rows {9, 2, 5} give the captions of 3 and 10.
QString selectionLabel(const QList<qint64> &rows)
{
    const QList<qint64> sorted = ascending(rows);
    if (sorted.isEmpty())
        return {};
    if (sorted.size() == 1)
        return rowLabel(sorted.first());
    return rowLabel(sorted.first()) + QStringLiteral(" ... ") + rowLabel(sorted.last());
}

QStringList popUpTexts(const QList<qint64> &rows)
{
    const QString label = selectionLabel(rows);
    const QString paste = lib().COPY_COUNT() > 0 ? QStringLiteral("Paste: ") + lib().Copy_RangeString(true) : QString();
    // The order must match PopUpEntry, whose values index this list. An empty paste text therefore
    // keeps its place, so that Cut stays at 2.
    return {QStringLiteral("Copy: ") + label,   paste, QStringLiteral("Cut: ") + label,
            QStringLiteral("Delete: ") + label, QStringLiteral("Rename: ") + label,
            QStringLiteral("-"),                QStringLiteral("Select All")};
}

void audition(qint64 row)
{
    QVL_PROGRAM program;
    if (!program.SetData(lib().getItem(row, lib().Current_Cat)))
        return;
    // Raised only once the record has been accepted, so the early return above cannot leave the
    // flag set.
    Declarations::GONOT = true;
    ZZZZZ::Send_Edit_Program(program, Declaration_Module::LIVEEDIT);
    Declarations::GONOT = false;
}

void fun_WriteProgramsFromLib(qint64 first, const QList<qint64> &rows)
{
    const QList<qint64> sorted = ascending(rows);
    if (first < 0 || first > kLastSlot || sorted.isEmpty())
        return;
    const qint64 bank = Program_Module::Cur_SBn;
    // Cuts the range at the end of the bank: five rows from slot 14 would reach 18, so last
    // becomes 15 and two slots are written. The hook still receives the full row list.
    const qint64 last = qMin(first + qint64(sorted.size()) - 1, kLastSlot);
    const NewLibrary_Module::WriteQuestion q = NewLibrary_Module::writeQuestion(bank, first, last);
    LibraryHooks::writeProgramsFromLib(first, last, lib().Current_Cat, q.title, q.text, sorted);
}

} // namespace LibraryOps
