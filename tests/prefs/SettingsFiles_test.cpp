// The three settings files at start and quit: what a first run writes, which values are read
// back, the checks on values read, and the carried-over lines.
#include "PrefsFixture.h"

#include "core/Services.h"

#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"

#include <utility>

using namespace Preferences_Module;

namespace {
// Line numbers in these tests count from 0, as in the lists that fileLines returns. ReadWriteIni
// works on the first file, ReadWriteMIDI on the second, ReadWrite_PREF on the third.
const QString Ini = QStringLiteral("zor5ezu.ini");
const QString Midi = QStringLiteral("vudazidiz5.ini");
const QString View = QStringLiteral("rir5rf.ini");
} // namespace

// With no files to read, the values are those the program loads with, plus the wheel step and
// velocity that startUp sets itself.
TEST_F(PrefsTest, FirstStartWithoutDataFolderThenQuitWritesAllThreeFiles)
{
    ASSERT_FALSE(QDir(folder).exists());
    startUp();

    EXPECT_EQ(Pref_Control[WheelStepIndex], 1);
    EXPECT_EQ(Pref_Control[KnobMotionIndex], 0);
    EXPECT_EQ(*v().ScaleEdit, 0.5f);
    EXPECT_EQ(*v().MIDI_CH, 0);
    EXPECT_EQ(*v().TimerSpoolPeriod, 0);
    EXPECT_EQ(*v().MIDIVolume, 100);
    EXPECT_EQ(ED_Bank_Mode, 0);
    EXPECT_FALSE(*v().ClockOn || *v().RealTmCnt || *v().VsysexOn || *v().XP_ON);

    EXPECT_EQ(quitWithYes(), QStringList());
    EXPECT_TRUE(QDir(folder).exists());

    const QStringList ini = fileLines(Ini);
    ASSERT_EQ(ini.size(), 49);
    EXPECT_EQ(ini[29], "0");
    EXPECT_EQ(ini[30], "0");
    EXPECT_EQ(ini[32], "100");
    // These lines are only carried over from the file that was read; nothing was read here, so
    // they come out empty.
    for (int carried : {0, 1, 33, 48})
        EXPECT_EQ(ini[carried], "") << carried;

    const QStringList midi = fileLines(Midi);
    ASSERT_EQ(midi.size(), 10);
    EXPECT_EQ(midi.mid(0, 6), QStringList({"0", "0", "0", "", "", ""}));
    EXPECT_EQ(midi.mid(6), QStringList({"off", "off", "off", "off"}));

    const QStringList view = fileLines(View);
    ASSERT_EQ(view.size(), 35);
    EXPECT_EQ(view[6], "1");
    EXPECT_EQ(view[7], "0");
    EXPECT_EQ(view[29], "500");
    EXPECT_EQ(view[34], "0");
}

TEST_F(PrefsTest, ViewSettingsLine29GivesTheZoom)
{
    struct Case {
        const char *line29;
        float zoom;
    };
    const Case cases[] = {
        {"750", 0.75f}, {"250", 0.25f}, {"1500", 1.5f}, {"699", 0.699f},
        {"0", 0.5f},    {"", 0.5f},     {"100000", 0.5f}, {"word", 0.5f},
        {"249", 0.5f},  {"1501", 0.5f}, {"-750", 0.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line29);
        *v().ScaleEdit = 0.9f;
        // The 0.9 set above is the result of no case, so a zoom left unread would show.
        writeLines(View, 35, {{29, QString::fromUtf8(c.line29)}});
        ReadWrite_PREF(true);
        EXPECT_EQ(*v().ScaleEdit, c.zoom);
    }

    // A view settings file that stops before line 29.
    *v().ScaleEdit = 0.9f;
    // A file that exists but lacks the line counts like one with an empty line: the zoom falls
    // back to 0.5 instead of keeping 0.9.
    writeLines(View, 20, {{6, "1"}});
    ReadWrite_PREF(true);
    EXPECT_EQ(*v().ScaleEdit, 0.5f);
}

// 0.7f is about 0.69999999, times 1000 about 699.99999, and dropping the fraction leaves 699. A
// product rounded to single precision would be 700, so the width of the calculation matters. The
// loss happens once: 699 reads back as 0.699f, which is written as 699 again.
TEST_F(PrefsTest, ZoomIsWrittenInThousandthsWithTheFractionDropped)
{
    struct Case {
        float zoom;
        const char *line29;
    };
    // A single-precision 0.7 lies a little below 0.7.
    const Case cases[] = {{0.7f, "699"}, {0.75f, "750"}, {0.5f, "500"}, {1.5f, "1500"}, {0.699f, "699"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line29);
        *v().ScaleEdit = c.zoom;
        ASSERT_TRUE(ReadWrite_PREF(false));
        EXPECT_EQ(fileLines(View)[29], c.line29);
        EXPECT_EQ(ED_H_SCALE, QString::fromUtf8(c.line29).toInt());
    }
}

// A channel from 0 to 15 is taken with its fraction dropped; anything else becomes 0, not the
// nearest limit, so 16 gives 0 and not 15. The setter is called once for each read, also when the
// line is refused.
TEST_F(PrefsTest, ProgramSettingsLine29SetsTheChannelThroughSetMidiCh)
{
    struct Case {
        const char *line29;
        int passed; // what set_MIDI_cH is given
    };
    const Case cases[] = {{"3", 3}, {"0", 0}, {"15", 15}, {"3.9", 3}, {"16", 0}, {"-1", 0},
                          {"200", 0}, {"", 0}, {"x", 0}};
    const auto storeChannel = v().set_MIDI_cH;
    QList<int> calls;
    // Records the channel and then calls the setter it replaces, so MIDI_CH still changes. It
    // refers to local variables of this test and must not be called after the test has ended.
    v().set_MIDI_cH = [&](int channel) {
        calls << channel;
        storeChannel(channel);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line29);
        calls.clear();
        writeLines(Ini, 49, {{29, QString::fromUtf8(c.line29)}});
        ReadWriteIni(QStringLiteral("R"));
        EXPECT_EQ(calls, QList<int>{c.passed});
        EXPECT_EQ(*v().MIDI_CH, c.passed);
        ASSERT_TRUE(ReadWriteIni(QStringLiteral("W")));
        EXPECT_EQ(fileLines(Ini)[29], QString::number(c.passed));
    }
}

TEST_F(PrefsTest, NrpnsGoOutOnTheChannelOfTheProgramSettingsFile)
{
    LoopbackTransport loop;
    loop.setDestinations({QStringLiteral("RIR-5")});
    loop.destinations();
    loop.openOutputAt(0);
    MIDI_Module::setTransport(&loop);
    struct Case {
        const char *line29;
        const char *sent; // NRPN 4101 = 300
    };
    // 4101 is 32 * 128 + 5, sent as 20 and 05 hex; 300 is 2 * 128 + 44, sent as 02 and 2C. The low
    // half of each status byte is the channel, so 3 gives B3. An unchecked 16 added to B0 would
    // give C0, which is another kind of message.
    const Case cases[] = {{"3", "B3 63 20 B3 62 05 B3 06 02 B3 26 2C"},
                          {"16", "B0 63 20 B0 62 05 B0 06 02 B0 26 2C"},
                          {"-1", "B0 63 20 B0 62 05 B0 06 02 B0 26 2C"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line29);
        v().set_MIDI_cH(7);
        writeLines(Ini, 49, {{29, QString::fromUtf8(c.line29)}});
        ReadWriteIni(QStringLiteral("R"));
        loop.clearSent();
        MIDI_Module::Send_NRPN(4101, 300);
        EXPECT_EQ(TestSupport::hex(loop.sentBytes()), c.sent);
    }
    // The transport is a local object, so MIDI_Module has to let go of it before the test returns.
    MIDI_Module::setTransport(nullptr);
}

// Unlike the channel, a velocity outside the range goes to the nearest limit: 0 and -5 give 1, 128
// gives 127. Text that is no number gives 100.
TEST_F(PrefsTest, VelocityIsKeptWithin1To127)
{
    struct Case {
        const char *line32;
        int velocity;
    };
    const Case cases[] = {{"64", 64}, {"1", 1}, {"127", 127}, {"90.7", 90}, {"0", 1},
                          {"-5", 1},  {"128", 127}, {"100000", 127}, {"", 100}, {"abc", 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line32);
        *v().MIDIVolume = 55;
        writeLines(Ini, 49, {{32, QString::fromUtf8(c.line32)}});
        ReadWriteIni(QStringLiteral("R"));
        EXPECT_EQ(*v().MIDIVolume, c.velocity);
    }
    // A program settings file that stops before line 32 holds no velocity.
    writeLines(Ini, 10, {});
    ReadWriteIni(QStringLiteral("R"));
    EXPECT_EQ(*v().MIDIVolume, 100);
}

TEST_F(PrefsTest, ControlBehaviourAndBankLayoutAreCheckedOnReading)
{
    struct Case {
        int line;
        const char *text;
        int expected;
        int *value;
    };
    const Case cases[] = {
        {6, "1", 1, &Pref_Control[0]},   {6, "-1", -1, &Pref_Control[0]},
        {6, "0", 1, &Pref_Control[0]},   {6, "2", 1, &Pref_Control[0]},
        {6, "-2", 1, &Pref_Control[0]},  {6, "", 1, &Pref_Control[0]},
        {7, "0", 0, &Pref_Control[1]},   {7, "1", 1, &Pref_Control[1]},
        {7, "2", 2, &Pref_Control[1]},   {7, "3", 0, &Pref_Control[1]},
        {7, "-1", 0, &Pref_Control[1]},  {34, "0", 0, &ED_Bank_Mode},
        {34, "1", 1, &ED_Bank_Mode},     {34, "2", 0, &ED_Bank_Mode},
        {34, "-1", 0, &ED_Bank_Mode},    {26, "-12345", -12345, &Pref_Control[20]},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("line %1 \"%2\"").arg(c.line).arg(c.text).toStdString());
        writeLines(View, 35, {{c.line, QString::fromUtf8(c.text)}});
        ReadWrite_PREF(true);
        EXPECT_EQ(*c.value, c.expected);
    }
}

// An empty file still counts as read, so its values go to their fallbacks, unlike a missing file,
// which leaves them alone. For the wheel step the fallback is 1, for the other entries 0.
TEST_F(PrefsTest, EmptyViewSettingsFileKeepsAUsableWheelStep)
{
    Pref_Control.fill(7);
    ED_WIN_W = 800;
    ED_WIN_H = 600;
    writeFile(View, "");
    ReadWrite_PREF(true);
    EXPECT_EQ(Pref_Control[WheelStepIndex], 1);
    for (int i = 1; i < PrefCount; ++i)
        EXPECT_EQ(Pref_Control[i], 0) << i;
    EXPECT_EQ(ED_WIN_W, 0);
    EXPECT_EQ(ED_WIN_H, 0);
    EXPECT_EQ(*v().ScaleEdit, 0.5f);
}

TEST_F(PrefsTest, MidiSwitchesFollowTheirOwnRules)
{
    struct Case {
        int line;
        const char *text;
        // The earlier state matters, because an unknown text keeps, sets or clears the switch
        // depending on the line. Upper and lower case count the same.
        bool before;
        bool after;
        bool *value;
    };
    SettingsLinks::Values &l = v();
    const Case cases[] = {
        // Clock thru: "on" turns it on, anything else leaves it.
        {6, "on", false, true, l.ClockOn},   {6, "ON", false, true, l.ClockOn},
        {6, "off", false, false, l.ClockOn}, {6, "off", true, true, l.ClockOn},
        {6, "", true, true, l.ClockOn},
        // Real-time: on unless the line says "off".
        {7, "off", true, false, l.RealTmCnt}, {7, "Off", true, false, l.RealTmCnt},
        {7, "", false, true, l.RealTmCnt},    {7, "on", false, true, l.RealTmCnt},
        {7, "x", false, true, l.RealTmCnt},
        // Virtual SysEx and XP: on exactly for "on".
        {8, "On", false, true, l.VsysexOn},   {8, "x", true, false, l.VsysexOn},
        {8, "", true, false, l.VsysexOn},     {9, "on", false, true, l.XP_ON},
        {9, "off", true, false, l.XP_ON},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("line %1 \"%2\"").arg(c.line).arg(c.text).toStdString());
        *c.value = c.before;
        writeLines(Midi, 10, {{c.line, QString::fromUtf8(c.text)}});
        ReadWriteMIDI(QStringLiteral("R"));
        EXPECT_EQ(*c.value, c.after);
    }

    // A MIDI settings file that stops after the port names.
    *l.ClockOn = true;
    *l.RealTmCnt = false;
    *l.VsysexOn = true;
    *l.XP_ON = true;
    writeLines(Midi, 6, {{3, "In"}});
    ReadWriteMIDI(QStringLiteral("R"));
    EXPECT_TRUE(*l.ClockOn);
    EXPECT_TRUE(*l.RealTmCnt);
    EXPECT_FALSE(*l.VsysexOn);
    EXPECT_FALSE(*l.XP_ON);
}

TEST_F(PrefsTest, CarriedLinesSurviveAStartAndAQuit)
{
    writeLines(Ini, 49, {{0, "abc"}, {1, "  two spaced  "}, {29, "2"}, {33, "\u00E9t\u00E9"},
                         {48, "last: 12.5"}});
    // The same file with "\r\n" line ends must carry the same text.
    QByteArray crlf = fileBytes(Ini);
    crlf.replace("\n", "\r\n");

    // Both byte arrays are made before the first pass, so the rewriting of the file inside the
    // loop does not alter them.
    for (const QByteArray &bytes : {fileBytes(Ini), crlf}) {
        newRun();
        writeFile(Ini, bytes);
        startUp();
        EXPECT_EQ(quitWithYes(), QStringList());
        const QStringList ini = fileLines(Ini);
        ASSERT_EQ(ini.size(), 49);
        EXPECT_EQ(ini[0], "abc");
        EXPECT_EQ(ini[1], "  two spaced  ");
        EXPECT_EQ(ini[29], "2");
        EXPECT_EQ(ini[33], "\u00E9t\u00E9");
        EXPECT_EQ(ini[48], "last: 12.5");
    }
}

TEST_F(PrefsTest, MissingOrUnreadableFilesChangeNothing)
{
    *v().MIDIVolume = 100;
    *v().MIDI_IN_STRING = "Keep";
    Pref_Control[WheelStepIndex] = -1;
    QDir().mkpath(path(Ini)); // a folder where a file should be
    ReadWriteIni(QStringLiteral("R"));
    ReadWriteMIDI(QStringLiteral("R"));
    ReadWrite_PREF(true);
    EXPECT_EQ(*v().MIDIVolume, 100);
    EXPECT_EQ(*v().MIDI_IN_STRING, "Keep");
    EXPECT_EQ(Pref_Control[WheelStepIndex], -1);
    EXPECT_EQ(*v().ScaleEdit, 0.5f);
    // What could not be read is never written over.
    EXPECT_FALSE(ReadWriteIni(QStringLiteral("W")));
    EXPECT_TRUE(QFileInfo(path(Ini)).isDir());
}

TEST_F(PrefsTest, ARunThatFoundNoProgramSettingsWritesWhatReadsBack)
{
    // No file (a first run) or one set aside as damaged: the run keeps the values it loads
    // with, and what it writes at quit reads back the same (the keyboard velocity included).
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        QFile::remove(path(Ini));
        if (damaged)
            writeLines(Ini, 10, {{0, QStringLiteral("\x01")}});
        newRun();
        ReadWriteIni(QStringLiteral("R"));
        const int velocity = *v().MIDIVolume;
        EXPECT_EQ(velocity, 100);
        // Removes the damaged file too, so that the one read back below is wholly the work of this
        // write.
        QFile::remove(path(Ini));
        EXPECT_TRUE(ReadWriteIni(QStringLiteral("W")));
        // newRun and the 7 wipe the velocity from memory, so it can only come back from the file.
        newRun();
        *v().MIDIVolume = 7;
        ReadWriteIni(QStringLiteral("R"));
        EXPECT_EQ(*v().MIDIVolume, velocity);
    }
}

TEST_F(PrefsTest, FilesLongerThanTheReaderHoldsAreNotTaken)
{
    // The program settings reader holds 101 lines, the MIDI settings reader 41.
    writeLines(Ini, 101, {{0, "kept"}, {32, "64"}});
    ReadWriteIni(QStringLiteral("R"));
    EXPECT_EQ(*v().MIDIVolume, 64);
    EXPECT_EQ((*v().ssA)[0], "kept");

    writeLines(Ini, 102, {{0, "other"}, {32, "90"}});
    const QByteArray refused = fileBytes(Ini);
    // Copies kept before (the user's, or of an earlier refused file) stay as they are.
    writeFile(Ini + QStringLiteral(".bad"), "an older copy");
    writeFile(Ini + QStringLiteral(".bad-2"), "another older copy");
    QStringList told;
    // exchange puts in the recorder and returns the old function, which is put back right after
    // the read, before a failed check can end the test.
    const auto tellUser = std::exchange(Services::tellUser, [&told](const QString &t) { told << t; });
    ReadWriteIni(QStringLiteral("R"));
    Services::tellUser = tellUser;
    EXPECT_EQ(*v().MIDIVolume, 64);
    EXPECT_EQ((*v().ssA)[0], "kept");
    // Not one of ours: a copy kept aside under a free name, so the quit's write loses nothing;
    // the file stays at its name until then.
    EXPECT_EQ(fileBytes(Ini + QStringLiteral(".bad-3")), refused);
    EXPECT_EQ(fileBytes(Ini + QStringLiteral(".bad")), QByteArray("an older copy"));
    EXPECT_EQ(fileBytes(Ini + QStringLiteral(".bad-2")), QByteArray("another older copy"));
    EXPECT_EQ(fileBytes(Ini), refused);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("kept as \"zor5ezu.ini.bad-3\""))) << qPrintable(told.first());

    writeLines(Midi, 42, {{3, "Too long"}});
    ReadWriteMIDI(QStringLiteral("R"));
    EXPECT_EQ(*v().MIDI_IN_STRING, "");
    EXPECT_TRUE(QFile::exists(path(Midi + QStringLiteral(".bad"))));
    writeLines(Midi, 41, {{3, "Fits"}});
    ReadWriteMIDI(QStringLiteral("R"));
    EXPECT_EQ(*v().MIDI_IN_STRING, "Fits");

    // The view settings reader takes lines 0 to 34 and lets the rest be.
    writeLines(View, 500, {{29, "750"}, {200, "999"}});
    ReadWrite_PREF(true);
    EXPECT_EQ(*v().ScaleEdit, 0.75f);

    // A file far larger than any settings file is not read at all, and kept aside.
    writeFile(View, "1000\n" + QByteArray(2 << 20, 'x'));
    *v().ScaleEdit = 0.9f;
    ReadWrite_PREF(true);
    EXPECT_EQ(*v().ScaleEdit, 0.9f);
    EXPECT_EQ(QFileInfo(path(View + QStringLiteral(".bad"))).size(), 5 + (2 << 20));
}

// Modes are compared exactly, case included. A read would bring the velocity to 64, and a write of
// the MIDI settings would create their file.
TEST_F(PrefsTest, OnlyModesRAndWDoAnything)
{
    writeLines(Ini, 49, {{32, "64"}});
    *v().MIDIVolume = 100;
    for (const char *mode : {"r", "w", "", "RW", "Read"}) {
        ReadWriteIni(QString::fromUtf8(mode));
        ReadWriteMIDI(QString::fromUtf8(mode));
    }
    EXPECT_EQ(*v().MIDIVolume, 100);
    EXPECT_EQ(fileLines(Ini).size(), 49);
    EXPECT_FALSE(QFile::exists(path(Midi)));
}

TEST_F(PrefsTest, PortNamesStayOnTheirLines)
{
    *v().MIDI_IN_STRING = "RIR-5 Port 1";
    *v().MIDI_KBD_STRING = "Keys\nwith a break";
    *v().MIDI_OUT_STRING = " RIR-5 Port 2 ";
    ASSERT_TRUE(ReadWriteMIDI(QStringLiteral("W")));
    const QStringList midi = fileLines(Midi);
    ASSERT_EQ(midi.size(), 10);
    // A line break inside a name is written as a space. Left in, it would push the output port and
    // the four switches one line down, where the reader would take them for other settings. Spaces
    // at the ends are kept.
    EXPECT_EQ(midi.mid(3, 3), QStringList({"RIR-5 Port 1", "Keys with a break", " RIR-5 Port 2 "}));
    ReadWriteMIDI(QStringLiteral("R"));
    EXPECT_EQ(*v().MIDI_OUT_STRING, " RIR-5 Port 2 ");
}
