/*
 * Carries programs from the list where a drag starts to the list where it is dropped. A drag_row
 * method gathers the selected programs and passes them to start(), which fills the buffer, stores
 * the source tag and sets the drag live. A drop method first asks accepts(), then swaps two
 * places, overwrites bank slots or appends to a list, and ends with finish(). The A pair holds the
 * group and row where the drag began, the B pair those of the drop; -1 means not set, and a swap
 * needs both pairs.
 */
#include "library/drag_Class_Prg.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"

#include <memory>

// Drops compare tags as exact strings, blanks included, so callers should pass these constants and
// not retype the text.
const QString drag_Class_Prg::TagBank = QStringLiteral("drag bank prg");
const QString drag_Class_Prg::TagPrx = QStringLiteral("drag prx prg");
const QString drag_Class_Prg::TagLib = QStringLiteral("drag lib  prg");
const QString drag_Class_Prg::TagTop = QStringLiteral("drag top  prg");
const QString drag_Class_Prg::TagKid = QStringLiteral("drag kid  prg");
const QString drag_Class_Prg::TagPhan = QStringLiteral("drag phan prg");

namespace {

constexpr qint64 kPrgLastSlot = 15;

QVL_PROGRAM bankProgram(qint64 bank, qint64 slot)
{
    return Declaration_Module::RA5_PROG(int(bank), int(slot));
}

} // namespace

// A negative row leaves the pair as it was, which after reset() means -1, and the swap methods
// then do nothing.
void drag_Class_Prg::Source_A(qint64 group, qint64 row)
{
    if (row >= 0) {
        exBn_A = group;
        exPr_A = row;
    }
}

void drag_Class_Prg::Source_B(qint64 group, qint64 row)
{
    if (row >= 0) {
        exBn_B = group;
        exPr_B = row;
    }
}

// Clears the programs and both positions but not the live flag or the tag; finish() also ends the
// live state.
void drag_Class_Prg::reset()
{
    m_buffer.clear();
    exBn_A = exPr_A = exBn_B = exPr_B = -1;
}

void drag_Class_Prg::finish()
{
    reset();
    m_live = false;
}

// Wipes the previous drag even when the new one fails. Incomplete programs are left out, so a
// selection of five with two incomplete ones drags three, and a selection with no whole program
// starts nothing.
bool drag_Class_Prg::start(const QList<QVL_PROGRAM> &programs, const QString &tag)
{
    reset();
    m_live = false;
    for (const QVL_PROGRAM &p : programs) {
        if (p.OK())
            m_buffer.append(p);
    }
    if (m_buffer.isEmpty())
        return false;
    m_tag = tag;
    m_live = true;
    return true;
}

bool drag_Class_Prg::drag_row_PRG(const QList<qint64> &selected, const QString &tag, qint64 bank, qint64 row)
{
    if (row < 0)
        return false;
    QList<QVL_PROGRAM> programs;
    for (qint64 r : selected)
        programs.append(bankProgram(bank, r));
    if (!start(programs, tag))
        return false;
    // Set after start(), because start() calls reset() and would wipe the position again.
    Source_A(bank, row);
    return true;
}

bool drag_Class_Prg::drag_row_LIBLIST(const QList<qint64> &selected, qint64 category, qint64 row)
{
    if (row < 0)
        return false;
    Library_Class &lib = NewLibrary_Module::PLIB();
    QList<QVL_PROGRAM> programs;
    for (qint64 r : selected) {
        QVL_PROGRAM p;
        p.SetData(lib.getItem(r, lib.Current_Cat));
        programs.append(p);
    }
    if (!start(programs, TagLib))
        return false;
    Source_A(category, row);
    return true;
}

bool drag_Class_Prg::drag_row_TOPKIDS(const QList<qint64> &selected, qint64)
{
    QList<QVL_PROGRAM> programs;
    for (qint64 r : selected) {
        // The count may be smaller than the array, so a row has to lie below both before it is
        // read.
        if (r >= 0 && r < Declaration_Module::TopKidsCount && r < qint64(Declaration_Module::TopKids.size()))
            programs.append(Declaration_Module::TopKids[size_t(r)]);
    }
    return start(programs, TagTop);
}

bool drag_Class_Prg::drag_row_KIDS(const QList<qint64> &selected, qint64)
{
    QList<QVL_PROGRAM> programs;
    for (qint64 r : selected) {
        if (r >= 0 && r < qint64(Declaration_Module::MW_Kid.size()))
            programs.append(Declaration_Module::MW_Kid[size_t(r)]);
    }
    return start(programs, TagKid);
}

bool drag_Class_Prg::drag_row_PHAN(const QList<QVL_PROGRAM> &selectedPrograms, qint64 row)
{
    if (!start(selectedPrograms, TagPhan))
        return false;
    Source_A(0, row);
    return true;
}

// The tag on the dropped item has to match the one stored at the start, so an item left from
// another drag, or one dropped after the drag has ended, is turned away.
bool drag_Class_Prg::accepts(const QString &itemTag) const
{
    return m_live && itemTag == m_tag && !m_buffer.isEmpty();
}

// Swaps two bank slots. It does nothing when both positions are the same slot or either row is
// unset.
void drag_Class_Prg::Drag_End()
{
    if ((exBn_A == exBn_B && exPr_A == exPr_B) || exPr_A < 0 || exPr_B < 0)
        return;
    // Both programs are fetched before the write; otherwise the first write would replace the
    // program that still has to go to the other slot.
    const QVL_PROGRAM a = bankProgram(exBn_A, exPr_A);
    const QVL_PROGRAM b = bankProgram(exBn_B, exPr_B);
    // Each slot takes its new program only once written; the first failure stops and is told.
    ZZZZZ::Write_Programs({{a, int(exBn_B), int(exPr_B)}, {b, int(exBn_A), int(exPr_A)}}, true);
}

// Swaps two library items within the given category, under the same conditions as Drag_End(). Both
// records are read first, and an empty one on either side cancels the swap before anything is
// replaced.
void drag_Class_Prg::Drag_End_Lib(qint64 category)
{
    if ((exBn_A == exBn_B && exPr_A == exPr_B) || exPr_A < 0 || exPr_B < 0)
        return;
    Library_Class &lib = NewLibrary_Module::PLIB();
    const QByteArray a = lib.getItem(exPr_A, category);
    const QByteArray b = lib.getItem(exPr_B, category);
    if (a.isEmpty() || b.isEmpty())
        return;
    lib.ReplaceItem(category, exPr_A, b);
    lib.ReplaceItem(category, exPr_B, a);
}

bool drag_Class_Prg::drop_toBanks(const QString &itemTag, qint64 bank, qint64 row, const QString &targetTag)
{
    // Returning before finish() leaves the drag as it was, so a refused row does not end it.
    if (!accepts(itemTag) || row < 0 || row > kPrgLastSlot)
        return false;
    Source_B(bank, row);
    // Between bank lists with the same tag, a single program changes places with the target. A
    // larger selection writes nothing, and in both cases the drag ends as handled.
    if (itemTag == targetTag && (targetTag == TagPrx || targetTag == TagBank)) {
        if (m_buffer.size() == 1)
            Drag_End();
        finish();
        return true;
    }
    if (m_buffer.size() > 1) {
        // The range stops at the bank's last slot: five programs dropped on row 13 give min(17,
        // 15) = 15. The loop below applies the same limit, so rows 13 to 15 take the first three
        // and the other two are not written.
        const qint64 last = qMin(row + qint64(m_buffer.size()) - 1, kPrgLastSlot);
        const QString question = QStringLiteral("Replace Presets: ") + NewLibrary_Module::Format_BankProg(bank, row)
            + QLatin1Char(' ') + bankProgram(bank, row).trimName() + QStringLiteral("... to  ")
            + NewLibrary_Module::Format_BankProg(bank, last) + QLatin1Char(' ') + bankProgram(bank, last).trimName()
            + QLatin1Char('?');
        if (!Services::askYesNo(question)) {
            m_live = false; // the drag is over; its programs stay until the next drag starts
            return false;
        }
    }
    QList<ZZZZZ::SlotWrite> writes;
    for (qint64 i = 0; i < m_buffer.size() && row + i <= kPrgLastSlot; ++i)
        writes.append({m_buffer.at(i), int(bank), int(row + i)});
    // All slots go out in one call, in row order, and the bank lists are refreshed after it.
    ZZZZZ::Write_Programs(writes, true);
    Services::updateProgramBanks(int(bank));
    finish();
    return true;
}

bool drag_Class_Prg::drop_toLibList(const QString &itemTag, qint64 category, qint64 row, const QString &targetTag)
{
    if (!accepts(itemTag) || !Library_Class::validCategory(category))
        return false;
    // A drop from the library list onto itself is a swap, so it needs one program and a row under
    // the drop. Without them the drag is ended and false is returned.
    if (itemTag == TagLib && targetTag == TagLib) {
        if (row < 0 || m_buffer.size() > 1) {
            finish();
            return false;
        }
        Source_B(category, row);
        Drag_End_Lib(category);
        finish();
        return true;
    }
    Library_Class &lib = NewLibrary_Module::PLIB();
    for (const QVL_PROGRAM &p : std::as_const(m_buffer)) {
        QByteArray image = p.GetData();
        lib.AddItem(image, category);
    }
    // Announced after the loop, so ten appended programs cause one notification from here and not
    // ten.
    LibraryHooks::libraryChanged();
    finish();
    return true;
}

bool drag_Class_Prg::drop_toLibCat(const QString &itemTag, qint64 category)
{
    // Library items are refused here, so this path does not append a second copy of a program
    // dragged from the library. The refusal leaves the drag live.
    if (!accepts(itemTag) || itemTag == TagLib)
        return false;
    Library_Class &lib = NewLibrary_Module::PLIB();
    for (const QVL_PROGRAM &p : std::as_const(m_buffer)) {
        QByteArray image = p.GetData();
        lib.AddItem(image, category);
    }
    finish();
    return true;
}

// True means that the drop must not go on. That is the case for an empty buffer, for a source
// equal to the target and for a source tag outside the five listed, such as TagPrx; the last two
// also end the drag.
bool drag_Class_Prg::DRAG_CANCEL(const QString &sourceTag, const QString &targetTag)
{
    if (m_buffer.isEmpty())
        return true;
    if (sourceTag == targetTag || !(sourceTag == TagKid || sourceTag == TagTop || sourceTag == TagLib
                                    || sourceTag == TagBank || sourceTag == TagPhan)) {
        finish();
        return true;
    }
    return false;
}

bool drag_Class_Prg::drop_toTopKids(const QString &itemTag)
{
    // The order matters: accepts() has no side effects, while DRAG_CANCEL() may end the drag, so
    // an item that does not belong to the current drag cannot stop it.
    if (!accepts(itemTag) || DRAG_CANCEL(itemTag, TagTop))
        return false;
    for (const QVL_PROGRAM &p : std::as_const(m_buffer))
        LibraryHooks::addToTopOffspring(p);
    finish();
    return true;
}

namespace Miscellenous {

namespace {
std::unique_ptr<drag_Class_Prg> g_controller;
} // namespace

drag_Class_Prg &DRAG_P()
{
    if (!g_controller)
        g_controller = std::make_unique<drag_Class_Prg>();
    return *g_controller;
}

// Replaces the controller along with any drag it carries; references from an earlier DRAG_P() are
// invalid afterwards.
void makeDragController()
{
    g_controller = std::make_unique<drag_Class_Prg>();
}

} // namespace Miscellenous
