// The copy buffer: the editor's clipboard for whole programs. Every buffered program is a
// 4096-byte record of its own, never shared with its source; anything else is skipped, so a
// paste never carries an empty record.
#include "core/Services.h"
#include "library/Library_Class.h"

#include "core/Declaration_Module.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZZZZZ.h"

namespace {

constexpr qint64 kCopyLastSlot = 15;
constexpr qint64 kLastBank = 31;

} // namespace

bool Library_Class::addToBuffer(QList<QVL_PROGRAM> &buffer, const QVL_PROGRAM &program)
{
    if (buffer.size() >= BufferSlots)
        return false;
    if (program.OK()) {
        QVL_PROGRAM own;
        own.SetData(program.Data());
        buffer.append(own);
    }
    return true;
}

void Library_Class::copy_Add_Programs(const QList<QVL_PROGRAM> &programs, bool reset)
{
    if (reset)
        m_copy.clear();
    for (const QVL_PROGRAM &p : programs) {
        if (!addToBuffer(m_copy, p))
            return;
    }
}

void Library_Class::copy_Add_ProgramsFromLib(const QList<qint64> &indexes, qint64 category, bool reset)
{
    if (reset)
        m_copy.clear();
    for (qint64 index : indexes) {
        QVL_PROGRAM p;
        p.SetData(getItem(index, category)); // past the end: no record, skipped
        if (!addToBuffer(m_copy, p))
            return;
    }
}

void Library_Class::copy_Add_OneProgram(const QVL_PROGRAM &program, bool reset)
{
    copy_Add_Programs({program}, reset);
}

void Library_Class::copy_Add_EditProgram()
{
    // The reply arrives later; the dump handler then calls copy_Add_OneProgram(EVL_EDIT, true).
    ZUV_MIDI_Module::req_DUMP_toCOPY();
}

void Library_Class::copy_PasteToEdit()
{
    if (!m_copy.isEmpty())
        ZZZZZ::Send_Edit_Program(m_copy.first(), true);
}

QString Library_Class::Copy_RangeString(bool full) const
{
    const qint64 n = m_copy.size();
    if (n <= 0)
        return {};
    const QString first = m_copy.first().trimName();
    if (!full || n == 1)
        return first;
    if (n == 2)
        return first + QStringLiteral(" and ") + m_copy.at(1).trimName();
    return first + QStringLiteral(" ... ") + m_copy.last().trimName();
}

void Library_Class::copy_Add_ProgramsFromPstLoader(qint64 bank)
{
    copy_Add_Programs(LibraryHooks::pstLoaderSelection(bank), true);
}

void Library_Class::copy_Add_ProgramsFromPstSaver(qint64 bank)
{
    copy_Add_Programs(LibraryHooks::pstSaverSelection(bank), true);
}

void Library_Class::copy_Add_ProgramsFromSnap()
{
    copy_Add_Programs(LibraryHooks::snapSelection(), true);
}

void Library_Class::copy_PasteToLib(qint64 category)
{
    if (!validCategory(category))
        return;
    // The buffered program itself takes the category, as any program entering the library does,
    // so a later paste elsewhere carries the category it was last pasted into.
    for (QVL_PROGRAM &p : m_copy) {
        p.SetCat(int(category));
        QByteArray block = p.GetData();
        AddItem(block, category);
    }
}

void Library_Class::copy_PasteToSnaps()
{
    for (const QVL_PROGRAM &p : m_copy)
        SysexHooks::addSnapshot(p.Data());
}

void Library_Class::copy_PasteToBank(qint64 bank, qint64 first)
{
    if (first < 0 || first > kCopyLastSlot || bank < 0 || bank > kLastBank || m_copy.isEmpty())
        return;
    const qint64 last = qMin(first + qint64(m_copy.size()) - 1, kCopyLastSlot);
    const NewLibrary_Module::WriteQuestion q = NewLibrary_Module::writeQuestion(bank, first, last);
    LibraryHooks::pasteToProgramBank(bank, first, last, q.title, q.text);
    Services::updateProgramBanks(int(bank));
}
