#pragma once
// One of the instrument's four play lists: 40 entries, each naming a program by bank (0..31) and
// program (0..15). An entry outside those ranges is empty: it shows three empty captions and never
// reaches into the bank memory. All entries are empty until the first play-list dump.
#include <QByteArray>
#include <QString>
#include <array>

class PlayList_Class
{
public:
    static constexpr int Entries = 40;
    static constexpr int Lists = 4;
    static constexpr int PayloadBytes = 320;
    static constexpr int EmptyNumber = 127; // stored for both numbers of an empty entry

    struct Entry
    {
        int EntryBank = EmptyNumber;
        int EntryProg = EmptyNumber;
    };

    // Entry i of list j in a dump's 320-byte payload: bank at 80j + 2i, program at 80j + 2i + 1.
    // Outside the payload (or j, i out of range) the entry is empty.
    static Entry entryFromPayload(const QByteArray &payload, int list, int index);
    // Whether the numbers name a program of the bank memory.
    static bool isProgram(int bank, int program);

    // Bounds-checked: an index outside 0..39 reads as an empty entry, writes are ignored.
    Entry entry(int i) const;
    int EntryBank(int i) const { return entry(i).EntryBank; }
    int EntryProg(int i) const { return entry(i).EntryProg; }

    // "U-1 05", the program's name, its category's name; all empty for an empty entry.
    QString get_Text1(int i) const;
    QString get_Text2(int i) const;
    QString get_Text3(int i) const;

    void Swap_Entries(int i, int j);
    void set_Entry(int i, int bank, int program);
    // Replaces all 40 entries with list j of the payload.
    void Load_Dump(int list, const QByteArray &payload);

private:
    std::array<Entry, Entries> m_entries{};
};

namespace Ror_2_Module {
// The four lists, index = list number 0..3; created at start, never replaced. Outside 0..3 the
// first list is given, so a caller never reaches past the array.
PlayList_Class &PLAY_LIST(int list);
} // namespace Ror_2_Module
