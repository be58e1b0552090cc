// Writing the settings files: a round trip of every line of every file, and a write that fails
// names its file and leaves the old one as it was.
#include "PrefsFixture.h"

#include <QFileDevice>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Preferences_Module;

namespace {

const QString WriteIni = QStringLiteral("zor5ezu.ini");
const QString WriteMidi = QStringLiteral("vudazidiz5.ini");
const QString WriteView = QStringLiteral("rir5rf.ini");

// Root may write into any folder. While this lives, the process loses that override, so a
// folder without write permission refuses new files even to root.
class WithoutWriteOverride {
public:
    WithoutWriteOverride()
    {
        if (geteuid() != 0)
            return;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutWriteOverride()
    {
        if (active_)
            syscall(SYS_capset, &header_, saved_);
    }
    WithoutWriteOverride(const WithoutWriteOverride &) = delete;
    WithoutWriteOverride &operator=(const WithoutWriteOverride &) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// Gives every value the files carry a value of its own, different from its initial one.
void setEveryValue(SettingsLinks::Values &v)
{
    *v.MIDI_IN_NUMBER = 3;
    *v.MIDI_OUT_NUMBER = -1;
    *v.MIDI_KBD_NUMBER = 12;
    *v.MIDI_IN_STRING = QStringLiteral("RIR-5 MIDI 1");
    *v.MIDI_KBD_STRING = QStringLiteral("Master Keys \u00C9");
    *v.MIDI_OUT_STRING = QStringLiteral("RIR-5 MIDI 2");
    *v.ClockOn = true;
    *v.RealTmCnt = true;
    *v.VsysexOn = true;
    *v.XP_ON = true;
    for (int line : {0, 1, 33, 48})
        (*v.ssA)[line] = QStringLiteral("carried %1").arg(line);
    v.set_MIDI_cH(9);
    *v.MIDIVolume = 87;
    *v.TimerSpoolPeriod = 350;
    *v.ScaleEdit = 0.75f;
    for (int i = 0; i < 6; ++i)
        PrefColor[i] = QStringLiteral("colour %1").arg(i);
    for (int i = 0; i < PrefCount; ++i)
        Pref_Control[i] = i * 11 - 40;
    Pref_Control[WheelStepIndex] = -1;
    Pref_Control[KnobMotionIndex] = 2;
    ED_TYPE = 4;
    ED_V_SCALE = -6;
    ED_WIN_L = -1200;
    ED_WIN_T = 44;
    ED_WIN_W = 1254;
    ED_WIN_H = 810;
    ED_Bank_Mode = 1;
}

struct Snapshot {
    int in, out, kbd;
    QString inName, kbdName, outName;
    bool clock, realTime, vsysex, xp;
    SettingsLinks::CarriedLines carried;
    int channel, velocity, spool;
    float zoom;
    std::array<QString, PrefCount> colours;
    std::array<int, PrefCount> control;
    int type, vScale, hScale, left, top, width, height, bankMode;

    static Snapshot take(const SettingsLinks::Values &v)
    {
        return {*v.MIDI_IN_NUMBER, *v.MIDI_OUT_NUMBER, *v.MIDI_KBD_NUMBER, *v.MIDI_IN_STRING,
                *v.MIDI_KBD_STRING, *v.MIDI_OUT_STRING, *v.ClockOn, *v.RealTmCnt, *v.VsysexOn,
                *v.XP_ON, *v.ssA, *v.MIDI_CH, *v.MIDIVolume, *v.TimerSpoolPeriod, *v.ScaleEdit,
                PrefColor, Pref_Control, ED_TYPE, ED_V_SCALE, ED_H_SCALE, ED_WIN_L, ED_WIN_T,
                ED_WIN_W, ED_WIN_H, ED_Bank_Mode};
    }
};

// The port numbers come from both the program and the MIDI settings file; the MIDI file is
// read last at start, so both carry the same numbers here.
void expectSame(const Snapshot &a, const Snapshot &b)
{
    EXPECT_EQ(a.in, b.in);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.kbd, b.kbd);
    EXPECT_EQ(a.inName, b.inName);
    EXPECT_EQ(a.kbdName, b.kbdName);
    EXPECT_EQ(a.outName, b.outName);
    EXPECT_EQ(a.clock, b.clock);
    EXPECT_EQ(a.realTime, b.realTime);
    EXPECT_EQ(a.vsysex, b.vsysex);
    EXPECT_EQ(a.xp, b.xp);
    for (int line : {0, 1, 33, 48})
        EXPECT_EQ(a.carried[line], b.carried[line]) << line;
    EXPECT_EQ(a.channel, b.channel);
    EXPECT_EQ(a.velocity, b.velocity);
    EXPECT_EQ(a.spool, b.spool);
    EXPECT_EQ(a.zoom, b.zoom);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a.colours[i], b.colours[i]) << i;
    EXPECT_EQ(a.control, b.control);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.vScale, b.vScale);
    EXPECT_EQ(a.hScale, b.hScale);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.bankMode, b.bankMode);
}

} // namespace

TEST_F(PrefsTest, EveryLineOfEveryFileReadsBackUnchanged)
{
    setEveryValue(v());
    ASSERT_EQ(quitWithYes(), QStringList());
    const Snapshot written = Snapshot::take(v());
    const QByteArray files[] = {fileBytes(WriteIni), fileBytes(WriteMidi), fileBytes(WriteView)};
    EXPECT_EQ(fileLines(WriteView)[29], "750");

    // A new run: every value back to its initial one, then the start-up reads.
    newRun();
    startUp();
    expectSame(Snapshot::take(v()), written);

    // And the next quit writes the very same bytes.
    ASSERT_EQ(quitWithYes(), QStringList());
    EXPECT_EQ(fileBytes(WriteIni), files[0]);
    EXPECT_EQ(fileBytes(WriteMidi), files[1]);
    EXPECT_EQ(fileBytes(WriteView), files[2]);
}

TEST_F(PrefsTest, TheMidiResetWritesAndReadsBackThePorts)
{
    *v().MIDI_IN_STRING = QStringLiteral("RIR-5 In");
    *v().MIDI_OUT_STRING = QStringLiteral("RIR-5 Out");
    *v().MIDI_IN_NUMBER = 2;
    *v().ClockOn = true;
    ASSERT_TRUE(ReadWriteMIDI(QStringLiteral("W"))); // the shut-down's first step
    *v().MIDI_IN_STRING = QString();
    *v().MIDI_OUT_STRING = QString();
    *v().MIDI_IN_NUMBER = -1;
    ReadWriteMIDI(QStringLiteral("R")); // the start-up's first step
    EXPECT_EQ(*v().MIDI_IN_STRING, "RIR-5 In");
    EXPECT_EQ(*v().MIDI_OUT_STRING, "RIR-5 Out");
    EXPECT_EQ(*v().MIDI_IN_NUMBER, 2);
    EXPECT_TRUE(*v().ClockOn);
    EXPECT_FALSE(*v().RealTmCnt);
}

TEST_F(PrefsTest, ReadOnlyDataFolderMakesQuitNameTheFileAndKeepsTheOldOne)
{
    startUp();
    ASSERT_EQ(quitWithYes(), QStringList());
    const QByteArray oldIni = fileBytes(WriteIni);
    const QByteArray oldMidi = fileBytes(WriteMidi);
    const QByteArray oldView = fileBytes(WriteView);

    setEveryValue(v());
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    QStringList messages;
    {
        WithoutWriteOverride asUser;
        QFile probe(path(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner);
            GTEST_SKIP() << "this process can write into a read-only folder";
        }
        messages = quitWithYes();
    }
    QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner);

    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].contains("\"vudazidiz5.ini\"")) << qPrintable(messages[0]);
    EXPECT_TRUE(messages[1].contains("\"zor5ezu.ini\"")) << qPrintable(messages[1]);
    EXPECT_TRUE(messages[2].contains("\"rir5rf.ini\"")) << qPrintable(messages[2]);
    EXPECT_EQ(fileBytes(WriteIni), oldIni);
    EXPECT_EQ(fileBytes(WriteMidi), oldMidi);
    EXPECT_EQ(fileBytes(WriteView), oldView);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3) << "no temporary file left behind";
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeIsReportedForEachFile)
{
    // The data folder's parent is a plain file.
    const QString parent = TestSupport::makeTempDir(QStringLiteral("prefs-blocked")) + "/notAFolder";
    QFile blocker(parent);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    folder = parent + QStringLiteral("/Larkspire/");

    const SettingsResult result = ReadWriteIni(QStringLiteral("W"));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.fileName, WriteIni);
    EXPECT_TRUE(WriteFailureText(result).startsWith("Couldn't save the settings file \"zor5ezu.ini\"."));
    EXPECT_EQ(quitWithYes().size(), 3);

    // No data folder at all: nothing is read, and nothing is written anywhere else.
    SettingsLinks::services().dataFolder = [] { return QString(); };
    ReadWrite_PREF(true);
    EXPECT_EQ(*v().ScaleEdit, 0.5f);
    EXPECT_FALSE(ReadWrite_PREF(false));
}

TEST_F(PrefsTest, TheSaveHelperIsTheOnlyWayOut)
{
    QStringList saved;
    SettingsLinks::services().saveWhole = [&](const QString &p, const QByteArray &bytes, QString *) {
        saved << p;
        return SettingsLinks::defaultSaveWhole(p, bytes, nullptr);
    };
    ASSERT_EQ(quitWithYes(), QStringList());
    EXPECT_EQ(saved, QStringList({path(WriteMidi), path(WriteIni), path(WriteView)}));

    SettingsLinks::services().saveWhole = [](const QString &, const QByteArray &, QString *error) {
        *error = QStringLiteral("disk full");
        return false;
    };
    const SettingsResult result = ReadWrite_PREF(false);
    EXPECT_FALSE(result);
    EXPECT_EQ(WriteFailureText(result), "Couldn't save the settings file \"rir5rf.ini\".\ndisk full");
}

// ---- the real start and quit ------------------------------------------------------------------
// The application's start sequence and quit question, with the settings routines connected the
// way the running editor connects them, and the data folder found where the editor finds it.

#include "core/App.h"
#include "core/Miscellenous.h"
#include "core/Services.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/Module_MIDI.h"

namespace {

class SettingsStartQuit : public PrefsTest {
protected:
    void SetUp() override
    {
        PrefsTest::SetUp();
        savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
        QString home = folder;
        home.chop(QStringLiteral("Larkspire/").size());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
        SettingsLinks::services().dataFolder = &SettingsLinks::defaultDataFolder;

        Services::resetToDefaults();
        Services::setStartDefaults = [this] {
            Pref_Control[WheelStepIndex] = 1;
            *v().MIDIVolume = 100;
        };
        Services::readProgramSettings = [] { ReadWriteIni(QStringLiteral("R")); };
        Services::readViewSettings = [] { ReadWrite_PREF(true); };
        // The MIDI settings file is the settings layer's, as the application wires it; the MIDI
        // start-up without ports is only its settings step.
        ConnectServices();
        Services::midiInitialize = [] { Module_MIDI::readSettings(); };
        Services::killMidi = [] { return MIDI_RT_Module::KillMIDI(); };
        Services::writeProgramSettings = [] { return ReadWriteIni(QStringLiteral("W")).ok; };
        // The main window's store: its geometry goes into the view settings, written at quit.
        Services::writeViewSettings = [] { return ReadWrite_PREF(false).ok; };
        Services::askYesNo = [this](const QString &q) {
            questions << q;
            return answers.isEmpty() ? true : answers.takeFirst();
        };
        Miscellenous::QUITED = false;
        Miscellenous::MIDI_DIS = false;
    }

    void TearDown() override
    {
        Services::resetToDefaults();
        Module_MIDI::readSettings = {};
        Module_MIDI::writeSettings = {};
        Miscellenous::QUITED = false;
        Miscellenous::MIDI_DIS = false;
        qputenv("XDG_CONFIG_HOME", savedConfigHome_);
        PrefsTest::TearDown();
    }

    // A whole run: start, then the quit question answered yes; true when the quit went on.
    bool runAndQuit()
    {
        App::Event_Open();
        return !Miscellenous::QuitApp();
    }

    QStringList questions;
    QList<bool> answers;

private:
    QByteArray savedConfigHome_;
};

} // namespace

TEST_F(SettingsStartQuit, FirstRunWithoutDataFolderThenQuitWritesTheThreeFiles)
{
    ASSERT_EQ(App::path_Preferences(), folder);
    ASSERT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(runAndQuit());
    EXPECT_EQ(questions, QStringList{QStringLiteral("Are you sure you want to exit?")});
    ASSERT_TRUE(QDir(folder).exists());

    const QStringList ini = fileLines(WriteIni);
    ASSERT_EQ(ini.size(), 49);
    EXPECT_EQ(ini[32], "100");
    const QStringList midi = fileLines(WriteMidi);
    ASSERT_EQ(midi.size(), 10);
    EXPECT_EQ(midi.mid(6), QStringList({"off", "off", "off", "off"}));
    const QStringList view = fileLines(WriteView);
    ASSERT_EQ(view.size(), 35);
    EXPECT_EQ(view[6], "1");
    EXPECT_EQ(view[29], "500");

    // The next run reads them back: the real-time switch line was written, so it stays off.
    newRun();
    Miscellenous::QUITED = false;
    App::Event_Open();
    EXPECT_EQ(*v().MIDIVolume, 100);
    EXPECT_EQ(Pref_Control[WheelStepIndex], 1);
    EXPECT_FALSE(*v().RealTmCnt);
}

TEST_F(SettingsStartQuit, UnknownTextOnACarriedLineSurvivesAStartAndAQuit)
{
    writeLines(WriteIni, 49, {{0, "abc"}, {33, "abc"}, {48, "abc"}, {32, "64"}});
    EXPECT_TRUE(runAndQuit());
    const QStringList ini = fileLines(WriteIni);
    ASSERT_EQ(ini.size(), 49);
    for (int carried : {0, 33, 48})
        EXPECT_EQ(ini[carried], "abc") << carried;
    EXPECT_EQ(ini[1], "");
    EXPECT_EQ(ini[32], "64");
}

TEST_F(SettingsStartQuit, ReadOnlyDataFolderMakesTheQuitNameEachFileAndKeepsTheOldOnes)
{
    EXPECT_TRUE(runAndQuit());
    const QByteArray oldIni = fileBytes(WriteIni);
    const QByteArray oldMidi = fileBytes(WriteMidi);
    const QByteArray oldView = fileBytes(WriteView);

    // A second run that changed its settings.
    Miscellenous::QUITED = false;
    questions.clear();
    *v().MIDIVolume = 64;
    *v().MIDI_IN_STRING = QStringLiteral("Other port");
    *v().ScaleEdit = 0.75f;

    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    bool cancelled = false;
    bool quitAnyway = true;
    bool skipped = false;
    {
        WithoutWriteOverride asUser;
        QFile probe(path(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            skipped = true;
        } else {
            answers = {true, false}; // quit: yes; quit anyway: no
            cancelled = Miscellenous::QuitApp();
            answers = {true, true};  // again, and this time quit anyway
            quitAnyway = !Miscellenous::QuitApp();
        }
    }
    QFile::setPermissions(folder, readOnly | QFileDevice::WriteOwner);
    if (skipped)
        GTEST_SKIP() << "this process can write into a read-only folder";

    EXPECT_TRUE(cancelled); // "No" returns to the editor
    EXPECT_TRUE(quitAnyway);
    ASSERT_EQ(questions.size(), 4);
    for (int failure : {1, 3}) {
        EXPECT_TRUE(questions[failure].contains("zor5ezu.ini")) << qPrintable(questions[failure]);
        EXPECT_TRUE(questions[failure].contains("rir5rf.ini")) << qPrintable(questions[failure]);
        EXPECT_FALSE(questions[failure].contains("zedave.ini")) << qPrintable(questions[failure]);
    }
    // The MIDI settings changed in this run are named by the first quit. Back in the editor the
    // MIDI start reads them again from their file, so the second quit has nothing new to write
    // there (a file that already holds the very bytes is not written again) and names it not.
    EXPECT_TRUE(questions[1].contains("vudazidiz5.ini")) << qPrintable(questions[1]);
    EXPECT_FALSE(questions[3].contains("vudazidiz5.ini")) << qPrintable(questions[3]);
    EXPECT_EQ(fileBytes(WriteIni), oldIni);
    EXPECT_EQ(fileBytes(WriteMidi), oldMidi);
    EXPECT_EQ(fileBytes(WriteView), oldView);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3) << "no temporary file left behind";
}
