// The incoming SysEx dispatcher and the program and edit-buffer dump handlers.
#include "SysexFixture.h"

#include "params/ModelSelect.h"
#include "params/ParamHooks.h"
#include "sysex/File_Manager.h"
#include "core/ZUV_Zip.h"

namespace {

// Builds a 15-byte identity reply whose unset bytes stay zero. The family byte at index 6 selects
// the model, and the version is read from index 10 (major) and index 11 (minor), so identity(0x5A,
// 1, 5) is shown as "1.5".
QByteArray identity(int family, int major, int minor)
{
    QByteArray m = QByteArray::fromHex("F07E7F0602105A00000000000000F7");
    m[6] = char(family);
    m[10] = char(major);
    m[11] = char(minor);
    return m;
}

// Makes a message of exactly `length` bytes: four of header, length - 5 of data and the closing
// F7. Each data byte holds its own index modulo 128, so a receiver's first byte tells where its
// copy began: 4 means right after the header.
QByteArray playListDump(int length)
{
    QByteArray m = QByteArray::fromHex("F0105A5C");
    for (int i = 4; i < length - 1; ++i)
        m.append(char(i % 128));
    m.append(char(0xF7));
    return m;
}

} // namespace

// Replaces the dispatcher's outgoing hooks with recorders, so that a test can feed one message to
// MIDIExclRec and read from the members which handlers ran, how often and with what.
class Dispatch : public SysexFixture
{
protected:
    void SetUp() override
    {
        SysexFixture::SetUp();
        SysexHooks::setOnline = [this] { ++online; };
        SysexHooks::midiSetupStatus = [this](const QString &t) { statusTexts.append(t); };
        SysexHooks::globalDump = [this](const QByteArray &m) { globals.append(m); };
        SysexHooks::playListData = [this](int j, const QByteArray &b) { playLists.append({j, b}); };
        Services::updateProgramBanks = [this](int b) { redrawn.append(b); };
        // A model switch rebuilds the LFO rows and lays the section out again last.
        ParamHooks::relayoutLfoSection = [this] { resets.append(ModelSelect::MODEL_ID); };
        // Assigned directly, so no relayout is recorded. Starting as the module makes the first
        // keyboard identity a real switch.
        ModelSelect::MODEL_ID = ModelSelect::ModelModule;
    }
    void TearDown() override
    {
        // The recorder captures this fixture, which is gone after the test, so a later model
        // switch must not find it still installed.
        ParamHooks::relayoutLfoSection = [] {};
        SysexFixture::TearDown();
    }
    // Holds MODEL_ID as it stands when the relayout hook runs, so each entry is the model switched
    // to and a reply that changes nothing adds none.
    QList<qint64> resets;
    int online = 0;
    QStringList statusTexts;
    QList<QByteArray> globals;
    QList<std::pair<int, QByteArray>> playLists;
    QList<int> redrawn;
};

TEST_F(Dispatch, TooShortAndForeignMessagesChangeNothing)
{
    const QByteArray edit = Declaration_Module::EVL_EDIT.Data();
    // Each entry misses a handler by a different condition: length, maker, device or type. The
    // exception is F0 10 5A 0F 01 F7, which has the right header and type and is handed on despite
    // its single data byte.
    const QList<QByteArray> messages = {
        QByteArray(), QByteArray::fromHex("F0"), QByteArray::fromHex("F0F7"), QByteArray::fromHex("F0105AF7"),
        QByteArray::fromHex("F07E7F0601F7"),       // our own inquiry echoed back
        QByteArray::fromHex("F0105A06F7"),         // the edit-buffer request echoed back
        QByteArray::fromHex("F0105A0F01F7"),       // too short a global dump is still ours, see below
        QByteArray::fromHex("F0415A0F0102F7"),     // another maker's 0F
        QByteArray::fromHex("F0106B5C0102F7"),     // another device's 5C
        playListDump(324),                         // one byte short of a play-list dump
        QByteArray::fromHex("F0105A77F7"),
    };
    for (const QByteArray &m : messages)
        Program_Module::MIDIExclRec(m);
    EXPECT_TRUE(statusTexts.isEmpty());
    EXPECT_TRUE(playLists.isEmpty());
    EXPECT_EQ(globals.size(), 1); // only the short global dump with our header
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), edit);
    // The guard must be down again even after messages that no handler took.
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(Dispatch, IdentityReplies)
{
    Program_Module::MIDIExclRec(identity(0x5A, 1, 5));
    ASSERT_EQ(statusTexts.size(), 1);
    EXPECT_EQ(statusTexts[0], QStringLiteral(" VANTORI - RIR-5 Kbd-  OS version: 1.5"));
    EXPECT_EQ(online, 1);
    EXPECT_EQ(ModelSelect::MODEL_ID, ModelSelect::ModelKeyboard);
    // The same model again: it counts as a sign of life but must not rebuild the rows. That is why
    // the test ends with three online calls but only two entries in `resets`.
    Program_Module::MIDIExclRec(identity(0x5A, 1, 5));
    EXPECT_EQ(ModelSelect::MODEL_ID, ModelSelect::ModelKeyboard);

    // The minor version 10 is one byte, 0x0A, and must be printed as a decimal number: "2.10", not
    // "2.1" or "2.A".
    Program_Module::MIDIExclRec(identity(0x5B, 2, 10));
    EXPECT_EQ(statusTexts.last(), QStringLiteral(" VANTORI - RIR-5 Module-  OS version: 2.10"));
    EXPECT_EQ(ModelSelect::MODEL_ID, ModelSelect::ModelModule);
    EXPECT_EQ(online, 3);

    // An unknown family still gets a status text, but neither marks the instrument online nor
    // touches the model, so the count stays at 3.
    Program_Module::MIDIExclRec(identity(0x00, 1, 0));
    EXPECT_EQ(statusTexts.last(), QStringLiteral("Connected - Device Unknown"));
    EXPECT_EQ(online, 3);
    EXPECT_EQ(resets, (QList<qint64>{90, 91}));
}

TEST_F(Dispatch, GlobalDumpNeverHandsOnMoreThanTheTable)
{
    // The message is 5 + 500 + 1 = 506 bytes long. The hook must get 106 of them, the five leading
    // bytes and 101 values, so that a long dump cannot run past the table it is applied to.
    QByteArray m = QByteArray::fromHex("F0105A0F00");
    m.append(QByteArray(500, '\x01'));
    m.append(char(0xF7));
    Program_Module::MIDIExclRec(m);
    ASSERT_EQ(globals.size(), 1);
    EXPECT_EQ(globals[0].size(), 5 + 101);
    EXPECT_EQ(online, 1);
}

TEST_F(Dispatch, PlayListDumpGoesToTheFourLists)
{
    // 325 bytes is the accepted length: 4 of header, 320 of data and F7. Each of the four calls
    // gets the whole 320-byte block together with its list number, not a quarter of it, which is
    // why every block starts with the value 4.
    Program_Module::MIDIExclRec(playListDump(325));
    ASSERT_EQ(playLists.size(), 4);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(playLists[j].first, j);
        EXPECT_EQ(playLists[j].second.size(), 320);
        EXPECT_EQ(uchar(playLists[j].second[0]), 4);
    }
    EXPECT_EQ(online, 0);
}

TEST_F(Dispatch, ProgramDumpNormalPath)
{
    const QVL_PROGRAM p = program(17);
    // Outside a receive run one dump does three things: it fills its bank slot, becomes the edit
    // program and makes bank 17, program 3 the current one. Unlike an identity reply or an
    // edit-buffer dump, it does not report the instrument as online.
    Program_Module::MIDIExclRec(ZZZZZ::Format_T5_PROGRAM(p, 17, 3));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), p.Data());
    EXPECT_EQ(Declaration_Module::RA5_PROG(17, 3).Data(), p.Data());
    EXPECT_EQ(Program_Module::Cur_SBn, 17);
    EXPECT_EQ(Program_Module::Cur_SPr, 3);
    EXPECT_EQ(redrawn, QList<int>{17});
    EXPECT_EQ(online, 0);
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_TRUE(sent.isEmpty()); // nothing is echoed
}

TEST_F(Dispatch, ProgramDumpOutsideTheBanksIsDropped)
{
    const QByteArray edit = Declaration_Module::EVL_EDIT.Data();
    // A valid dump in which only the address bytes 4 and 5 are changed, so the length is right and
    // the address alone causes the refusal. Banks run from 0 to 31 and programs from 0 to 15; 32
    // and 16 are the first values past the end.
    QByteArray m = ZZZZZ::Format_T5_PROGRAM(program(18), 0, 0);
    for (auto [bank, prog] : {std::pair{32, 0}, std::pair{0x7F, 0}, std::pair{0, 16}}) {
        m[4] = char(bank);
        m[5] = char(prog);
        Program_Module::MIDIExclRec(m);
    }
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), edit);
    EXPECT_EQ(Program_Module::Cur_SBn, 0);
    EXPECT_EQ(Program_Module::Cur_SPr, 0);
    EXPECT_TRUE(redrawn.isEmpty());
}

TEST_F(Dispatch, DumpsOfTheWrongLength)
{
    const QByteArray edit = Declaration_Module::EVL_EDIT.Data();
    // Short dumps are shown in hexadecimal, with the same text for both types.
    Program_Module::MIDIExclRec(QByteArray::fromHex("F0105A03F7"));
    Program_Module::MIDIExclRec(QByteArray::fromHex("F0105A020102030405F7"));
    ASSERT_EQ(box.notices().size(), 2);
    // The length counts F0 and F7, and the bytes are printed without a leading zero, so 03 appears
    // as "3".
    EXPECT_EQ(box.notices()[0], QStringLiteral("PROGRAM EDIT BUFFER DUMP len:( 5) F0 10 5A 3 F7"));
    EXPECT_EQ(box.notices()[1], QStringLiteral("PROGRAM EDIT BUFFER DUMP len:( 10) F0 10 5A 2 1 2 3 4 5 F7"));
    // Longer ones are dropped silently; a type-03 message still counts as an answer.
    box.clear();
    // Cleared so that the count below covers the two longer dumps alone.
    online = 0;
    Program_Module::MIDIExclRec(QByteArray(1, char(0xF0)) + QByteArray::fromHex("105A03") + QByteArray(95, '\0')
                                + QByteArray(1, char(0xF7)));
    // One byte added inside the data makes the dump 4696 bytes instead of 4695. The length must
    // match exactly, or the shifted data would be decoded into a wrong program.
    QByteArray almost = ZZZZZ::Format_T5_PROGRAM(program(19), 1, 1);
    almost.insert(10, char(0));
    Program_Module::MIDIExclRec(almost); // 4696 bytes of type 02
    EXPECT_TRUE(box.notices().isEmpty());
    EXPECT_EQ(online, 1);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), edit);
}

TEST_F(Dispatch, AForeignHeaderStillReachesTheDumpHandlers)
{
    // Only the maker byte changes; the type, address and length still describe a program dump, and
    // those decide where it goes.
    QByteArray m = ZZZZZ::Format_T5_PROGRAM(program(20), 4, 4);
    m[1] = char(0x7E);
    Program_Module::MIDIExclRec(m);
    EXPECT_EQ(Declaration_Module::RA5_PROG(4, 4).Data(), program(20).Data());
}

TEST_F(Dispatch, EditBufferDumpServesFollowUpsInOrder)
{
    QStringList order;
    SysexHooks::addToLibrary = [&](const QByteArray &d, int cat) {
        order << QStringLiteral("lib %1").arg(cat);
        EXPECT_EQ(d.size(), 4096);
    };
    SysexHooks::addToPhantom = [&](const QString &name, int) { order << QStringLiteral("phantom ") + name.trimmed(); };
    SysexHooks::showWriteDialog = [&] { order << QStringLiteral("write"); };
    SysexHooks::copyToLibraryBuffer = [&](const QByteArray &) { order << QStringLiteral("copy"); };
    QStringList spoken;
    Services::talkNow = [&](const QString &t) { spoken << t; };
    // An empty path stands for Cancel. The dialog must still be shown, and its flag is used up all
    // the same, as the last check shows.
    dialogs.push(QString()); // the save dialog is cancelled

    QByteArray record = randomRecord(21);
    record[179] = char(40); // a category above 15 is taken as 0
    // All five follow-ups are requested at once, so a single dump has to serve them all and their
    // order can be seen.
    ZUV_MIDI_Module::WRITE_ADD_toLIB = ZUV_MIDI_Module::WRITE_ADD_toPHAN = ZUV_MIDI_Module::WRITE_ADD_toWRITE
        = ZUV_MIDI_Module::WRITE_ADD_toCOPY = ZUV_MIDI_Module::WRITE_ADD_toSAVE = true;
    Program_Module::MIDIExclRec(ZZZZZ::Format_T5_PROGRAM_Edit_Data(record));

    QVL_PROGRAM expected;
    expected.SetData(record);
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order[0], QStringLiteral("lib 0"));
    EXPECT_EQ(order[1], QStringLiteral("phantom ") + expected.trimName());
    EXPECT_EQ(order[2], QStringLiteral("write"));
    EXPECT_EQ(order[3], QStringLiteral("copy"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].save);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Save RIR-5 Program"));
    EXPECT_EQ(dialogs.shown()[0].suggested, File_Manager::checkFileName(expected.trimName()) + QStringLiteral(".rir5_prog"));
    EXPECT_EQ(spoken, QStringList{QStringLiteral("Received ") + expected.nameText() + QStringLiteral(" program")});
    // The category is corrected in the edit program as well, not just in the number passed to the
    // library: byte 179 was 40 and is now 0.
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(179), 0);
    EXPECT_EQ(online, 1);
    // The flags are good for one dump. Left raised, they would add the next edit-buffer dump to
    // the library or open the save dialog again.
    EXPECT_FALSE(ZUV_MIDI_Module::WRITE_ADD_toLIB || ZUV_MIDI_Module::WRITE_ADD_toSAVE);
}

TEST_F(Dispatch, WrongLengthEditDumpKeepsFlags)
{
    // The follow-up waits for a usable dump: one extra byte gets this message dropped, and the
    // flag must survive so that the next good dump can still serve it.
    ZUV_MIDI_Module::WRITE_ADD_toLIB = true;
    QByteArray m = ZZZZZ::Format_T5_PROGRAM_Edit(program(22));
    m.insert(8, char(0));
    Program_Module::MIDIExclRec(m);
    EXPECT_TRUE(ZUV_MIDI_Module::WRITE_ADD_toLIB);
}

TEST_F(Dispatch, GuardIsRestoredWhenAHandlerThrows)
{
    // The exception has to pass through the dispatcher to the caller, and the guard must come down
    // on the way out.
    SysexHooks::globalDump = [](const QByteArray &) { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(Program_Module::MIDIExclRec(QByteArray::fromHex("F0105A0F0001F7")), std::runtime_error);
    EXPECT_FALSE(Declarations::GONOT);
    // A guard raised by someone else stays raised after the dispatch.
    Declarations::GONOT = true;
    Program_Module::MIDIExclRec(QByteArray::fromHex("F0105A77F7"));
    EXPECT_TRUE(Declarations::GONOT);
    // The guard is global and outlives this test, so it is lowered by hand.
    Declarations::GONOT = false;
}

TEST_F(Dispatch, EditDumpWithAForeignHeaderIsStillTakenByLength)
{
    const QVL_PROGRAM p = program(23);
    // Here both header bytes are replaced, the maker and the device. The full edit-buffer length
    // is enough for the dump to be applied and counted as an answer.
    QByteArray m = ZZZZZ::Format_T5_PROGRAM_Edit(p);
    m[1] = char(0x41);
    m[2] = char(0x10);
    Program_Module::MIDIExclRec(m);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), p.Data());
    EXPECT_EQ(online, 1);
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(Dispatch, GlobalDumpOrderOnlineFirstSpeechLast)
{
    QStringList order;
    // This takes the place of the fixture's counter, so all four steps write into one list and
    // their sequence can be compared.
    SysexHooks::setOnline = [&] { order << QStringLiteral("online"); };
    SysexHooks::midiSetupSetOnLine = [&] { order << QStringLiteral("setup"); };
    SysexHooks::globalDump = [&](const QByteArray &m) {
        order << QStringLiteral("globals");
        EXPECT_TRUE(Declarations::GONOT); // applying the values sends nothing back
        // A dump shorter than the table arrives whole, with its closing F7; only longer ones are
        // cut.
        EXPECT_EQ(m, QByteArray::fromHex("F0105A0F00010203F7"));
    };
    Services::talkNow = [&](const QString &t) { order << t; };
    Program_Module::MIDIExclRec(QByteArray::fromHex("F0105A0F00010203F7"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("online"), QStringLiteral("setup"), QStringLiteral("globals"),
                                  QStringLiteral("Global Settings received")}));
    EXPECT_FALSE(Declarations::GONOT);
}
