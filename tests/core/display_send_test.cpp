// Showing a whole program and sending whole programs: the nesting echo guard, the sequencer
// switch of auditioned copies, undo snapshots copied in whole, and dumps built only from
// valid records and slots.
#include "CoreFixture.h"

using CoreDisplaySend = CoreTest;

TEST_F(CoreDisplaySend, DisplaySoundPutsRawBytesIntoTheDescriptors)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.setByte(36, 255);
    // A two-byte value stored low byte first: 777 is 3 * 256 + 9, so byte 34 holds 9 and byte 35
    // holds 3. The descriptor at 34 must get the joined 777, not the 9.
    edit.set_CutOff(777);
    edit.set_FilterState(300);
    edit.setByte(95, 200); // above its range: kept raw, painters clamp where they index
    QString lcdName, lcdPosition;
    Services::setLCD = [&](const QString &n, const QString &, const QString &pos) {
        lcdName = n;
        lcdPosition = pos;
    };
    edit.Display_Sound();
    EXPECT_EQ(Ror_2_Module::Par(36)->xValue, 255);
    EXPECT_EQ(Ror_2_Module::Par(34)->xValue, 777);
    EXPECT_EQ(Ror_2_Module::Par(38)->xValue, 300);
    EXPECT_EQ(Ror_2_Module::Par(95)->xValue, 200);
    EXPECT_EQ(Ror_2_Module::Par(600)->xValue, edit.byteAt(600));
    EXPECT_EQ(lcdName, edit.nameText());
    EXPECT_EQ(lcdPosition, QStringLiteral("U-1 01"));
}

TEST_F(CoreDisplaySend, EchoGuardNestsAndIsRaisedWhileShowing)
{
    bool raisedWhileShowing = false;
    // The flag is down again once Display_Sound() returns, so it is sampled from inside a hook
    // that runs during the show. If the hook is not called at all, the start value false fails the
    // test.
    Services::repaintEditArea = [&] { raisedWhileShowing = Declarations::GONOT; };
    Declaration_Module::EVL_EDIT.Display_Sound();
    EXPECT_TRUE(raisedWhileShowing);
    EXPECT_FALSE(Declarations::GONOT);

    {
        Declarations::GonotGuard incoming; // received data being applied
        Declaration_Module::EVL_EDIT.Display_Sound();
        EXPECT_TRUE(Declarations::GONOT); // the show did not clear the caller's guard
        {
            // Leaving this block must put back the value found on entry. A destructor that just
            // stored false would lower the flag while incoming is still alive.
            Declarations::GonotGuard inner;
        }
        EXPECT_TRUE(Declarations::GONOT);
    }
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(CoreDisplaySend, EchoGuardIsLoweredOnEveryExitPath)
{
    const auto applyAndFail = [] {
        // Stack unwinding destroys the guard before EXPECT_THROW catches the exception. A plain
        // assignment after the apply step would be skipped here and leave the flag raised.
        Declarations::GonotGuard guard;
        throw std::runtime_error("damaged dump");
    };
    EXPECT_THROW(applyAndFail(), std::runtime_error);
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(CoreDisplaySend, AuditionWhileSequencerPlaysNeverChangesTheCallersProgram)
{
    QVL_PROGRAM stored = patterned(4);
    // Both bytes start as the opposite of what must be sent while the sequencer plays, 188 at 1
    // and 183 at 0, so each change shows on its own.
    stored.setByte(188, 0);
    stored.setByte(183, 1);
    const QByteArray storedBefore = stored.Data();
    bool playing = true;
    Services::sequencerPlaying = [&] { return playing; };
    int resets = 0;
    Services::undoResetTotal = [&] { ++resets; };

    QVL_PROGRAM::Send_Edit_Program(stored, true);
    EXPECT_EQ(stored.Data(), storedBefore);
    ASSERT_EQ(sysex.size(), 1u);
    QVL_PROGRAM sent;
    ASSERT_TRUE(sent.setSysexDat(sysex[0]));
    EXPECT_EQ(sent.byteAt(188), 1);
    EXPECT_EQ(sent.byteAt(183), 0);
    // The argument true also loads the program into the edit program, and it is the switched copy
    // that lands there, not the caller's record.
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(188), 1);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, sysex[0]);
    EXPECT_EQ(resets, 1);

    // Not playing, not shown: sent as it is, the edit program untouched.
    playing = false;
    const QByteArray editBefore = Declaration_Module::EVL_EDIT.Data();
    QVL_PROGRAM::Send_Edit_Program(stored, false);
    ASSERT_EQ(sysex.size(), 2u);
    ASSERT_TRUE(sent.setSysexDat(sysex[1]));
    EXPECT_EQ(sent.Data(), storedBefore);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), editBefore);
    EXPECT_EQ(resets, 2);
}

TEST_F(CoreDisplaySend, NoMalformedDumpIsEverBuiltOrSent)
{
    // A default-constructed program holds no valid record. It must neither go out nor, although
    // showing is requested, replace the edit program.
    QVL_PROGRAM missing;
    QVL_PROGRAM::Send_Edit_Program(missing, true);
    EXPECT_TRUE(sysex.empty());
    EXPECT_FALSE(Declaration_Module::EVL_EDIT.Data().isEmpty());

    const QVL_PROGRAM p = patterned(6);
    const QByteArray dump = p.Format_Program_ROM(17, 3);
    ASSERT_EQ(dump.size(), 4695);
    // The last two bytes are bank and slot: 17 is hex 11 and 3 is hex 03.
    EXPECT_EQ(dump.left(6), QByteArray::fromHex("F0105A021103"));
    EXPECT_EQ(quint8(dump.back()), 0xF7);

    struct Slot { int bank, slot; };
    // Each pair has one number out of bounds and the other at 0: bank 32, slot 16, and -1 for
    // either. The answer is an empty array, not a dump with a bad address.
    for (const Slot &s : {Slot{32, 0}, Slot{-1, 0}, Slot{0, 16}, Slot{0, -1}})
        EXPECT_TRUE(p.Format_Program_ROM(s.bank, s.slot).isEmpty()) << s.bank << "/" << s.slot;
    EXPECT_TRUE(missing.Format_Program_ROM(0, 0).isEmpty());
}

TEST_F(CoreDisplaySend, SendEditTakesANamedSnapshotOnly)
{
    QStringList snapshots;
    Services::undoAddData = [&](const QString &d) { snapshots << d; };
    // A null name still sends the program and only skips the snapshot, hence two dumps but one
    // entry.
    Declaration_Module::EVL_EDIT.Send_Edit(QString());
    Declaration_Module::EVL_EDIT.Send_Edit(QStringLiteral("Transpose Up"));
    EXPECT_EQ(snapshots, QStringList{QStringLiteral("Transpose Up")});
    EXPECT_EQ(sysex.size(), 2u);
    EXPECT_EQ(sysex[0].size(), 4693);
}

TEST_F(CoreDisplaySend, UndoCopiesTheSnapshotAndIgnoresOtherSizes)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    QByteArray snapshot = patterned(8).Data();
    edit.Send_UNDO(snapshot);
    EXPECT_EQ(edit.Data(), snapshot);
    EXPECT_EQ(sysex.size(), 1u);
    snapshot[10] = char(0x55); // the store's block changes later: the edit program does not
    EXPECT_NE(edit.byteAt(10), 0x55);

    const QByteArray before = edit.Data();
    // Neither 100 bytes nor none is a whole record, so both calls must return before changing or
    // sending anything. The one dump counted below comes from the valid call above.
    edit.Send_UNDO(QByteArray(100, 'x'));
    edit.Send_UNDO(QByteArray());
    EXPECT_EQ(edit.Data(), before);
    EXPECT_EQ(sysex.size(), 1u);
}

TEST_F(CoreDisplaySend, TalkHandsTheUntrimmedName)
{
    QString spoken;
    Services::talkNow = [&](const QString &t) { spoken = t; };
    Declaration_Module::EVL_EDIT.Talk();
    EXPECT_EQ(spoken, QStringLiteral("Basic Program       "));
}

// Which views a shown program reaches: in speech mode only the speech lists; envelope graphs
// only where their section is visible; the sequencer window only while it is open.
TEST_F(CoreDisplaySend, DisplaySoundReachesOnlyTheViewsThatShowIt)
{
    struct Case { bool speech, env1Shown, env2Shown, seqWindow; };
    //                    speech env1   env2   seqWin
    const Case cases[] = {{false, true,  true,  false},
                          {false, false, true,  true},
                          {false, true,  false, false},
                          {true,  true,  true,  true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.speech << c.env1Shown << c.env2Shown << c.seqWindow);
        QStringList reached;
        // The hooks are installed anew in every round because they capture this round's list by
        // reference.
        Services::speechOn = [&] { return c.speech; };
        Services::sectionVisible = [&](int s) { return s == 7 ? c.env1Shown : s == 8 ? c.env2Shown : true; };
        Services::setLCD = [&](const QString &, const QString &, const QString &) { reached << "lcd"; };
        Services::setEnvelopes = [&](int e) { reached << QStringLiteral("env%1").arg(e + 1); };
        Services::sectionRepaint = [&](int s) { reached << QStringLiteral("section%1").arg(s); };
        Services::repaintEditArea = [&] { reached << "area"; };
        Services::sequencerWindowRefresh = [&] { reached << "seqwin"; };
        Services::speechProgramChanged = [&] { reached << "speech"; };
        Seqen_Module::SeqWin_ON = c.seqWindow;

        Declaration_Module::EVL_EDIT.Display_Sound();

        QStringList expected;
        if (!c.speech)
            expected << "lcd";
        if (c.env1Shown)
            expected << "env1";
        if (c.env2Shown)
            expected << "env2";
        if (!c.speech)
            expected << "section18" << "area";
        if (c.seqWindow)
            expected << "seqwin";
        if (c.speech)
            expected << "speech";
        // List equality also checks the order of the calls and catches a view refreshed twice.
        EXPECT_EQ(reached, expected);
        EXPECT_TRUE(sysex.empty() && nrpns.empty()); // showing sends nothing
    }
}
