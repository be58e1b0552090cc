// Global-settings dumps (type 0F) and play-list dumps (type 5C) through the dispatcher of
// incoming SysEx, wired as the editor wires them. Whatever the bytes, every setting of the
// table keeps its value within its range and holds what the dump carried, the editor's channel
// stays a channel, and every play-list entry is the pair of numbers the dump carried for it
// (its captions empty when the numbers name no program).
//
// Input: one byte choosing the message (0: a global dump, 1: a play-list dump, each built as
// F0 10 5A type + the bytes + F7; 2: the bytes as one message), then the bytes.
#include "fuzz/support/FuzzSupport.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "globals/GlobalStore.h"
#include "midi/Key_Piano_Module.h"
#include "params/Global_Module.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "playlists/PlayList_Class.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/SysexHooks.h"

namespace {

constexpr int kGlobalsAt = 5;
constexpr int kPlayListAt = 4;
constexpr int kPlayListBytes = 320;
constexpr uint8_t kTypeAt = 3;

QByteArray message(uint8_t type, const uint8_t *data, size_t size)
{
    return QByteArray::fromHex("F0105A") + char(type) + QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))
           + char(0xF7);
}

bool isOurs(const QByteArray &m)
{
    return m.size() >= 5 && quint8(m.at(1)) == 0x10 && quint8(m.at(2)) == 0x5A;
}

void checkGlobals(const QByteArray &m, const std::array<qint64, 101> &before)
{
    const bool dump = isOurs(m) && quint8(m.at(kTypeAt)) == 0x0F;
    bool ended = false;
    for (int n = 0; n < int(Global_Module::MAIN_PAR.size()); ++n) {
        const qint64 value = Global_Module::MAIN_PAR[size_t(n)];
        const VirMainCont *c = Global_Module::MprV[size_t(n)].get();
        const bool table = c && c->Group == Global_Module::GlobalGroup;
        if (table)
            Fuzz::check(value >= c->Min && value <= c->Max, "a global setting outside its range",
                        QStringLiteral("global %1 = %2").arg(n).arg(value));
        const qsizetype at = kGlobalsAt + n;
        ended = ended || !dump || at >= m.size() || quint8(m.at(at)) == 0xF7;
        if (ended) {
            Fuzz::check(value == before[size_t(n)], "a global changed that the dump did not carry", QString::number(n));
            continue;
        }
        // A setting of the table takes the byte raised to its lowest and lowered to its highest
        // value (the highest first); another takes the byte as it stands.
        const qint64 carried = quint8(m.at(at));
        const qint64 wanted = table ? std::max(c->Min, std::min(c->Max, carried)) : carried;
        Fuzz::check(value == wanted, "a global is not what the dump carried", QString::number(n));
    }
    Fuzz::check(Key_Piano_Module::MIDI_CH >= 0 && Key_Piano_Module::MIDI_CH <= 15, "the editor's channel is no channel");
}

void checkPlayLists(const QByteArray &m, const std::array<std::array<PlayList_Class::Entry, 40>, 4> &before)
{
    const bool dump = isOurs(m) && quint8(m.at(kTypeAt)) == 0x5C && m.size() >= kPlayListAt + kPlayListBytes + 1;
    const QByteArray payload = m.mid(kPlayListAt, kPlayListBytes);
    for (int j = 0; j < PlayList_Class::Lists; ++j) {
        const PlayList_Class &list = Ror_2_Module::PLAY_LIST(j);
        for (int i = 0; i < PlayList_Class::Entries; ++i) {
            const PlayList_Class::Entry e = list.entry(i);
            // The dump's 320 bytes are the four lists of 40 entries, each two bytes: bank, program.
            const qsizetype at = j * 80 + i * 2;
            const PlayList_Class::Entry want =
                dump ? PlayList_Class::Entry{quint8(payload.at(at)), quint8(payload.at(at + 1))} : before[j][i];
            Fuzz::check(e.EntryBank == want.EntryBank && e.EntryProg == want.EntryProg,
                        "a play-list entry is not what the dump carried", QStringLiteral("list %1 entry %2").arg(j).arg(i));
            if (!PlayList_Class::isProgram(e.EntryBank, e.EntryProg))
                Fuzz::check(list.get_Text1(i).isEmpty() && list.get_Text2(i).isEmpty() && list.get_Text3(i).isEmpty(),
                            "an empty play-list entry has a caption");
            else
                Fuzz::check(!list.get_Text1(i).isEmpty(), "a play-list entry naming a program has no caption");
        }
    }
}

} // namespace

void Fuzz::targetSetUp()
{
    ModelSelect::MODEL_ID = ModelSelect::ModelModule;
    Ror_2_Module::Load_P12_Parameters();
    Declarations::QHEAD = Declarations::defaultHeader();
    Declaration_Module::InitBankMemory();
    // As the application wires them (src/globals/ui/GlobalsUi.cpp, src/playlists/ui/PlayListDumps.cpp).
    SysexHooks::globalDump = [](const QByteArray &m) { Global_Module::Main_Dump(m); };
    SysexHooks::playListData = [](int list, const QByteArray &payload) {
        Ror_2_Module::PLAY_LIST(list).Load_Dump(list, payload);
    };
    SysexHooks::displayPlayList = [] {};
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    QByteArray globals;
    for (int n = 0; n < 27; ++n)
        globals += char(n % 3);
    QByteArray lists;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 40; ++i) {
            lists += char((i + j) % 33); // bank (32 is none)
            lists += char(i % 17);       // program (16 is none)
        }
    return {
        {QStringLiteral("globals"), '\0' + QByteArray(1, '\0') + globals},
        {QStringLiteral("play-lists"), '\1' + lists},
        {QStringLiteral("raw-globals"), '\2' + message(0x0F, reinterpret_cast<const uint8_t *>(("\0" + globals).constData()),
                                                        size_t(globals.size() + 1))},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release(nullptr);
    if (size < 1)
        return 0;
    const int mode = data[0] % 3;
    QByteArray m;
    if (mode == 0)
        m = message(0x0F, data + 1, size - 1);
    else if (mode == 1)
        m = message(0x5C, data + 1, size - 1);
    else
        m = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const std::array<qint64, 101> globals = Global_Module::MAIN_PAR;
    std::array<std::array<PlayList_Class::Entry, 40>, 4> lists;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 40; ++i)
            lists[j][i] = Ror_2_Module::PLAY_LIST(j).entry(i);
    Program_Module::MIDIExclRec(m);
    Fuzz::check(!Declarations::GONOT, "the echo guard was left raised");
    checkGlobals(m, globals);
    checkPlayLists(m, lists);
    return 0;
}
