/*
 * Keeps play lists whose entries are pairs of bank and program numbers, and looks up the captions
 * in the bank memory when they are asked for. An entry holds no copy of a program, so its captions
 * follow changes in that memory. Entries may hold numbers that name no program; the caption
 * methods test for this and return empty text.
 */
#include "playlists/PlayList_Class.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"

namespace {

constexpr int kBanks = 32;
constexpr int kPrograms = 16;
constexpr int kBytesPerEntry = 2;
constexpr int kBytesPerList = PlayList_Class::Entries * kBytesPerEntry;

bool validIndex(int i)
{
    return i >= 0 && i < PlayList_Class::Entries;
}

} // namespace

PlayList_Class::Entry PlayList_Class::entryFromPayload(const QByteArray &payload, int list, int index)
{
    if (list < 0 || list >= Lists || !validIndex(index))
        return {};
    // Lists lie one after another, two bytes per entry, bank first: entry 3 of list 0 is read from
    // bytes 6 and 7.
    const qint64 at = qint64(list) * kBytesPerList + qint64(index) * kBytesPerEntry;
    // Both bytes must be present; a payload cut off between them gives a default entry.
    if (at + 1 >= payload.size())
        return {};
    return {static_cast<unsigned char>(payload.at(int(at))), static_cast<unsigned char>(payload.at(int(at + 1)))};
}

bool PlayList_Class::isProgram(int bank, int program)
{
    return bank >= 0 && bank < kBanks && program >= 0 && program < kPrograms;
}

PlayList_Class::Entry PlayList_Class::entry(int i) const
{
    return validIndex(i) ? m_entries[size_t(i)] : Entry{};
}

QString PlayList_Class::get_Text1(int i) const
{
    const Entry e = entry(i);
    if (!isProgram(e.EntryBank, e.EntryProg))
        return QString();
    // The stored program counts from 0 and the caption from 1, so program 0 reads "01".
    return Declaration_Module::FormatBankSmall(e.EntryBank) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(e.EntryProg + 1, 2, 10, QLatin1Char('0'));
}

QString PlayList_Class::get_Text2(int i) const
{
    const Entry e = entry(i);
    if (!isProgram(e.EntryBank, e.EntryProg))
        return QString();
    return Declaration_Module::RA5_PROG(e.EntryBank, e.EntryProg).trimName();
}

QString PlayList_Class::get_Text3(int i) const
{
    const Entry e = entry(i);
    if (!isProgram(e.EntryBank, e.EntryProg))
        return QString();
    // The reading without repair: showing a caption never changes the bank memory.
    const QVL_PROGRAM &program = Declaration_Module::RA5_PROG(e.EntryBank, e.EntryProg);
    return Services::categoryName(program.Cat());
}

void PlayList_Class::Swap_Entries(int i, int j)
{
    // One bad index leaves both entries as they were.
    if (validIndex(i) && validIndex(j))
        std::swap(m_entries[size_t(i)], m_entries[size_t(j)]);
}

void PlayList_Class::set_Entry(int i, int bank, int program)
{
    // Only the position is checked; bank and program are stored as given.
    if (validIndex(i))
        m_entries[size_t(i)] = {bank, program};
}

void PlayList_Class::Load_Dump(int list, const QByteArray &payload)
{
    // Every entry is overwritten, so a short payload leaves default entries at the end, not old
    // ones.
    for (int i = 0; i < Entries; ++i)
        m_entries[size_t(i)] = entryFromPayload(payload, list, i);
}

namespace Ror_2_Module {

PlayList_Class &PLAY_LIST(int list)
{
    // Created on the first call and shared by all callers, who get a reference and so change the
    // one stored list.
    static std::array<PlayList_Class, PlayList_Class::Lists> lists;
    return lists[size_t(list >= 0 && list < PlayList_Class::Lists ? list : 0)];
}

} // namespace Ror_2_Module
