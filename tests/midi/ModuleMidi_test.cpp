// Start-up, the interface search, reopening ports, the online state and the controller's
// status line, over the loopback service.
#include "MidiTestSupport.h"
#include "RecordingPortLayer.h"
#include "core/Declaration_Module.h"
#include "core/PacedTimer.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "params/Ror_2_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiController.h"
#include "midi/RtMidiTransport.h"
#include "siminstrument/SimInstrument.h"
#include "support/TestSupport.h"
#include "sysex/SysexHooks.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using MidiTest::bytes;
using MidiTest::StillOpening;
using namespace MIDI_Module;

namespace {

const QStringList kSources = {QStringLiteral("Keys:out"), QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("Other:x")};
const QStringList kDestinations = {QStringLiteral("Synth:in"), QStringLiteral("RIR5:SOUND:Cable"),
                                   QStringLiteral("rir5:Sound"), QStringLiteral("RIR5:SOUND")};

class ModuleMidi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loop = MidiTest::freshMidi(kSources, kDestinations);
        Module_MIDI::ConnectServices();
        Module_MIDI::readSettings = [this] {
            MIDI_IN_STRING = savedIn;
            MIDI_OUT_STRING = savedOut;
            MIDI_KBD_STRING = savedKbd;
        };
        Module_MIDI::writeSettings = [this] {
            written << QStringLiteral("%1|%2|%3").arg(MIDI_IN_STRING, MIDI_OUT_STRING, MIDI_KBD_STRING);
            events << QStringLiteral("write settings, output open: %1").arg(loop->outputRow() >= 0);
            return true;
        };
        Module_MIDI::controller().searchTimer().stop();
    }
    void TearDown() override { Module_MIDI::controller().searchTimer().stop(); }

    std::unique_ptr<LoopbackTransport> loop;
    QString savedIn, savedOut, savedKbd;
    QStringList written;
    QStringList events;
};

} // namespace

TEST_F(ModuleMidi, StartUpReopensSavedPortsByNameAndArmsTheSearch)
{
    savedIn = QStringLiteral("other:X");
    savedOut = QStringLiteral("SYNTH:IN");
    savedKbd = QStringLiteral("Keys:out");
    MIDI_IN_NUMBER = 7;
    Module_MIDI::MIDI_INITIALIZE();
    EXPECT_EQ(MIDI_IN_NUMBER, 2);
    EXPECT_EQ(MIDI_OUT_NUMBER, 0);
    EXPECT_EQ(MIDI_KBD_NUMBER, 0);
    EXPECT_EQ(loop->inputRow(MidiTransport::Input::Instrument), 2);
    EXPECT_EQ(loop->inputRow(MidiTransport::Input::Keyboard), 0);
    EXPECT_EQ(loop->outputRow(), 0);
    EXPECT_EQ(MIDI_IN_STRING, QStringLiteral("Other:x"));
    EXPECT_EQ(MIDIPORT_OUT_COUNT, 4);
    EXPECT_EQ(MIDIPORT_IN_NAME[2], QStringLiteral("RIR5:KBD/KNOB"));
    EXPECT_TRUE(Module_MIDI::controller().searchTimer().isActive());
    EXPECT_TRUE(loop->sent().isEmpty());
}

// The editor's own transport makes its client while the window is built: the start returns at
// once with the search armed, and the saved ports are opened when the client is made, or first by
// whatever needs them sooner (the search, a send). A MIDI shutdown before then opens nothing.
// The same whether the transport was made by the start itself or earlier by StartTransport (which
// the editor's main calls first thing): one transport either way.
TEST_F(ModuleMidi, StartUpWithTheClientStillInTheMakingOpensTheSavedPortsOnceItIsMade)
{
    const auto madeBefore = Module_MIDI::makeTransport;
    QObject owner;
    StillOpening *t = nullptr;
    int made = 0;
    Module_MIDI::makeTransport = [&] {
        ++made;
        t = new StillOpening(&owner);
        t->setSources(kSources);
        t->setDestinations(kDestinations);
        return t;
    };
    savedIn = QStringLiteral("other:X");
    savedOut = QStringLiteral("SYNTH:IN");
    auto start = [&](bool early) {
        MIDI_Module::setTransport(nullptr);
        MIDI_IN_STRING.clear();
        MIDI_OUT_STRING.clear();
        MIDIPORT_OUT_COUNT = 0;
        made = 0;
        if (early) {
            Module_MIDI::StartTransport();
            EXPECT_EQ(made, 1);
            EXPECT_EQ(MIDI_Module::transport(), t);
        }
        Module_MIDI::MIDI_INITIALIZE();
        EXPECT_EQ(made, 1);
    };
    const QByteArray inquiry = bytes("F07E7F0601F7");
    LoopbackTransport other;
    other.setSources(kSources);
    other.setDestinations(kDestinations);
    const struct {
        const char *what;
        std::function<void()> before;
        int outRow, inRow;
        QString out;
        int inquiries; // on the wire: the search's, or the one sent
    } cases[] = {
        {"the client made", [] {}, 0, 2, QStringLiteral("Synth:in"), 0},
        // The search looks among the listed ports: it finds the interface's (rows 2 and 1).
        {"the search first", [] { Module_MIDI::MIDI_SEARCH(); }, 2, 1, QStringLiteral("rir5:Sound"), 1},
        {"a send first", [&] { EXPECT_TRUE(MIDI_Module::Send_sysex(inquiry)); }, 0, 2, QStringLiteral("Synth:in"), 1},
        // The saved names stay as they were read, for the settings written at the quit.
        {"a shutdown first", [] { MIDI_RT_Module::KillMIDI(); }, -1, -1, QStringLiteral("SYNTH:IN"), 0},
        // Neither the one waited for nor the one now in use opens them.
        {"another transport put in first", [&] { MIDI_Module::setTransport(&other); }, -1, -1, QStringLiteral("SYNTH:IN"), 0},
    };
    for (const bool early : {false, true})
    for (const auto &c : cases) {
        SCOPED_TRACE(early ? "made by StartTransport" : "made by the start");
        start(early);
        ASSERT_NE(t, nullptr) << c.what;
        EXPECT_EQ(MIDI_Module::transport(), t) << c.what;
        EXPECT_EQ(t->openCount(), 0) << c.what;
        EXPECT_EQ(MIDIPORT_OUT_COUNT, 0) << c.what;
        EXPECT_TRUE(Module_MIDI::controller().searchTimer().isActive()) << c.what;
        c.before();
        t->finish();
        QCoreApplication::sendPostedEvents(); // the ports are opened from the event queue
        EXPECT_EQ(t->outputRow(), c.outRow) << c.what;
        EXPECT_EQ(t->inputRow(MidiTransport::Input::Instrument), c.inRow) << c.what;
        EXPECT_EQ(MIDI_OUT_STRING, c.out) << c.what;
        EXPECT_EQ(t->sent().count(inquiry), c.inquiries) << c.what;
    }
    EXPECT_EQ(other.openCount(), 0);
    Module_MIDI::makeTransport = madeBefore;
}

// A start client still in the making after the bounded wait (a loaded machine, a paused server):
// the status tick's look says nothing while it may still come, says it once when it stays
// missing 10 s, and the saved ports are opened whenever it comes.
TEST_F(ModuleMidi, AStartClientThatIsLateIsSaidOnlyWhenItStaysMissing)
{
    const auto madeBefore = Module_MIDI::makeTransport;
    qint64 now = 1000000;
    PacedTimer::setClock([&] { return now; });
    QStringList told;
    Services::tellUser = [&](const QString &text) { told << text; };
    const QString cause = QStringLiteral("The JACK server does not answer.");
    savedOut = QStringLiteral("SYNTH:IN");
    const struct {
        qint64 comesAfter; // ms after the first look
        int toldAt10s;
    } cases[] = {{5000, 0}, {30000, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.comesAfter);
        QObject owner;
        StillOpening *t = nullptr;
        Module_MIDI::makeTransport = [&] {
            t = new StillOpening(&owner);
            t->setSources(kSources);
            t->setDestinations(kDestinations);
            t->setHasClient(false);
            t->setClientFailure(cause);
            return t;
        };
        MIDI_Module::setTransport(nullptr);
        told.clear();
        Module_MIDI::MIDI_INITIALIZE();
        ASSERT_NE(t, nullptr);
        const qint64 first = now;
        for (qint64 at = 0; at <= 30000; at += 500) {
            now = first + at;
            if (at == c.comesAfter) {
                t->finish();
                QCoreApplication::sendPostedEvents(); // the ports are opened from the event queue
            }
            Module_MIDI::OpenStartPorts(); // the status tick's look
            if (at == 9500) {
                EXPECT_TRUE(told.isEmpty()) << "said before it was late: " << qPrintable(told.join(QLatin1Char('|')));
            }
        }
        ASSERT_EQ(told.size(), c.toldAt10s);
        if (c.toldAt10s > 0) {
            EXPECT_EQ(told.first(), QStringLiteral("Couldn't create a MIDI Client...\n") + cause);
        }
        EXPECT_EQ(t->outputRow(), 0) << "the saved output is opened when the client comes";
        EXPECT_EQ(MIDI_OUT_STRING, QStringLiteral("Synth:in"));
        MIDI_Module::setTransport(nullptr);
    }
    PacedTimer::setClock({});
    Services::tellUser = [](const QString &) {};
    Module_MIDI::makeTransport = madeBefore;
}

namespace {

// A transport without a client that records the ports awaited by name.
class AwaitingTransport : public StillOpening
{
public:
    using StillOpening::StillOpening;
    void awaitOutput(const QString &name) override { awaited << QStringLiteral("out ") + name; }
    void awaitInput(Input which, const QString &name) override
    {
        awaited << (which == Input::Instrument ? QStringLiteral("in ") : QStringLiteral("kbd ")) + name;
    }
    void finishWithoutClient()
    {
        m_done = true;
        emit opened();
    }
    bool isOpening() const override { return !m_done && StillOpening::isOpening(); }
    QStringList awaited;

private:
    bool m_done = false;
};

} // namespace

// No client (no server at the start, in the background or not, or none after a MIDI reset): the
// notice that says so can stay open (a box waiting for its answer) while the client comes, so the
// saved ports are awaited by name before it is shown, to be opened as they appear.
TEST_F(ModuleMidi, TheSavedPortsAreAwaitedBeforeTheNoticeOfAMissingClient)
{
    const auto madeBefore = Module_MIDI::makeTransport;
    savedIn = QStringLiteral("RIR5:KBD/KNOB");
    savedOut = QStringLiteral("RIR5:SOUND");
    const QStringList expected{QStringLiteral("out RIR5:SOUND"), QStringLiteral("in RIR5:KBD/KNOB")};
    enum class Start { InTheBackground, AtOnce, AfterAReset };
    for (const Start start : {Start::InTheBackground, Start::AtOnce, Start::AfterAReset}) {
        SCOPED_TRACE(int(start));
        QObject owner;
        AwaitingTransport *t = nullptr;
        Module_MIDI::makeTransport = [&] {
            t = new AwaitingTransport(&owner);
            t->setHasClient(false);
            if (start != Start::InTheBackground)
                t->finishWithoutClient();
            return t;
        };
        MIDI_Module::setTransport(nullptr);
        QStringList awaitedAtTheNotice;
        Services::tellUser = [&](const QString &) { awaitedAtTheNotice = t->awaited; };
        Module_MIDI::MIDI_INITIALIZE();
        ASSERT_NE(t, nullptr);
        if (start == Start::InTheBackground) {
            t->finishWithoutClient();
            QCoreApplication::sendPostedEvents(); // the ports are opened from the event queue
        } else if (start == Start::AfterAReset) {
            MIDI_RT_Module::KillMIDI(MIDI_RT_Module::Ending::Reset);
            t->awaited.clear();
            awaitedAtTheNotice.clear();
            Module_MIDI::MIDI_INITIALIZE();
        }
        EXPECT_EQ(awaitedAtTheNotice.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
        MIDI_Module::setTransport(nullptr);
    }
    Services::tellUser = [](const QString &) {};
    Module_MIDI::makeTransport = madeBefore;
}

TEST_F(ModuleMidi, KeyboardSavedOnTheInstrumentsSourceIsSkipped)
{
    savedIn = QStringLiteral("Keys:out");
    savedKbd = QStringLiteral("keys:OUT");
    Module_MIDI::MIDI_INITIALIZE();
    EXPECT_EQ(MIDI_IN_NUMBER, 0);
    EXPECT_EQ(MIDI_KBD_NUMBER, -1);
    EXPECT_EQ(loop->inputRow(MidiTransport::Input::Keyboard), -1);
    EXPECT_EQ(loop->inputRow(MidiTransport::Input::Instrument), 0);
}

TEST_F(ModuleMidi, SearchOpensTheInterfaceByWholeNameAndPolls)
{
    Module_MIDI::MIDI_INITIALIZE();
    Module_MIDI::MIDI_SEARCH();
    EXPECT_EQ(MIDI_IN_NUMBER, 1);
    // "RIR5:SOUND:Cable" is not the whole name; the first whole match wins.
    EXPECT_EQ(MIDI_OUT_NUMBER, 2);
    EXPECT_EQ(loop->outputRow(), 2);
    EXPECT_EQ(loop->sent(), QList<QByteArray>{bytes("F07E7F0601F7")});
    EXPECT_EQ(Module_MIDI::controller().statusText(), QStringLiteral("Not Connected"));
    EXPECT_FALSE(N_o_t_e_s::ON_LINE);
}

// The search finds the interface where the ports are already open (the start opened the saved
// ones, then the service went away before the search's second): they stay as they are, held by
// name to be opened again when the service is back, and only the inquiry goes out.
TEST_F(ModuleMidi, SearchLeavesPortsAlreadyOpenOnTheInterface)
{
    Module_MIDI::MIDI_INITIALIZE();
    Module_MIDI::MIDI_SEARCH();
    ASSERT_EQ(loop->outputRow(), 2);
    const int opens = loop->openCount();
    const QString out = loop->outputName();
    const QString in = loop->inputName(MidiTransport::Input::Instrument);
    loop->clearSent();
    loop->setHasClient(false); // gone: an output or input opened now would fail
    Module_MIDI::MIDI_SEARCH();
    EXPECT_EQ(loop->openCount(), opens);
    EXPECT_EQ(loop->outputName(), out);
    EXPECT_EQ(loop->inputName(MidiTransport::Input::Instrument), in);
    EXPECT_EQ(MIDI_OUT_STRING, out);
    EXPECT_EQ(MIDI_IN_STRING, in);
    loop->setHasClient(true);
}

TEST_F(ModuleMidi, SearchWithoutAMatchingOutputSendsNothing)
{
    loop->setDestinations({QStringLiteral("Synth:in")});
    Module_MIDI::MIDI_INITIALIZE();
    Module_MIDI::MIDI_SEARCH();
    EXPECT_EQ(MIDI_IN_NUMBER, 1);
    EXPECT_TRUE(loop->sent().isEmpty());
}

// The instrument switched on after the start while no port is chosen (nothing saved, none
// picked): the status tick takes its ports as the start's search takes them, asks for it, and
// the quit saves them as a choice. A port saved (there or awaited) or picked in MIDI setup is
// never replaced so; nothing is taken before the start's own search.
TEST_F(ModuleMidi, AnInstrumentThatComesWhileNoPortIsChosenIsTakenAndSavedNeverReplacingAChoice)
{
    const QByteArray inquiry = bytes("F07E7F0601F7");
    const QStringList before = {QStringLiteral("Keys:out"), QStringLiteral("Other:x")};
    const QStringList after = {QStringLiteral("Keys:out"), QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("Other:x")};
    const struct {
        const char *what;
        QString savedOut;
        QString savedIn;
        QString picked; // chosen in MIDI setup after the start
        bool searchDue; // the start's search still to come
        QString written; // at the quit: in|out|keyboard
    } cases[] = {
        {"nothing saved, none picked", {}, {}, {}, false,
         QStringLiteral("RIR5:KBD/KNOB|RIR5:SOUND|")},
        {"an output saved, there", QStringLiteral("Synth:in"), {}, {}, false, QStringLiteral("|Synth:in|")},
        {"an output saved, awaited", QStringLiteral("Gone:in"), {}, {}, false, QStringLiteral("|Gone:in|")},
        {"an input saved", {}, QStringLiteral("Other:x"), {}, false, QStringLiteral("Other:x||")},
        {"an output picked", {}, {}, QStringLiteral("Synth:in"), false, QStringLiteral("|Synth:in|")},
        {"before the start's search", {}, {}, {}, true, QStringLiteral("||")},
    };
    // The settings file of the fixture, which a fresh MIDI layer would drop.
    const auto read = Module_MIDI::readSettings;
    const auto write = Module_MIDI::writeSettings;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loop = MidiTest::freshMidi(before, {QStringLiteral("Synth:in")});
        Module_MIDI::readSettings = read;
        Module_MIDI::writeSettings = write;
        loop->setAwaits(true);
        savedOut = c.savedOut;
        savedIn = c.savedIn;
        written.clear();
        Module_MIDI::MIDI_INITIALIZE();
        if (!c.searchDue)
            Module_MIDI::controller().searchTimer().stop();
        if (!c.picked.isEmpty())
            Module_MIDI::REACTIVATE_MIDI(QString(), c.picked);
        MidiController &tick = Module_MIDI::controller();
        tick.statusTick();
        loop->clearSent();
        // The instrument comes.
        loop->setSources(after);
        loop->setDestinations({QStringLiteral("Synth:in"), QStringLiteral("RIR5:SOUND")});
        tick.statusTick();
        const bool taken = c.written.startsWith(QStringLiteral("RIR5"));
        EXPECT_EQ(loop->outputName(), taken ? QStringLiteral("RIR5:SOUND") : c.savedOut + c.picked);
        EXPECT_EQ(loop->inputName(MidiTransport::Input::Instrument), taken ? QStringLiteral("RIR5:KBD/KNOB") : c.savedIn);
        if (taken) {
            EXPECT_EQ(loop->sent().count(inquiry), 1);
        }
        // Taken once: a later tick leaves it as it is.
        const int opens = loop->openCount();
        tick.statusTick();
        EXPECT_EQ(loop->openCount(), opens);
        EXPECT_TRUE(MIDI_RT_Module::KillMIDI());
        EXPECT_EQ(written, QStringList{c.written});
    }
    Module_MIDI::controller().searchTimer().stop();
}

TEST_F(ModuleMidi, ReactivateReopensBothAndAlwaysPolls)
{
    savedOut = QStringLiteral("Synth:in");
    Module_MIDI::MIDI_INITIALIZE();
    Module_MIDI::REACTIVATE_MIDI(-1, -1);
    EXPECT_EQ(loop->sent(), QList<QByteArray>{bytes("F07E7F0601F7")});
    loop->clearSent();
    MIDI_KBD_NUMBER = 2;
    Module_MIDI::MIDI_KBD_ACTIVATE();
    EXPECT_EQ(MIDI_KBD_STRING, QStringLiteral("Other:x"));
    // The keyboard's source chosen as input: the keyboard port gives it up.
    Module_MIDI::REACTIVATE_MIDI(2, 3);
    EXPECT_EQ(MIDI_IN_STRING, QStringLiteral("Other:x"));
    EXPECT_EQ(MIDI_OUT_STRING, QStringLiteral("RIR5:SOUND"));
    EXPECT_TRUE(MIDI_KBD_STRING.isEmpty());
    EXPECT_EQ(loop->inputRow(MidiTransport::Input::Keyboard), -1);
    EXPECT_EQ(loop->sent().size(), 1);
}

// A row clicked in MIDI setup is chosen by the name it shows, looked for in a fresh listing. Once
// two units of one name were seen in the run, each unit's rows show its ports' own names, alone or
// not, and a click chooses that very port, or nothing and says so: never the other unit, left
// alone under the plain name. A run that never saw two units of a name keeps the lone client's
// rule (a name that kept its suffix finds the lone unit of its plain name). Over the RtMidi
// transport and a stand-in service, which names the ports as a service does, JACK's way or ALSA's.
TEST_F(ModuleMidi, AClickChoosesThatVeryPortOnceTwoUnitsOfItsNameWereSeen)
{
    const QString gone = QStringLiteral("The MIDI port %1 is not there any more: it was not chosen. MIDI setup shows "
                                        "the ports there are now.");
    const std::vector<std::string> both = {"RIR5:SOUND", "RIR5-01:SOUND"};
    const struct {
        const char *what;
        std::vector<std::string> seen; // listed while the editor was on another port, "Synth:in"
        std::vector<std::string> now;  // listed when the row is clicked, before the window showed it
        QString clicked;
        QStringList rows;  // what MIDI setup lists then (beside "Synth:in")
        QString chosen;    // the output after the click: "Synth:in" when nothing was chosen
    } cases[] = {
        {"two units seen, the second gone, its row clicked", both, {"RIR5:SOUND"}, QStringLiteral("RIR5-01:SOUND"),
         {QStringLiteral("RIR5:SOUND")}, QStringLiteral("Synth:in")},
        {"two units seen, the first gone, the second's row clicked", both, {"RIR5-01:SOUND"},
         QStringLiteral("RIR5-01:SOUND"), {QStringLiteral("RIR5-01:SOUND")}, QStringLiteral("RIR5-01:SOUND")},
        {"two units seen, the first gone, its row clicked", both, {"RIR5-01:SOUND"}, QStringLiteral("RIR5:SOUND"),
         {QStringLiteral("RIR5-01:SOUND")}, QStringLiteral("Synth:in")},
        {"ALSA, two units seen, the second gone, its row clicked", {"RIR5:SOUND 24:1", "RIR5:SOUND 28:1"},
         {"RIR5:SOUND 24:1"}, QStringLiteral("RIR5:SOUND 28:1"), {QStringLiteral("RIR5:SOUND 24:1")},
         QStringLiteral("Synth:in")},
        {"never two units: the lone one found by a name that kept its suffix", {"RIR5-01:SOUND"}, {"RIR5-01:SOUND"},
         QStringLiteral("RIR5-01:SOUND"), {QStringLiteral("RIR5:SOUND")}, QStringLiteral("RIR5:SOUND")},
    };
    const auto toldBefore = Services::tellUser;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PortLog log;
        const auto listing = [](std::vector<std::string> ports) {
            ports.insert(ports.begin(), "Synth:in");
            return ports;
        };
        log.ports = listing(c.seen);
        RtMidiTransport t(QStringLiteral("Rir5ClickTest"), std::make_unique<RecordingLayer>(log));
        MIDI_Module::setTransport(&t);
        QStringList told;
        Services::tellUser = [&told](const QString &text) { told << text; };
        Module_MIDI::REACTIVATE_MIDI(QString(), QStringLiteral("Synth:in"));
        EXPECT_EQ(t.outputName(), QStringLiteral("Synth:in"));
        log.ports = listing(c.now);
        Module_MIDI::REACTIVATE_MIDI(QString(), c.clicked);
        QStringList rows;
        for (int k = 0; k < MIDIPORT_OUT_COUNT; ++k)
            rows << MIDIPORT_OUT_NAME[static_cast<std::size_t>(k + 1)];
        EXPECT_EQ(rows.join(u',').toStdString(),
                  (QStringList{QStringLiteral("Synth:in")} + c.rows).join(u',').toStdString());
        EXPECT_EQ(t.outputName().toStdString(), c.chosen.toStdString());
        EXPECT_EQ(MIDI_OUT_STRING.toStdString(), c.chosen.toStdString());
        const bool chosenNothing = c.chosen == QStringLiteral("Synth:in");
        EXPECT_EQ(told.join(u'\n').toStdString(), chosenNothing ? gone.arg(c.clicked).toStdString() : std::string());
        MIDI_Module::setTransport(loop.get());
    }
    Services::tellUser = toldBefore;
}

TEST_F(ModuleMidi, NoClientMeansOfflineWithOneMessageNamingTheCause)
{
    const QString noClient = QStringLiteral("Couldn't create a MIDI Client...");
    const QString cause = QStringLiteral("No ALSA sequencer (/dev/snd/seq) and no JACK server running.");
    // The service's cause goes on a line of its own; a service that gives none leaves the text alone.
    const std::pair<QString, QString> cases[] = {{cause, noClient + QLatin1Char('\n') + cause},
                                                 {QString(), noClient}};
    for (const auto &[given, shown] : cases) {
        QStringList told;
        Services::tellUser = [&](const QString &t) { told << t; };
        loop->setHasClient(false);
        loop->setClientFailure(given);
        Module_MIDI::MIDI_INITIALIZE();
        EXPECT_EQ(told, QStringList{shown});
        EXPECT_EQ(MIDIPORT_IN_COUNT, 0);
        EXPECT_FALSE(MIDI_Module::Poll());
    }
    Services::tellUser = [](const QString &) {};
}

TEST_F(ModuleMidi, ShutdownWritesSettingsBeforeClosingPorts)
{
    savedOut = QStringLiteral("Synth:in");
    Module_MIDI::MIDI_INITIALIZE();
    EXPECT_TRUE(MIDI_RT_Module::KillMIDI());
    EXPECT_EQ(events, QStringList{QStringLiteral("write settings, output open: 1")});
    EXPECT_EQ(loop->outputRow(), -1);
    EXPECT_EQ(written, QStringList{QStringLiteral("|Synth:in|")});
}

TEST_F(ModuleMidi, StatusTickReportsConnectedOnlyWhenTheInstrumentAnswered)
{
    MidiController &c = Module_MIDI::controller();
    QStringList spoken;
    MidiHooks::talkNow = [&](const QString &t) { spoken << t; };
    Module_MIDI::MIDI_INITIALIZE();
    MIDI_Module::Poll();
    EXPECT_TRUE(c.statusTimer().isActive());
    EXPECT_TRUE(c.statusBold());
    EXPECT_EQ(c.statusColor(), 0xFF5959u);
    // Another device answered: the text changes, but the line keeps blinking.
    c.setStatusText(QStringLiteral("Connected - Device Unknown"));
    const bool visible = c.statusVisible();
    c.statusTick();
    EXPECT_NE(c.statusVisible(), visible);
    EXPECT_TRUE(c.statusTimer().isActive());
    // The instrument itself answered.
    N_o_t_e_s::ON_LINE = true;
    c.statusTick();
    EXPECT_FALSE(c.statusTimer().isActive());
    EXPECT_TRUE(c.statusVisible());
    EXPECT_FALSE(c.statusBold());
    EXPECT_EQ(spoken, QStringList{QStringLiteral("Status VEV 5 Connected")});
    c.SetOnLine();
    EXPECT_EQ(c.statusText(), QStringLiteral("VANTORI:  VEV 5 ON-LINE"));
}

TEST_F(ModuleMidi, TheInstrumentsIdentityReplyPutsTheEditorOnLine)
{
    SimInstrument sim;
    QObject::connect(loop.get(), &LoopbackTransport::transmitted, &sim, &SimInstrument::receive);
    QObject::connect(&sim, &SimInstrument::transmit, loop.get(),
                     [&](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });
    Module_MIDI::MIDI_INITIALIZE();
    Module_MIDI::MIDI_SEARCH();
    EXPECT_TRUE(N_o_t_e_s::ON_LINE);
    EXPECT_TRUE(Module_MIDI::controller().statusText().startsWith(QStringLiteral(" VANTORI - RIR-5 Kbd-  OS version: ")))
        << qPrintable(Module_MIDI::controller().statusText());
}

// A MIDI reset is a new start of MIDI: the instrument's first answer after it runs what the start
// asks (the main window's edit-buffer request), once; a plain start, a later answer and an answer
// after a quit's shutdown run nothing.
TEST_F(ModuleMidi, TheFirstAnswerAfterAResetAsksWhatTheStartAsks)
{
    SimInstrument sim;
    QObject::connect(loop.get(), &LoopbackTransport::transmitted, &sim, &SimInstrument::receive);
    QObject::connect(&sim, &SimInstrument::transmit, loop.get(),
                     [&](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });
    QObject window;
    int asked = 0;
    Module_MIDI::WhenOnLineAfterReset(&window, [&] { ++asked; });
    const auto startAndAnswer = [] {
        Module_MIDI::MIDI_INITIALIZE();
        Module_MIDI::MIDI_SEARCH();
        EXPECT_TRUE(N_o_t_e_s::ON_LINE);
        QCoreApplication::sendPostedEvents(); // what follows the answer runs from the event loop
    };
    const struct {
        const char *what;
        std::function<void()> before;
        int asked;
    } steps[] = {
        {"the start", [] {}, 0},
        {"a reset", [] { MIDI_RT_Module::KillMIDI(MIDI_RT_Module::Ending::Reset); }, 1},
        {"another answer", [] {}, 1},
        {"a quit's shutdown", [] { MIDI_RT_Module::KillMIDI(MIDI_RT_Module::Ending::Quit); }, 1},
        {"a second reset", [] { MIDI_RT_Module::KillMIDI(MIDI_RT_Module::Ending::Reset); }, 2},
    };
    for (const auto &step : steps) {
        step.before();
        N_o_t_e_s::reset();
        startAndAnswer();
        EXPECT_EQ(asked, step.asked) << step.what;
    }
}

TEST_F(ModuleMidi, ALostIdentityRequestIsAskedAgainWhileOffLine)
{
    // The first request goes nowhere (a connection still settling, the instrument still off).
    Module_MIDI::MIDI_INITIALIZE();
    Module_MIDI::MIDI_SEARCH();
    ASSERT_FALSE(N_o_t_e_s::ON_LINE);
    const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
    ASSERT_EQ(loop->sent().count(inquiry), 1);

    // Now the instrument listens; nothing about the ports changes.
    SimInstrument sim;
    QObject::connect(loop.get(), &LoopbackTransport::transmitted, &sim, &SimInstrument::receive);
    QObject::connect(&sim, &SimInstrument::transmit, loop.get(),
                     [&](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });
    MidiController &c = Module_MIDI::controller();
    const QString shown = c.statusText();
    // Each tick a tick's length after the one before (an inquiry on its way is not asked again).
    qint64 now = PacedTimer::now();
    PacedTimer::setClock([&] { return now; });
    const auto tick = [&] {
        now += MidiController::StatusTickMs;
        c.statusTick();
    };
    for (int n = 1; n < MidiController::RepollTicks; ++n)
        tick();
    EXPECT_EQ(loop->sent().count(inquiry), 1) << "asked again too soon";
    EXPECT_FALSE(N_o_t_e_s::ON_LINE);
    EXPECT_EQ(c.statusText(), shown);
    tick();
    EXPECT_EQ(loop->sent().count(inquiry), 2);
    EXPECT_TRUE(N_o_t_e_s::ON_LINE);
    // On line: the ticks stop asking.
    for (int n = 0; n < 2 * MidiController::RepollTicks; ++n)
        tick();
    EXPECT_EQ(loop->sent().count(inquiry), 2);
    PacedTimer::setClock({});
}

TEST_F(ModuleMidi, WritesGoOutOnlyWhileTheInstrumentAnswers)
{
    // What Services::instrumentOnLine tells every write into the instrument's memory: an answer
    // since the last check, or a check still under way (its answer may take up to two seconds
    // over a cable) that began after one.
    qint64 now = 1000;
    PacedTimer::setClock([&] { return now; });
    EXPECT_FALSE(Services::instrumentOnLine());   // nothing ever answered
    N_o_t_e_s::OnLine_test();
    EXPECT_FALSE(Services::instrumentOnLine());   // a check without an answer before it
    N_o_t_e_s::ON_LINE = true;                     // the answer
    EXPECT_TRUE(Services::instrumentOnLine());
    N_o_t_e_s::OnLine_test();
    now += N_o_t_e_s::AnswerWaitMs - 1;
    EXPECT_TRUE(Services::instrumentOnLine());    // the answer may still come
    now += 1;
    EXPECT_FALSE(Services::instrumentOnLine());   // it did not: off line
    // Checks that keep coming unanswered do not carry the old answer along.
    N_o_t_e_s::OnLine_test();
    EXPECT_FALSE(Services::instrumentOnLine());
    PacedTimer::setClock(nullptr);
}

TEST_F(ModuleMidi, ControllerNamesAreFilled)
{
    // The application's open step fills them through its MIDI start-up hook.
    Module_MIDI::CCCol.clear();
    Services::midiInitialize();
    EXPECT_EQ(Module_MIDI::CCCol.size(), 128);
    Module_MIDI::LoadCCLabels();
    ASSERT_EQ(Module_MIDI::CCCol.size(), 128);
    EXPECT_EQ(Module_MIDI::CCCol[9], QStringLiteral("CC# 09"));
    EXPECT_EQ(Module_MIDI::CCCol[68], QStringLiteral("CC# 68"));
    EXPECT_EQ(Module_MIDI::CCCol[127], QStringLiteral("CC# 127"));
    EXPECT_EQ(Module_MIDI::CCCol[32], QStringLiteral("BankSelLSB"));
    EXPECT_EQ(Module_MIDI::CCCol[0], QStringLiteral("Bank Change"));
}

TEST_F(ModuleMidi, KeyboardThruPassesChannelMessagesAndClockOnlyWhenChosen)
{
    MidiTest::openOutput(*loop);
    QStringList drawn;
    int lamps = 0;
    MidiHooks::pianoNoteOnR = [&](int n) { drawn << QStringLiteral("on %1").arg(n); };
    MidiHooks::pianoNoteOffR = [&](int n) { drawn << QStringLiteral("off %1").arg(n); };
    MidiHooks::keyboardLamp = [&] { ++lamps; };
    Key_Piano_Module::VPiano_Win = true;
    Key_Piano_Module::MIDI_CH = 3;
    for (const char *m : {"933C64", "833C00", "903C64", "B00764", "F8", "F0105A06F7", "F7"})
        MIDI_Module::KeyboardThru(bytes(m));
    EXPECT_EQ(loop->sent(), (QList<QByteArray>{bytes("933C64"), bytes("833C00"), bytes("903C64"), bytes("B00764")}));
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("on 60"), QStringLiteral("off 60")}));
    EXPECT_EQ(lamps, 4);
    MIDI_Module::ClockOn = true;
    MIDI_Module::KeyboardThru(bytes("F8"));
    MIDI_Module::KeyboardThru(bytes("F0105A06F7"));
    EXPECT_EQ(loop->sent().size(), 5);
    EXPECT_EQ(loop->sent().back(), bytes("F8"));
    EXPECT_EQ(MIDI_Module::parser().PAR_ON, 0);
}

TEST_F(ModuleMidi, NrpnFromTheInstrumentMovesTheGlobalControlAndSendsNothingBack)
{
    savedIn = QStringLiteral("RIR5:KBD/KNOB");
    savedOut = QStringLiteral("RIR5:SOUND");
    Module_MIDI::MIDI_INITIALIZE();
    QList<std::pair<int, int>> moved;
    bool guarded = false;
    MidiHooks::mainParameter = [&](int n, int v) {
        moved << std::pair{n, v};
        guarded = Declarations::GONOT;
    };
    loop->clearSent();
    for (const char *m : {"B06320", "B06205", "B00602", "B0262C"})
        ASSERT_TRUE(loop->inject(MidiTransport::Input::Instrument, bytes(m)));
    EXPECT_EQ(moved, (QList<std::pair<int, int>>{{4101, 300}}));
    EXPECT_TRUE(guarded);
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_TRUE(loop->sent().isEmpty());
}

TEST_F(ModuleMidi, BankFortyProgramOneTwentySevenFromThePortChangesNothing)
{
    savedIn = QStringLiteral("RIR5:KBD/KNOB");
    Module_MIDI::MIDI_INITIALIZE();
    int selections = 0;
    MidiHooks::selectBankProgram = [&](int, int) { ++selections; };
    Program_Module::Cur_SBn = 1;
    Program_Module::Cur_SPr = 2;
    loop->inject(MidiTransport::Input::Instrument, bytes("B02028"));
    loop->inject(MidiTransport::Input::Instrument, bytes("C07F"));
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 2);
}

TEST_F(ModuleMidi, EditBufferAndGlobalDumpsFromTheInstrumentReachTheEditor)
{
    Ror_2_Module::Load_P12_Parameters();
    ASSERT_TRUE(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
    SimInstrument sim;
    QObject::connect(loop.get(), &LoopbackTransport::transmitted, &sim, &SimInstrument::receive);
    QObject::connect(&sim, &SimInstrument::transmit, loop.get(),
                     [&](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });
    savedIn = QStringLiteral("RIR5:KBD/KNOB");
    savedOut = QStringLiteral("RIR5:SOUND");
    Module_MIDI::MIDI_INITIALIZE();
    QByteArray program = SimInstrument::initialProgram(5, 5);
    sim.setEditBuffer(program);
    MIDI_Module::Send_sysex(bytes("F0105A06F7"));
    EXPECT_TRUE(N_o_t_e_s::ON_LINE);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data().size(), 4096);
    EXPECT_FALSE(Declarations::GONOT);
    QByteArray global;
    SysexHooks::globalDump = [&](const QByteArray &m) { global = m; };
    N_o_t_e_s::ON_LINE = false;
    MIDI_Module::Win_MIDI_IO = 1;
    MIDI_Module::Send_sysex(bytes("F0105A0EF7"));
    EXPECT_EQ(global, sim.globalDump());
    EXPECT_TRUE(N_o_t_e_s::ON_LINE);
    EXPECT_EQ(Module_MIDI::controller().statusText(), QStringLiteral("VANTORI:  VEV 5 ON-LINE"));
}

namespace {

// Logs the order in which the ports and the client are closed.
class ClosingOrderTransport : public LoopbackTransport
{
public:
    QStringList order;
    void closeInput(Input which) override
    {
        order << (which == Input::Instrument ? QStringLiteral("close in") : QStringLiteral("close keyboard"));
        LoopbackTransport::closeInput(which);
    }
    void closeOutput() override
    {
        order << QStringLiteral("close out");
        LoopbackTransport::closeOutput();
    }
    void shutdown() override
    {
        order << QStringLiteral("close client");
        LoopbackTransport::shutdown();
    }
};

} // namespace

TEST_F(ModuleMidi, ShutdownClosesThePortsBeforeTheClient)
{
    ClosingOrderTransport t;
    t.setSources(kSources);
    t.setDestinations(kDestinations);
    MIDI_Module::setTransport(&t);
    MIDI_RT_Module::KillMIDI();
    MIDI_Module::setTransport(loop.get());
    const qsizetype client = t.order.indexOf(QStringLiteral("close client"));
    ASSERT_GE(client, 0);
    for (const QString &port : {QStringLiteral("close in"), QStringLiteral("close keyboard"), QStringLiteral("close out")}) {
        const qsizetype closed = t.order.indexOf(port);
        EXPECT_GE(closed, 0) << qPrintable(port);
        EXPECT_LT(closed, client) << qPrintable(t.order.join(QStringLiteral(", ")));
    }
}

// The loopback loses its connection as the real transports do (MidiTransport::lose): said once,
// from the event loop, whatever is lost after it while it stands.
TEST(LoopbackTransportLoss, IsSaidOnceFromTheEventLoop)
{
    LoopbackTransport t;
    QSignalSpy lost(&t, &MidiTransport::connectionLost);
    t.setLost(QStringLiteral("The JACK server has stopped."));
    t.setLost(QStringLiteral("The MIDI port RIR5:SOUND has gone."));
    EXPECT_TRUE(t.isLost());
    EXPECT_EQ(lost.count(), 0) << "said from the event loop, not from the call that lost it";
    QCoreApplication::processEvents();
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(lost.at(0).at(0).toString(), QStringLiteral("The JACK server has stopped."));
    t.setLost({});
    EXPECT_FALSE(t.isLost());
}
