/*
 * Holds the editor's document file types as one constant table and builds the T5FileType objects
 * from it on first use. The accessors, the full list and the size check all read that same set of
 * objects, so references and pointers handed out stay valid until the program's static objects are
 * destroyed.
 */
#include "core/T5_FileTypes.h"

#include <array>

namespace T5_FileTypes {

namespace {

// Each value is the position of its row in kRows, so a new kind must go in at the same place in
// both, before Count. The language accepts fewer rows than Count and fills the rest with null
// pointers, so a forgotten row need not stop the build.
enum Index {
    SingleProgram, ProgramBank, Library, Raw, AllData, SeqTemplates, FltTemplates, ArpTemplates,
    Collection, Banks, Duro5Seq, Count
};

struct Row
{
    const char *name;
    const char *extensions;
    const char *creator;
    bool anySize; // the editor writes it at whatever size its content has
};

// Programs, banks, SysEx and all-data files have a size bounded by the bank memory; a library,
// a bank collection and the template files grow with what the user keeps in them.
// name                          extensions          creator  any size
const std::array<Row, Count> kRows = {{
    {"RIR-5 Program",              ".rir5_prog",       "",      false},
    {"RIR-5 Program Bank",         ".rir5_bank",       "",      false},
    {"RIR-5 Program Library",      ".rir5_lib",        "",      true},
    {"Raw Sysex Data",             ".syx",             "PE01",  false},
    {"RIR-5 All Banks Data",       ".rir5",            "",      false},
    {"RIR-5 Sequencer Templates",  ".rir5_seq",        "",      true},
    {"RIR-5 Filter Templates",     ".rir5_filter",     "",      true},
    {"RIR-5 Arp Templates",        ".rir5_arp",        "",      false},
    {"RIR-5 Bank Collection",      ".rir_5_banks",     "",      true},
    {"RIR-5 Banks",                ".syx;.rir5_bank",  "",      false},
    {"DURO 5 Sequencer Templates", ".duro5_seq",       "",      false},
}};

std::array<T5FileType, Count> &types()
{
    // A function-local static is built once, on the first call, even if several threads arrive
    // together. This also lets static initialisers in other source files use the accessors without
    // depending on initialisation order.
    static std::array<T5FileType, Count> made = [] {
        std::array<T5FileType, Count> t;
        for (int i = 0; i < Count; ++i) {
            t[i].Name = QString::fromLatin1(kRows[i].name);
            t[i].Extensions = QString::fromLatin1(kRows[i].extensions);
            t[i].MacType.clear();
            t[i].MacCreator = QString::fromLatin1(kRows[i].creator);
            t[i].MimeType.clear();
            t[i].Imported = true;
            t[i].ConformsTo.clear();
        }
        return t;
    }();
    return made;
}

} // namespace

void _Initialize()
{
    types();
}

const T5FileType &T5_SingleProgram() { return types()[SingleProgram]; }
const T5FileType &T5_ProgramBank() { return types()[ProgramBank]; }
const T5FileType &T5_Library() { return types()[Library]; }
const T5FileType &RawSysex() { return types()[Raw]; }
const T5FileType &T5_AllData() { return types()[AllData]; }
const T5FileType &T5SequencerTemplates() { return types()[SeqTemplates]; }
const T5FileType &T5FilterTemplates() { return types()[FltTemplates]; }
const T5FileType &T5ArpTemplates() { return types()[ArpTemplates]; }
const T5FileType &BankCollection() { return types()[Collection]; }
const T5FileType &RIR5Banks() { return types()[Banks]; }
const T5FileType &duro5SequencerTemplates() { return types()[Duro5Seq]; }

// Goes by the ending of the path, not the content: "my.RIR5_LIB" gives true, "dump.syx" gives
// false. ZZZZZ::Open_File uses the answer to lift its 64 MiB limit, so setting anySize on a row
// also removes that limit for its extensions.
bool writtenAtAnySize(const QString &path)
{
    for (int i = 0; i < Count; ++i) {
        if (kRows[i].anySize && types()[i].matches(path))
            return true;
    }
    return false;
}

QList<const T5FileType *> all()
{
    // The pointers lead into the static array, so callers must not delete them.
    QList<const T5FileType *> out;
    for (const T5FileType &t : types())
        out << &t;
    return out;
}

} // namespace T5_FileTypes
