// Requests to the instrument, the follow-up flags and their time-out, and the hex text.
#include "SysexFixture.h"

#include <QThread>
#include <QTimer>

using Requests = SysexFixture;

TEST_F(Requests, EachTypeSendsItsBytes)
{
    int onlineChecks = 0;
    SysexHooks::onlineTest = [&] { ++onlineChecks; };
    struct Case { int type, bank, prog; const char *hex; int checks; };
    // The type goes out as the fourth byte: 14 becomes 0E and 93 becomes 5D. Bank and program
    // follow only for type 5, so the 9, 9 given with type 6 leave no trace. Of these types, 6 and
    // 14 also run the online test.
    const Case cases[] = {
        {5, 16, 15, "F0105A05100FF7", 0},
        {5, 1, 0, "F0105A050100F7", 0},
        {6, 9, 9, "F0105A06F7", 1},
        {14, 3, 7, "F0105A0EF7", 1},
        {93, 3, 7, "F0105A5DF7", 0},
    };
    for (const Case &c : cases) {
        sent.clear();
        onlineChecks = 0;
        const QByteArray expected = QByteArray::fromHex(c.hex);
        EXPECT_EQ(ZUV_MIDI_Module::Dump_Request(c.type, c.bank, c.prog), expected) << c.type;
        ASSERT_EQ(sent.size(), 1) << c.type;
        EXPECT_EQ(sent[0], expected);
        EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, expected);
        EXPECT_EQ(onlineChecks, c.checks) << c.type;
    }
}

// Banks run from 0 to 31 and programs from 0 to 15, so 32 and 16 are the first values outside. The
// empty return value tells the caller that nothing was sent.
TEST_F(Requests, UnknownTypesAndSlotsOutsideTheBanksSendNothing)
{
    EXPECT_TRUE(ZUV_MIDI_Module::Dump_Request(7, 0, 0).isEmpty());
    EXPECT_TRUE(ZUV_MIDI_Module::Dump_Request(5, 32, 0).isEmpty());
    EXPECT_TRUE(ZUV_MIDI_Module::Dump_Request(5, 0, 16).isEmpty());
    EXPECT_TRUE(sent.isEmpty());
}

namespace {
// The quit question answered No, as the main window asks it.
void refuseQuit()
{
    Services::askYesNo = [](const QString &) { return false; };
    // SetUp does not reset QUITED, so a value left by an earlier test is cleared here before
    // QuitApp runs.
    Miscellenous::QUITED = false;
    Miscellenous::QuitApp();
}
} // namespace

TEST_F(Requests, RefusedQuitSwallowsOnlyTheEditBufferRequest)
{
    // The refused quit leaves one edit-buffer request to be swallowed. After that MIDI_DIS is off,
    // so the same request made again goes out.
    refuseQuit();
    EXPECT_TRUE(ZUV_MIDI_Module::Dump_Request(6, 0, 0).isEmpty());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(Miscellenous::MIDI_DIS);
    ZUV_MIDI_Module::Dump_Request(6, 0, 0);
    ASSERT_EQ(sent.size(), 1);

    // Another kind of request is not taken for the re-activation's request.
    sent.clear();
    refuseQuit();
    ZUV_MIDI_Module::Dump_Request(5, 2, 3);
    EXPECT_EQ(sent.size(), 1);

    // Nor is a follow-up the user asked for.
    sent.clear();
    refuseQuit();
    // This sends the same bytes as a plain request of type 6, F0 10 5A 06 F7, so the bytes alone
    // cannot decide what is swallowed.
    ZUV_MIDI_Module::req_DUMP_toCOPY();
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(Requests, FollowUpsSetFlagsAndStartTheTimeOut)
{
    // The second follow-up neither clears the first one's flag nor shares its request: two equal
    // requests go out, while one timer serves both.
    ZUV_MIDI_Module::req_DUMP_toLIB();
    ZUV_MIDI_Module::req_DUMP_toCOPY();
    EXPECT_TRUE(ZUV_MIDI_Module::WRITE_ADD_toLIB);
    EXPECT_TRUE(ZUV_MIDI_Module::WRITE_ADD_toCOPY);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], QByteArray::fromHex("F0105A06F7"));
    EXPECT_EQ(sent[1], QByteArray::fromHex("F0105A06F7"));
    QTimer *t = ZUV_MIDI_Module::followUpTimer();
    EXPECT_TRUE(t->isActive());
    EXPECT_TRUE(t->isSingleShot());
    EXPECT_EQ(t->interval(), 1000);
}

TEST_F(Requests, TimeOutCountsFromTheLastRequest)
{
    ZUV_MIDI_Module::req_DUMP_toLIB();
    // The sleep keeps the event loop from running, so the timer cannot fire meanwhile. About 800
    // of its 1000 ms are left before the second request, and about 1000 again after it if the
    // timer is restarted.
    QThread::msleep(200); // well beyond the slack a coarse timer may take
    const int before = ZUV_MIDI_Module::followUpTimer()->remainingTime();
    ZUV_MIDI_Module::req_DUMP_toSAVE();
    const int after = ZUV_MIDI_Module::followUpTimer()->remainingTime();
    EXPECT_GT(after, before);
}

TEST_F(Requests, TimeOutReportsLostFollowUpsAndClearsThem)
{
    int writeDialogs = 0;
    SysexHooks::showWriteDialog = [&] { ++writeDialogs; };
    struct Case { bool lib, phan, write, copy, save; int notices; int dialogs; };
    // The notices do not follow the number of flags: phan and copy together give one, and all five
    // give two. The write dialog opens just in the cases where the write flag is set.
    const Case cases[] = {
        {false, false, false, false, false, 0, 0},
        {false, false, true, false, false, 1, 1},
        {true, false, false, false, true, 2, 0},
        {false, true, false, true, false, 1, 0},
        {true, true, true, true, true, 2, 1},
    };
    for (const Case &c : cases) {
        box.clear();
        writeDialogs = 0;
        ZUV_MIDI_Module::WRITE_ADD_toLIB = c.lib;
        ZUV_MIDI_Module::WRITE_ADD_toPHAN = c.phan;
        ZUV_MIDI_Module::WRITE_ADD_toWRITE = c.write;
        ZUV_MIDI_Module::WRITE_ADD_toCOPY = c.copy;
        ZUV_MIDI_Module::WRITE_ADD_toSAVE = c.save;
        ZUV_MIDI_Module::TimerED_Action();
        EXPECT_EQ(box.notices().size(), c.notices);
        for (const QString &n : box.notices())
            EXPECT_EQ(n, QStringLiteral("Check connection."));
        EXPECT_EQ(writeDialogs, c.dialogs);
        EXPECT_FALSE(ZUV_MIDI_Module::WRITE_ADD_toLIB || ZUV_MIDI_Module::WRITE_ADD_toPHAN
                     || ZUV_MIDI_Module::WRITE_ADD_toWRITE || ZUV_MIDI_Module::WRITE_ADD_toCOPY
                     || ZUV_MIDI_Module::WRITE_ADD_toSAVE);
    }
}

// Zeros are dropped byte by byte, not from the text as a whole: 03 becomes 3 and 0E becomes E,
// while 10 keeps its zero and 00 keeps one digit.
TEST_F(Requests, HexTextDropsLeadingZeros)
{
    EXPECT_EQ(ZUV_MIDI_Module::Display_Excl(QByteArray::fromHex("F0105A03F7")), QStringLiteral("F0 10 5A 3 F7"));
    EXPECT_EQ(ZUV_MIDI_Module::Display_Excl(QByteArray::fromHex("F0105A0EF7")), QStringLiteral("F0 10 5A E F7"));
    EXPECT_EQ(ZUV_MIDI_Module::Display_Excl(QByteArray::fromHex("00")), QStringLiteral("0"));
    EXPECT_EQ(ZUV_MIDI_Module::Display_Excl(QByteArray()), QString());
}
