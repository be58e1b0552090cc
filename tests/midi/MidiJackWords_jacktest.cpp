// The words the editor says of what happened to the instrument's ports over a JACK server, as a
// musician meets them: a bank send handed over in the moment a cut waits to be said stops with the
// words the loss turned out to be ("has gone" when the port went meanwhile), as the notice says
// them; and an OUT row of a twin unit clicked while the IN list still waits for the unit that went
// says, in MIDI setup and in Ctrl+T's failure, which input to choose, and choosing it asks the
// instrument; a unit whose client is not active (starting, or deactivated) is no refusal; a unit
// whose process died is said gone once, and stays gone until it is back.
#include "JackEditorOnLine.h"
#include "support/EventLoopWait.h"
#include "support/JackServer.h"
#include "support/JackServerCheck.h"
#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiController.h"
#include "midi/MidiHooks.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "params/Ror_2_Module.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackProbe.h"
#include "transfer/BankClass.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"

#include <QCoreApplication>
#include <QProcess>
#include <QDeadlineTimer>
#include <QThread>
#include <array>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <memory>

using JackEditorKit::editorOnLine;

namespace {

bool waitFor(const std::function<bool()> &done, int guardMs = 15000)
{
    return TestSupport::waitFor(done, guardMs, 20, 1);
}

using JackProbe::requireServer;

void finishEditor()
{
    Transmit_Support::clearAll();
    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
    N_o_t_e_s::reset();
    MIDI_Module::MIDI_OUT_STRING.clear();
    MIDI_Module::MIDI_IN_STRING.clear();
}

// The cause a notice or stop line names ("The MIDI port X has gone: the RIR-5 …" → "the MIDI port
// X has gone").
QString causeIn(const QString &words)
{
    QString cause = words.section(QStringLiteral(": the RIR-5"), 0, 0);
    if (cause.startsWith(QLatin1String("The ")))
        cause[0] = QLatin1Char('t');
    return cause;
}

} // namespace

// The instrument's output port cut from outside (a patchbay) and, a moment later, gone with its
// unit, while a bank send is handed over in that moment: the run stops at once, and its stop line
// names what the loss turned out to be, as the notice does ("has gone"), not the cut's first words.
// The moment is short (the window waits JackTransport::CutSayMs to see whether the port goes); a
// try whose machine was slower than that (the cut said before the port went) is tried again.
TEST(MidiJackWords, ASendStoppedInTheMomentACutWaitsSaysWhatTheLossTurnedOutToBe)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    bool decided = false;
    for (int attempt = 1; attempt <= 4 && !decided; ++attempt) {
        SCOPED_TRACE(attempt);
        SimInstrument instrument;
        auto ports = std::make_unique<SimMidiPorts>(&instrument);
        ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
        JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackWordsA"));
        ASSERT_NE(editor, nullptr);
        QStringList told;
        Services::tellUser = [&](const QString &text) { told << text; };
        jack_status_t status{};
        jack_client_t *patchbay = jack_client_open("Rir5WordsPatchbay", JackNoStartServer, &status);
        ASSERT_NE(patchbay, nullptr);
        const QByteArray ours = editor->jackClientName().toLatin1() + ":outport";
        ASSERT_EQ(jack_disconnect(patchbay, ours.constData(), "RIR5:SOUND"), 0);
        // Taken by the window: off line at once, the words still to come.
        ASSERT_TRUE(waitFor([&] { return editor->isLost(); }, 5000));
        QStringList statuses;
        Declaration_Module::InitBankMemory();
        Transmit_Support::clearAll();
        WinPrgSend_supportModule::TimerSpoolPeriod = 50;
        bool stopped = false;
        TransmitRun::presenter() = [&](TransmitRun &run) {
            QObject::connect(&run, &TransmitRun::statusWritten, [&](const QString &t) { statuses << t; });
            run.StartCom_Action();
            ports.reset(); // the unit switched off: its ports go
            waitFor([&] { return run.isClosed() || (run.failed() && !statuses.isEmpty()); }, 5000);
            stopped = run.failed();
        };
        BankClass &bank = Transmit_Support::stage(2);
        for (int p = 0; p < 16; ++p)
            bank.PRG[p].INITIALIZE();
        bank.Send_Bank(4, false);
        TransmitRun::presenter() = nullptr;
        jack_client_close(patchbay);
        waitFor([&] { return !told.isEmpty(); }, 5000);
        const bool slow = !told.isEmpty() && told.first().contains(QStringLiteral("was disconnected"));
        if (!slow) {
            decided = true;
            EXPECT_TRUE(stopped);
            ASSERT_EQ(told.size(), 1) << qPrintable(told.join(QLatin1Char('|')));
            EXPECT_TRUE(told.first().startsWith(QStringLiteral("The MIDI port RIR5:SOUND has gone"))) << qPrintable(told.first());
            ASSERT_FALSE(statuses.isEmpty());
            EXPECT_EQ(statuses.back(), QStringLiteral("Stopped at U-5 01: ") + causeIn(told.first()))
                << qPrintable(statuses.join(QLatin1Char('|')));
        }
        finishEditor();
    }
    EXPECT_TRUE(decided) << "the cut was said before the port went in every try (a machine slower than the moment)";
}

// Two units of one name; RIR5, in use, goes, and the OUT row of its twin RIR5-01 is clicked while
// the IN list still waits for RIR5:KBD/KNOB: nothing can be asked, and the editor says why and
// which input to choose, in MIDI setup's status line and in Ctrl+T's failure; the IN row of
// RIR5-01 clicked, the instrument is asked and answers.
TEST(MidiJackWords, AnOutputClickedOnATwinWhileTheInputWaitsForTheUnitThatWentSaysWhichInputToChoose)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    std::array<SimInstrument, 2> units;
    std::array<std::unique_ptr<SimMidiPorts>, 2> ports;
    for (int i : {0, 1}) {
        ports[i] = std::make_unique<SimMidiPorts>(&units[i]);
        ASSERT_TRUE(ports[i]->isOpen()) << qPrintable(ports[i]->error());
    }
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackWordsB"));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->outputName(), QStringLiteral("RIR5:SOUND"));
    QStringList told;
    Services::tellUser = [&](const QString &text) { told << text; };
    ports[0]->close();
    ASSERT_TRUE(waitFor([&] { return !told.isEmpty() && editor->isLost(); })) << "the loss was not said";

    // The OUT row of RIR5-01 clicked.
    units[1].clearReceived();
    Module_MIDI::REACTIVATE_MIDI(QString(), QStringLiteral("RIR5-01:SOUND"));
    ASSERT_EQ(editor->outputName(), QStringLiteral("RIR5-01:SOUND"));
    const QString why = QStringLiteral("the MIDI input still waits for RIR5:KBD/KNOB; choose RIR5-01's input in MIDI setup");
    EXPECT_EQ(Module_MIDI::controller().statusText(), QStringLiteral("The") + why.mid(3));
    // Ctrl+T: the edit program sent to the edit buffer.
    bool toldBack = false;
    QString cause;
    ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, false, [&](bool left, const QString &c) {
        toldBack = !left;
        cause = c;
    });
    ASSERT_TRUE(waitFor([&] { return toldBack; }, 5000)) << "Ctrl+T's send was never told failed";
    EXPECT_EQ(cause, why);
    EXPECT_TRUE(units[1].received().isEmpty());

    // The IN row of RIR5-01 clicked: the loss ends, the instrument is asked and answers.
    Module_MIDI::REACTIVATE_MIDI(QStringLiteral("RIR5-01:KBD/KNOB"), QString());
    EXPECT_TRUE(waitFor([&] { return N_o_t_e_s::ON_LINE && !editor->isLost(); })) << "not on line with RIR5-01";
    EXPECT_TRUE(units[1].received().contains(QByteArray::fromHex("F07E7F0601F7")));
    finishEditor();
}

// The unit switched off and on again, and then off and on again without leaving the server (its
// client deactivated, then activated): JACK tells its ports gone as the client is not active, and
// answers a connect to a port of a client not active as it answers a refusal (-1; "Cannot connect
// ports owned by inactive clients" in the server's log), though its ports are still listed. No
// refusal: the editor connects once the unit is active again and says the port's going only, never
// a box that sends the musician to the patchbay.
TEST(MidiJackWords, APortGoneAndBackIsNoRefusal)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    SimInstrument instrument;
    auto ports = std::make_unique<SimMidiPorts>(&instrument);
    ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackWordsD"));
    ASSERT_NE(editor, nullptr);
    QStringList told;
    Services::tellUser = [&](const QString &text) { told << text; };
    ports.reset(); // switched off
    ASSERT_TRUE(waitFor([&] { return editor->isLost(); }, 5000));
    // Well past the quiet moment after which the editor reads the graph again, and the look after.
    const int inactiveMs = 4 * JackMidiClient::kReadAgainQuietMs + 2 * JackTransport::LookAgainMs;
    // Switched on: its ports first, active a moment later, as a JACK client starts.
    jack_status_t status{};
    jack_client_t *unit = jack_client_open("RIR5", JackNoStartServer, &status);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(jack_port_register(unit, "SOUND", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0), nullptr);
    ASSERT_NE(jack_port_register(unit, "KBD/KNOB", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0), nullptr);
    for (const char *round : {"a unit starting", "a unit deactivated and active again"}) {
        SCOPED_TRACE(round);
        TestSupport::waitFor([] { return false; }, inactiveMs, 20, 1);
        ASSERT_EQ(jack_activate(unit), 0);
        EXPECT_TRUE(waitFor([&] { return editor->outputConnectedTo(QStringLiteral("RIR5:SOUND")); }, 5000))
            << "never connected again";
        ASSERT_EQ(jack_deactivate(unit), 0);
        EXPECT_TRUE(waitFor([&] { return editor->isLost(); }, 5000));
    }
    TestSupport::waitFor([] { return false; }, inactiveMs, 20, 1);
    for (const QString &t : told)
        EXPECT_FALSE(t.contains(QLatin1String("refused"))) << qPrintable(t);
    jack_client_close(unit);
    finishEditor();
}

// The unit's process dies (its client killed): JACK tells its ports gone, and lists a while longer
// the ports of a client it has not cleaned up yet. The editor says the port gone once and keeps it
// gone (the quiet read of the graph does not take those ports back as the unit's), so the server
// stopping a moment later adds no second box.
TEST(MidiJackWords, AUnitWhoseProcessDiedIsSaidGoneOnceAndStaysGone)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    QProcess unit;
    unit.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    unit.start(QStringLiteral(RIR5_SIM_EXE), {QStringLiteral("--module")});
    ASSERT_TRUE(unit.waitForStarted());
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackWordsE"));
    ASSERT_NE(editor, nullptr);
    QStringList told;
    Services::tellUser = [&](const QString &text) { told << text; };
    unit.kill();
    unit.waitForFinished(5000);
    ASSERT_TRUE(waitFor([&] { return !told.isEmpty(); }, 5000)) << "the unit's going was never said";
    // Past the quiet moment after which the editor reads the graph again, and the looks after it.
    QDeadlineTimer quiet(4 * JackMidiClient::kReadAgainQuietMs + 2 * JackTransport::LookAgainMs);
    bool stayedLost = true;
    while (!quiet.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        stayedLost = stayedLost && editor->isLost();
    }
    EXPECT_TRUE(stayedLost) << "the dead unit's port taken as back";
    server.stop();
    TestSupport::waitFor([] { return false; }, 2 * JackTransport::LookAgainMs, 20, 1);
    EXPECT_EQ(told.size(), 1) << qPrintable(told.join(QLatin1Char('|')));
    EXPECT_TRUE(told.first().startsWith(QLatin1String("The MIDI port RIR5:SOUND has gone"))) << qPrintable(told.first());
    finishEditor();
}

namespace {

// The JACK library's notice thread of every client here held as the server tells a connection made
// or cut, before the client's record takes it (as a busy machine holds it), while `held`.
std::atomic<bool> g_connectionNoticesHeld{false};

} // namespace

// The instrument's port cut from outside (a patchbay) while the window has not taken the cut yet
// (the server's notice held, as on a busy machine): notes played then, and the release of one held
// since before the cut, are written into a port that reaches no one. The cut's words name them, in
// the same box, once; connected again, nothing more is said of them, and a note played then
// reaches the instrument.
TEST(MidiJackWords, NotesPlayedAsTheOutputIsCutAreNamedWithTheCutOnce)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    SimInstrument instrument;
    auto ports = std::make_unique<SimMidiPorts>(&instrument);
    ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackWordsN"));
    ASSERT_NE(editor, nullptr);
    QStringList told;
    Services::tellUser = [&](const QString &text) { told << text; };
    jack_status_t status{};
    jack_client_t *patchbay = jack_client_open("Rir5WordsPatchbayN", JackNoStartServer, &status);
    ASSERT_NE(patchbay, nullptr);
    const QByteArray ours = editor->jackClientName().toLatin1() + ":outport";
    jack_port_t *outport = jack_port_by_name(patchbay, ours.constData());
    ASSERT_NE(outport, nullptr);
    // A key held as the cut comes.
    const QByteArray key = QByteArray::fromHex("903064");
    ASSERT_TRUE(editor->send(key));
    ASSERT_TRUE(waitFor([&] { return instrument.received().contains(key); }, 5000));

    struct Held {
        Held()
        {
            g_connectionNoticesHeld = true;
            JackMidiClient::beforeConnectionNoticeForTests = [] {
                while (g_connectionNoticesHeld.load())
                    QThread::msleep(1);
            };
        }
        ~Held() { letGo(); }
        static void letGo()
        {
            g_connectionNoticesHeld = false;
            JackMidiClient::beforeConnectionNoticeForTests = nullptr;
        }
    } held;
    ASSERT_EQ(jack_disconnect(patchbay, ours.constData(), "RIR5:SOUND"), 0);
    // The cycles run on the graph without the connection (a few periods more for good measure);
    // the editor's record still has it, and the window has not looked.
    QDeadlineTimer guard(5000);
    while (jack_port_connected(outport) != 0 && !guard.hasExpired())
        QThread::msleep(1);
    QThread::msleep(100);
    ASSERT_FALSE(editor->isLost());
    instrument.clearReceived();
    EXPECT_TRUE(editor->send(QByteArray::fromHex("803000")));
    for (int k = 60; k < 65; ++k) {
        EXPECT_TRUE(editor->send(QByteArray::fromHex("90") + char(k) + char(100)));
        EXPECT_TRUE(editor->send(QByteArray::fromHex("80") + char(k) + char(0)));
    }
    guard = QDeadlineTimer(5000);
    while (editor->queuedBytes() != 0 && !guard.hasExpired())
        QThread::msleep(1);
    EXPECT_EQ(editor->queuedBytes(), 0u) << "no cycle took the notes";
    held.letGo();

    EXPECT_TRUE(waitFor([&] { return !told.isEmpty(); }, 5000)) << "the cut was never said";
    TestSupport::waitFor([] { return false; }, 4 * MidiTransport::UnreachedSayMs, 20, 1);
    EXPECT_EQ(told.join(QLatin1Char('|')).toStdString(),
              "The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE. 5 notes played meanwhile reached nothing. "
              "1 note released meanwhile reached nothing and may still sound.");
    for (const QByteArray &m : instrument.received())
        EXPECT_FALSE(m.startsWith(char(0x90)) || m.startsWith(char(0x80)))
            << "a note said lost reached the instrument: " << m.toHex().constData();

    // Connected again from outside: on line, nothing more said of the notes, and a note reaches.
    ASSERT_EQ(jack_connect(patchbay, ours.constData(), "RIR5:SOUND"), 0);
    EXPECT_TRUE(waitFor([&] { return N_o_t_e_s::ON_LINE && !editor->isLost(); })) << "not on line again";
    instrument.clearReceived();
    EXPECT_TRUE(editor->send(QByteArray::fromHex("903C64")));
    EXPECT_TRUE(waitFor([&] { return instrument.received().contains(QByteArray::fromHex("903C64")); }, 5000))
        << "a note played once connected again did not reach the instrument";
    TestSupport::waitFor([] { return false; }, 4 * MidiTransport::UnreachedSayMs, 20, 1);
    EXPECT_EQ(told.size(), 1) << qPrintable(told.join(QLatin1Char('|')));
    jack_client_close(patchbay);
    finishEditor();
}

// Notes still queued as the instrument's port is cut (the cycles stood, as a paused server stands
// them) are written by a cycle after the cut's words were said, into a port that no longer reaches
// the instrument. Their count comes after the box: it joins the cut's open box (its text grows), no
// second box. With another client's port still connected to ours (a listener), that listener had
// them: they are said as not reaching the RIR-5, not as reaching nothing.
TEST(MidiJackWords, NotesCountedAfterTheCutWasSaidJoinItsBoxAndAreWordedAsTheyWent)
{
    const QString cut = QStringLiteral("The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.");
    const struct {
        const char *what;
        bool listener;
        QString shown; // the box's text at the end
    } cases[] = {
        {"nothing else connected", false,
         cut + QStringLiteral(" 5 notes played meanwhile reached nothing. 1 note released meanwhile reached nothing "
                              "and may still sound.")},
        {"a listener stays connected", true,
         cut + QStringLiteral(" 5 notes played meanwhile did not reach the RIR-5. 1 note released meanwhile did not "
                              "reach the RIR-5 and may still sound.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OwnJackServer server;
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        struct GoesOn {
            OwnJackServer &server;
            ~GoesOn() { server.pause(false); }
        } goesOn{server};
        SimInstrument instrument;
        auto ports = std::make_unique<SimMidiPorts>(&instrument);
        ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
        JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackWordsL"));
        ASSERT_NE(editor, nullptr);
        // The boxes opened, and what each shows (grown by what joined it, as the window's box grows).
        QStringList told;
        QStringList shown;
        Services::tellUser = [&](const QString &text) {
            told << text;
            shown << text;
        };
        MidiHooks::addToNotice = [&](const QString &said, const QString &more) {
            const qsizetype box = told.lastIndexOf(said);
            if (box < 0)
                return false;
            shown[box] += QLatin1Char(' ') + more;
            return true;
        };
        jack_status_t status{};
        jack_client_t *patchbay = jack_client_open("Rir5WordsPatchbayL", JackNoStartServer, &status);
        ASSERT_NE(patchbay, nullptr);
        const QByteArray ours = editor->jackClientName().toLatin1() + ":outport";
        jack_port_t *outport = jack_port_by_name(patchbay, ours.constData());
        ASSERT_NE(outport, nullptr);
        jack_client_t *listener = jack_client_open("Rir5Listener", JackNoStartServer, &status);
        ASSERT_NE(listener, nullptr);
        ASSERT_NE(jack_port_register(listener, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0), nullptr);
        ASSERT_EQ(jack_activate(listener), 0);
        if (c.listener) {
            ASSERT_EQ(jack_connect(patchbay, ours.constData(), "Rir5Listener:in"), 0);
        }
        // A key held as the cut comes.
        const QByteArray key = QByteArray::fromHex("903064");
        ASSERT_TRUE(editor->send(key));
        ASSERT_TRUE(waitFor([&] { return instrument.received().contains(key); }, 5000));
        TestSupport::waitFor([] { return false; }, 200, 20, 1); // the listener's connection taken
        ASSERT_FALSE(editor->isLost());

        g_connectionNoticesHeld = true;
        JackMidiClient::beforeConnectionNoticeForTests = [] {
            while (g_connectionNoticesHeld.load())
                QThread::msleep(1);
        };
        struct LetGo {
            ~LetGo()
            {
                g_connectionNoticesHeld = false;
                JackMidiClient::beforeConnectionNoticeForTests = nullptr;
            }
        } letGo;
        ASSERT_EQ(jack_disconnect(patchbay, ours.constData(), "RIR5:SOUND"), 0);
        const int remaining = c.listener ? 1 : 0;
        QDeadlineTimer guard(5000);
        while (jack_port_connected(outport) != remaining && !guard.hasExpired())
            QThread::msleep(1);
        QThread::msleep(50); // the cycles run on the graph without the connection
        // The cycles stand; the key's release and five notes wait for them.
        server.pause(true);
        EXPECT_TRUE(editor->send(QByteArray::fromHex("803000")));
        for (int k = 60; k < 65; ++k) {
            EXPECT_TRUE(editor->send(QByteArray::fromHex("90") + char(k) + char(100)));
            EXPECT_TRUE(editor->send(QByteArray::fromHex("80") + char(k) + char(0)));
        }
        EXPECT_GT(editor->queuedBytes(), 0u);
        g_connectionNoticesHeld = false;
        // The cut is said before any cycle wrote the notes.
        EXPECT_TRUE(waitFor([&] { return !told.isEmpty(); }, 5000)) << "the cut was never said";
        EXPECT_EQ(told.join(QLatin1Char('|')).toStdString(), cut.toStdString());
        server.pause(false);
        guard = QDeadlineTimer(5000);
        while (editor->queuedBytes() != 0 && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(editor->queuedBytes(), 0u) << "no cycle took the notes";
        waitFor([&] { return shown.value(0) != cut; }, 5000);
        TestSupport::waitFor([] { return false; }, 4 * MidiTransport::UnreachedSayMs, 20, 1);
        EXPECT_EQ(told.size(), 1) << "a second box: " << qPrintable(told.join(QLatin1Char('|')));
        EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), c.shown.toStdString());
        for (const QByteArray &m : instrument.received())
            EXPECT_FALSE(m.startsWith(char(0x90)) && m != key) << "a note said lost reached the instrument";
        jack_client_close(listener);
        jack_client_close(patchbay);
        finishEditor();
        MidiHooks::addToNotice = [](const QString &, const QString &) { return false; };
        ports.reset();
    }
}
