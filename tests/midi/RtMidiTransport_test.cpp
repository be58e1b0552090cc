// The RtMidi service without a MIDI server: no client, nothing listed, nothing sent, no crash, and
// a cause in plain words; the display names it builds from RtMidi's port names; and, over a
// recording port layer, which clients it keeps and the order in which it closes ports and clients.
#include "RecordingPortLayer.h"
#include "midi/MidiPortLayer.h"
#include "midi/JackTransport.h"
#include "midi/LossEpisodes.h"
#include "midi/MidiBytes.h"
#include "midi/RtMidiTransport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

TEST(RtMidiTransportTest, WithoutAServerTheEditorRunsOffLine)
{
    const QByteArray saved = qgetenv("JACK_DEFAULT_SERVER");
    qputenv("JACK_DEFAULT_SERVER", "rir5-no-such-server");
    qputenv("JACK_NO_START_SERVER", "1");
    {
        JackTransport t(QStringLiteral("Rir5OfflineTest"));
        EXPECT_FALSE(t.hasClient());
        EXPECT_EQ(t.clientFailure(),
                  MidiTransport::clientFailureCause(MidiTransport::Service::Jack, MidiTransport::sequencerUsable(), {}));
        EXPECT_TRUE(t.sources().isEmpty());
        EXPECT_TRUE(t.destinations().isEmpty());
        EXPECT_FALSE(t.openOutputAt(0));
        EXPECT_FALSE(t.openInput(MidiTransport::Input::Instrument, QStringLiteral("RIR5:KBD/KNOB")));
        EXPECT_FALSE(t.send(QByteArray::fromHex("F07E7F0601F7")));
        EXPECT_EQ(t.sourceCount(), 0);
        t.shutdown();
        EXPECT_FALSE(t.restart());
    }
    if (saved.isEmpty())
        qunsetenv("JACK_DEFAULT_SERVER");
    else
        qputenv("JACK_DEFAULT_SERVER", saved);
}

TEST(RtMidiTransportTest, DisplayNamesDropWhatChangesBetweenRuns)
{
    const std::pair<const char *, const char *> cases[] = {
        {"RIR5:SOUND", "RIR5:SOUND"},
        {"RIR5-01:KBD/KNOB", "RIR5:KBD/KNOB"},
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"a2j:Port (capture): x", "a2j:Port (capture): x"},
        {"nocolon", "nocolon:"},
    };
    for (auto [rt, shown] : cases)
        EXPECT_EQ(MidiTransport::displayName(QString::fromLatin1(rt)), QString::fromLatin1(shown)) << rt;
    EXPECT_EQ(MidiTransport::clientPart(QStringLiteral("RIR5:SOUND")), QStringLiteral("RIR5"));
}

// A listing's names: a client's "-NN" (JACK) and its numbers (ALSA) are dropped while no other
// client of its name is listed, so a lone instrument has its saved name whatever it came back as;
// two clients of one name each keep what tells them apart, in either order, and so does a client
// whose name was seen on two clients earlier in the run, alone now (the transport's memory of it).
TEST(RtMidiTransportTest, TwoClientsOfOneNameAreListedApartALoneOneUnderItsPlainName)
{
    const QSet<QString> none;
    const QSet<QString> seenTwice = {QStringLiteral("RIR5")};
    const struct {
        const char *what;
        QStringList listed;
        QSet<QString> twinned;
        QStringList shown;
    } cases[] = {
        {"JACK, lone, came back renamed", {"RIR5-01:SOUND", "RIR5-01:KBD/KNOB"}, none, {"RIR5:SOUND", "RIR5:KBD/KNOB"}},
        {"JACK, two, first started first", {"RIR5:SOUND", "RIR5-01:SOUND"}, none, {"RIR5:SOUND", "RIR5-01:SOUND"}},
        {"JACK, two, listed the other way", {"RIR5-01:SOUND", "Keys-01:out", "RIR5:SOUND"}, none,
         {"RIR5-01:SOUND", "Keys:out", "RIR5:SOUND"}},
        {"JACK, two renamed", {"RIR5-02:SOUND", "RIR5-01:SOUND"}, none, {"RIR5-02:SOUND", "RIR5-01:SOUND"}},
        {"JACK, lone, its name seen twice in the run", {"RIR5-01:SOUND", "Keys-01:out"}, seenTwice,
         {"RIR5-01:SOUND", "Keys:out"}},
        {"ALSA, lone, two ports", {"RIR5:SOUND 129:0", "RIR5:KBD/KNOB 129:1"}, none, {"RIR5:SOUND", "RIR5:KBD/KNOB"}},
        {"ALSA, two",
         {"RIR5:SOUND 128:0", "Midi Through:Midi Through Port-0 14:0", "RIR5:SOUND 129:0"}, none,
         {"RIR5:SOUND 128:0", "Midi Through:Midi Through Port-0", "RIR5:SOUND 129:0"}},
        {"ALSA, lone, its name seen twice in the run", {"rir5:SOUND 129:0", "Midi Through:Midi Through Port-0 14:0"},
         seenTwice, {"rir5:SOUND 129:0", "Midi Through:Midi Through Port-0"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MidiTransport::displayNames(c.listed, c.twinned).join(u',').toStdString(),
                  c.shown.join(u',').toStdString())
            << c.what;
}

// A saved or chosen name finds its own row first; one that kept its suffix or numbers finds a
// lone client's port of its plain name (that instrument come back renamed), never one of two.
TEST(RtMidiTransportTest, ANameFindsItsOwnRowElseOnlyALoneClientsPort)
{
    const struct {
        QString name;
        QStringList rows;
        int row;
    } cases[] = {
        {"RIR5:SOUND", {"Keys:out", "RIR5:SOUND", "RIR5-01:SOUND"}, 1},
        {"rir5-01:sound", {"RIR5:SOUND", "RIR5-01:SOUND"}, 1},
        {"RIR5-01:SOUND", {"Keys:out", "RIR5:SOUND"}, 1},
        {"RIR5-02:SOUND", {"RIR5:SOUND", "RIR5-01:SOUND"}, -1},
        {"RIR5:SOUND 129:0", {"RIR5:SOUND"}, 0},
        {"RIR5:SOUND 129:0", {"RIR5:SOUND 128:0", "RIR5:SOUND 130:0"}, -1},
        {"RIR5:SOUND", {"Keys:out"}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MidiTransport::findName(c.rows, c.name), c.row) << qPrintable(c.name + " in " + c.rows.join(u','));
}

TEST(RtMidiTransportTest, AClientThatCannotBeMadeIsBlamedOnWhatIsMissing)
{
    using Service = MidiTransport::Service;
    const QString alsaError = QStringLiteral("MidiInAlsa::initialize: error creating ALSA sequencer client object.");
    const QString jackError = QStringLiteral("MidiInJack::initialize: JACK server not running?");
    // The start script's advice when it could start no JACK server (the machine's list of
    // servers full), which stands in place of "no JACK server running".
    const QString advice = QStringLiteral("JACK's list of servers on this machine is full: stop a server.");
    const struct {
        Service service;
        bool sequencer;
        QString error;
        QString advice;
        QString cause;
    } cases[] = {
        {Service::Jack, false, jackError, {}, QStringLiteral("No ALSA sequencer (/dev/snd/seq) and no JACK server running.")},
        {Service::Jack, true, jackError, {}, QStringLiteral("No JACK server is running.")},
        {Service::Jack, false, jackError, advice, QStringLiteral("No ALSA sequencer (/dev/snd/seq). ") + advice},
        {Service::Jack, true, jackError, advice, advice},
        {Service::Alsa, true, alsaError, advice,
         QStringLiteral("The ALSA sequencer (/dev/snd/seq) refused a client: error creating ALSA sequencer client object.")},
        {Service::Alsa, true, QString(), {}, QStringLiteral("The ALSA sequencer (/dev/snd/seq) refused a client.")},
    };
    for (const auto &c : cases) {
        if (c.advice.isEmpty())
            qunsetenv(MidiTransport::JackAdviceVariable);
        else
            qputenv(MidiTransport::JackAdviceVariable, c.advice.toUtf8());
        EXPECT_EQ(MidiTransport::clientFailureCause(c.service, c.sequencer, c.error).toStdString(), c.cause.toStdString())
            << qPrintable(c.error);
    }
    qunsetenv(MidiTransport::JackAdviceVariable);
}

TEST(RtMidiTransportTest, TheKeyboardInputHasAClientOnlyWhileItsPortIsOpen)
{
    PortLog log;
    RtMidiTransport t(QStringLiteral("Rir5LayerTest"), std::make_unique<RecordingLayer>(log));
    ASSERT_TRUE(t.hasClient());
    // The instrument input and the output.
    EXPECT_EQ(log.liveClients, 2) << qPrintable(log.events.join(QStringLiteral(", ")));
    t.sources();
    ASSERT_TRUE(t.openInputAt(MidiTransport::Input::Keyboard, 0));
    EXPECT_EQ(log.liveClients, 3);
    EXPECT_EQ(t.inputName(MidiTransport::Input::Keyboard), QStringLiteral("Keys:out"));
    t.closeInput(MidiTransport::Input::Keyboard);
    EXPECT_EQ(log.liveClients, 2);
    EXPECT_EQ(log.events.mid(log.events.size() - 2), (QStringList{QStringLiteral("close in2"), QStringLiteral("release in2")}));
    // A refused choice makes no client either.
    ASSERT_TRUE(t.openInputAt(MidiTransport::Input::Instrument, 1));
    EXPECT_FALSE(t.openInputAt(MidiTransport::Input::Keyboard, 1));
    EXPECT_EQ(log.liveClients, 2);
}

TEST(RtMidiTransportTest, ShutdownClosesEveryPortBeforeItsClient)
{
    PortLog log;
    RtMidiTransport t(QStringLiteral("Rir5LayerTest"), std::make_unique<RecordingLayer>(log));
    t.sources();
    t.destinations();
    ASSERT_TRUE(t.openInputAt(MidiTransport::Input::Instrument, 1));
    ASSERT_TRUE(t.openInputAt(MidiTransport::Input::Keyboard, 0));
    ASSERT_TRUE(t.openOutputAt(2));
    log.events.clear();
    t.shutdown();
    EXPECT_EQ(log.liveClients, 0);
    for (const QString &client : {QStringLiteral("in1"), QStringLiteral("in2"), QStringLiteral("out")}) {
        const qsizetype closed = log.events.indexOf(QStringLiteral("close ") + client);
        const qsizetype released = log.events.indexOf(QStringLiteral("release ") + client);
        EXPECT_GE(closed, 0) << qPrintable(client) << " never closed: " << qPrintable(log.events.join(QStringLiteral(", ")));
        EXPECT_LT(closed, released) << qPrintable(log.events.join(QStringLiteral(", ")));
    }
    // A restart makes the instrument input and the output again, not the keyboard's client.
    EXPECT_TRUE(t.restart());
    EXPECT_EQ(log.liveClients, 2);
}

// Either client refused (the output is made beside the input's first port listing): no client
// is left, the cause is told until a creation succeeds, and a client closed on purpose is no
// failure.
TEST(RtMidiTransportTest, TheCauseIsTheLastCreationsAndGoesWithTheClient)
{
    const QString cause =
        QStringLiteral("The ALSA sequencer (/dev/snd/seq) refused a client: error creating ALSA sequencer client object.");
    const struct {
        QString RecordingLayer::*refusal;
        QString text;
    } cases[] = {
        {&RecordingLayer::refusal, QStringLiteral("MidiInAlsa::initialize: error creating ALSA sequencer client object.")},
        {&RecordingLayer::outputRefusal,
         QStringLiteral("MidiOutAlsa::initialize: error creating ALSA sequencer client object.")},
    };
    for (const auto &c : cases) {
        PortLog log;
        auto layer = std::make_unique<RecordingLayer>(log);
        RecordingLayer &refusing = *layer;
        refusing.*c.refusal = c.text;
        RtMidiTransport t(QStringLiteral("Rir5LayerTest"), std::move(layer));
        EXPECT_FALSE(t.hasClient()) << qPrintable(c.text);
        EXPECT_EQ(log.liveClients, 0) << qPrintable(log.events.join(QStringLiteral(", ")));
        EXPECT_EQ(t.clientFailure(), cause) << qPrintable(c.text);
        (refusing.*c.refusal).clear();
        ASSERT_TRUE(t.restart());
        EXPECT_TRUE(t.clientFailure().isEmpty());
        t.shutdown();
        EXPECT_TRUE(t.clientFailure().isEmpty());
    }
}

// The input is made first, the output beside its port listing; what the output reports later
// (RtMidi warns through the status it was given) reaches the transport.
TEST(RtMidiTransportTest, TheOutputsLaterErrorsReachTheTransport)
{
    PortLog log;
    RtMidiTransport t(QStringLiteral("Rir5LayerTest"), std::make_unique<RecordingLayer>(log));
    ASSERT_TRUE(t.hasClient());
    EXPECT_EQ(log.events.filter(QStringLiteral("new ")), QStringList({QStringLiteral("new in1"), QStringLiteral("new out")}))
        << "the input is made first";
    t.destinations();
    ASSERT_TRUE(t.openOutputAt(2));
    EXPECT_TRUE(t.send(QByteArray("\xF8", 1)));
    log.sendWarning = QStringLiteral("MidiOutAlsa::sendMessage: error sending MIDI message to port.");
    EXPECT_FALSE(t.send(QByteArray("\xF8", 1)));
    EXPECT_EQ(t.lastError(), log.sendWarning);
}

// Lists the ports, opens the instrument input and the output, and clears what that logged.
void openInstrumentAndOutput(RtMidiTransport &t, PortLog &log)
{
    t.sources();
    t.destinations();
    ASSERT_TRUE(t.openInputAt(MidiTransport::Input::Instrument, 1));
    ASSERT_TRUE(t.openOutputAt(2));
    log.events.clear();
}

// A quit closes the ports before it returns and leaves the clients to close on their own: the
// quit goes on while they are still closing. A client made again, or the transport going, waits
// until they are closed.
TEST(RtMidiTransportTest, AQuitClosesThePortsAtOnceAndTheClientsOnTheirOwn)
{
    PortLog log;
    std::promise<void> letGo;
    log.beforeRelease = [held = letGo.get_future().share()] {
        held.wait_for(std::chrono::seconds(2)); // a quit that waits for its clients waits this long
    };
    {
        RtMidiTransport t(QStringLiteral("Rir5LayerTest"), std::make_unique<RecordingLayer>(log));
        ASSERT_NO_FATAL_FAILURE(openInstrumentAndOutput(t, log));
        t.shutdownForQuit();
        // The clients are held in their release: nothing of theirs is logged but the closes.
        EXPECT_EQ(log.events, (QStringList{QStringLiteral("close out"), QStringLiteral("close in1")}));
        EXPECT_FALSE(t.hasClient());
        EXPECT_FALSE(t.send(QByteArray::fromHex("F8")));
        letGo.set_value();
        // A restart makes its clients once the old ones are released.
        EXPECT_TRUE(t.restart());
        EXPECT_EQ(log.liveClients, 2);
        const QString events = log.events.join(QStringLiteral(", "));
        EXPECT_LT(log.events.indexOf(QStringLiteral("release in1")), log.events.indexOf(QStringLiteral("new in2"))) << qPrintable(events);
        EXPECT_LT(log.events.indexOf(QStringLiteral("release out")), log.events.lastIndexOf(QStringLiteral("new out"))) << qPrintable(events);
        t.shutdownForQuit();
    }
    // The transport gone, its clients are too.
    EXPECT_EQ(log.liveClients, 0);
}

// The event loop's end lets the clients go at once, on a thread of their own: the service takes
// tens of milliseconds to close each, which the rest of the program's end need not wait for.
TEST(RtMidiTransportTest, TheEventLoopsEndLetsTheClientsGo)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    PortLog log;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> releasedElsewhere{0};
    log.beforeRelease = [&] {
        if (std::this_thread::get_id() != mainThread)
            ++releasedElsewhere;
    };
    {
        RtMidiTransport t(QStringLiteral("Rir5LayerTest"), std::make_unique<RecordingLayer>(log));
        ASSERT_NO_FATAL_FAILURE(openInstrumentAndOutput(t, log));
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // The ports closed before the loop's end returned; the clients are closing.
        const std::lock_guard<std::mutex> held(log.lock);
        EXPECT_EQ(log.events.mid(0, 2), (QStringList{QStringLiteral("close out"), QStringLiteral("close in1")}));
        EXPECT_FALSE(t.hasClient());
        EXPECT_FALSE(t.send(QByteArray::fromHex("F8")));
    }
    EXPECT_EQ(releasedElsewhere.load(), 2);
    EXPECT_EQ(log.liveClients, 0);
}

// The first clients made on a thread of their own, as the editor's start makes them while its
// window is built: the transport is there at once, every call waits for the clients, and
// `opened` follows on the main thread. A quit before then cancels `opened`.
TEST(RtMidiTransportTest, ClientsMadeInTheBackgroundAreWaitedForByEveryCall)
{
    PortLog log;
    std::promise<void> letGo;
    log.beforeNew = [held = letGo.get_future().share()] {
        held.wait_for(std::chrono::seconds(2)); // a transport that makes them at once waits this long
    };
    {
        RtMidiTransport t(QStringLiteral("Rir5LayerTest"), std::make_unique<RecordingLayer>(log), nullptr,
                          RtMidiTransport::Opening::InBackground);
        QSignalSpy opened(&t, &MidiTransport::opened);
        // Made while the service still holds the clients back.
        EXPECT_TRUE(t.isOpening());
        EXPECT_TRUE(log.events.isEmpty()) << qPrintable(log.events.join(QStringLiteral(", ")));
        letGo.set_value();
        t.destinations();
        EXPECT_TRUE(t.hasClient());
        EXPECT_EQ(log.liveClients, 2);
        ASSERT_TRUE(t.openOutputAt(2));
        EXPECT_TRUE(t.send(QByteArray::fromHex("F8")));
        EXPECT_EQ(opened.count(), 0) << "told on the main thread, from its event loop";
        EXPECT_TRUE(opened.wait(2000));
        EXPECT_EQ(opened.count(), 1);
        EXPECT_FALSE(t.isOpening());
    }
    log.beforeNew = nullptr;
    RtMidiTransport q(QStringLiteral("Rir5LayerTest"), std::make_unique<RecordingLayer>(log), nullptr,
                      RtMidiTransport::Opening::InBackground);
    QSignalSpy opened(&q, &MidiTransport::opened);
    q.shutdownForQuit();
    EXPECT_FALSE(q.isOpening());
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.count(), 0);
    EXPECT_FALSE(q.hasClient());
}

// The ALSA sequencer gives no notice when a port goes away. The output's port gone: the next
// SysEx message is refused at once and the loss is said once; the port back under its name (with
// other numbers) is opened again and sends go out. The instrument's port gone is found by the
// watch alone, with nothing sent; the keyboard's port gone takes nothing off line.
TEST(RtMidiTransportTest, APortThatGoesAwayIsSeenAndOneThatComesBackIsOpenedAgain)
{
    using Input = MidiTransport::Input;
    const QByteArray identity = QByteArray::fromHex("F07E7F0601F7");
    const QByteArray noteOn = QByteArray::fromHex("903C64");
    PortLog log;
    log.ports = {"Keys:out 20:0", "RIR5:KBD/KNOB 24:0", "RIR5:SOUND 24:1"};
    RtMidiTransport t(QStringLiteral("Rir5WatchTest"), std::make_unique<RecordingLayer>(log));
    QSignalSpy lost(&t, &MidiTransport::connectionLost);
    ASSERT_TRUE(t.openOutput(QStringLiteral("RIR5:SOUND")));
    ASSERT_TRUE(t.openInput(Input::Instrument, QStringLiteral("RIR5:KBD/KNOB")));
    ASSERT_TRUE(t.openInput(Input::Keyboard, QStringLiteral("Keys:out")));
    ASSERT_TRUE(t.send(identity));

    // The keyboard unplugged: nothing is lost.
    log.ports = {"RIR5:KBD/KNOB 24:0", "RIR5:SOUND 24:1"};
    EXPECT_TRUE(t.send(identity));
    EXPECT_FALSE(t.isLost());

    // The instrument unplugged: the output's port is gone.
    log.ports = {"RIR5:KBD/KNOB 24:0"};
    EXPECT_FALSE(t.send(identity));
    EXPECT_TRUE(t.isLost());
    EXPECT_FALSE(t.send(noteOn));
    ASSERT_TRUE(lost.wait(2000));
    EXPECT_EQ(lost.takeFirst().at(0).toString(),
              QStringLiteral("The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE and nothing more is sent."));

    // Plugged in again under other numbers, the keyboard too: the watch opens both again.
    log.events.clear();
    log.ports = {"Keys:out 20:0", "RIR5:KBD/KNOB 28:0", "RIR5:SOUND 28:1"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return !t.isLost(); }, 5000));
    EXPECT_TRUE(log.events.contains(QStringLiteral("open out"))) << qPrintable(log.events.join(u','));
    EXPECT_TRUE(log.events.contains(QStringLiteral("open in2"))) << qPrintable(log.events.join(u','));
    EXPECT_TRUE(t.send(identity));
    EXPECT_TRUE(t.send(noteOn));
    EXPECT_EQ(t.outputName(), QStringLiteral("RIR5:SOUND"));

    // The instrument's own port gone, nothing sent: found by the watch, said once.
    log.ports = {"Keys:out 20:0", "RIR5:SOUND 28:1"};
    ASSERT_TRUE(lost.wait(5000));
    EXPECT_EQ(lost.takeFirst().at(0).toString(),
              QStringLiteral("The MIDI port RIR5:KBD/KNOB has gone: the RIR-5 is OFF-LINE and nothing more is sent."));
    EXPECT_FALSE(t.send(identity));
    QTest::qWait(1500);
    EXPECT_TRUE(lost.isEmpty());

    // A port closed by the user is not watched: closing the lost input takes the loss away.
    t.closeInput(Input::Instrument);
    EXPECT_FALSE(t.isLost());
    EXPECT_TRUE(t.send(identity));
}

// A program dump held for its moment (a pause of a minute) when the output is closed, or its port
// goes away: withdrawn at once and told failed with that cause, never told as left. A port gone
// just before a dump's moment, before the watch has looked: the port is looked at as the dump goes
// (the sequencer would take it and drop it without a word).
TEST(RtMidiTransportTest, AHeldDumpIsWithdrawnAtOnceWhenItsOutputClosesOrItsPortGoes)
{
    const QByteArray dump = QByteArray::fromHex("F0105A020000F7");
    const struct {
        const char *what;
        bool portGoes;
        int pauseMs;
        std::string cause;
    } cases[] = {
        {"the output closed", false, 60000, "the MIDI output was closed"},
        {"the port gone", true, 60000, "the MIDI port RIR5:SOUND has gone"},
        {"the port gone just before the dump's moment", true, 150, "the MIDI port RIR5:SOUND has gone"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PortLog log;
        log.ports = {"RIR5:KBD/KNOB 24:0", "RIR5:SOUND 24:1"};
        RtMidiTransport t(QStringLiteral("Rir5HeldTest"), std::make_unique<RecordingLayer>(log));
        QSignalSpy left(&t, &MidiTransport::pacedLeft);
        QSignalSpy failed(&t, &MidiTransport::pacedFailed);
        ASSERT_TRUE(t.openOutput(QStringLiteral("RIR5:SOUND")));
        const quint64 first = t.sendPaced(dump, 0);
        ASSERT_TRUE(left.wait(2000));
        EXPECT_EQ(left.takeFirst().at(0).toULongLong(), first);
        const quint64 held = t.sendPaced(dump, c.pauseMs);
        QTest::qWait(50);
        ASSERT_TRUE(failed.isEmpty());
        if (c.portGoes)
            log.ports = {"RIR5:KBD/KNOB 24:0"};
        else
            t.closeOutput();
        if (!failed.wait(RtMidiTransport::WatchMs * 2 + 2000)) {
            ADD_FAILURE() << "the held dump is still held";
            continue;
        }
        EXPECT_EQ(failed.first().at(0).toULongLong(), held);
        EXPECT_EQ(failed.first().at(1).toString().toStdString(), c.cause);
        EXPECT_TRUE(left.isEmpty());
        EXPECT_FALSE(t.withdrawPaced(held)) << "no longer held";
    }
}

// Two instruments of one name on the ALSA sequencer: listed apart by their numbers and opened by
// those names. The one in use unplugged is said and waited for, never taken for the other one,
// which stays listed under its own name; plugged in again, it is opened again.
TEST(RtMidiTransportTest, OfTwoInstrumentsOfOneNameTheOneInUseIsWaitedForAndNeverTheOther)
{
    using Input = MidiTransport::Input;
    const QByteArray identity = QByteArray::fromHex("F07E7F0601F7");
    const std::vector<std::string> both = {"RIR5:KBD/KNOB 24:0", "RIR5:SOUND 24:1", "RIR5:KBD/KNOB 28:0",
                                           "RIR5:SOUND 28:1"};
    PortLog log;
    log.ports = both;
    RtMidiTransport t(QStringLiteral("Rir5TwinsTest"), std::make_unique<RecordingLayer>(log));
    QSignalSpy lost(&t, &MidiTransport::connectionLost);
    // (The stand-in lists every port both ways.)
    const auto listed = [&t] { return t.destinations().join(QStringLiteral(", ")).toStdString(); };
    EXPECT_EQ(listed(), "RIR5:KBD/KNOB 24:0, RIR5:SOUND 24:1, RIR5:KBD/KNOB 28:0, RIR5:SOUND 28:1");
    ASSERT_TRUE(t.openOutput(QStringLiteral("RIR5:SOUND 28:1")));
    ASSERT_TRUE(t.openInput(Input::Instrument, QStringLiteral("RIR5:KBD/KNOB 28:0")));
    ASSERT_TRUE(t.send(identity));

    log.ports = {"RIR5:KBD/KNOB 24:0", "RIR5:SOUND 24:1"};
    log.events.clear();
    EXPECT_FALSE(t.send(identity));
    ASSERT_TRUE(lost.wait(2000));
    EXPECT_EQ(lost.takeFirst().at(0).toString().toStdString(),
              "The MIDI port RIR5:SOUND 28:1 has gone: the RIR-5 is OFF-LINE and nothing more is sent. The editor waits "
              "for that very unit: RIR5:SOUND 24:1, of another unit of its name, is there and is not used in its "
              "place (choose it in MIDI setup to use it).");
    EXPECT_EQ(listed(), "RIR5:KBD/KNOB 24:0, RIR5:SOUND 24:1");
    // The watch looks a few times meanwhile.
    QTest::qWait(RtMidiTransport::WatchMs * 2 + 500);
    EXPECT_TRUE(log.events.filter(QStringLiteral("open")).isEmpty()) << qPrintable(log.events.join(u','));
    EXPECT_TRUE(t.isLost());
    EXPECT_EQ(t.outputName(), QStringLiteral("RIR5:SOUND 28:1"));
    EXPECT_FALSE(t.send(identity));

    log.ports = both;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !t.isLost(); }, 5000));
    EXPECT_TRUE(log.events.contains(QStringLiteral("open out"))) << qPrintable(log.events.join(u','));
    EXPECT_TRUE(t.send(identity));
    EXPECT_EQ(t.inputName(Input::Instrument), QStringLiteral("RIR5:KBD/KNOB 28:0"));
}

// Two units of one name seen side by side once are told apart for the rest of the run: each keeps
// its numbers when the other goes (listed, chosen and named so), so that once the one in use goes
// too only a port of those very numbers is taken back. Another unit of its name coming meanwhile
// is not taken (said, naming the one waited for and the row to click in MIDI setup), whichever
// was in use; a unit never seen beside another keeps the plain name's rule (the test above: back
// under other numbers, opened).
TEST(RtMidiTransportTest, AUnitSeenBesideAnotherOfItsNameIsToldApartForTheWholeRun)
{
    const QByteArray identity = QByteArray::fromHex("F07E7F0601F7");
    const std::string first = "RIR5:SOUND 24:1";
    const std::string second = "RIR5:SOUND 28:1";
    const auto goneWords = [](const char *port) {
        return QStringLiteral("The MIDI port %1 has gone: the RIR-5 is OFF-LINE and nothing more is sent.")
            .arg(QLatin1String(port));
    };
    const auto waitingWords = [&](const char *port, const char *other) {
        return goneWords(port)
            + QStringLiteral(" The editor waits for that very unit: %1, of another unit of its name, is there and is "
                             "not used in its place (choose it in MIDI setup to use it).")
                  .arg(QLatin1String(other));
    };
    struct Step {
        const char *what;
        std::vector<std::string> listed;
        bool connected;
        QString name;  // the output's name then
        QString words; // the notice said at this step, if any
    };
    const struct {
        const char *inUse;
        const char *other; // the other unit's port, listed at the end
        std::vector<Step> steps;
    } runs[] = {
        {"RIR5:SOUND 28:1", "RIR5:SOUND 24:1",
         {
             {"the other goes", {second}, true, "RIR5:SOUND 28:1", {}},
             {"the one in use goes", {}, false, "RIR5:SOUND 28:1", goneWords("RIR5:SOUND 28:1")},
             {"the other comes back alone", {first}, false, "RIR5:SOUND 28:1",
              waitingWords("RIR5:SOUND 28:1", "RIR5:SOUND 24:1")},
             {"the one in use comes back beside it", {first, second}, true, "RIR5:SOUND 28:1", {}},
             {"both go", {}, false, "RIR5:SOUND 28:1", goneWords("RIR5:SOUND 28:1")},
             {"the one in use comes back alone under the other's numbers", {first}, false, "RIR5:SOUND 28:1",
              waitingWords("RIR5:SOUND 28:1", "RIR5:SOUND 24:1")},
         }},
        {"RIR5:SOUND 24:1", "RIR5:SOUND 28:1",
         {
             {"the other goes", {first}, true, "RIR5:SOUND 24:1", {}},
             {"the one in use goes", {}, false, "RIR5:SOUND 24:1", goneWords("RIR5:SOUND 24:1")},
             {"the one in use comes back alone", {first}, true, "RIR5:SOUND 24:1", {}},
             {"the other comes back beside it", {first, second}, true, "RIR5:SOUND 24:1", {}},
             {"the one in use goes", {second}, false, "RIR5:SOUND 24:1",
              waitingWords("RIR5:SOUND 24:1", "RIR5:SOUND 28:1")},
         }},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.inUse);
        PortLog log;
        log.ports = {first, second};
        RtMidiTransport t(QStringLiteral("Rir5TwinsRunTest"), std::make_unique<RecordingLayer>(log));
        QSignalSpy lost(&t, &MidiTransport::connectionLost);
        ASSERT_TRUE(t.openOutput(QLatin1String(run.inUse)));
        ASSERT_TRUE(t.send(identity));
        for (const Step &step : run.steps) {
            SCOPED_TRACE(step.what);
            const bool wasConnected = !t.isLost();
            log.ports = step.listed;
            t.destinations(); // the setup window open meanwhile
            if (wasConnected)
                t.send(identity); // a SysEx message looks first
            // The watch looks every WatchMs: until the port is taken back, or the notice due is said.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !t.isLost() == step.connected && (step.words.isEmpty() || !lost.isEmpty()); }, 5000));
            QCoreApplication::processEvents();
            EXPECT_EQ(!t.isLost(), step.connected);
            EXPECT_EQ(t.send(identity), step.connected);
            EXPECT_EQ(t.outputName().toStdString(), step.name.toStdString());
            if (step.words.isEmpty()) {
                EXPECT_TRUE(lost.isEmpty()) << qPrintable(lost.value(0).value(0).toString());
            } else {
                ASSERT_EQ(lost.size(), 1);
                EXPECT_EQ(lost.takeFirst().at(0).toString().toStdString(), step.words.toStdString());
            }
            lost.clear();
        }
        // The other unit, listed under its own name: MIDI setup takes it with a click.
        if (t.isLost()) {
            const QStringList rows = t.destinations();
            ASSERT_TRUE(t.openOutputAt(static_cast<int>(rows.indexOf(QLatin1String(run.other)))));
            EXPECT_FALSE(t.isLost());
            EXPECT_TRUE(t.send(identity));
        }
    }
}

// The saved ports of an instrument switched on after the editor, awaited by name: nothing is
// lost meanwhile and nothing sent; the watch opens each as it appears (the keyboard with a client
// of its own), and says the instrument is back.
TEST(RtMidiTransportTest, PortsAwaitedByNameAreOpenedAsTheyAppear)
{
    using Input = MidiTransport::Input;
    const QByteArray identity = QByteArray::fromHex("F07E7F0601F7");
    PortLog log;
    log.ports = {"Other:out 20:0"};
    RtMidiTransport t(QStringLiteral("Rir5AwaitTest"), std::make_unique<RecordingLayer>(log));
    QSignalSpy lost(&t, &MidiTransport::connectionLost);
    QSignalSpy back(&t, &MidiTransport::reconnected);
    t.awaitOutput(QStringLiteral("RIR5:SOUND"));
    t.awaitInput(Input::Instrument, QStringLiteral("RIR5:KBD/KNOB"));
    t.awaitInput(Input::Keyboard, QStringLiteral("Keys:out"));
    EXPECT_EQ(t.outputName(), QStringLiteral("RIR5:SOUND"));
    EXPECT_FALSE(t.send(identity));
    EXPECT_FALSE(t.isLost());

    log.events.clear();
    log.ports = {"Other:out 20:0", "Keys:out 21:0", "RIR5:KBD/KNOB 28:0", "RIR5:SOUND 28:1"};
    ASSERT_TRUE(back.wait(5000));
    for (const char *opened : {"open out", "open in1", "new in2", "open in2"})
        EXPECT_TRUE(log.events.contains(QLatin1String(opened))) << opened << ": " << qPrintable(log.events.join(u','));
    EXPECT_TRUE(t.send(identity));
    EXPECT_EQ(t.inputName(Input::Keyboard), QStringLiteral("Keys:out"));
    EXPECT_TRUE(lost.isEmpty());
}

// RtMidi joins a SysEx message whole in a buffer of its own before it hands it over: one longer
// than any the editor takes in (MidiBytes::MaxSysexSize) is not copied nor handed on, and is said
// once per episode; a message of the bound and those after come through.
TEST(RtMidiTransportTest, ASysexLongerThanTheBoundIsDroppedAndSaidOnce)
{
    using Input = MidiTransport::Input;
    static std::atomic<std::int64_t> now{1000000};
    LossEpisodes::clockForTests = [] { return now.load(); };
    struct Unset {
        ~Unset() { LossEpisodes::clockForTests = nullptr; }
    } unset;
    PortLog log;
    RtMidiTransport t(QStringLiteral("Rir5LongSysexTest"), std::make_unique<RecordingLayer>(log));
    ASSERT_TRUE(t.openInput(Input::Instrument, QStringLiteral("RIR5:KBD/KNOB")));
    ASSERT_EQ(log.inputs.size(), 1u);
    QList<QByteArray> received;
    QStringList said;
    QObject::connect(&t, &MidiTransport::messageReceived, &t, [&](Input, const QByteArray &m) { received.append(m); });
    QObject::connect(&t, &MidiTransport::inputLost, &t, [&](Input which, const QString &why) {
        EXPECT_EQ(which, Input::Instrument);
        said.append(why);
    });
    const auto sysex = [](std::size_t size) {
        std::vector<unsigned char> m(size, 0x11);
        m.front() = 0xF0;
        m.back() = 0xF7;
        return m;
    };
    // As RtMidi hands them, on a thread of its own.
    const auto arrive = [&](std::vector<unsigned char> m, std::int64_t atMs) {
        now = atMs;
        std::thread([&log, &m] { log.inputs[0].first(0.0, &m, log.inputs[0].second); }).join();
    };
    const std::size_t bound = MidiBytes::MaxSysexSize;
    arrive(sysex(bound + 1), 1000000);
    arrive(sysex(bound), 1001000);
    arrive(sysex(3 * bound), 1005000); // the same episode
    arrive(sysex(bound + 1), 1016000); // 11 s after the last: a new one
    arrive(sysex(7), 1016000);
    const QByteArray last = QByteArray::fromHex("F01111111111F7");
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(last); }, 2000));
    QCoreApplication::processEvents();

    QList<qsizetype> sizes;
    for (const QByteArray &m : received)
        sizes.append(m.size());
    EXPECT_EQ(sizes, (QList<qsizetype>{qsizetype(bound), 7}));
    EXPECT_TRUE(received.first() == QByteArray(reinterpret_cast<const char *>(sysex(bound).data()), qsizetype(bound)));
    const QString tooLong = QStringLiteral("A SysEx message from RIR5:KBD/KNOB was dropped: it ran past 65536 bytes, "
                                           "longer than anything the RIR-5 sends.");
    ASSERT_EQ(said.size(), 2) << qPrintable(said.join(u'\n'));
    for (const QString &line : said)
        EXPECT_EQ(line.toStdString(), tooLong.toStdString());
}
