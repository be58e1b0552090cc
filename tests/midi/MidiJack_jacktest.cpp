// The real MIDI path over a JACK server: the editor's JACK transport against the simulated
// instrument, in-process on ports of its own and as the rir5-sim program.
#include "support/EventLoopWait.h"
#include "support/JackServerCheck.h"
#include "JackEditorOnLine.h"
#include "midi/JackTransport.h"
#include "midi/LossEpisodes.h"
#include "midi/MidiBytes.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackProbe.h"
#include "support/JackOnePort.h"
#include "support/JackServer.h"
#include "support/TestSupport.h"
#include "core/ZUV_Zip.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const QString kSound = QStringLiteral("rir5:sound");
const QString kKnob = QStringLiteral("rir5:kbd/knob");

using TestSupport::waitFor;

using JackProbe::requireServer;

// The server a test pauses runs again as the test ends, however it ends (an assertion that
// returns early included), before the clients made after it close: a paused server would hold
// their close for good, and the test would hang instead of failing.
// How long a test holds a thread of the client's at most (it lets it go long before): a test that
// returns early never leaves one held for good.
constexpr int kHoldBoundMs = 20000;

struct GoesOnAtTheEnd {
    OwnJackServer &server;
    ~GoesOnAtTheEnd() { server.pause(false); }
};

QByteArray programRequest(int bank, int prog)
{
    return QByteArray::fromHex("F0105A05") + QByteArray(1, char(bank)) + QByteArray(1, char(prog)) + QByteArray(1, char(0xF7));
}

// Opens the editor's ports on the instrument's by the names the interface search looks for.
void connectEditor(JackTransport &editor)
{
    ASSERT_TRUE(editor.hasClient()) << qPrintable(editor.lastError());
    ASSERT_TRUE(waitFor([&] {
        return editor.sources().contains(kKnob, Qt::CaseInsensitive)
            && editor.destinations().contains(kSound, Qt::CaseInsensitive);
    })) << "sources: " << qPrintable(editor.sources().join(QStringLiteral(", ")))
        << " destinations: " << qPrintable(editor.destinations().join(QStringLiteral(", ")));
    ASSERT_TRUE(editor.openInput(MidiTransport::Input::Instrument, kKnob));
    ASSERT_TRUE(editor.openOutput(kSound));
    ASSERT_TRUE(JackProbe::waitUntilAnswering(editor)) << "the instrument never answered the device inquiry";
}

QByteArray requestAndWait(JackTransport &editor, const QByteArray &request)
{
    QByteArray answer;
    QObject::connect(&editor, &MidiTransport::messageReceived, &editor,
                     [&](MidiTransport::Input which, const QByteArray &m) {
                         if (which == MidiTransport::Input::Instrument && m.startsWith(char(0xF0)))
                             answer = m;
                     });
    EXPECT_TRUE(editor.send(request));
    waitFor([&] { return !answer.isEmpty(); });
    return answer;
}

} // namespace

TEST(MidiJack, ProgramRequestToInProcessInstrumentBringsTheProgramDump)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport editor(QStringLiteral("Rir5JackTestA"));
    connectEditor(editor);
    if (HasFatalFailure())
        return;
    instrument.clearReceived();

    const QByteArray answer = requestAndWait(editor, programRequest(3, 7));
    ASSERT_EQ(answer.size(), ZUV_Zip::kProgramDumpSize);
    EXPECT_EQ(answer, SimInstrument::programDump(3, 7, SimInstrument::initialProgram(3, 7)));
    EXPECT_EQ(answer.left(6), QByteArray::fromHex("F0105A020307"));
    EXPECT_EQ(ZUV_Zip::UnPackData(answer), SimInstrument::initialProgram(3, 7));
    EXPECT_EQ(instrument.received().value(0), programRequest(3, 7));
}

// The output takes a message only when it can carry it whole: messages larger than one process
// cycle's port buffer (20,003 and 40,000 bytes, and the largest its queue holds) and a program
// dump arrive byte for byte, in order; one byte more is refused and nothing of it reaches the
// instrument.
TEST(MidiJack, TheOutputRefusesAMessageItCannotCarryAndDeliversTheOthersWhole)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport editor(QStringLiteral("Rir5JackTestE"));
    connectEditor(editor);
    if (HasFatalFailure())
        return;
    const auto sysex = [](int length) {
        QByteArray m(length, char(0x2A));
        m[0] = char(0xF0);
        m[length - 1] = char(0xF7);
        for (int i = 1; i < length - 1; ++i)
            m[i] = char((i * 11) & 0x7F);
        return m;
    };
    const QByteArray marker = QByteArray::fromHex("F07E7F0601F7");
    struct Case {
        int length;
        bool carried;
    };
    for (const Case c : {Case{JackMidiClient::kLargestMessage + 1, false}, Case{20003, true}, Case{40000, true},
                         Case{JackMidiClient::kLargestMessage, true}, Case{ZUV_Zip::kProgramDumpSize, true}}) {
        instrument.clearReceived();
        const QByteArray message = sysex(c.length);
        EXPECT_EQ(editor.send(message), c.carried) << c.length;
        if (!c.carried) {
            EXPECT_TRUE(editor.lastError().contains(QString::number(c.length))) << qPrintable(editor.lastError());
        }
        // The inquiry sent after it comes back once everything before it has arrived.
        ASSERT_TRUE(editor.send(marker));
        ASSERT_TRUE(waitFor([&] { return instrument.received().contains(marker); })) << c.length;
        const QList<QByteArray> expected = c.carried ? QList<QByteArray>{message, marker} : QList<QByteArray>{marker};
        EXPECT_EQ(instrument.received(), expected) << c.length;
    }
}

TEST(MidiJack, OurOwnPortsAreNeverListed)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    JackTransport editor(QStringLiteral("Rir5JackTestB"));
    ASSERT_TRUE(editor.hasClient()) << qPrintable(editor.lastError());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen());
    // Listed once the server's notice of them has reached the editor's record.
    ASSERT_TRUE(waitFor([&] {
        return editor.sources().contains(kKnob, Qt::CaseInsensitive)
            && editor.destinations().contains(kSound, Qt::CaseInsensitive);
    }));
    ASSERT_TRUE(editor.openInput(MidiTransport::Input::Instrument, kKnob));
    ASSERT_TRUE(editor.openOutput(kSound));
    for (const QString &name : editor.sources() + editor.destinations())
        EXPECT_FALSE(name.startsWith(QStringLiteral("Rir5JackTestB"))) << qPrintable(name);
}

// One fixed client name, by which patchbays find the editor's connections again at every start;
// a second editor gets the unique name the server gives it, and neither lists the other's ports.
TEST(MidiJack, TheClientHasOneFixedNameAndASecondEditorTheServersUniqueOne)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    JackTransport first;
    JackTransport second;
    ASSERT_TRUE(first.hasClient()) << qPrintable(first.lastError());
    ASSERT_TRUE(second.hasClient()) << qPrintable(second.lastError());
    EXPECT_EQ(first.jackClientName(), QStringLiteral("Rir5Editor"));
    EXPECT_NE(second.jackClientName(), first.jackClientName());
    EXPECT_EQ(MidiTransport::clientPart(MidiTransport::displayName(second.jackClientName() + QStringLiteral(":x"))),
              QStringLiteral("Rir5Editor"));
    for (const QString &name : first.sources() + second.destinations())
        EXPECT_FALSE(name.startsWith(QStringLiteral("Rir5Editor"))) << qPrintable(name);
}

// A patchbay disconnects the editor's output from the instrument: lost, said once, every send
// refused, and so it stays while unrelated clients add and remove ports; the patchbay connecting
// it again brings it back.
TEST(MidiJack, AConnectionCutFromOutsideStaysLostUntilConnectedAgain)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport editor(QStringLiteral("Rir5JackCut"));
    connectEditor(editor);
    if (HasFatalFailure())
        return;
    QStringList told;
    int back = 0;
    QObject::connect(&editor, &MidiTransport::connectionLost, &editor, [&](const QString &why) { told << why; });
    QObject::connect(&editor, &MidiTransport::reconnected, &editor, [&] { ++back; });
    jack_status_t status{};
    jack_client_t *patchbay = jack_client_open("Rir5Patchbay", JackNoStartServer, &status);
    ASSERT_NE(patchbay, nullptr);
    ASSERT_EQ(jack_activate(patchbay), 0);
    const QByteArray ours = (editor.jackClientName() + QStringLiteral(":outport")).toLocal8Bit();
    const char *const theirs = "RIR5:SOUND";
    const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");

    ASSERT_EQ(jack_disconnect(patchbay, ours.constData(), theirs), 0);
    EXPECT_TRUE(waitFor([&] { return !told.isEmpty(); }));
    EXPECT_TRUE(editor.isLost());
    for (int round = 0; round < 3; ++round) {
        // Another client's port comes and goes.
        const QString other = QStringLiteral("Rir5Patchbay:other%1").arg(round);
        jack_port_t *port = jack_port_register(patchbay, qPrintable(other.mid(other.indexOf(u':') + 1)),
                                               JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        ASSERT_NE(port, nullptr);
        EXPECT_TRUE(waitFor([&] { return editor.sources().contains(other); }));
        jack_port_unregister(patchbay, port);
        EXPECT_TRUE(waitFor([&] { return !editor.sources().contains(other); }));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_TRUE(editor.isLost()) << round;
        EXPECT_FALSE(editor.send(inquiry)) << round;
    }
    // Whatever the last changes would still bring is in before the count.
    QDeadlineTimer settled(500);
    while (!settled.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(told, QStringList{QStringLiteral("The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.")});
    EXPECT_EQ(back, 0);

    ASSERT_EQ(jack_connect(patchbay, ours.constData(), theirs), 0);
    EXPECT_TRUE(waitFor([&] { return !editor.isLost() && back == 1; }));
    instrument.clearReceived();
    EXPECT_TRUE(editor.send(inquiry));
    EXPECT_TRUE(waitFor([&] { return instrument.received().contains(inquiry); }));
    EXPECT_EQ(told.size(), 1);
    jack_client_close(patchbay);
}

// A connection JACK refuses (a port gone meanwhile) is told as JACK would make it: from the port
// that sends to the port that takes, whichever of them is ours.
TEST(MidiJack, AConnectionJackRefusesIsToldFromTheSendingPortToTheTakingOne)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    QString error;
    std::unique_ptr<JackMidiClient> client = JackMidiClient::open("Rir5ConnectWords", error);
    ASSERT_NE(client, nullptr) << qPrintable(error);
    const int in = client->addPort("in", JackMidiClient::Direction::In, error);
    const int out = client->addPort("out", JackMidiClient::Direction::Out, error);
    ASSERT_GE(in, 0) << qPrintable(error);
    ASSERT_GE(out, 0) << qPrintable(error);
    const QString ours = QString::fromStdString(client->name());
    const struct {
        const char *port;
        int ourPort;
        std::string theirs;
        QString told;
    } cases[] = {
        {"input", in, "Rir5NoSuchClient:out", QStringLiteral("JACK refused to connect Rir5NoSuchClient:out to %1:in.").arg(ours)},
        {"output", out, "Rir5NoSuchClient:in", QStringLiteral("JACK refused to connect %1:out to Rir5NoSuchClient:in.").arg(ours)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port);
        error.clear();
        bool refused = false;
        EXPECT_FALSE(client->connectTo(c.ourPort, c.theirs, error, &refused));
        EXPECT_EQ(error.toStdString(), c.told.toStdString());
        EXPECT_TRUE(refused);
    }
}

// ---- input that comes faster than the editor takes it --------------------------------------

namespace {

// A plain JACK client that sends exactly the events it is given, pieces of SysEx messages
// included, in order, as many per process cycle as its port's buffer takes; the events up to
// `released` go out. While `pinging`, a short message goes out every cycle as well.
struct RawSender : JackOnePort {
    static inline const std::vector<unsigned char> kPing = {0xF0, 0x7D, 0x00, 0xF7};
    std::vector<std::vector<unsigned char>> events;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> released{0};
    std::atomic<bool> pinging{false};

    ~RawSender() { close(); }
    bool open(const char *name) { return openClient(name) && activate("out", JackPortIsOutput, &RawSender::process, this); }
    // Publishes events [0, upTo): they are written before, and never changed after.
    void release(std::size_t upTo) { released.store(upTo, std::memory_order_release); }
    std::string portName() const { return jack_port_name(port); }
    static int process(jack_nframes_t frames, void *arg)
    {
        auto *self = static_cast<RawSender *>(arg);
        void *buffer = jack_port_get_buffer(self->port, frames);
        jack_midi_clear_buffer(buffer);
        if (self->pinging.load())
            jack_midi_event_write(buffer, 0, kPing.data(), kPing.size());
        std::size_t i = self->next.load(std::memory_order_relaxed);
        const std::size_t end = self->released.load(std::memory_order_acquire);
        for (; i < end; ++i) {
            const std::vector<unsigned char> &e = self->events[i];
            if (jack_midi_max_event_size(buffer) < e.size() || jack_midi_event_write(buffer, 0, e.data(), e.size()) != 0)
                break;
        }
        self->next.store(i, std::memory_order_release);
        return 0;
    }
};

std::vector<unsigned char> sysexOf(std::size_t size, unsigned char fill)
{
    std::vector<unsigned char> m(size, fill);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

QByteArray bytesOf(const std::vector<unsigned char> &event)
{
    return QByteArray(reinterpret_cast<const char *>(event.data()), qsizetype(event.size()));
}

// A few process cycles of the server `client` is on: every cycle of every client has run meanwhile.
bool fewCycles(jack_client_t *client)
{
    const jack_nframes_t from = jack_frame_time(client);
    return waitFor([&] { return jack_frame_time(client) - from > 4 * jack_get_buffer_size(client); });
}

// Holds every JackMidiClient's notice thread, from its next wake on, while `held` (a busy machine
// that gives it no time); `whileHeld` runs on it each time it wakes. Let go at the end.
struct NoticeHold {
    static inline std::atomic<bool> held{false};
    static inline std::function<void()> whileHeld;
    NoticeHold()
    {
        JackMidiClient::beforeTakingForTests = [] {
            if (whileHeld)
                whileHeld();
            while (held.load())
                QThread::msleep(1);
        };
    }
    ~NoticeHold()
    {
        held = false;
        JackMidiClient::beforeTakingForTests = nullptr;
        whileHeld = nullptr;
    }
};

// The clock the losses of input are timed by, moved on by the test.
struct TestClock {
    static inline std::atomic<std::int64_t> nowMs{0};
    explicit TestClock(std::int64_t startMs)
    {
        nowMs = startMs;
        LossEpisodes::clockForTests = [] { return nowMs.load(); };
    }
    ~TestClock() { LossEpisodes::clockForTests = nullptr; }
    void advanceMs(std::int64_t ms) { nowMs += ms; }
};

// Whole messages that fill the queue to the notice thread but for a little under one of them
// (what is then put into it finds no room while the notice thread is held).
std::vector<std::vector<unsigned char>> queueFillers()
{
    const std::size_t fillerSize = 2040;
    const std::size_t fillers =
        (JackMidiClient::kInQueueBytes - 1) / JackMidiClient::EventQueue::recordBytes(fillerSize) - 1;
    std::vector<std::vector<unsigned char>> events;
    for (std::size_t i = 0; i < fillers; ++i)
        events.push_back(sysexOf(fillerSize, static_cast<unsigned char>(1 + i % 100)));
    return events;
}

// The editor's instrument input fed by a sender of the test's own: what the editor hands on and
// what it says of lost input.
struct InputRig {
    RawSender sender;
    std::unique_ptr<JackTransport> editor;
    QList<QByteArray> received;
    QStringList said;

    // Opens both and connects the sender to the editor's instrument input: the connection carries
    // events when it returns.
    void open()
    {
        ASSERT_TRUE(sender.open("Rir5FloodSender"));
        editor = std::make_unique<JackTransport>(QStringLiteral("Rir5FloodEditor"));
        ASSERT_TRUE(editor->hasClient()) << qPrintable(editor->lastError());
        const QString source = QStringLiteral("Rir5FloodSender:out");
        ASSERT_TRUE(waitFor([&] { return editor->sources().contains(source); }));
        ASSERT_TRUE(editor->openInput(MidiTransport::Input::Instrument, source)) << qPrintable(editor->lastError());
        QObject::connect(editor.get(), &MidiTransport::messageReceived, editor.get(),
                         [this](MidiTransport::Input, const QByteArray &m) { received.append(m); });
        QObject::connect(editor.get(), &MidiTransport::inputLost, editor.get(),
                         [this](MidiTransport::Input which, const QString &why) {
                             EXPECT_EQ(which, MidiTransport::Input::Instrument);
                             said.append(why);
                         });
        // From the server's next graph change on.
        sender.pinging = true;
        ASSERT_TRUE(waitFor([&] { return got(bytesOf(RawSender::kPing)); }));
        sender.pinging = false;
    }
    bool got(const QByteArray &m) const { return received.contains(m); }
    std::size_t add(const std::vector<unsigned char> &event)
    {
        sender.events.push_back(event);
        return sender.events.size();
    }
    // Lets the events added so far go out, and waits until the editor's cycles have taken them.
    bool sendAll()
    {
        const std::size_t all = sender.events.size();
        sender.release(all);
        return waitFor([&] { return sender.next.load() == all; }) && fewCycles(sender.client);
    }
    // What the editor said, once what is still on its way is in.
    QStringList settledSaid()
    {
        QDeadlineTimer settled(300);
        while (!settled.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return said;
    }
    // Every message handed on is one of `sent`, whole, and all of them came, in their order: no
    // piece joined to another across a gap.
    void expectExactly(const QList<QByteArray> &sent)
    {
        received.removeAll(bytesOf(RawSender::kPing));
        for (const QByteArray &m : received)
            EXPECT_TRUE(sent.contains(m)) << "handed on, never sent so: " << m.size() << " bytes, "
                                          << qPrintable(TestSupport::hex(m.left(8))) << " … "
                                          << qPrintable(TestSupport::hex(m.right(4)));
        EXPECT_EQ(received.size(), sent.size());
        EXPECT_TRUE(received == sent) << "not the whole messages sent, in their order";
    }
};

const QString kSaidFull = QStringLiteral("Some MIDI input from Rir5FloodSender:out was lost: it came faster than the "
                                         "editor could take it. What was being received may be incomplete.");

} // namespace

// The notice thread held up (a busy machine) while a flood comes in on the editor's instrument
// input: the queue from the process cycle fills, and what finds no room is lost. Across the gaps,
// a SysEx message whose first piece got in and whose last piece got in after its middle was lost
// must never be handed on joined: every message the editor gets is one that was sent, whole. The
// loss is said once, naming the port.
TEST(MidiJack, InputLostToAFullQueueNeverJoinsTheSidesOfTheGapAndIsSaidOnce)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    InputRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.open());
    QList<QByteArray> whole;
    for (const auto &filler : queueFillers()) {
        rig.add(filler);
        whole.append(bytesOf(filler));
    }
    // Then pieces: the first piece of a message (F0 and data) that fits, its middle that does
    // not, its last piece (data and F7) that fits again; over and over, so that the queue runs
    // full within them whatever the little left is exactly (a middle piece is larger than that
    // little, so none of these messages ever gets in whole).
    for (int k = 0; k < 40; ++k) {
        std::vector<unsigned char> first(100, static_cast<unsigned char>(0x20 + k));
        first.front() = 0xF0;
        rig.add(first);
        rig.add(std::vector<unsigned char>(4500, 0x11));
        rig.add({0x12, 0x13, 0xF7});
    }
    const std::vector<unsigned char> marker = {0xF0, 0x7D, 0x01, 0xF7};

    NoticeHold hold;
    // Held from its next wake on (the last pings may still come in before: they are left out).
    NoticeHold::held = true;
    ASSERT_TRUE(fewCycles(rig.sender.client));
    ASSERT_TRUE(rig.sendAll()) << rig.sender.next.load() << " of " << rig.sender.events.size();
    NoticeHold::held = false;
    // The marker only once the queue has room again (the fillers taken out of it), else it could
    // be lost too.
    ASSERT_TRUE(waitFor([&] { return rig.got(whole.last()); }));
    rig.add(marker);
    rig.sendAll();
    ASSERT_TRUE(waitFor([&] { return rig.got(bytesOf(marker)); }));

    whole.append(bytesOf(marker));
    rig.expectExactly(whole);
    // Said once, though the loss came back again and again.
    const QStringList said = rig.settledSaid();
    ASSERT_EQ(said.size(), 1) << qPrintable(said.join(QLatin1Char('\n')));
    EXPECT_EQ(said.first().toStdString(), kSaidFull.toStdString());
}

// Losses that keep coming while the notice thread is held up for longer than an episode lasts
// are one episode, said once: the episode is timed from when the losses happened, not from when
// the notice thread could look. A loss long after the last one is a new episode, said again.
TEST(MidiJack, ALossEpisodeIsSaidOnceHoweverLongTheNoticeThreadIsHeldUp)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    InputRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.open());
    TestClock clock(1000000);
    NoticeHold hold;
    // The queue filled while the notice thread is held, then messages that find no room.
    const auto lossesAfterFilling = [&](bool fill) {
        QByteArray last;
        if (fill) {
            for (const auto &filler : queueFillers()) {
                rig.add(filler);
                last = bytesOf(filler);
            }
        }
        for (int k = 0; k < 3; ++k)
            rig.add(sysexOf(3000, 0x30));
        return last;
    };
    const auto heldSending = [&] {
        NoticeHold::held = true;
        ASSERT_TRUE(fewCycles(rig.sender.client));
        ASSERT_TRUE(rig.sendAll());
    };
    const auto letGoAndTake = [&](const QByteArray &last) {
        NoticeHold::held = false;
        ASSERT_TRUE(waitFor([&] { return rig.got(last); }));
    };

    // The first losses, said when the notice thread can look again.
    QByteArray last = lossesAfterFilling(true);
    ASSERT_NO_FATAL_FAILURE(heldSending());
    ASSERT_NO_FATAL_FAILURE(letGoAndTake(last));
    ASSERT_EQ(rig.settledSaid().size(), 1);
    // Held up again for 12 s, losses coming every 4 s meanwhile: the same episode.
    clock.advanceMs(4000);
    last = lossesAfterFilling(true);
    ASSERT_NO_FATAL_FAILURE(heldSending());
    for (int step = 0; step < 2; ++step) {
        clock.advanceMs(4000);
        lossesAfterFilling(false);
        ASSERT_TRUE(rig.sendAll());
    }
    ASSERT_NO_FATAL_FAILURE(letGoAndTake(last));
    EXPECT_EQ(rig.settledSaid().size(), 1) << qPrintable(rig.said.join(QLatin1Char('\n')));
    // 18 s without a loss: the next one is a new episode.
    clock.advanceMs(18000);
    last = lossesAfterFilling(true);
    ASSERT_NO_FATAL_FAILURE(heldSending());
    ASSERT_NO_FATAL_FAILURE(letGoAndTake(last));
    const QStringList said = rig.settledSaid();
    ASSERT_EQ(said.size(), 2) << qPrintable(said.join(QLatin1Char('\n')));
    EXPECT_EQ(said.last(), kSaidFull);
}

// A cycle of the editor's that does not follow the last one (the server skipped cycles of ours:
// an xrun) may have lost what came meanwhile. The first piece of a SysEx message taken before
// it and the last piece of one taken after it are never handed on joined; the message cut is said
// once. A skipped cycle while nothing is under way cuts nothing and says nothing. (The cycle is
// made to skip by moving on the frame time the editor's cycle reads.)
TEST(MidiJack, ASkippedCycleNeverJoinsTheSidesOfTheGapAndIsSaidOnce)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    struct Unshift {
        ~Unshift() { JackMidiClient::frameShiftForTests = 0; }
    } unshift;
    TestClock clock(1000000);
    InputRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.open());
    const std::uint32_t period = jack_get_buffer_size(rig.sender.client);
    std::vector<unsigned char> head(100, 0x21);
    head.front() = 0xF0;
    rig.add(head);
    ASSERT_TRUE(rig.sendAll());
    JackMidiClient::frameShiftForTests += 3 * period;
    ASSERT_TRUE(fewCycles(rig.sender.client));
    const std::vector<unsigned char> whole = sysexOf(50, 0x05);
    rig.add({0x12, 0x13, 0xF7});
    rig.add(whole);
    ASSERT_TRUE(rig.sendAll());
    ASSERT_TRUE(waitFor([&] { return rig.got(bytesOf(whole)); }));
    // Long after, a skip while nothing arrives, then a message.
    clock.advanceMs(30000);
    JackMidiClient::frameShiftForTests += 5 * period;
    ASSERT_TRUE(fewCycles(rig.sender.client));
    const std::vector<unsigned char> marker = {0xF0, 0x7D, 0x01, 0xF7};
    rig.add(marker);
    ASSERT_TRUE(rig.sendAll());
    ASSERT_TRUE(waitFor([&] { return rig.got(bytesOf(marker)); }));

    rig.expectExactly({bytesOf(whole), bytesOf(marker)});
    const QStringList said = rig.settledSaid();
    ASSERT_EQ(said.size(), 1) << qPrintable(said.join(QLatin1Char('\n')));
    EXPECT_EQ(said.first().toStdString(),
              "Some MIDI input from Rir5FloodSender:out was lost: the JACK server skipped a cycle (an xrun) while a "
              "SysEx message was arriving, and that message was dropped.");
}

namespace {
JackMidiClient *g_watchedClient = nullptr;
int g_watchedPort = -1;
std::atomic<std::size_t> g_mostJoined{0};
std::atomic<std::size_t> g_lastJoined{0};
} // namespace

// A SysEx message that never ends (F0, then data bytes without end) is not joined without a
// bound: what is joined of it never grows past MidiBytes::MaxSysexSize (read on the notice
// thread each time it wakes), the rest is dropped up to the next status byte, and that is said
// once. Messages before and after it come whole.
TEST(MidiJack, AnEndlessSysexIsJoinedNoFurtherThanItsBoundAndSaidOnce)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    RawSender sender;
    ASSERT_TRUE(sender.open("Rir5EndlessSender"));
    std::mutex lock;
    QList<QByteArray> received;
    std::vector<JackMidiClient::Loss> said;
    QString error;
    std::unique_ptr<JackMidiClient> client = JackMidiClient::open(
        "Rir5Endless", error,
        [&](int, const QByteArray &m) {
            const std::lock_guard<std::mutex> held(lock);
            received.append(m);
        },
        {},
        [&](int, JackMidiClient::Loss why) {
            const std::lock_guard<std::mutex> held(lock);
            said.push_back(why);
        });
    ASSERT_NE(client, nullptr) << qPrintable(error);
    const int in = client->addPort("in", JackMidiClient::Direction::In, error);
    ASSERT_GE(in, 0) << qPrintable(error);
    ASSERT_TRUE(client->connectTo(in, sender.portName(), error)) << qPrintable(error);
    const auto got = [&](const QByteArray &m) {
        const std::lock_guard<std::mutex> held(lock);
        return received.contains(m);
    };
    sender.pinging = true;
    ASSERT_TRUE(waitFor([&] { return got(bytesOf(RawSender::kPing)); }));
    sender.pinging = false;
    ASSERT_TRUE(fewCycles(sender.client));

    g_watchedClient = client.get();
    g_watchedPort = in;
    g_mostJoined = 0;
    NoticeHold hold;
    NoticeHold::whileHeld = [] {
        g_lastJoined = g_watchedClient->joining(g_watchedPort);
        if (g_lastJoined.load() > g_mostJoined.load())
            g_mostJoined = g_lastJoined.load();
    };
    // A program dump in pieces, then 200 KB of a message without end, then a message.
    const std::vector<unsigned char> dump = sysexOf(std::size_t(ZUV_Zip::kProgramDumpSize), 0x02);
    for (std::size_t at = 0; at < dump.size(); at += 1000)
        sender.events.emplace_back(dump.begin() + std::ptrdiff_t(at),
                                   dump.begin() + std::ptrdiff_t(std::min(dump.size(), at + 1000)));
    std::vector<unsigned char> endless(1000, 0x11);
    endless.front() = 0xF0;
    sender.events.push_back(endless);
    for (int k = 0; k < 200; ++k)
        sender.events.push_back(std::vector<unsigned char>(1000, static_cast<unsigned char>(k % 0x80)));
    const std::vector<unsigned char> marker = {0xF0, 0x7D, 0x01, 0xF7};
    sender.events.push_back(marker);
    sender.release(sender.events.size());
    ASSERT_TRUE(waitFor([&] { return got(bytesOf(marker)); }));
    // Woken once more: what it held of the endless message is let go by then.
    sender.pinging = true;
    ASSERT_TRUE(fewCycles(sender.client));
    sender.pinging = false;
    ASSERT_TRUE(fewCycles(sender.client));
    client.reset();

    EXPECT_GT(g_mostJoined.load(), 0u) << "never seen joining";
    EXPECT_LE(g_mostJoined.load(), std::size_t(MidiBytes::MaxSysexSize));
    EXPECT_EQ(g_lastJoined.load(), 0u);
    received.removeAll(bytesOf(RawSender::kPing));
    EXPECT_EQ(received, (QList<QByteArray>{bytesOf(dump), bytesOf(marker)}));
    EXPECT_EQ(said, std::vector<JackMidiClient::Loss>{JackMidiClient::Loss::TooLong});
}

namespace {
jack_client_t *g_onlooker = nullptr;
std::string g_closingPort;
std::atomic<bool> g_ranAfterClose{false};

// Whether the port is still there, as another client of the server sees it.
bool closingPortThere()
{
    return jack_port_by_name(g_onlooker, g_closingPort.c_str()) != nullptr;
}
} // namespace

// A client destroyed while its notice thread is held up (a busy machine) with lost input still
// to be said: the notice thread ends before the client is closed, so nothing it does (saying the
// loss names the port) can reach a client being freed, and the loss is not said any more.
TEST(MidiJack, TheNoticeThreadEndsBeforeItsClientIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    RawSender sender;
    ASSERT_TRUE(sender.open("Rir5ClosingSender"));
    std::atomic<int> said{0};
    std::atomic<bool> pinged{false};
    QString error;
    std::unique_ptr<JackMidiClient> client = JackMidiClient::open(
        "Rir5Closing", error, [&](int, const QByteArray &m) { pinged = pinged || m == bytesOf(RawSender::kPing); }, {},
        [&](int, JackMidiClient::Loss) { ++said; });
    ASSERT_NE(client, nullptr) << qPrintable(error);
    const int in = client->addPort("in", JackMidiClient::Direction::In, error);
    ASSERT_GE(in, 0) << qPrintable(error);
    ASSERT_TRUE(client->connectTo(in, sender.portName(), error)) << qPrintable(error);
    sender.pinging = true;
    ASSERT_TRUE(waitFor([&] { return pinged.load(); }));
    sender.pinging = false;
    ASSERT_TRUE(fewCycles(sender.client));

    g_onlooker = sender.client;
    g_closingPort = client->portName(in);
    g_ranAfterClose = false;
    ASSERT_TRUE(closingPortThere());
    NoticeHold hold;
    // Held until let go, or until its client is closed under it.
    NoticeHold::whileHeld = [] {
        while (NoticeHold::held.load() && closingPortThere())
            QThread::msleep(1);
        if (!closingPortThere())
            g_ranAfterClose = true;
    };
    NoticeHold::held = true;
    ASSERT_TRUE(fewCycles(sender.client));
    for (const auto &filler : queueFillers())
        sender.events.push_back(filler);
    for (int k = 0; k < 3; ++k)
        sender.events.push_back(sysexOf(3000, 0x30));
    sender.release(sender.events.size());
    ASSERT_TRUE(waitFor([&] { return sender.next.load() == sender.events.size(); }));
    ASSERT_TRUE(fewCycles(sender.client));

    std::thread closing([&client] { client.reset(); });
    // Closed meanwhile only when the destructor does not wait for the notice thread first.
    waitFor([] { return !closingPortThere(); }, 1000);
    const bool closedWhileHeld = !closingPortThere();
    NoticeHold::held = false;
    closing.join();

    EXPECT_FALSE(closedWhileHeld) << "the client was closed while its notice thread still ran";
    EXPECT_FALSE(g_ranAfterClose.load()) << "the notice thread ran on after its client was closed";
    EXPECT_EQ(said.load(), 0) << "the loss was said by a client being destroyed";
}

TEST(MidiJack, ProgramRequestToTheSimulatorProgram)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(RIR5_SIM_EXE), {QStringLiteral("--module")});
    ASSERT_TRUE(sim.waitForStarted());
    JackTransport editor(QStringLiteral("Rir5JackTestC"));
    connectEditor(editor);
    if (!HasFatalFailure()) {
        const QByteArray answer = requestAndWait(editor, programRequest(31, 15));
        ASSERT_EQ(answer.size(), ZUV_Zip::kProgramDumpSize) << qPrintable(TestSupport::hex(answer.left(16)));
        EXPECT_EQ(answer, SimInstrument::programDump(31, 15, SimInstrument::initialProgram(31, 15)));
        const QByteArray identity = requestAndWait(editor, QByteArray::fromHex("F07E7F0601F7"));
        ASSERT_GE(identity.size(), 12);
        EXPECT_EQ(quint8(identity.at(6)), 0x5B);
    }
    sim.terminate();
    sim.waitForFinished(5000);
}

// The whole path: start-up finds the instrument by the interface search, the device inquiry
// goes out, the identity reply puts the editor on line, and a knob turned on the instrument
// moves the editor's control without anything going back.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiController.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"

TEST(MidiJack, EditorFindsTheInstrumentGoesOnLineAndFollowsItsKnobs)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    Ror_2_Module::Load_P12_Parameters();
    ASSERT_TRUE(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());

    Module_MIDI::ConnectServices();
    Module_MIDI::readSettings = [] {};
    Module_MIDI::writeSettings = [] { return true; };
    Module_MIDI::makeTransport = [] { return new JackTransport(QStringLiteral("Rir5JackTestD")); };

    Module_MIDI::MIDI_INITIALIZE();
    ASSERT_NE(MIDI_Module::transport(), nullptr);
    ASSERT_TRUE(MIDI_Module::transport()->hasClient());
    EXPECT_TRUE(Module_MIDI::controller().searchTimer().isActive());
    ASSERT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }));
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING.toLower(), kSound);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING.toLower(), kKnob);
    EXPECT_EQ(instrument.received().value(0), QByteArray::fromHex("F07E7F0601F7"));
    EXPECT_EQ(Module_MIDI::controller().statusText(), QStringLiteral(" VANTORI - RIR-5 Kbd-  OS version: 1.5"));

    // A program parameter with room to move.
    int nrpn = -1;
    int slot = -1;
    for (int n = 0; n < 4096 && nrpn < 0; ++n) {
        const int s = static_cast<int>(Ror_2_Module::ParameterForNrpn(n));
        QvLVirCont *d = Ror_2_Module::Par(s);
        if (s > 0 && s <= 188 && d && d->Max - d->Min >= 2) {
            nrpn = n;
            slot = s;
        }
    }
    ASSERT_GE(slot, 0);
    QvLVirCont *d = Ror_2_Module::Par(slot);
    const int value = static_cast<int>(d->Min + 1 == quint8(Declaration_Module::EVL_EDIT.Data().at(slot)) ? d->Min + 2 : d->Min + 1);
    instrument.clearReceived();
    instrument.turnKnob(nrpn, value);
    EXPECT_TRUE(waitFor([&] { return quint8(Declaration_Module::EVL_EDIT.Data().at(slot)) == value; }))
        << "slot " << slot << " nrpn " << nrpn;
    EXPECT_EQ(d->xValue, value);
    EXPECT_FALSE(Declarations::GONOT);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_TRUE(instrument.received().isEmpty());

    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
}

namespace {

// The MIDI layer as the editor's start makes it, the instrument's ports saved by the last
// session: a JACK transport of its own named `client`, its client made in the background, nothing
// answered yet. MIDI_INITIALIZE starts it.
void prepareStartWithSavedPorts(const QString &client)
{
    Ror_2_Module::Load_P12_Parameters();
    EXPECT_TRUE(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
    Module_MIDI::ConnectServices();
    Module_MIDI::readSettings = [] {
        MIDI_Module::MIDI_OUT_STRING = QStringLiteral("RIR5:SOUND");
        MIDI_Module::MIDI_IN_STRING = QStringLiteral("RIR5:KBD/KNOB");
    };
    Module_MIDI::writeSettings = [] { return true; };
    Module_MIDI::makeTransport = [client] {
        return new JackTransport(client, nullptr, JackTransport::Opening::InBackground);
    };
    MIDI_Module::setTransport(nullptr);
    N_o_t_e_s::reset();
}

} // namespace

// The instrument switched on after the editor (a bridge, or the simulator, can only join the
// server once it runs): the saved ports are opened as they appear, the editor asks for the
// instrument and goes on line, with no hand on the MIDI setup.
TEST(MidiJack, SavedPortsOfAnInstrumentThatComesAfterTheEditorAreOpenedAsItAppears)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    prepareStartWithSavedPorts(QStringLiteral("Rir5JackLate"));
    Module_MIDI::MIDI_INITIALIZE();
    // The start's search and its first status ticks find no instrument.
    QDeadlineTimer later(3000);
    while (!later.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(N_o_t_e_s::ON_LINE);
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(RIR5_SIM_EXE));
    ASSERT_TRUE(sim.waitForStarted());
    EXPECT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000)) << "never on line";
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->outputName().toLower(), kSound);
    EXPECT_EQ(t->inputName(MidiTransport::Input::Instrument).toLower(), kKnob);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING.toLower(), kSound);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING.toLower(), kKnob);
    EXPECT_GE(MIDI_Module::MIDI_OUT_NUMBER, 0);
    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
    N_o_t_e_s::reset();
    sim.terminate();
    sim.waitForFinished(5000);
}

// A fresh start (nothing saved), the instrument switched on after the editor: while no port is
// chosen its ports are taken as they appear, the editor goes on line, and the quit saves them as
// a choice.
TEST(MidiJack, AnInstrumentThatComesWhileNoPortIsChosenIsTakenAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    prepareStartWithSavedPorts(QStringLiteral("Rir5JackNoneSaved"));
    Module_MIDI::readSettings = [] {
        MIDI_Module::MIDI_OUT_STRING.clear();
        MIDI_Module::MIDI_IN_STRING.clear();
    };
    static QStringList saved;
    saved.clear();
    Module_MIDI::writeSettings = [] {
        saved << MIDI_Module::MIDI_OUT_STRING.toLower() << MIDI_Module::MIDI_IN_STRING.toLower();
        return true;
    };
    Module_MIDI::MIDI_INITIALIZE();
    // The start's search has looked, and found nothing.
    ASSERT_TRUE(waitFor([] { return !Module_MIDI::controller().searchTimer().isActive(); }));
    ASSERT_FALSE(N_o_t_e_s::ON_LINE);
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(RIR5_SIM_EXE));
    ASSERT_TRUE(sim.waitForStarted());
    EXPECT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000)) << "never on line";
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->outputName().toLower(), kSound);
    EXPECT_EQ(t->inputName(MidiTransport::Input::Instrument).toLower(), kKnob);
    MIDI_RT_Module::KillMIDI();
    EXPECT_EQ(saved, (QStringList{kSound, kKnob}));
    Services::resetToDefaults();
    N_o_t_e_s::reset();
    sim.terminate();
    sim.waitForFinished(5000);
}

// A notice of a missing server left open (a box that waits for the musician's answer) while the
// server comes: the editor takes its client, opens the saved ports and asks the instrument within
// the box's own event loop, on line before the notice is answered. The start's notice (no server
// at the start: "Couldn't create a MIDI Client...") and a lost server's.
TEST(MidiJack, TheSavedPortsAreOpenedWhileTheNoticeOfAMissingServerStaysOpen)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    struct Case {
        const char *name;
        bool serverAtTheStart;
        QString notice; // the start of the notice held open
    };
    for (const Case &c : {Case{"the start's notice", false, QStringLiteral("Couldn't create a MIDI Client...")},
                          Case{"a lost server's notice", true, QStringLiteral("The JACK server has stopped")}}) {
        SCOPED_TRACE(c.name);
        OwnJackServer server;
        SimInstrument instrument;
        std::unique_ptr<SimMidiPorts> ports;
        const auto startServerAndInstrument = [&] {
            if (!server.start())
                return false;
            ports = std::make_unique<SimMidiPorts>(&instrument);
            return ports->isOpen();
        };
        if (c.serverAtTheStart)
            ASSERT_TRUE(startServerAndInstrument()) << qPrintable(server.failure());
        else
            qputenv("JACK_DEFAULT_SERVER", server.name().toLocal8Bit()); // no server answers yet
        prepareStartWithSavedPorts(QStringLiteral("Rir5JackNotice"));
        bool held = false;
        bool onLineInTheBox = false;
        Services::tellUser = [&](const QString &text) {
            if (held || !text.startsWith(c.notice))
                return;
            held = true;
            MidiTransport *t = MIDI_Module::transport();
            // The stopped server's client let go before this process opens another one (see
            // AServerStartedAgainIsReconnectedByName).
            if (t == nullptr || !waitFor([t] { return !t->hasClient(); }) || !startServerAndInstrument())
                return;
            onLineInTheBox = waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000);
        };
        Module_MIDI::MIDI_INITIALIZE();
        if (c.serverAtTheStart) {
            ASSERT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; })) << "the instrument never answered";
            ports.reset();
            server.stop();
        }
        EXPECT_TRUE(waitFor([&] { return held; }, 20000)) << "no notice";
        EXPECT_TRUE(onLineInTheBox) << "not on line while the notice stayed open; the instrument heard "
                                    << instrument.received().size() << " messages";
        Services::tellUser = [](const QString &) {};
        MIDI_RT_Module::KillMIDI();
        ports.reset();
        Services::resetToDefaults();
        N_o_t_e_s::reset();
    }
}

// ---- two instruments of one name ---------------------------------------------------------

namespace {

// The rows MIDI setup lists (MIDI_RT_Module::GetDeviceNames, as the window fills its lists).
QStringList listedRows(const std::array<QString, MIDI_Module::PortNameSlots> &names, int count)
{
    QStringList rows;
    for (int k = 0; k < std::min(count, MIDI_Module::MaxListedPorts); ++k)
        rows << names[static_cast<std::size_t>(k + 1)];
    return rows;
}

bool heard(const SimInstrument &unit, const QByteArray &message)
{
    return unit.received().contains(message);
}

// Waits until `unit` (its input port `input`) has taken in all that reached that port so far: what
// arrives is handed on in order, through the stand-in's notice thread and the event loop, so once a
// marker written after it is heard, so is all before it. False when the marker was not heard.
bool takenInSoFar(const SimInstrument &unit, const QString &input)
{
    static const QByteArray marker = QByteArray::fromHex("F07D7E0102F7");
    QString error;
    const std::unique_ptr<JackMidiClient> sender = JackMidiClient::open("Rir5Marker", error);
    const int out = sender ? sender->addPort("out", JackMidiClient::Direction::Out, error) : -1;
    if (out < 0 || !sender->connectTo(out, input.toStdString(), error))
        return false;
    // Written again now and then: the server may carry the new connection from a later cycle on.
    QElapsedTimer since;
    return waitFor([&] {
        if (heard(unit, marker))
            return true;
        if (!since.isValid() || since.elapsed() >= 50) {
            sender->send(out, marker, error);
            since.start();
        }
        return false;
    });
}

} // namespace

// Two instrument stand-ins of one name (JACK names the second "RIR5-01"), the one in use started
// first or second: MIDI setup lists them apart, the rows chosen are the ones lit, saved under
// their own names and found again by the next start; the one in use switched off is said and
// waited for, never taken for the other one, and is connected again when it comes back.
TEST(MidiJack, OfTwoInstrumentsOfOneNameTheChosenOneIsSavedFoundAgainAndWaitedFor)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    const QByteArray identity = QByteArray::fromHex("F07E7F0601F7");
    for (const int used : {0, 1}) {
        const int other = 1 - used;
        const QString client = used == 0 ? QStringLiteral("RIR5") : QStringLiteral("RIR5-01");
        const QString sound = client + QStringLiteral(":SOUND");
        const QString knob = client + QStringLiteral(":KBD/KNOB");
        SCOPED_TRACE(qPrintable(QStringLiteral("the one in use: ") + client));
        std::array<SimInstrument, 2> units;
        std::array<std::unique_ptr<SimMidiPorts>, 2> ports;
        for (int i : {0, 1}) {
            ports[i] = std::make_unique<SimMidiPorts>(&units[i]);
            ASSERT_TRUE(ports[i]->isOpen()) << qPrintable(ports[i]->error());
        }
        // The settings file, which the start's hooks outlive.
        static QString savedOut;
        static QString savedIn;
        savedOut.clear();
        savedIn.clear();
        const auto start = [] {
            prepareStartWithSavedPorts(QStringLiteral("Rir5JackTwins"));
            Module_MIDI::readSettings = [] {
                MIDI_Module::MIDI_OUT_STRING = savedOut;
                MIDI_Module::MIDI_IN_STRING = savedIn;
            };
            Module_MIDI::writeSettings = [] {
                savedOut = MIDI_Module::MIDI_OUT_STRING;
                savedIn = MIDI_Module::MIDI_IN_STRING;
                return true;
            };
            Module_MIDI::MIDI_INITIALIZE();
            return waitFor([] { return N_o_t_e_s::ON_LINE; });
        };
        // Nothing saved: the interface search.
        ASSERT_TRUE(start()) << "never on line";
        MIDI_RT_Module::GetDeviceNames();
        const QStringList outs = listedRows(MIDI_Module::MIDIPORT_OUT_NAME, MIDI_Module::MIDIPORT_OUT_COUNT);
        const QStringList ins = listedRows(MIDI_Module::MIDIPORT_IN_NAME, MIDI_Module::MIDIPORT_IN_COUNT);
        EXPECT_EQ(outs.filter(QStringLiteral("RIR5")), (QStringList{QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5-01:SOUND")}));
        EXPECT_EQ(ins.filter(QStringLiteral("RIR5")),
                  (QStringList{QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5-01:KBD/KNOB")}));

        // The rows chosen in MIDI setup.
        units[used].clearReceived();
        Module_MIDI::REACTIVATE_MIDI(static_cast<int>(ins.indexOf(knob)), static_cast<int>(outs.indexOf(sound)));
        EXPECT_TRUE(waitFor([&] { return heard(units[used], identity); })) << "the one chosen was not asked";
        MIDI_RT_Module::GetDeviceNames();
        EXPECT_EQ(MIDI_Module::MIDIPORT_OUT_NAME[static_cast<std::size_t>(MIDI_Module::MIDI_OUT_NUMBER + 1)], sound);
        EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[static_cast<std::size_t>(MIDI_Module::MIDI_IN_NUMBER + 1)], knob);
        MIDI_RT_Module::KillMIDI();
        EXPECT_EQ(savedOut, sound);
        EXPECT_EQ(savedIn, knob);
        Services::resetToDefaults();

        // The next start: the same one.
        units[0].clearReceived();
        units[1].clearReceived();
        ASSERT_TRUE(start()) << "never on line";
        EXPECT_TRUE(heard(units[used], identity));
        EXPECT_TRUE(units[other].received().isEmpty()) << "the other one was asked";
        MidiTransport *t = MIDI_Module::transport();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->outputName(), sound);

        // The one in use switched off: said, and waited for; the other one is never taken for it.
        QStringList told;
        QObject listening; // the transport outlives this case
        QObject::connect(t, &MidiTransport::connectionLost, &listening, [&](const QString &why) { told << why; });
        JackTransport::lookAgainFirstMsForTests = 50;
        ports[used]->close();
        EXPECT_TRUE(waitFor([&] { return !told.isEmpty(); })) << "the loss was not said";
        EXPECT_TRUE(told.value(0).contains(sound)) << qPrintable(told.value(0));
        units[other].clearReceived();
        QDeadlineTimer bound(3000);
        while (!bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(units[other].received().isEmpty()) << "the other one was taken: " << qPrintable(t->outputName());
        EXPECT_TRUE(t->isLost());
        EXPECT_FALSE(N_o_t_e_s::answering());

        // Back, under its name: connected again and asked.
        units[used].clearReceived();
        ports[used] = std::make_unique<SimMidiPorts>(&units[used]);
        ASSERT_TRUE(ports[used]->isOpen()) << qPrintable(ports[used]->error());
        EXPECT_TRUE(waitFor([&] { return !t->isLost() && heard(units[used], identity); })) << "not connected again";
        EXPECT_TRUE(units[other].received().isEmpty());
        EXPECT_EQ(t->outputName(), sound);
        JackTransport::lookAgainFirstMsForTests = 0;
        MIDI_RT_Module::KillMIDI();
        Services::resetToDefaults();
        N_o_t_e_s::reset();
        MIDI_Module::MIDI_OUT_STRING.clear();
        MIDI_Module::MIDI_IN_STRING.clear();
        Module_MIDI::readSettings = [] {};
        Module_MIDI::writeSettings = [] { return true; };
    }
}

// Two instrument stand-ins of one name, side by side once, then switched off and on by turns: the
// one in use is told apart by the client name JACK gave it beside the other ("RIR5-01", or the
// plain "RIR5" of the first one) for the rest of the run, also after the other went first: it
// keeps that name, alone too. Gone, only a unit under that very name is connected again; another
// one of its name that comes is not (the notice names the one waited for and the row MIDI setup
// takes it with), nor is the one in use back alone under the other's name, which JACK's names
// cannot tell from the other: one click in MIDI setup takes it. The one that had the plain name
// comes back alone under it and is taken; gone again while the other is there, the notice names
// the other by its own name, which its row shows alone too.
TEST(MidiJack, AUnitSeenBesideAnotherOfItsNameIsToldApartForTheWholeRun)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    using Input = MidiTransport::Input;
    const QByteArray identity = QByteArray::fromHex("F07E7F0601F7");
    const auto goneWords = [](const QString &port) {
        return QStringLiteral("The MIDI port %1 has gone: the RIR-5 is OFF-LINE and nothing more is sent.").arg(port);
    };
    const QString waiting = QStringLiteral(
        " The editor waits for that very unit: RIR5:SOUND, of another unit of its name, is there and is not used in "
        "its place (choose it in MIDI setup to use it).");
    for (const int used : {1, 0}) {
        const int other = 1 - used;
        const QString client = used == 0 ? QStringLiteral("RIR5") : QStringLiteral("RIR5-01");
        SCOPED_TRACE(qPrintable(QStringLiteral("the one in use: ") + client));
        std::array<SimInstrument, 2> units;
        std::array<std::unique_ptr<SimMidiPorts>, 2> ports;
        const auto switchOn = [&](int i) {
            units[i].clearReceived();
            ports[i] = std::make_unique<SimMidiPorts>(&units[i]);
            return ports[i]->isOpen();
        };
        ASSERT_TRUE(switchOn(0));
        ASSERT_TRUE(switchOn(1));
        JackTransport editor(QStringLiteral("Rir5JackTwinRun"));
        ASSERT_TRUE(editor.hasClient()) << qPrintable(editor.lastError());
        QStringList told;
        QObject::connect(&editor, &MidiTransport::connectionLost, &editor, [&](const QString &why) { told << why; });
        ASSERT_TRUE(waitFor([&] { return editor.destinations().size() >= 2 && editor.sources().size() >= 2; }));
        ASSERT_TRUE(editor.openOutput(client + QStringLiteral(":SOUND")));
        ASSERT_TRUE(editor.openInput(Input::Instrument, client + QStringLiteral(":KBD/KNOB")));
        // Waits until the editor has looked at the server since `change` (every look after it
        // sees it whole) and `done` holds.
        const auto after = [&](const std::function<void()> &change, const std::function<bool()> &done) {
            const int looked = JackTransport::looksForTests.load();
            change();
            return waitFor([&] { return JackTransport::looksForTests.load() > looked && done(); });
        };
        const auto asks = [&](int i) {
            units[0].clearReceived();
            units[1].clearReceived();
            const bool sent = editor.send(identity);
            return sent && waitFor([&] { return heard(units[i], identity); }) && !heard(units[1 - i], identity);
        };
        ASSERT_TRUE(asks(used));

        // The other switched off: the one in use, alone, keeps its own name.
        ASSERT_TRUE(after([&] { ports[other].reset(); },
                          [&] { return editor.destinations().filter(QStringLiteral("RIR5")).size() == 1; }))
            << qPrintable(editor.destinations().join(QStringLiteral(", ")));
        EXPECT_EQ(editor.destinations().filter(QStringLiteral("RIR5")).join(u',').toStdString(),
                  (client + QStringLiteral(":SOUND")).toStdString());
        EXPECT_EQ(editor.outputName().toStdString(), (client + QStringLiteral(":SOUND")).toStdString());
        EXPECT_FALSE(editor.isLost());
        // The one in use switched off: said under the name it had beside the other.
        ASSERT_TRUE(after([&] { ports[used].reset(); }, [&] { return !told.isEmpty(); }));
        EXPECT_EQ(told.value(0).toStdString(), goneWords(client + QStringLiteral(":SOUND")).toStdString());
        EXPECT_EQ(editor.outputName(), client + QStringLiteral(":SOUND"));
        if (used == 0) {
            // Back alone under its name: the one in use.
            ASSERT_TRUE(after([&] { ASSERT_TRUE(switchOn(used)); }, [&] { return !editor.isLost(); }))
                << qPrintable(told.join(QLatin1Char('\n')));
            EXPECT_TRUE(asks(used));
            EXPECT_EQ(told.size(), 1) << qPrintable(told.join(QLatin1Char('\n')));
            // The other on beside it ("RIR5-01"), then the one in use off: said with the other's
            // own name, which its row shows alone too.
            ASSERT_TRUE(after([&] { ASSERT_TRUE(switchOn(other)); },
                              [&] { return editor.destinations().contains(QStringLiteral("RIR5-01:SOUND")); }));
            ASSERT_TRUE(after([&] { ports[used].reset(); }, [&] { return told.size() >= 2; }));
            EXPECT_EQ(told.value(1).toStdString(),
                      (goneWords(QStringLiteral("RIR5:SOUND"))
                       + QStringLiteral(" The editor waits for that very unit: RIR5-01:SOUND, of another unit of its "
                                        "name, is there and is not used in its place (choose it in MIDI setup to use "
                                        "it)."))
                          .toStdString());
            EXPECT_FALSE(editor.send(identity));
            EXPECT_TRUE(units[other].received().isEmpty());
            continue;
        }
        // The other switched on, alone ("RIR5"): not taken, and said.
        ASSERT_TRUE(after([&] { ASSERT_TRUE(switchOn(other)); }, [&] { return told.size() >= 2 || !editor.isLost(); }));
        EXPECT_TRUE(editor.isLost()) << "the other one was taken: " << qPrintable(editor.outputName());
        EXPECT_EQ(told.value(1).toStdString(), (goneWords(QStringLiteral("RIR5-01:SOUND")) + waiting).toStdString());
        EXPECT_FALSE(editor.send(identity));
        EXPECT_TRUE(units[other].received().isEmpty());
        // The one in use switched on beside it ("RIR5-01" again): connected again.
        ASSERT_TRUE(after([&] { ASSERT_TRUE(switchOn(used)); }, [&] { return !editor.isLost(); }));
        EXPECT_EQ(editor.outputName().toStdString(), "RIR5-01:SOUND");
        EXPECT_EQ(editor.inputName(Input::Instrument).toStdString(), "RIR5-01:KBD/KNOB");
        EXPECT_TRUE(asks(used));
        // Both switched off, the one in use on again alone ("RIR5"): not taken, said; one click in
        // MIDI setup takes it.
        told.clear();
        ASSERT_TRUE(after([&] { ports[other].reset(); }, [] { return true; }));
        ASSERT_TRUE(after([&] { ports[used].reset(); }, [&] { return !told.isEmpty(); }));
        ASSERT_TRUE(after([&] { ASSERT_TRUE(switchOn(used)); }, [&] { return told.size() >= 2 || !editor.isLost(); }));
        EXPECT_TRUE(editor.isLost());
        EXPECT_EQ(told.value(1).toStdString(), (goneWords(QStringLiteral("RIR5-01:SOUND")) + waiting).toStdString());
        const QStringList outs = editor.destinations();
        const QStringList ins = editor.sources();
        ASSERT_TRUE(editor.openOutputAt(static_cast<int>(outs.indexOf(QStringLiteral("RIR5:SOUND")))));
        ASSERT_TRUE(editor.openInputAt(Input::Instrument, static_cast<int>(ins.indexOf(QStringLiteral("RIR5:KBD/KNOB")))));
        EXPECT_FALSE(editor.isLost());
        EXPECT_TRUE(asks(used));
    }
}

// ---- the connection going away under a transmission ---------------------------------------
#include "midi/JackTransport.h"
#include "transfer/BankClass.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"
#include "core/Miscellenous.h"
#include "core/Services.h"

#include <QElapsedTimer>

#include <csignal>
#include <memory>

namespace {

QVL_PROGRAM tagged(int tag)
{
    QVL_PROGRAM p;
    p.Initialize_Zero();
    for (int i = 0; i < 32; ++i)
        p.setByte(200 + i, (tag + i) & 0x7F);
    p.SetNameA(QByteArray("Sent ") + QByteArray::number(tag));
    return p;
}

using JackEditorKit::editorOnLine;

// Staging bank 2 sent into user bank 5 by the transmit window's run (the Bank Loader's SEND),
// Start pressed, one program every 50 ms; `whenDump` sees every program dump the instrument
// takes, with its count.
struct BankSend {
    QStringList statuses;
    bool stopped = false;
    bool closed = false;
    quint64 lateCycles = 0; // counted by the editor's client since it opened
    QList<QByteArray> before;

    void run()
    {
        Declaration_Module::InitBankMemory();
        Transmit_Support::clearAll();
        for (int p = 0; p < 16; ++p)
            before.append(Declaration_Module::RA5_PROG(4, p).Data());
        WinPrgSend_supportModule::TimerSpoolPeriod = 50;
        TransmitRun::presenter() = [this](TransmitRun &run) {
            QObject::connect(&run, &TransmitRun::statusWritten, [this](const QString &t) { statuses.append(t); });
            run.StartCom_Action();
            // Bounded by the run's own length, its give-up bound, the waits of dumps for a server
            // that runs late (a loaded machine's) and a margin: a run that never ends fails the
            // test in seconds.
            waitFor([&] { return run.isClosed() || run.failed(); },
                    16 * WinPrgSend_supportModule::TimerSpoolPeriod + 2 * MidiTransport::PacedGiveUpMs
                        + 2 * JackMidiClient::kLateGiveUpMs + 5000);
            closed = run.isClosed();
            stopped = run.failed();
        };
        BankClass &bank = Transmit_Support::stage(2);
        for (int p = 0; p < 16; ++p)
            bank.PRG[p] = tagged(700 + p);
        bank.Send_Bank(4, false);
        TransmitRun::presenter() = nullptr;
        lateCycles = MIDI_Module::transport() ? MIDI_Module::transport()->lateCycles() : 0;
    }
    // The run stopped where the instrument went away: the instrument took `taken` programs
    // (at least `trigger`, the one whose arrival took it away, less the copies of a dump written
    // again, one for each late cycle at most; on a loaded machine the next one or two may already
    // have left meanwhile). Stored as
    // written are exactly the programs that left the editor: those the instrument took, and at
    // most one more that left as it went away; one less where the last one met a late cycle and
    // was between its copies as the instrument went (its copy may have been lost: not stored).
    // The status names the first program that did not leave.
    void expectStoppedAfter(int taken, int trigger) const
    {
        // Each copy after a dump's first answers a late cycle of its own.
        EXPECT_GE(taken, std::max(1, trigger - static_cast<int>(std::min<quint64>(lateCycles, 16))));
        EXPECT_LT(taken, 16);
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(closed);
        ASSERT_FALSE(statuses.isEmpty());
        int written = 0;
        while (written < 16 && Declaration_Module::RA5_PROG(4, written).Data() == tagged(700 + written).Data())
            ++written;
        EXPECT_TRUE(written == taken || written == taken + 1 || (lateCycles > 0 && written == taken - 1))
            << written << " stored, " << taken << " taken, " << lateCycles << " late cycles: "
            << qPrintable(statuses.join(QStringLiteral(" | ")));
        const QString where = QStringLiteral("Stopped at U-5 %1").arg(written + 1, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(statuses.back().startsWith(where)) << qPrintable(statuses.back()) << " / " << qPrintable(where);
        expectStored(written);
    }
    // Slots below `written` hold what was sent, the others what they had.
    void expectStored(int written) const
    {
        for (int p = 0; p < 16; ++p)
            EXPECT_EQ(Declaration_Module::RA5_PROG(4, p).Data(), p < written ? tagged(700 + p).Data() : before[p])
                << "slot " << p;
    }
};

// The programs the instrument took: a dump that met a late cycle is written again, and its copies
// count once.
int programDumps(const SimInstrument &instrument)
{
    QList<QByteArray> programs;
    for (const QByteArray &m : instrument.received()) {
        if (m.size() == ZUV_Zip::kProgramDumpSize && !programs.contains(m))
            programs << m;
    }
    return static_cast<int>(programs.size());
}

void finishEditor()
{
    Transmit_Support::clearAll();
    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
    N_o_t_e_s::reset();
}

} // namespace

// The instrument's ports vanish once it has taken 5 of the 16 programs: the run stops at the
// first program that did not leave and says so, the others are neither sent nor stored, and the
// editor is off line.
TEST(MidiJackLoss, TheInstrumentGoingAwayStopsABankSendWhereItIs)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackLossA"));
    ASSERT_NE(editor, nullptr);
    instrument.clearReceived();
    int arrived = 0;
    QObject::connect(&instrument, &SimInstrument::arrived, &ports, [&](const QByteArray &m) {
        if (m.size() == ZUV_Zip::kProgramDumpSize && ++arrived == 5)
            ports.close(); // switched off once the fifth is in
    });
    BankSend send;
    send.run();
    send.expectStoppedAfter(programDumps(instrument), 5);
    EXPECT_TRUE(waitFor([] { return !N_o_t_e_s::answering(); }));
    EXPECT_TRUE(editor->isLost());
    EXPECT_FALSE(editor->send(QByteArray::fromHex("F07E7F0601F7")));
    finishEditor();
}

// The server stops under a bank send: the run stops at the program after the last one that
// left, nothing after it is stored, every later send returns false at once, and the editor
// goes on working off line.
TEST(MidiJackLoss, TheServerStoppingStopsABankSendAndEverySendAfter)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackLossB"));
    ASSERT_NE(editor, nullptr);
    instrument.clearReceived();
    QStringList told;
    Services::tellUser = [&](const QString &text) { told.append(text); };
    int arrived = 0;
    QObject::connect(&instrument, &SimInstrument::arrived, &ports, [&](const QByteArray &m) {
        if (m.size() != ZUV_Zip::kProgramDumpSize || ++arrived != 5)
            return;
        server.stop();
        // The client learns it from the server's end, not from anything the run does.
        QDeadlineTimer guard(15000);
        while (!editor->serverGone() && !guard.hasExpired())
            QThread::msleep(1);
    });
    BankSend send;
    send.run();
    send.expectStoppedAfter(programDumps(instrument), 5);
    EXPECT_FALSE(editor->send(QByteArray::fromHex("F07E7F0601F7")));
    EXPECT_TRUE(waitFor([&] { return !N_o_t_e_s::answering() && !told.isEmpty(); }));
    EXPECT_EQ(told.size(), 1) << qPrintable(told.join(QLatin1Char('\n')));
    EXPECT_TRUE(told.value(0).contains(QStringLiteral("JACK server has stopped")));
    // Still at work: another transmission is refused at once, where it starts.
    BankSend again;
    again.run();
    EXPECT_TRUE(again.stopped);
    EXPECT_TRUE(again.statuses.value(0).startsWith(QStringLiteral("Stopped at U-5 01"))) << qPrintable(again.statuses.value(0));
    finishEditor();
}

// A server that takes nothing (paused): the output's queue fills, and a send then returns false
// within its short wait instead of waiting for ever.
TEST(MidiJackLoss, AFullQueueRefusesRatherThanWaits)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport editor(QStringLiteral("Rir5JackFull"));
    connectEditor(editor);
    if (HasFatalFailure())
        return;
    QByteArray big(40000, char(0x11));
    big[0] = char(0xF0);
    big[big.size() - 1] = char(0xF7);
    const GoesOnAtTheEnd goesOn{server};
    server.pause(true);
    // A cycle already under way as the server stopped may still take one buffer's worth.
    const int fits = int(JackMidiClient::kQueueBytes / std::size_t(big.size() + 4)) + 2;
    int taken = 0;
    while (taken <= fits && editor.send(big))
        ++taken;
    EXPECT_LE(taken, fits);
    EXPECT_FALSE(editor.send(big));
    EXPECT_TRUE(editor.lastError().contains(QStringLiteral("full"))) << qPrintable(editor.lastError());
    server.pause(false);
    // Once the server runs again, what was queued leaves whole.
    const auto bigOnes = [&] { return instrument.received().count(big); };
    EXPECT_TRUE(waitFor([&] { return bigOnes() >= taken; }));
    EXPECT_EQ(bigOnes(), taken);
}

// The server comes back: the editor makes its client again, reopens the saved ports by name
// and goes on line.
TEST(MidiJackLoss, AServerStartedAgainIsReconnectedByName)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    auto ports = std::make_unique<SimMidiPorts>(&instrument);
    ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
    Services::tellUser = [](const QString &) {};
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackAgain"));
    ASSERT_NE(editor, nullptr);
    ports.reset();
    server.stop();
    // The server's end taken, not only the instrument's ports gone: the client of the stopped
    // server is let go before this process opens another one, because the JACK library frees
    // every client of a dead server as a new client is opened.
    ASSERT_TRUE(waitFor([&] { return editor->isLost() && !editor->hasClient() && !N_o_t_e_s::answering(); }));
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    ports = std::make_unique<SimMidiPorts>(&instrument);
    ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
    // On line, and every saved port open again by name: the ports come back one after the other,
    // so the whole state is awaited, not its first sign.
    EXPECT_TRUE(waitFor([&] {
        return !editor->isLost() && N_o_t_e_s::ON_LINE && editor->outputName().toLower() == kSound
               && editor->inputName(MidiTransport::Input::Instrument).toLower() == kKnob;
    }, 30000)) << "lost: " << editor->isLost() << ", client: " << editor->hasClient()
               << ", on line: " << N_o_t_e_s::ON_LINE << ", last error: " << qPrintable(editor->lastError())
               << ", requests the instrument heard: " << instrument.received().size();
    EXPECT_EQ(editor->outputName().toLower(), kSound);
    EXPECT_EQ(editor->inputName(MidiTransport::Input::Instrument).toLower(), kKnob);
    ports.reset();
    finishEditor();
}

// Quit after the server stopped under the editor: every store is written as on any quit (the
// MIDI settings among them), and the quit returns at once: closing a client whose server is
// gone, with a new one being tried now and then, waits for nothing.
TEST(MidiJackLoss, QuitAfterTheServerStoppedWritesEveryStore)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackQuit"));
    ASSERT_NE(editor, nullptr);
    Services::tellUser = [](const QString &) {};
    server.stop();
    ASSERT_TRUE(waitFor([&] { return editor->isLost() && !N_o_t_e_s::answering(); }));

    QStringList written;
    const auto store = [&written](const char *name) {
        return [&written, name] {
            written << QLatin1String(name);
            return true;
        };
    };
    Module_MIDI::writeSettings = store("midi settings");
    Services::saveAllData = store("bank memory");
    Services::saveLibrary = store("library");
    Services::writeProgramSettings = store("program settings");
    Services::savePhantomBanks = store("phantom banks");
    Services::saveSequencerTemplates = store("sequencer templates");
    Services::saveFilterTemplates = store("filter templates");
    Services::saveGeneratorSettings = store("generator settings");
    Services::saveXYPad = store("x-y pad");
    Services::writeViewSettings = store("view settings");
    QStringList asked;
    Services::askYesNo = [&asked](const QString &text) {
        asked << text;
        return true;
    };
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(Miscellenous::QuitApp()); // the quit goes on
    EXPECT_LT(took.elapsed(), 5000) << "a guard against a hang only";
    EXPECT_EQ(written, QStringList({"bank memory", "library", "program settings", "phantom banks",
                                    "sequencer templates", "filter templates", "generator settings", "x-y pad",
                                    "view settings", "midi settings"}));
    EXPECT_EQ(asked.size(), 1) << qPrintable(asked.join(QLatin1Char('\n'))); // only "Are you sure…"
    Miscellenous::QUITED = false;
    finishEditor();
}

// A server paused (a wedged driver, a server under a debugger) under a bank send: no process
// cycle takes the first program, so it is not written: the run stops there within its bound
// and says so, naming the JACK server that did not take it (not the MIDI set-up), nothing is
// stored as written, and once the server runs again nothing of it reaches the instrument.
TEST(MidiJackLoss, ABankSendToAPausedServerStopsAtTheFirstProgramNotTaken)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackPaused"));
    ASSERT_NE(editor, nullptr);
    // However the test ends, the editor's client closes before the server stops (the JACK library
    // frees a dead server's clients as the next test opens one).
    struct Finished {
        ~Finished() { finishEditor(); }
    } const finished;
    Services::tellUser = [](const QString &) {};
    instrument.clearReceived();
    const GoesOnAtTheEnd goesOn{server};
    server.pause(true);
    BankSend send;
    send.run();
    EXPECT_TRUE(send.stopped);
    EXPECT_FALSE(send.closed);
    ASSERT_FALSE(send.statuses.isEmpty());
    EXPECT_EQ(send.statuses.back().toStdString(),
              "Stopped at U-5 01: the JACK server did not take it (paused or overloaded)");
    send.expectStored(0);
    server.pause(false);
    const QByteArray marker = QByteArray::fromHex("F07E7F0601F7");
    ASSERT_TRUE(waitFor([&] {
        editor->send(marker);
        return instrument.received().contains(marker);
    }));
    EXPECT_EQ(programDumps(instrument), 0);
}

// ---- paced dumps -----------------------------------------------------------------------------
namespace {

// A SysEx message standing for a program dump, told apart by its tag.
QByteArray pacedDump(char tag)
{
    QByteArray m(300, char(0x11));
    m[0] = char(0xF0);
    m[1] = char(0x7D);
    m[2] = tag;
    m[m.size() - 1] = char(0xF7);
    return m;
}

// What the transport told of each paced dump, and whether anything was told from inside a call.
struct PacedFates {
    QList<quint64> left;
    QHash<quint64, QString> failed;
    bool inCall = false;
    bool toldInCall = false;

    explicit PacedFates(JackTransport &editor)
    {
        QObject::connect(&editor, &MidiTransport::pacedLeft, &editor, [this](quint64 n) {
            toldInCall = toldInCall || inCall;
            left << n;
        });
        QObject::connect(&editor, &MidiTransport::pacedFailed, &editor, [this](quint64 n, const QString &cause) {
            toldInCall = toldInCall || inCall;
            failed.insert(n, cause);
        });
    }
    quint64 send(JackTransport &editor, const QByteArray &dump, int pauseMs)
    {
        inCall = true;
        const quint64 n = editor.sendPaced(dump, pauseMs);
        inCall = false;
        return n;
    }
    bool told(quint64 n) const { return left.contains(n) || failed.contains(n); }
};

} // namespace

// A paused server (a wedged driver, a server under a debugger) under a paced dump: the dump is
// handed over at once (the window never waits for the server), nothing is told from inside the
// call, it is told failed once its give-up bound is over, with the server as the cause, and it
// never arrives after the server goes on.
TEST(MidiJackPaced, ADumpOverAPausedServerIsToldFailedAndNeverArrivesLater)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport editor(QStringLiteral("Rir5JackPacedPause"));
    connectEditor(editor);
    if (HasFatalFailure())
        return;
    PacedFates fates(editor);
    const quint64 first = fates.send(editor, pacedDump(1), 0);
    ASSERT_TRUE(waitFor([&] { return fates.told(first); }));
    EXPECT_TRUE(fates.left.contains(first)) << qPrintable(fates.failed.value(first));
    EXPECT_TRUE(waitFor([&] { return instrument.received().contains(pacedDump(1)); }));

    const GoesOnAtTheEnd goesOn{server};
    server.pause(true);
    const quint64 held = fates.send(editor, pacedDump(2), 100);
    EXPECT_NE(held, 0u);
    ASSERT_TRUE(waitFor([&] { return fates.told(held); })) << "nothing told of a dump the server never took";
    EXPECT_FALSE(fates.left.contains(held)) << "told as left while the server was paused";
    EXPECT_EQ(fates.failed.value(held).toStdString(), "the JACK server did not take it (paused or overloaded)");
    EXPECT_FALSE(fates.toldInCall);
    EXPECT_FALSE(editor.withdrawPaced(held)) << "told already";

    server.pause(false);
    const QByteArray marker = QByteArray::fromHex("F07E7F0601F7");
    ASSERT_TRUE(waitFor([&] {
        editor.send(marker);
        return instrument.received().contains(marker);
    }));
    EXPECT_FALSE(instrument.received().contains(pacedDump(2))) << "the dump given up arrived after all";
    EXPECT_EQ(fates.left, QList<quint64>{first});
}

// A dump held for its moment (a pause of a minute) while the port it goes to is cut from outside,
// or the server stops: it is withdrawn and told failed with that cause, and never arrives.
TEST(MidiJackPaced, ADumpHeldWhileItsPortIsCutOrTheServerStopsIsToldFailedWithThatCause)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    const struct {
        const char *what;
        bool stop;
        std::string cause;
    } cases[] = {
        {"the port cut from outside", false, "the MIDI port RIR5:SOUND was disconnected"},
        {"the server stopped", true, "the JACK server has stopped"},
    };
    for (const auto &c : cases) {
        OwnJackServer server;
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
        JackTransport editor(QStringLiteral("Rir5JackPacedCut"));
        connectEditor(editor);
        if (HasFatalFailure())
            return;
        PacedFates fates(editor);
        const quint64 first = fates.send(editor, pacedDump(1), 0);
        ASSERT_TRUE(waitFor([&] { return fates.told(first); })) << c.what;
        const quint64 held = fates.send(editor, pacedDump(2), JackMidiClient::kLongestPauseMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_FALSE(fates.told(held)) << c.what;
        if (c.stop) {
            server.stop();
        } else {
            jack_status_t status{};
            jack_client_t *patchbay = jack_client_open("Rir5Patchbay", JackNoStartServer, &status);
            ASSERT_NE(patchbay, nullptr);
            const QByteArray ours = (editor.jackClientName() + QStringLiteral(":outport")).toLocal8Bit();
            EXPECT_EQ(jack_disconnect(patchbay, ours.constData(), "RIR5:SOUND"), 0);
            jack_client_close(patchbay);
        }
        ASSERT_TRUE(waitFor([&] { return fates.told(held); })) << c.what << ": nothing told of the dump held";
        EXPECT_EQ(fates.failed.value(held).toStdString(), c.cause) << c.what;
        EXPECT_FALSE(fates.left.contains(held)) << c.what;
        EXPECT_FALSE(fates.toldInCall) << c.what;
        EXPECT_FALSE(instrument.received().contains(pacedDump(2))) << c.what;
    }
}

namespace {

// The cycle's writes of the editor's output, seen from inside the cycle (no event loop needed):
// the client that wrote the dump tagged `tag`, and its cycles begun since.
struct DumpWritten {
    static inline std::atomic<char> tag{0};
    static inline std::atomic<const JackMidiClient *> by{nullptr};
    static inline std::atomic<int> cyclesSince{0};
    static void trace(const JackMidiClient::TraceForTests &t)
    {
        const JackMidiClient *writer = by.load();
        if (t.kind == JackMidiClient::TraceForTests::Kind::Out && writer == nullptr && t.size > 3
            && t.bytes[0] == 0xF0 && t.bytes[1] == 0x7D && char(t.bytes[2]) == tag.load())
            by.store(t.client);
        else if (t.kind == JackMidiClient::TraceForTests::Kind::Cycle && writer != nullptr && t.client == writer)
            cyclesSince.fetch_add(1);
    }
};

} // namespace

// The quit closes the client while a paced dump's notice is still on its way (the dump left whole:
// its writer's next cycle has begun, the event loop has not run since), or while one is held for
// its moment: the first is told left, never failed (it reached the instrument, so its slot is
// stored), the second never leaves. The quit's own withdraw (finishPaced) answers the same from
// the output's record. (A try whose dump met a late cycle of a loaded machine, between two copies
// as the quit came, rightly did not count as left: it is tried again.)
TEST(MidiJackPaced, AQuitTellsADumpThatLeftAsLeftAndOneHeldAsNeverLeaving)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    for (const bool withdrawFirst : {false, true}) {
        SCOPED_TRACE(withdrawFirst ? "the quit's withdraw, then the close" : "the close alone");
        for (int attempt = 0;; ++attempt) {
            SCOPED_TRACE(attempt);
            OwnJackServer server;
            ASSERT_TRUE(server.start()) << qPrintable(server.failure());
            SimInstrument instrument;
            SimMidiPorts ports(&instrument);
            ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
            JackTransport editor(QStringLiteral("Rir5JackPacedQuit"));
            connectEditor(editor);
            if (HasFatalFailure())
                return;
            PacedFates fates(editor);
            DumpWritten::tag = 5;
            DumpWritten::by = nullptr;
            DumpWritten::cyclesSince = 0;
            JackMidiClient::tracedForTests = &DumpWritten::trace;
            const quint64 gone = fates.send(editor, pacedDump(5), 0);
            // Without the event loop: the notice that it left stays queued.
            for (QDeadlineTimer guard(15000); DumpWritten::cyclesSince.load() < 2 && !guard.hasExpired();)
                QThread::msleep(1);
            JackMidiClient::tracedForTests = nullptr;
            ASSERT_GE(DumpWritten::cyclesSince.load(), 2) << "the dump was never written";
            const quint64 held = fates.send(editor, pacedDump(6), JackMidiClient::kLongestPauseMs);
            const bool leftFirst = withdrawFirst && editor.finishPaced(gone, 0);
            const quint64 late = editor.lateCycles();
            if (withdrawFirst) {
                EXPECT_FALSE(editor.finishPaced(held, JackTransport::PacedGiveUpMs)) << "the dump held";
            }
            editor.shutdownForQuit();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            const bool toldLeft = withdrawFirst ? leftFirst : fates.left.contains(gone);
            if (!toldLeft && late > 0 && attempt < 3)
                continue;
            if (withdrawFirst) {
                EXPECT_TRUE(leftFirst) << "the dump that left";
                EXPECT_FALSE(fates.told(gone)) << "told after its sender took its fate";
                EXPECT_FALSE(fates.told(held)) << "told after its sender took its fate";
            } else {
                EXPECT_TRUE(fates.left.contains(gone)) << "the dump that left was told: "
                                                        << qPrintable(fates.failed.value(gone, QStringLiteral("nothing")));
                EXPECT_FALSE(fates.left.contains(held));
                EXPECT_EQ(fates.failed.value(held).toStdString(), "the MIDI output was closed");
            }
            EXPECT_TRUE(waitFor([&] { return instrument.received().contains(pacedDump(5)); }));
            EXPECT_FALSE(instrument.received().contains(pacedDump(6)));
            break;
        }
    }
}

namespace {

// A late cycle of the editor's own, made where its dump goes: after each of the first `s_lateCopies`
// copies of the dump tagged `s_lateTag` is written, the frame time every client of this process
// reads moves on by a frame, so that each client's next cycle does not follow its last one (a
// skipped cycle);
// with `s_lateAlways`, every cycle from its first copy on is skipped so, until it is cleared.
std::atomic<int> s_lateCopies{0};
std::atomic<char> s_lateTag{0};
std::atomic<bool> s_lateAlways{false};
std::atomic<bool> s_lateBegun{false};
void lateAfterTheDump(const JackMidiClient::TraceForTests &t)
{
    if (t.kind == JackMidiClient::TraceForTests::Kind::Cycle) {
        if (s_lateAlways.load() && s_lateBegun.load())
            JackMidiClient::frameShiftForTests.fetch_add(1);
        return;
    }
    if (t.kind != JackMidiClient::TraceForTests::Kind::Out || t.size < 3 || t.bytes[0] != 0xF0 || t.bytes[1] != 0x7D
        || char(t.bytes[2]) != s_lateTag.load())
        return;
    s_lateBegun = true;
    if (s_lateCopies.fetch_sub(1) > 0)
        JackMidiClient::frameShiftForTests.fetch_add(1);
}

} // namespace

// A dump whose cycle ran late (here a skipped cycle of the editor's own, as the server's xruns
// count too) may not have arrived: it is written again (the instrument gets it twice, which is
// harmless) once the server runs on time, until a copy meets no late cycle, and told left, however
// many copies met one. When late cycles keep coming (every cycle skipped from its first copy on)
// it is never written again, and is told failed with the words the send stops with once the
// server has not run on time for the output's whole wait.
TEST(MidiJackPaced, ADumpThatRanLateIsWrittenAgainAndFailsWhenTheServerKeepsRunningLate)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    const struct {
        const char *what;
        int lateCopies;
        bool always;
        bool left;
        int copies;
    } cases[] = {
        {"the first copy ran late", 1, false, true, 2},
        {"three copies ran late", 3, false, true, 4},
        {"every cycle from the first copy on ran late", 0, true, false, 1},
    };
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport editor(QStringLiteral("Rir5JackPacedLate"));
    connectEditor(editor);
    if (HasFatalFailure())
        return;
    PacedFates fates(editor);
    JackMidiClient::tracedForTests = &lateAfterTheDump;
    struct Untrace {
        ~Untrace() { JackMidiClient::tracedForTests = nullptr; }
    } untrace;
    char tag = 20;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++tag;
        s_lateTag = tag;
        s_lateCopies = c.lateCopies;
        s_lateBegun = false;
        s_lateAlways = c.always;
        QElapsedTimer sent;
        sent.start();
        const quint64 n = fates.send(editor, pacedDump(tag), 50);
        ASSERT_TRUE(waitFor([&] { return fates.told(n); }));
        s_lateAlways = false;
        if (!c.left) {
            EXPECT_GE(sent.elapsed(), JackMidiClient::kLateGiveUpMs) << "given up before the server ran late that long";
        }
        EXPECT_EQ(fates.left.contains(n), c.left) << qPrintable(fates.failed.value(n));
        if (!c.left) {
            EXPECT_EQ(fates.failed.value(n).toStdString(), "the JACK server ran late as it left; send again");
        }
        const QByteArray marker = QByteArray::fromHex("F07E7F0601F7");
        ASSERT_TRUE(waitFor([&] {
            editor.send(marker);
            return instrument.received().contains(marker);
        }));
        EXPECT_EQ(instrument.received().count(pacedDump(tag)), c.copies);
    }
}

// The client of a stopped server stays inside the JACK library as it closes: the editor goes on
// off line, and says so once in the window too, after the server's stop.
TEST(MidiJackLoss, AClientThatDoesNotCloseAfterTheServerStoppedIsToldInTheWindowOnce)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport *editor = editorOnLine(QStringLiteral("Rir5JackStuck"));
    ASSERT_NE(editor, nullptr);
    QStringList told;
    Services::tellUser = [&](const QString &text) { told << text; };
    static std::atomic<bool> letGo{false};
    letGo = false;
    JackTransport::beforeCloseForTests = [] {
        QDeadlineTimer bound(kHoldBoundMs);
        while (!letGo && !bound.hasExpired())
            QThread::msleep(5);
    };
    server.stop();
    EXPECT_TRUE(waitFor([&] { return told.size() >= 2; }));
    // Retries come every few seconds meanwhile: none is made, nothing more is said.
    QDeadlineTimer quiet(2 * JackTransport::ReconnectMs + 500);
    while (!quiet.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(told.size(), 2) << qPrintable(told.join(QLatin1Char('\n')));
    EXPECT_TRUE(told.at(0).contains(QStringLiteral("JACK server has stopped"))) << qPrintable(told.at(0));
    EXPECT_TRUE(told.at(1).startsWith(QStringLiteral("The MIDI client of the stopped JACK server did not close")))
        << qPrintable(told.at(1));
    EXPECT_FALSE(editor->hasClient());
    letGo = true;
    JackTransport::beforeCloseForTests = nullptr;
    finishEditor();
    // The held client closed before the next test opens one: the JACK library frees the clients
    // of a dead server as a new client is opened, which must not meet a close under way.
    EXPECT_TRUE(waitFor([] { return JackTransport::closesInFlight() == 0; }));
}

// ---- a MIDI reset over a paused server -----------------------------------------------------

namespace {

// The MIDI setup window's Reset pressed: the ports and the client let go, made again 500 ms
// later. How long the event loop was held by the two steps together.
qint64 pressReset()
{
    MidiController &c = Module_MIDI::controller();
    QElapsedTimer step;
    step.start();
    c.reset();
    qint64 held = step.elapsed();
    QDeadlineTimer guard(30000);
    while (c.initTimer().isActive() && !guard.hasExpired()) {
        step.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!c.initTimer().isActive())
            held += step.elapsed(); // the second step ran in it
        else
            QThread::msleep(2);
    }
    return held;
}

} // namespace

// Reset pressed again and again while the server is paused, with the client made before the
// pause or the start's still in the making: one client at most is in the making at any time, no
// press holds the editor longer than one of its bounds, and once the server goes on the editor
// takes its client, opens the saved ports and is on line with no other press.
TEST(MidiJackReset, ResetsOverAPausedServerMakeOneClientAndComeOnLineWhenItGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    struct Case {
        const char *name;
        bool onLineBeforeThePause;
    };
    for (const Case c : {Case{"a client made before the pause", true}, Case{"the start's client in the making", false}}) {
        SCOPED_TRACE(c.name);
        OwnJackServer server;
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
        prepareStartWithSavedPorts(QStringLiteral("Rir5JackReset"));
        Services::tellUser = [](const QString &) {};
        const int attemptsBefore = JackTransport::attemptsInFlight();
        const GoesOnAtTheEnd goesOn{server};
        if (c.onLineBeforeThePause) {
            Module_MIDI::MIDI_INITIALIZE();
            ASSERT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; })) << "the instrument never answered";
            server.pause(true);
        } else {
            server.pause(true);
            Module_MIDI::MIDI_INITIALIZE();
        }
        for (int press = 1; press <= 3; ++press) {
            const qint64 held = pressReset();
            EXPECT_LE(held, JackTransport::OpenWaitMs + 1500) << "press " << press;
            EXPECT_LE(JackTransport::attemptsInFlight(), attemptsBefore + 1) << "press " << press;
        }
        server.pause(false);
        MidiTransport *t = MIDI_Module::transport();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(waitFor([&] {
            return N_o_t_e_s::ON_LINE && t->outputName().toLower() == kSound
                   && t->inputName(MidiTransport::Input::Instrument).toLower() == kKnob;
        }, 20000)) << "client: " << t->hasClient() << ", lost: " << t->isLost();
        EXPECT_TRUE(waitFor([&] {
            return JackTransport::attemptsInFlight() == attemptsBefore && JackTransport::closesInFlight() == 0;
        }));
        finishEditor();
    }
}

namespace {

// Whether the server lists ports of exactly one client named `client` (or `client` with the
// server's "-NN"), and that one under the name itself.
bool oneClientNamed(const QString &client)
{
    QString error;
    auto probe = JackMidiClient::open("Rir5ClientCount", error);
    if (!probe)
        return false;
    std::vector<std::string> ports = probe->ports(JackMidiClient::Direction::Out);
    const std::vector<std::string> in = probe->ports(JackMidiClient::Direction::In);
    ports.insert(ports.end(), in.begin(), in.end());
    QStringList clients;
    for (const std::string &p : ports) {
        const QString name = QString::fromStdString(p).section(QLatin1Char(':'), 0, 0);
        if (MidiTransport::clientPart(MidiTransport::displayName(name + QStringLiteral(":x"))) == client
            && !clients.contains(name))
            clients << name;
    }
    return clients == QStringList{client};
}

} // namespace

// The quit lets go of the start's client still in the making over a paused server; the quit is
// then cancelled ("Quit anyway?" answered No after a store failed), MIDI starts again, and Reset
// is pressed: the client the quit let go is still inside the JACK library, so none is made beside
// it. Once the server goes on, the editor has one client, under its own name, and is on line.
TEST(MidiJackReset, AQuitCancelledOverAPausedServerThenAResetMakeNoSecondClient)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    const QString client = QStringLiteral("Rir5JackCancel");
    prepareStartWithSavedPorts(client);
    Services::tellUser = [](const QString &) {};
    const int attemptsBefore = JackTransport::attemptsInFlight();
    const GoesOnAtTheEnd goesOn{server};
    server.pause(true);
    Module_MIDI::MIDI_INITIALIZE();
    ASSERT_TRUE(waitFor([&] { return JackTransport::attemptsInFlight() == attemptsBefore + 1; }));
    // The quit's last store (MIDI), then the quit cancelled: MIDI starts again.
    Services::killMidi();
    Services::midiInitialize();
    EXPECT_EQ(JackTransport::attemptsInFlight(), attemptsBefore + 1) << "a second client in the making";
    pressReset();
    EXPECT_EQ(JackTransport::attemptsInFlight(), attemptsBefore + 1) << "a second client in the making";
    server.pause(false);
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(waitFor([&] { return N_o_t_e_s::ON_LINE && t->outputName().toLower() == kSound; }, 20000))
        << "client: " << t->hasClient() << ", lost: " << t->isLost();
    EXPECT_TRUE(waitFor([&] { return JackTransport::attemptsInFlight() == attemptsBefore; }));
    auto *jack = qobject_cast<JackTransport *>(t);
    ASSERT_NE(jack, nullptr);
    EXPECT_EQ(jack->jackClientName().toStdString(), client.toStdString());
    EXPECT_TRUE(oneClientNamed(client));
    finishEditor();
}

// The server is not there at the start, so a new client is tried every few seconds; Reset is
// pressed while such a retry's client is in the making (the JACK library held, as a paused
// server holds it): the press holds the window one bound at most, the reset's (CloseWaitMs), not
// the start's longer one.
TEST(MidiJackReset, AResetWhileARetrysClientIsInTheMakingHoldsTheWindowOneBoundAtMost)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server; // not started: no server answers
    qputenv("JACK_DEFAULT_SERVER", server.name().toLocal8Bit());
    prepareStartWithSavedPorts(QStringLiteral("Rir5JackRetryReset"));
    Services::tellUser = [](const QString &) {};
    const int attemptsBefore = JackTransport::attemptsInFlight();
    Module_MIDI::MIDI_INITIALIZE();
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(waitFor([&] { return !t->isOpening() && JackTransport::attemptsInFlight() == attemptsBefore; }));
    static std::atomic<bool> held{false};
    held = true;
    JackTransport::beforeMakeForTests = [] {
        QDeadlineTimer bound(kHoldBoundMs);
        while (held && !bound.hasExpired())
            QThread::msleep(2);
    };
    struct Release {
        ~Release()
        {
            held = false;
            JackTransport::beforeMakeForTests = nullptr;
        }
    } release;
    // The retry's client in the making.
    ASSERT_TRUE(waitFor([&] { return JackTransport::attemptsInFlight() == attemptsBefore + 1; },
                        3 * JackTransport::ReconnectMs));
    const qint64 hold = pressReset();
    // A guard well below the start's bound, which the press waited whole before.
    EXPECT_LT(hold, JackTransport::OpenWaitMs) << "the press held the window " << hold << " ms";
    EXPECT_EQ(JackTransport::attemptsInFlight(), attemptsBefore + 1);
    held = false;
    EXPECT_TRUE(waitFor([&] { return JackTransport::attemptsInFlight() == attemptsBefore; }));
    finishEditor();
}

// A saved port whose connect the server refused (busy) while no other port changes: it is tried
// again at the next look, without waiting for another notice of the server.
TEST(MidiJack, ASavedPortWhoseConnectWasRefusedIsTriedAgainAtTheNextLook)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    JackTransport editor(QStringLiteral("Rir5JackLook"));
    ASSERT_TRUE(editor.hasClient()) << qPrintable(editor.lastError());
    editor.awaitOutput(QStringLiteral("RIR5:SOUND"));
    editor.awaitInput(MidiTransport::Input::Instrument, QStringLiteral("RIR5:KBD/KNOB"));
    int back = 0;
    QObject::connect(&editor, &MidiTransport::reconnected, &editor, [&] { ++back; });
    static std::atomic<int> refused{0};
    refused = 0;
    JackTransport::refuseConnectForTests = [] {
        ++refused;
        return true;
    };
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    // Both saved ports found and refused, and every notice of the instrument's arrival handled.
    EXPECT_TRUE(waitFor([] { return refused >= 2; }));
    QDeadlineTimer settled(500);
    while (!settled.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    JackTransport::refuseConnectForTests = nullptr;
    EXPECT_EQ(back, 0);
    EXPECT_TRUE(waitFor([&] { return back > 0; }, 10000)) << "not tried again";
    EXPECT_TRUE(JackProbe::waitUntilAnswering(editor)) << "the instrument never answered";
}

// ---- a server where only the patchbay connects ---------------------------------------------

namespace {

int linesSaying(const QByteArray &text, const QByteArray &what)
{
    int n = 0;
    for (const QByteArray &line : text.split('\n'))
        n += line.contains(what) ? 1 : 0;
    return n;
}

QStringList g_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

} // namespace

// A JACK server started with "-a A" refuses every connection a client asks for its own ports
// (only its patchbay connects), with the instrument's ports saved: the refusal is said once, in
// the window and on stderr, naming both ports sender first and the patchbay; the connects are
// tried again slowly, never a storm (the waits are scaled down here: a "minute" is 60 first waits);
// once the patchbay connects the editor's ports, the editor asks the instrument and is on line. A
// cut made there is told as any cut, and a connection there to another port is a listener: the
// editor stays off line on the port it has.
TEST(MidiJackPatchbay, AServerThatRefusesTheEditorsConnectsIsSaidOnceTriedSlowlyAndItsConnectionsAreTaken)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server(256, {QStringLiteral("-a"), QStringLiteral("A")});
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    constexpr int kFirstLookMs = 20;
    constexpr int kMinuteMs = 60 * kFirstLookMs;
    JackTransport::lookAgainFirstMsForTests = kFirstLookMs;
    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarnings);
    struct Restore {
        QtMessageHandler handler;
        ~Restore()
        {
            JackTransport::lookAgainFirstMsForTests = 0;
            qInstallMessageHandler(handler);
        }
    } restore{before};
    const QString client = QStringLiteral("Rir5JackRefused");
    prepareStartWithSavedPorts(client);
    QStringList told;
    Services::tellUser = [&](const QString &text) { told << text; };
    Module_MIDI::MIDI_INITIALIZE();
    const QByteArray rejecting = "rejecting port self connect request";
    ASSERT_TRUE(waitFor([&] { return !told.isEmpty(); })) << "nothing said; the server logged "
                                                          << linesSaying(server.log(), rejecting) << " refusals";
    const int atTheNotice = linesSaying(server.log(), rejecting);
    QDeadlineTimer minute(kMinuteMs);
    while (!minute.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const int inTheMinute = linesSaying(server.log(), rejecting) - atTheNotice;
    // Two ports, tried again after 1, 2, 4, 8, 16 and 30 first waits: a retry each first wait
    // made 60 a port.
    EXPECT_LE(inTheMinute, 2 * 8) << "refused connects in a minute";
    EXPECT_GE(inTheMinute, 2) << "never tried again";
    const QString expected = QStringLiteral(
        "JACK refused to connect %1:outport to RIR5:SOUND.\n"
        "JACK refused to connect RIR5:KBD/KNOB to %1:inport.\n"
        "The ports can be connected in the JACK patchbay: the editor then sends and listens through that connection.")
                                 .arg(client);
    ASSERT_EQ(told.join(QStringLiteral("\n----\n")).toStdString(), expected.toStdString());
    EXPECT_EQ(g_warnings.filter(QStringLiteral("JACK refused to connect")).size(), 2)
        << qPrintable(g_warnings.join(QLatin1Char('\n')));
    EXPECT_FALSE(N_o_t_e_s::ON_LINE);

    // The patchbay connects them (a client of its own: the server refuses it its own ports too).
    struct Client {
        jack_client_t *c;
        ~Client()
        {
            if (c != nullptr)
                jack_client_close(c);
        }
    };
    jack_status_t status{};
    const Client patchbay{jack_client_open("Rir5Patchbay", JackNoStartServer, &status)};
    const Client synth{jack_client_open("Rir5OtherSynth", JackNoStartServer, &status)};
    ASSERT_NE(patchbay.c, nullptr);
    ASSERT_NE(synth.c, nullptr);
    ASSERT_NE(jack_port_register(synth.c, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0), nullptr);
    ASSERT_EQ(jack_activate(patchbay.c), 0);
    ASSERT_EQ(jack_activate(synth.c), 0);
    const QByteArray out = (client + QStringLiteral(":outport")).toLocal8Bit();
    const QByteArray in = (client + QStringLiteral(":inport")).toLocal8Bit();
    instrument.clearReceived();
    ASSERT_EQ(jack_connect(patchbay.c, out.constData(), "RIR5:SOUND"), 0);
    ASSERT_EQ(jack_connect(patchbay.c, "RIR5:KBD/KNOB", in.constData()), 0);
    EXPECT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000)) << "never on line";
    EXPECT_TRUE(instrument.received().contains(QByteArray::fromHex("F07E7F0601F7")));
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->outputName().toLower(), kSound);
    EXPECT_EQ(t->inputName(MidiTransport::Input::Instrument).toLower(), kKnob);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING.toLower(), kSound);
    EXPECT_EQ(told.size(), 1) << qPrintable(told.join(QLatin1Char('\n')));

    // Cut in the patchbay: told as any cut.
    ASSERT_EQ(jack_disconnect(patchbay.c, out.constData(), "RIR5:SOUND"), 0);
    EXPECT_TRUE(waitFor([&] { return told.size() == 2 && t->isLost(); }));
    EXPECT_EQ(told.value(1).toStdString(), "The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.");
    EXPECT_FALSE(N_o_t_e_s::answering());
    // Connected there to another port: a listener, not the instrument.
    ASSERT_EQ(jack_connect(patchbay.c, out.constData(), "Rir5OtherSynth:in"), 0);
    QDeadlineTimer looks(10 * kFirstLookMs);
    while (!looks.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(t->isLost());
    EXPECT_EQ(t->outputName().toLower(), kSound);
    EXPECT_EQ(told.size(), 2) << qPrintable(told.join(QLatin1Char('\n')));
    Services::tellUser = [](const QString &) {};
    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
    N_o_t_e_s::reset();
}

// A server where only the patchbay connects, and a client coming and going elsewhere on it all
// the while (a probe, a plugin host): the refused connects of the chosen ports are asked again at
// the steps of the back-off only, never at the server's notices of that client; the instrument's
// ports registered anew are tried at once. Counted per step of the back-off (each taken at once
// here, its wait only added up): 12 requests at most in the first minute, 4 in the next.
TEST(MidiJackPatchbay, ARefusedConnectIsAskedAgainAtTheBackOffsStepsOnlyWhateverComesAndGoesElsewhere)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server(256, {QStringLiteral("-a"), QStringLiteral("A")});
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    auto ports = std::make_unique<SimMidiPorts>(&instrument);
    ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
    // No step of the back-off comes by itself while the test runs.
    constexpr int kFirstMs = 1000 * JackTransport::LookAgainMs;
    constexpr qint64 kMinute = 60 * qint64(kFirstMs);
    JackTransport::lookAgainFirstMsForTests = kFirstMs;
    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarnings); // the refusals' lines kept
    struct Restore {
        QtMessageHandler handler;
        ~Restore()
        {
            JackTransport::lookAgainFirstMsForTests = 0;
            qInstallMessageHandler(handler);
        }
    } restore{before};
    const std::atomic<int> &requests = JackTransport::connectRequestsForTests;
    JackTransport editor(QStringLiteral("Rir5JackChurn"));
    ASSERT_TRUE(editor.hasClient()) << qPrintable(editor.lastError());
    ASSERT_TRUE(waitFor([&] { return editor.destinations().contains(QStringLiteral("RIR5:SOUND")); }));
    editor.sources();
    const int atStart = requests.load();
    // Chosen as the start chooses saved ports that are listed: refused, awaited.
    ASSERT_TRUE(editor.openOutput(QStringLiteral("RIR5:SOUND")));
    ASSERT_TRUE(editor.openInput(MidiTransport::Input::Instrument, QStringLiteral("RIR5:KBD/KNOB")));
    ASSERT_TRUE(editor.outputWaiting());
    EXPECT_EQ(requests.load() - atStart, 2);

    // Waits until the editor has looked at the server since `change`.
    const auto looked = [](const std::function<void()> &change) {
        const int before = JackTransport::looksForTests.load();
        change();
        return waitFor([&] { return JackTransport::looksForTests.load() > before; });
    };
    // Another client comes and goes, three times, each seen by the editor.
    const auto churn = [&] {
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<JackMidiClient> other;
            ASSERT_TRUE(looked([&] {
                QString error;
                other = JackMidiClient::open("Rir5Churn", error);
                ASSERT_NE(other, nullptr) << qPrintable(error);
                ASSERT_GE(other->addPort("out", JackMidiClient::Direction::Out, error), 0) << qPrintable(error);
            }));
            ASSERT_TRUE(looked([&] { other.reset(); }));
        }
    };
    qint64 at = 0; // the back-off's own time: its waits added up
    int inFirstMinute = 2;
    int inSecondMinute = 0;
    while (at < 2 * kMinute) {
        const int beforeChurn = requests.load();
        ASSERT_NO_FATAL_FAILURE(churn());
        EXPECT_EQ(requests.load() - beforeChurn, 0) << "asked again at a notice of another client";
        const int wait = editor.lookAgainWaitMs();
        ASSERT_GT(wait, 0) << "no step of the back-off due";
        at += wait;
        const int beforeStep = requests.load();
        ASSERT_TRUE(editor.lookAgainNowForTests());
        EXPECT_EQ(requests.load() - beforeStep, 2) << "at " << at / kFirstMs << " first waits";
        // What was asked since the last step, counted in the minute of this one.
        const int asked = requests.load() - beforeChurn;
        if (at < kMinute)
            inFirstMinute += asked;
        else if (at < 2 * kMinute)
            inSecondMinute += asked;
    }
    EXPECT_LE(inFirstMinute, 12) << "requests in the first minute";
    EXPECT_LE(inSecondMinute, 4) << "requests in the second minute";
    EXPECT_GE(inSecondMinute, 2) << "not asked again in the second minute";

    // The instrument switched off and on: its ports, registered anew, are tried at once.
    ASSERT_TRUE(looked([&] { ports.reset(); }));
    const int beforeBack = requests.load();
    ports = std::make_unique<SimMidiPorts>(&instrument);
    ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
    EXPECT_TRUE(waitFor([&] { return requests.load() - beforeBack >= 2; })) << "not tried as it came";
    EXPECT_EQ(requests.load() - beforeBack, 2);
    const int beforeChurn = requests.load();
    ASSERT_NO_FATAL_FAILURE(churn());
    EXPECT_EQ(requests.load() - beforeChurn, 0);
    EXPECT_TRUE(editor.outputWaiting());
}

// Saved ports the server refused to connect (only its patchbay connects) stay the choice, not
// connected: MIDI setup has each on its row (to be marked "not connected"), the instrument's and
// never another; gone from the server, on none (shown above the list as awaited).
TEST(MidiJackPatchbay, ARefusedChoiceHasItsRowInMidiSetupAndNoneOnceItsPortIsGone)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server(256, {QStringLiteral("-a"), QStringLiteral("A")});
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    auto ports = std::make_unique<SimMidiPorts>(&instrument);
    ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
    JackTransport::lookAgainFirstMsForTests = 20;
    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarnings);
    struct Restore {
        QtMessageHandler handler;
        ~Restore()
        {
            JackTransport::lookAgainFirstMsForTests = 0;
            qInstallMessageHandler(handler);
        }
    } restore{before};
    prepareStartWithSavedPorts(QStringLiteral("Rir5JackRefusedRows"));
    Services::tellUser = [](const QString &) {};
    Module_MIDI::MIDI_INITIALIZE();
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(waitFor([&] { return t->hasClient() && !g_warnings.filter(QStringLiteral("refused")).isEmpty(); }));
    MIDI_RT_Module::GetDeviceNames();
    const QStringList outs = listedRows(MIDI_Module::MIDIPORT_OUT_NAME, MIDI_Module::MIDIPORT_OUT_COUNT);
    const QStringList ins = listedRows(MIDI_Module::MIDIPORT_IN_NAME, MIDI_Module::MIDIPORT_IN_COUNT);
    EXPECT_TRUE(t->outputWaiting());
    EXPECT_TRUE(t->inputWaiting(MidiTransport::Input::Instrument));
    EXPECT_GE(MIDI_Module::MIDI_OUT_NUMBER, 0) << qPrintable(outs.join(QLatin1Char(' ')));
    EXPECT_EQ(outs.value(MIDI_Module::MIDI_OUT_NUMBER).toLower(), kSound);
    EXPECT_EQ(ins.value(MIDI_Module::MIDI_IN_NUMBER).toLower(), kKnob);
    EXPECT_FALSE(N_o_t_e_s::ON_LINE);

    // The instrument switched off: still the choice, awaited, on no row.
    ports.reset();
    EXPECT_TRUE(waitFor([] {
        MIDI_RT_Module::GetDeviceNames();
        return MIDI_Module::MIDI_OUT_NUMBER < 0 && MIDI_Module::MIDI_IN_NUMBER < 0;
    })) << MIDI_Module::MIDI_OUT_NUMBER;
    EXPECT_EQ(t->outputName().toLower(), kSound);
    EXPECT_TRUE(t->outputWaiting());
    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
    N_o_t_e_s::reset();
}

// ---- a listener beside the instrument --------------------------------------------------------
#include <QRegularExpression>
#include <QTimer>
#include <cerrno>

namespace {

// A client of the test's own standing for a patchbay (it connects and cuts other clients' ports).
// `beforeActivation` sets the callbacks a client of another kind wants (GraphLog).
struct Patchbay {
    jack_client_t *c = nullptr;
    explicit Patchbay(const char *name = "Rir5Patchbay", const std::function<void(jack_client_t *)> &beforeActivation = {})
    {
        jack_status_t status{};
        c = jack_client_open(name, JackNoStartServer, &status);
        if (c == nullptr)
            return;
        if (beforeActivation)
            beforeActivation(c);
        if (jack_activate(c) != 0) {
            jack_client_close(c);
            c = nullptr;
        }
    }
    ~Patchbay()
    {
        if (c != nullptr)
            jack_client_close(c);
    }
    Patchbay(const Patchbay &) = delete;
    Patchbay &operator=(const Patchbay &) = delete;
    bool connected(const QString &from, const QString &to) const
    {
        jack_port_t *port = jack_port_by_name(c, qPrintable(from));
        return port != nullptr && jack_port_connected_to(port, qPrintable(to)) != 0;
    }
    bool there(const QString &port) const { return jack_port_by_name(c, qPrintable(port)) != nullptr; }
    int connect(const QString &from, const QString &to) const
    {
        const int r = jack_connect(c, qPrintable(from), qPrintable(to));
        return r == EEXIST ? 0 : r;
    }
    int disconnect(const QString &from, const QString &to) const
    {
        return jack_disconnect(c, qPrintable(from), qPrintable(to));
    }
};

// A second program beside the instrument (a synth, a MIDI monitor) with an input "Rir5Synth2:in":
// what reaches it is kept.
struct Listener {
    static constexpr const char *Port = "Rir5Synth2:in";
    std::unique_ptr<JackMidiClient> client;
    QString error;
    mutable std::mutex lock;
    QList<QByteArray> heard;
    Listener()
    {
        client = JackMidiClient::open("Rir5Synth2", error, [this](int, const QByteArray &m) {
            const std::lock_guard<std::mutex> held(lock);
            heard << m;
        });
        if (client && client->addPort("in", JackMidiClient::Direction::In, error) < 0)
            client.reset();
    }
    int inquiries() const
    {
        const std::lock_guard<std::mutex> held(lock);
        return static_cast<int>(heard.count(QByteArray::fromHex("F07E7F0601F7")));
    }
    void clear()
    {
        const std::lock_guard<std::mutex> held(lock);
        heard.clear();
    }
};

// Keeps the test's waits short: the editor looks again after a failed connect this much later (or
// `firstLookMs`), and the warnings are kept.
struct ShortLooks {
    static constexpr int FirstLookMs = 20;
    QtMessageHandler handler;
    explicit ShortLooks(int firstLookMs = FirstLookMs)
    {
        JackTransport::lookAgainFirstMsForTests = firstLookMs;
        g_warnings.clear();
        handler = qInstallMessageHandler(keepWarnings);
    }
    ~ShortLooks()
    {
        JackTransport::lookAgainFirstMsForTests = 0;
        qInstallMessageHandler(handler);
    }
};

void spin(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The musician picks `name` as the MIDI output in the setup window.
void chooseOutputInSetup(const QString &name)
{
    MIDI_RT_Module::GetDeviceNames();
    for (int k = 0; k < MIDI_Module::MIDIPORT_OUT_COUNT; ++k) {
        if (MIDI_Module::MIDIPORT_OUT_NAME[static_cast<std::size_t>(k + 1)].compare(name, Qt::CaseInsensitive) == 0) {
            Module_MIDI::REACTIVATE_MIDI(-1, k);
            return;
        }
    }
    ADD_FAILURE() << "not listed: " << qPrintable(name);
}

} // namespace

// On line with the instrument, a patchbay connects the editor's output to a second program too (a
// listener). The editor choosing its output again keeps the listener's connection; the patchbay
// cutting the instrument's is told, and the listener is never taken for the instrument: not the
// chosen port, asked nothing, not saved. The instrument switched off and on is connected again and
// the listener hears what the editor sends. On a server that refuses the editor's own connects
// (only the patchbay connects) the same, the refusal said once.
TEST(MidiJackListener, AListenerBesideTheInstrumentIsNeverTakenForIt)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    const struct {
        const char *name;
        bool refusesConnects;
    } cases[] = {{"a server that lets the editor connect", false}, {"a server where only the patchbay connects", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OwnJackServer> server;
        if (c.refusesConnects) {
            server = std::make_unique<OwnJackServer>(256, QStringList{QStringLiteral("-a"), QStringLiteral("A")});
            ASSERT_TRUE(server->start()) << qPrintable(server->failure());
        }
        const ShortLooks looks;
        SimInstrument instrument;
        auto ports = std::make_unique<SimMidiPorts>(&instrument);
        ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
        Listener listener;
        ASSERT_NE(listener.client, nullptr) << qPrintable(listener.error);
        const Patchbay patchbay;
        ASSERT_NE(patchbay.c, nullptr);
        const QString client = QStringLiteral("Rir5JackListener");
        const QString out = client + QStringLiteral(":outport");
        const QString in = client + QStringLiteral(":inport");
        const auto patchInstrument = [&] {
            return waitFor([&] { return patchbay.there(out) && patchbay.there(QStringLiteral("RIR5:SOUND")); })
                && patchbay.connect(out, QStringLiteral("RIR5:SOUND")) == 0
                && patchbay.connect(QStringLiteral("RIR5:KBD/KNOB"), in) == 0;
        };
        prepareStartWithSavedPorts(client);
        QStringList saved;
        Module_MIDI::writeSettings = [&saved] {
            saved << MIDI_Module::MIDI_OUT_STRING;
            return true;
        };
        QStringList told;
        Services::tellUser = [&](const QString &text) { told << text; };
        Module_MIDI::MIDI_INITIALIZE();
        if (c.refusesConnects) {
            ASSERT_TRUE(patchInstrument());
        }
        ASSERT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000)) << "never on line";
        MidiTransport *t = MIDI_Module::transport();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(patchbay.connect(out, QString::fromLatin1(Listener::Port)), 0);
        told.clear();

        // The output chosen again in the setup window: the listener's connection stays, and the
        // port connected already is no refusal.
        chooseOutputInSetup(QStringLiteral("RIR5:SOUND"));
        spin(10 * ShortLooks::FirstLookMs);
        EXPECT_TRUE(patchbay.connected(out, QString::fromLatin1(Listener::Port))) << "the listener was cut";
        EXPECT_TRUE(patchbay.connected(out, QStringLiteral("RIR5:SOUND")));
        EXPECT_EQ(t->outputName().toLower(), kSound);
        EXPECT_FALSE(t->isLost());
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('\n')));

        // The patchbay cuts the instrument's connection: told, and the listener is not taken.
        ASSERT_EQ(patchbay.disconnect(out, QStringLiteral("RIR5:SOUND")), 0);
        EXPECT_TRUE(waitFor([&] { return t->isLost(); })) << "the cut was not told; the output is "
                                                           << qPrintable(t->outputName());
        listener.clear();
        // More than a status tick of the search, which asks for the instrument while off line.
        spin(2500);
        EXPECT_EQ(told, QStringList{QStringLiteral("The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.")});
        EXPECT_EQ(t->outputName().toLower(), kSound);
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING.toLower(), kSound);
        EXPECT_EQ(listener.inquiries(), 0) << "the listener was asked for the instrument";
        EXPECT_FALSE(N_o_t_e_s::answering());

        // The instrument switched off and on: its ports are connected again (by the editor, or by
        // the patchbay where only the patchbay connects), and the listener hears the editor.
        ports.reset();
        // Off long enough for the editor to see it (both ports go together).
        ASSERT_TRUE(waitFor([&] { return t->inputWaiting(MidiTransport::Input::Instrument); }));
        instrument.clearReceived();
        ports = std::make_unique<SimMidiPorts>(&instrument);
        ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
        if (c.refusesConnects) {
            ASSERT_TRUE(patchInstrument());
        }
        EXPECT_TRUE(waitFor([&] { return !t->isLost() && N_o_t_e_s::ON_LINE; }, 20000))
            << "not on line again; the output is " << qPrintable(t->outputName());
        EXPECT_TRUE(patchbay.connected(out, QStringLiteral("RIR5:SOUND")));
        EXPECT_TRUE(instrument.received().contains(QByteArray::fromHex("F07E7F0601F7")));
        EXPECT_TRUE(waitFor([&] { return listener.inquiries() > 0; })) << "the listener heard nothing";
        EXPECT_EQ(t->outputName().toLower(), kSound);
        if (c.refusesConnects) {
            // Said once at most: none when the patchbay connected the port before the editor tried.
            EXPECT_LE(g_warnings.filter(QStringLiteral("to RIR5:SOUND")).size(), 1)
                << qPrintable(g_warnings.join(QLatin1Char('\n')));
        }

        Services::tellUser = [](const QString &) {};
        MIDI_RT_Module::KillMIDI();
        EXPECT_EQ(saved.join(QLatin1Char(',')).toLower().toStdString(), kSound.toStdString()) << "saved";
        Services::resetToDefaults();
        N_o_t_e_s::reset();
    }
}

// Nothing chosen (none saved, none picked, no instrument to find): a port the patchbay connects
// the editor's output to is the editor's, and saved.
TEST(MidiJackListener, APortConnectedWhileNoneWasChosenIsTakenAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    Listener listener;
    ASSERT_NE(listener.client, nullptr) << qPrintable(listener.error);
    const Patchbay patchbay;
    ASSERT_NE(patchbay.c, nullptr);
    const QString client = QStringLiteral("Rir5JackNoneChosen");
    prepareStartWithSavedPorts(client);
    Module_MIDI::readSettings = [] {
        MIDI_Module::MIDI_OUT_STRING.clear();
        MIDI_Module::MIDI_IN_STRING.clear();
    };
    QStringList saved;
    Module_MIDI::writeSettings = [&saved] {
        saved << MIDI_Module::MIDI_OUT_STRING;
        return true;
    };
    Services::tellUser = [](const QString &) {};
    Module_MIDI::MIDI_INITIALIZE();
    const QString out = client + QStringLiteral(":outport");
    ASSERT_TRUE(waitFor([&] { return patchbay.there(out); }));
    ASSERT_EQ(patchbay.connect(out, QString::fromLatin1(Listener::Port)), 0);
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(waitFor([&] { return MIDI_Module::MIDI_OUT_STRING == QLatin1String(Listener::Port); }))
        << qPrintable(t->outputName());
    EXPECT_EQ(t->outputName(), QLatin1String(Listener::Port));
    EXPECT_TRUE(waitFor([&] { return listener.inquiries() > 0; })) << "not asked";
    MIDI_RT_Module::KillMIDI();
    EXPECT_EQ(saved, QStringList{QString::fromLatin1(Listener::Port)});
    Services::resetToDefaults();
    N_o_t_e_s::reset();
}

// A patchbay connects a port of ours the moment the server has it, before the client has taken it
// as its own (a fast patchbay does, and the editor's output connected while none was chosen is
// taken by that connection alone): the record keeps the connection for the port, and follows its
// cut.
TEST(MidiJack, AConnectionMadeAsOurPortAppearsIsInTheRecord)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    const Patchbay patchbay;
    ASSERT_NE(patchbay.c, nullptr);
    ASSERT_NE(jack_port_register(patchbay.c, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0), nullptr);
    const QString theirs = QStringLiteral("Rir5Patchbay:in");
    QString error;
    const std::unique_ptr<JackMidiClient> client = JackMidiClient::open("Rir5EarlyConnect", error);
    ASSERT_NE(client, nullptr) << qPrintable(error);
    // The connection made and its notice taken (the client's notice thread) before addPort goes on.
    static const Patchbay *s_patchbay;
    static std::atomic<const JackMidiClient *> s_client;
    static std::atomic<std::uint64_t> s_atNotice;
    static bool s_told;
    s_patchbay = &patchbay;
    s_client = client.get();
    s_atNotice = std::numeric_limits<std::uint64_t>::max();
    s_told = false;
    JackMidiClient::beforeConnectionNoticeForTests = [] {
        if (const JackMidiClient *c = s_client.load())
            s_atNotice = c->graphChanges();
    };
    JackMidiClient::beforePortTakenForTests = [](JackMidiClient *c, const std::string &full) {
        if (s_patchbay->connect(QString::fromStdString(full), QStringLiteral("Rir5Patchbay:in")) != 0)
            return;
        QDeadlineTimer guard(5000);
        while (!(s_atNotice.load() != std::numeric_limits<std::uint64_t>::max() && c->graphChanges() > s_atNotice.load())
               && !guard.hasExpired())
            QThread::msleep(1);
        s_told = !guard.hasExpired();
    };
    const int out = client->addPort("out", JackMidiClient::Direction::Out, error);
    JackMidiClient::beforePortTakenForTests = nullptr;
    JackMidiClient::beforeConnectionNoticeForTests = nullptr;
    s_client = nullptr;
    ASSERT_GE(out, 0) << qPrintable(error);
    ASSERT_TRUE(s_told) << "the server's notice of the connection never came";
    EXPECT_TRUE(client->connectedTo(out, theirs.toStdString()));
    EXPECT_EQ(client->connectionCount(out), 1);
    ASSERT_EQ(patchbay.disconnect(QString::fromStdString(client->portName(out)), theirs), 0);
    EXPECT_TRUE(waitFor([&] { return client->connectionCount(out) == 0; }));
}

// ---- words that match the wiring -----------------------------------------------------------

namespace {

const Patchbay *g_quickPatchbay = nullptr;
// The patchbay mends once the editor's event loop has turned (before its next look), rather than
// inside the warning itself.
bool g_mendOnceTheLoopTurned = false;

// The patchbay connects what the editor was refused as soon as the refusal is said on stderr.
void patchWhatIsRefused(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    keepWarnings(type, context, message);
    static const QRegularExpression refused(QStringLiteral("JACK refused to connect (\\S+) to (\\S+)\\. "));
    const QRegularExpressionMatch m = refused.match(message);
    if (g_quickPatchbay == nullptr || !m.hasMatch())
        return;
    if (!g_mendOnceTheLoopTurned) {
        g_quickPatchbay->connect(m.captured(1), m.captured(2));
        return;
    }
    QTimer::singleShot(0, [from = m.captured(1), to = m.captured(2)] {
        if (g_quickPatchbay != nullptr)
            g_quickPatchbay->connect(from, to);
    });
}

} // namespace

// Where only the patchbay connects, a patchbay quick to connect: the refusal is said on stderr at
// once, but the window says nothing, since the ports are connected by the next look, whether the
// patchbay mends inside the warning or once the editor's event loop has turned (a notice shown at
// once would find the ports still apart). A port the patchbay connected already, chosen in the
// setup window, is no refusal either: it is the output.
TEST(MidiJackPatchbay, ARefusalThePatchbayMendsBeforeTheNextLookIsNotShownInTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    for (const bool onceTheLoopTurned : {false, true}) {
        SCOPED_TRACE(onceTheLoopTurned ? "mended once the event loop turned" : "mended inside the warning");
        g_mendOnceTheLoopTurned = onceTheLoopTurned;
        OwnJackServer server(256, {QStringLiteral("-a"), QStringLiteral("A")});
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        const ShortLooks looks;
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
        Listener listener;
        ASSERT_NE(listener.client, nullptr) << qPrintable(listener.error);
        const Patchbay patchbay;
        ASSERT_NE(patchbay.c, nullptr);
        g_quickPatchbay = &patchbay;
        qInstallMessageHandler(patchWhatIsRefused);
        const QString client = QStringLiteral("Rir5JackQuickPatch");
        prepareStartWithSavedPorts(client);
        QStringList told;
        Services::tellUser = [&](const QString &text) { told << text; };
        Module_MIDI::MIDI_INITIALIZE();
        EXPECT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000)) << "never on line";
        spin(10 * ShortLooks::FirstLookMs);
        EXPECT_EQ(g_warnings.filter(QStringLiteral("JACK refused to connect")).size(), 2)
            << qPrintable(g_warnings.join(QLatin1Char('\n')));
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('\n')));

        // The patchbay connects the output to the second program too, and the musician picks that.
        g_quickPatchbay = nullptr;
        const QString out = client + QStringLiteral(":outport");
        ASSERT_EQ(patchbay.connect(out, QString::fromLatin1(Listener::Port)), 0);
        MidiTransport *t = MIDI_Module::transport();
        ASSERT_NE(t, nullptr);
        // The musician picks it once the editor heard of the connection (on a loaded machine its
        // notice may come some cycles after the patchbay made it: a choice before that is refused).
        auto *jack = dynamic_cast<JackTransport *>(t);
        ASSERT_NE(jack, nullptr);
        ASSERT_TRUE(waitFor([&] { return jack->outputConnectedTo(QString::fromLatin1(Listener::Port)); }));
        g_warnings.clear();
        chooseOutputInSetup(QString::fromLatin1(Listener::Port));
        spin(10 * ShortLooks::FirstLookMs);
        EXPECT_EQ(t->outputName(), QLatin1String(Listener::Port));
        EXPECT_FALSE(t->isLost());
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, QLatin1String(Listener::Port));
        EXPECT_TRUE(g_warnings.isEmpty()) << qPrintable(g_warnings.join(QLatin1Char('\n')));
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('\n')));
        Services::tellUser = [](const QString &) {};
        MIDI_RT_Module::KillMIDI();
        Services::resetToDefaults();
        N_o_t_e_s::reset();
    }
    g_mendOnceTheLoopTurned = false;
}

// ---- a port that leaves, is cut or is gone while the editor sends ---------------------------
#include <semaphore.h>
#include <cstring>

namespace {

std::atomic<std::uint64_t> g_rawCycles{0}; // RawInstrument's cycles

// A plain JACK client standing for the instrument, "RIR5:SOUND": its own process cycle counts
// each program dump as its last byte arrives (a copy of the one before, written again after a late
// cycle, counts once); after `leaveAfter` dumps (0: never) it leaves the
// server in an orderly way, deactivated and then closed, on a thread of its own, as a program
// that quits or a bridge whose device is switched off does, while the editor goes on. Its port
// can also be unregistered and registered again on its own.
struct RawInstrument {
    jack_client_t *client = nullptr;
    std::atomic<jack_port_t *> port{nullptr};
    int leaveAfter = 0;
    std::atomic<int> dumps{0};
    std::atomic<int> events{0};
    std::atomic<bool> closed{false};
    std::size_t joined = 0; // the process cycle's own: bytes of the SysEx message arriving
    std::uint64_t hash = 0, lastDump = 0; // the process cycle's own: of the message, of the last dump
    sem_t due;
    std::atomic<bool> quit{false};
    std::thread leaving;

    explicit RawInstrument(int leaveAfterDumps = 0)
        : leaveAfter(leaveAfterDumps)
    {
        sem_init(&due, 0, 0);
        jack_status_t status{};
        client = jack_client_open("RIR5", static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), &status);
        if (client == nullptr)
            return;
        port = jack_port_register(client, "SOUND", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, &RawInstrument::process, this);
        if (port.load() == nullptr || jack_activate(client) != 0) {
            jack_client_close(client);
            client = nullptr;
            return;
        }
        leaving = std::thread([this] {
            while (sem_wait(&due) != 0 && errno == EINTR) {
            }
            if (quit.load())
                return;
            jack_deactivate(client);
            jack_client_close(client);
            closed.store(true);
        });
    }
    ~RawInstrument()
    {
        if (leaving.joinable()) {
            quit.store(!closed.load());
            sem_post(&due);
            leaving.join();
        }
        if (client != nullptr && !closed.load())
            jack_client_close(client);
        sem_destroy(&due);
    }
    RawInstrument(const RawInstrument &) = delete;
    RawInstrument &operator=(const RawInstrument &) = delete;
    bool open() const { return client != nullptr; }
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<RawInstrument *>(arg);
        g_rawCycles.fetch_add(1);
        jack_port_t *port = self->port.load();
        if (port == nullptr)
            return 0;
        void *buffer = jack_port_get_buffer(port, n);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t e = 0; e < count; ++e) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, e) != 0 || event.size == 0)
                continue;
            self->events.fetch_add(1);
            if (event.buffer[0] == 0xF0) {
                self->joined = 0;
                self->hash = 14695981039346656037ull;
            }
            self->joined += event.size;
            for (std::size_t b = 0; b < event.size; ++b)
                self->hash = (self->hash ^ event.buffer[b]) * 1099511628211ull;
            if (event.buffer[event.size - 1] != 0xF7)
                continue;
            const bool copy = self->hash == self->lastDump;
            if (self->joined == std::size_t(ZUV_Zip::kProgramDumpSize) && !copy) {
                self->lastDump = self->hash;
                const int dumps = self->dumps.fetch_add(1) + 1;
                if (dumps == self->leaveAfter)
                    sem_post(&self->due);
            }
            self->joined = 0;
        }
        return 0;
    }
    // The port alone goes, and comes again (the process cycle reads it: none meanwhile).
    void unregisterPort()
    {
        jack_port_t *p = port.exchange(nullptr);
        // A cycle under way with it ends before the port goes.
        const std::uint64_t cycles = g_rawCycles.load();
        QDeadlineTimer guard(2000);
        while (g_rawCycles.load() < cycles + 2 && !guard.hasExpired())
            QThread::msleep(1);
        jack_port_unregister(client, p);
    }
    bool registerPortAgain()
    {
        port = jack_port_register(client, "SOUND", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        return port != nullptr;
    }
};

// The editor's own transport, its output open on "RIR5:SOUND" and known to carry, as the MIDI
// layer's (the stand-in answers nothing: the instrument counts as on line).
bool openOnRawInstrument(JackTransport &editor, const RawInstrument &instrument)
{
    MIDI_Module::setTransport(&editor);
    Module_MIDI::ConnectServices();
    Services::instrumentOnLine = [] { return true; };
    if (!editor.hasClient() || !waitFor([&] { return editor.openOutput(kSound); }))
        return false;
    const QByteArray note = QByteArray::fromHex("903C40");
    return waitFor([&] { return editor.send(note) && instrument.events.load() > 0; });
}

void finishRawEditor()
{
    Transmit_Support::clearAll();
    MIDI_Module::setTransport(nullptr);
    Services::resetToDefaults();
    N_o_t_e_s::reset();
}

} // namespace

// The instrument leaves in an orderly way (its client deactivated and closed, as a program that
// quits) after the sixth dump of a bank, while the window's event loop goes on: the run stops at
// the first program that did not arrive, naming the port, and the bank store keeps exactly what
// arrived, never what went into a port no longer connected.
TEST(MidiJackLoss, AnInstrumentThatLeavesInAnOrderlyWayStopsABankSendAtWhatArrived)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    RawInstrument instrument(6);
    ASSERT_TRUE(instrument.open());
    JackTransport editor(QStringLiteral("Rir5JackLeaving"));
    ASSERT_TRUE(openOnRawInstrument(editor, instrument)) << qPrintable(editor.lastError());
    BankSend send;
    send.run();
    EXPECT_TRUE(waitFor([&] { return instrument.closed.load(); }, 5000))
        << "the instrument never left: " << instrument.dumps.load() << " dumps";
    const int arrived = instrument.dumps.load();
    EXPECT_GE(arrived, 6);
    EXPECT_TRUE(send.stopped) << "the run went on after the instrument left: " << qPrintable(send.statuses.join(u'|'));
    EXPECT_FALSE(send.closed);
    ASSERT_FALSE(send.statuses.isEmpty());
    const QString last = send.statuses.back();
    const auto at = [](int slot) {
        return QStringLiteral("Stopped at U-5 %1: the MIDI port RIR5:SOUND ").arg(slot, 2, 10, QLatin1Char('0'));
    };
    // The last one that arrived met a late cycle and was between its copies as the instrument
    // went (its copy may have been lost): not stored, the run stops at it.
    const int stored = editor.lateCycles() > 0 && last.startsWith(at(arrived)) ? arrived - 1 : arrived;
    const QString where = at(stored + 1);
    EXPECT_TRUE(last == where + QStringLiteral("has gone") || last == where + QStringLiteral("was disconnected"))
        << qPrintable(last);
    send.expectStored(stored);
    EXPECT_TRUE(editor.isLost());
    finishRawEditor();
}

// JACK tells a port unregistered while a look by name would still find it (as JACK2 does for up to
// half a second): what the server told decides (the editor reads its record, never a look-up). The
// port has gone (not "disconnected"), the dump held for it is withdrawn and told with that cause,
// and the port is taken back when it comes again.
TEST(MidiJackLoss, APortToldGoneIsGoneWhileItsNameStillResolvesAndIsTakenBackWhenItComes)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    RawInstrument instrument;
    ASSERT_TRUE(instrument.open());
    JackTransport editor(QStringLiteral("Rir5JackToldGone"));
    ASSERT_TRUE(openOnRawInstrument(editor, instrument)) << qPrintable(editor.lastError());
    QStringList lost;
    int back = 0;
    QObject::connect(&editor, &MidiTransport::connectionLost, &editor, [&](const QString &why) { lost << why; });
    QObject::connect(&editor, &MidiTransport::reconnected, &editor, [&] { ++back; });
    PacedFates fates(editor);
    const quint64 first = fates.send(editor, pacedDump(1), 0);
    ASSERT_TRUE(waitFor([&] { return fates.told(first); }));
    const quint64 held = fates.send(editor, pacedDump(2), JackMidiClient::kLongestPauseMs);

    instrument.unregisterPort();
    ASSERT_TRUE(waitFor([&] { return fates.told(held); }, 5000)) << "nothing told of the dump held for the port";
    EXPECT_EQ(fates.failed.value(held).toStdString(), "the MIDI port RIR5:SOUND has gone");
    EXPECT_TRUE(waitFor([&] { return !lost.isEmpty(); }, 5000));
    EXPECT_EQ(lost, QStringList{QStringLiteral("The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE and nothing "
                                               "more is sent.")});
    EXPECT_TRUE(editor.outputWaiting());

    ASSERT_TRUE(instrument.registerPortAgain());
    EXPECT_TRUE(waitFor([&] { return back == 1 && !editor.isLost(); }, 5000))
        << "the port that came again was not taken back";
    const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
    const int before = instrument.events.load();
    EXPECT_TRUE(waitFor([&] { return editor.send(inquiry) && instrument.events.load() > before; }, 5000));
    EXPECT_EQ(lost.size(), 1);
    finishRawEditor();
}

// A patchbay cuts the output from the instrument; then, while the window is busy a moment (its
// event loop does not turn), the instrument's port goes and comes again: the editor's next look
// finds a port of that name not connected, which is another port, not the one cut: it is taken
// as the instrument come back and connected again.
TEST(MidiJackLoss, ACutPortThatWentAndCameAgainBeforeTheNextLookIsTakenBack)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    RawInstrument instrument;
    ASSERT_TRUE(instrument.open());
    JackTransport editor(QStringLiteral("Rir5JackCameAgain"));
    ASSERT_TRUE(openOnRawInstrument(editor, instrument)) << qPrintable(editor.lastError());
    const Patchbay patchbay;
    ASSERT_NE(patchbay.c, nullptr);
    QStringList lost;
    int back = 0;
    QObject::connect(&editor, &MidiTransport::connectionLost, &editor, [&](const QString &why) { lost << why; });
    QObject::connect(&editor, &MidiTransport::reconnected, &editor, [&] { ++back; });
    const QString out = editor.jackClientName() + QStringLiteral(":outport");
    ASSERT_EQ(patchbay.disconnect(out, QStringLiteral("RIR5:SOUND")), 0);
    ASSERT_TRUE(waitFor([&] { return !lost.isEmpty(); }, 5000));
    instrument.unregisterPort();
    ASSERT_TRUE(instrument.registerPortAgain());
    QThread::msleep(200); // the window busy: the server's notices of both wait for one look
    EXPECT_TRUE(waitFor([&] { return back == 1 && !editor.isLost(); }, 5000))
        << "the port that came again was not taken back";
    EXPECT_TRUE(patchbay.connected(out, QStringLiteral("RIR5:SOUND")));
    EXPECT_EQ(lost, QStringList{QStringLiteral("The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.")});
    finishRawEditor();
}

namespace {

// The frame the editor's output wrote the first piece of a paced dump of tag `g_stampTag` at, as
// its process cycle wrote it; and the cycles run by any client of this process.
std::atomic<char> g_stampTag{0};
std::atomic<std::uint32_t> g_stampFrame{0};
std::atomic<bool> g_stamped{false};
std::atomic<std::uint64_t> g_cycles{0};
std::atomic<std::uint32_t> g_cycleFrame{0}; // the frame time of the last cycle

void stampOutput(const JackMidiClient::TraceForTests &t)
{
    if (t.kind == JackMidiClient::TraceForTests::Kind::Cycle) {
        g_cycleFrame.store(t.frameTime, std::memory_order_relaxed);
        g_cycles.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (t.kind == JackMidiClient::TraceForTests::Kind::Out && t.size > 2 && t.bytes[0] == 0xF0 && t.bytes[1] == 0x7D
        && char(t.bytes[2]) == g_stampTag.load() && !g_stamped.load()) {
        g_stampFrame.store(t.frameTime + t.offset);
        g_stamped.store(true);
    }
}

struct Tracing {
    Tracing() { JackMidiClient::tracedForTests = &stampOutput; }
    ~Tracing() { JackMidiClient::tracedForTests = nullptr; }
};

} // namespace

namespace {

// The editor's output as its process cycles write it, seen from inside them: each copy of the dump
// tagged `tag` (how many, the frame of the last), the writer's cycles and the frame time of its
// last one; and after each of the first `lateCopies` copies, a late cycle of the editor's own (the
// frame time every client of this process reads jumps on: its next cycle does not follow).
struct CopyWatch {
    using Trace = JackMidiClient::TraceForTests;
    static inline std::atomic<char> tag{0};
    static inline std::atomic<int> lateCopies{0};
    static inline std::atomic<int> copies{0};
    static inline std::atomic<std::uint32_t> copyFrame{0};
    static inline std::atomic<std::uint64_t> cycles{0};
    static inline std::atomic<std::uint32_t> cycleFrame{0};
    static inline std::atomic<const JackMidiClient *> writer{nullptr};
    static void trace(const Trace &t)
    {
        const JackMidiClient *by = writer.load();
        if (t.kind == Trace::Kind::Cycle) {
            if (by == nullptr || by == t.client) {
                cycles.fetch_add(1);
                cycleFrame.store(t.frameTime);
            }
            return;
        }
        if (t.kind != Trace::Kind::Out || t.size < 3 || t.bytes[0] != 0xF0 || t.bytes[1] != 0x7D
            || char(t.bytes[2]) != tag.load())
            return;
        writer.store(t.client);
        copies.fetch_add(1);
        copyFrame.store(t.frameTime + t.offset);
        if (lateCopies.fetch_sub(1) > 0)
            JackMidiClient::frameShiftForTests.fetch_add(100000);
    }
    CopyWatch(char watched, int late)
    {
        tag = watched;
        lateCopies = late;
        copies = 0;
        cycles = 0;
        writer = nullptr;
        JackMidiClient::tracedForTests = &trace;
    }
    ~CopyWatch()
    {
        JackMidiClient::tracedForTests = nullptr;
        JackMidiClient::cycleConnectionsForTests = -1;
    }
    CopyWatch(const CopyWatch &) = delete;
    CopyWatch &operator=(const CopyWatch &) = delete;
    // Waits, without the event loop, until the writer has run `n` cycles more.
    static bool cyclesPass(std::uint64_t n)
    {
        const std::uint64_t from = cycles.load();
        QDeadlineTimer guard(15000);
        while (cycles.load() < from + n && !guard.hasExpired())
            QThread::msleep(1);
        return cycles.load() >= from + n;
    }
};

// The editor on line with the simulated instrument, and a second program (a listener) that a
// patchbay connects to the editor's output beside it: what a cut or a leave under a dump is
// tested on. Made by open(), which adds a failure and says false when a part of it was not made.
struct BesideAListener {
    SimInstrument instrument;
    std::unique_ptr<SimMidiPorts> ports;
    Listener listener;
    const Patchbay patchbay;
    std::unique_ptr<JackTransport> editor;
    QString out; // the editor's output, as JACK names it

    bool open(const QString &editorName)
    {
        ports = std::make_unique<SimMidiPorts>(&instrument);
        if (!ports->isOpen() || listener.client == nullptr || patchbay.c == nullptr) {
            ADD_FAILURE() << "not made: " << qPrintable(ports->error()) << qPrintable(listener.error);
            return false;
        }
        editor = std::make_unique<JackTransport>(editorName);
        connectEditor(*editor);
        if (testing::Test::HasFatalFailure())
            return false;
        out = editor->jackClientName() + QStringLiteral(":outport");
        return patchbay.connect(out, QString::fromLatin1(Listener::Port)) == 0;
    }
    // The patchbay cuts the editor's output from the instrument.
    bool cut() const { return patchbay.disconnect(out, QStringLiteral("RIR5:SOUND")) == 0; }
    int heard(const QByteArray &message) const
    {
        const std::lock_guard<std::mutex> held(listener.lock);
        return static_cast<int>(listener.heard.count(message));
    }
};

// Holds the JACK library's notice thread as the server tells a connection made or cut, before the
// client's record takes it, while `held`. Let go at the end.
struct ConnectionNoticeHold {
    static inline std::atomic<bool> held{false};
    explicit ConnectionNoticeHold(bool hold)
    {
        held = hold;
        JackMidiClient::beforeConnectionNoticeForTests = [] {
            while (held.load())
                QThread::msleep(1);
        };
    }
    ~ConnectionNoticeHold()
    {
        held = false;
        JackMidiClient::beforeConnectionNoticeForTests = nullptr;
    }
};

} // namespace

// A patchbay cuts the editor's output from the instrument 50 ms before the frame of a dump held
// for its pause, while a second program stays connected to the output and the window is busy
// past that frame: the dump is never written into the output (the second program never hears
// it), and is told failed with the cut as its cause, never as left.
TEST(MidiJackPaced, ACutJustBeforeAHeldDumpsFrameKeepsItFromTheUnconnectedPortAndIsTold)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    BesideAListener on;
    ASSERT_TRUE(on.open(QStringLiteral("Rir5JackCutBefore")));
    JackTransport &editor = *on.editor;
    const Listener &listener = on.listener;
    const Patchbay &patchbay = on.patchbay;
    const SimInstrument &instrument = on.instrument;
    const QString &out = on.out;
    const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
    ASSERT_TRUE(waitFor([&] { return editor.send(inquiry) && listener.inquiries() > 0; }));
    const Tracing tracing;
    PacedFates fates(editor);
    g_stamped = false;
    g_stampTag = 1;
    const quint64 first = fates.send(editor, pacedDump(1), 0);
    ASSERT_TRUE(waitFor([&] { return fates.told(first) && g_stamped.load(); }));
    ASSERT_TRUE(fates.left.contains(first));
    constexpr int pauseMs = 300;
    constexpr int leadMs = 50;
    const std::uint32_t rate = jack_get_sample_rate(patchbay.c);
    const std::uint32_t due = g_stampFrame.load() + std::uint32_t(pauseMs) * rate / 1000;
    const quint64 held = fates.send(editor, pacedDump(2), pauseMs);
    std::atomic<std::int32_t> cutBeforeDue{0};
    std::thread cutter([&] {
        const std::uint32_t at = due - std::uint32_t(leadMs) * rate / 1000;
        QDeadlineTimer guard(5000);
        while (static_cast<std::int32_t>(g_cycleFrame.load() - at) < 0 && !guard.hasExpired())
            QThread::usleep(200);
        patchbay.disconnect(out, QStringLiteral("RIR5:SOUND"));
        // The cut holds from the first cycle that begins after it returned.
        const std::uint32_t last = g_cycleFrame.load();
        guard.setRemainingTime(5000);
        while (g_cycleFrame.load() == last && !guard.hasExpired())
            QThread::usleep(200);
        cutBeforeDue = static_cast<std::int32_t>(due - g_cycleFrame.load());
    });
    // The window busy past the dump's frame (its thread does not turn the event loop): the cycle
    // alone keeps the dump from the port until the window has looked at the cut.
    cutter.join();
    QDeadlineTimer busy(5000);
    while (static_cast<std::int32_t>(g_cycleFrame.load() - due) < 4 * 256 && !busy.hasExpired())
        QThread::msleep(1);
    const bool told = waitFor([&] { return fates.told(held); }, 5000);
    ASSERT_GE(cutBeforeDue.load(), 0) << "the cut came after the dump's cycle (a loaded machine): nothing tried";
    ASSERT_TRUE(told) << "nothing told of the dump held";
    spin(100);
    EXPECT_EQ(fates.failed.value(held).toStdString(), "the MIDI port RIR5:SOUND was disconnected");
    EXPECT_FALSE(fates.left.contains(held)) << "told as left";
    {
        const std::lock_guard<std::mutex> held(listener.lock);
        EXPECT_FALSE(listener.heard.contains(pacedDump(2))) << "written into the output after the cut";
    }
    EXPECT_FALSE(instrument.received().contains(pacedDump(2)));
    EXPECT_FALSE(fates.toldInCall);
}

// A dump whose first copy met a late cycle waits for its next copy (its pause after the first);
// meanwhile a patchbay cuts the editor's output from the instrument, or the instrument leaves in
// an orderly way, while a second program stays connected to the output, and the window is busy
// past the next copy's moment (its event loop does not turn: the output's gate alone keeps the
// copy back): the next copy is never written (the second program hears the dump once), and the
// dump is told failed with what happened to the port (the first copy may have been lost: the
// slot is not stored), never left. The gate reads the client's record of the graph, which the
// server's notice of the cut keeps: it holds the copy when the cycles see the graph as it was
// (here they are made to). The quit meanwhile hears at once (within a few cycles, not the dump's
// bound) that the dump did not leave.
TEST(MidiJackPaced, ADumpBetweenTwoCopiesIsNeverWrittenAgainIntoAPortCutOrGone)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    enum What { Cut, Leaves, CutRecordAlone, CutQuit };
    const struct {
        const char *what;
        What how;
        const char *cause;
    } cases[] = {
        {"a patchbay cuts the output", Cut, "the MIDI port RIR5:SOUND was disconnected"},
        {"the instrument leaves in an orderly way", Leaves, "the MIDI port RIR5:SOUND has gone"},
        {"a patchbay cuts the output, the cycles seeing the graph as before", CutRecordAlone,
         "the MIDI port RIR5:SOUND was disconnected"},
        {"a patchbay cuts the output, and the quit comes before the window looks", CutQuit, ""},
    };
    char tag = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BesideAListener on;
        ASSERT_TRUE(on.open(QStringLiteral("Rir5JackBetween")));
        JackTransport &editor = *on.editor;
        PacedFates fates(editor);
        // (A late cycle of a loaded machine may have it written twice: a dump is whole either way.)
        const quint64 first = fates.send(editor, pacedDump(++tag), 0);
        ASSERT_TRUE(waitFor([&] { return fates.left.contains(first) && on.heard(pacedDump(tag)) >= 1; }))
            << "the first dump: " << qPrintable(fates.failed.value(first, QStringLiteral("not told")))
            << ", heard " << on.heard(pacedDump(tag)) << " times";

        // The next copy is due 3 s after the first on the client's clock, which the late cycle
        // moves on by 2 s: about a second to act in.
        const CopyWatch watch(++tag, 1);
        constexpr int pauseMs = 3000;
        const quint64 n = fates.send(editor, pacedDump(tag), pauseMs);
        ASSERT_TRUE(waitFor([&] { return CopyWatch::copies.load() == 1; }));
        ASSERT_TRUE(CopyWatch::cyclesPass(4)); // it settled: met the late cycle, between two copies
        if (c.how == CutRecordAlone)
            JackMidiClient::cycleConnectionsForTests = 2; // the instrument and the second program
        if (c.how == Leaves)
            on.ports.reset();
        else
            ASSERT_TRUE(on.cut());
        if (c.how == CutQuit) {
            // The client's record hears of the cut from the server (not from the window): the
            // quit's own withdraw answers from it.
            const std::uint64_t from = CopyWatch::cycles.load();
            EXPECT_FALSE(editor.finishPaced(n, MidiTransport::PacedGiveUpMs)) << "told left";
            EXPECT_LT(CopyWatch::cycles.load() - from, 40u) << "the quit waited for the dump's bound";
        }
        // Past the moment of the next copy, the window busy (the event loop does not turn).
        const std::uint32_t rate = jack_get_sample_rate(on.patchbay.c);
        const std::uint32_t due = CopyWatch::copyFrame.load() + std::uint32_t(pauseMs) * rate / 1000;
        QDeadlineTimer busy(10000);
        while (static_cast<std::int32_t>(CopyWatch::cycleFrame.load() - due) < 8 * 256 && !busy.hasExpired())
            QThread::msleep(1);
        EXPECT_GE(static_cast<std::int32_t>(CopyWatch::cycleFrame.load() - due), 8 * 256) << "the cycles stood";
        EXPECT_EQ(CopyWatch::copies.load(), 1) << "written again after the port was lost";
        EXPECT_EQ(on.heard(pacedDump(tag)), 1);
        if (c.how == CutQuit) {
            EXPECT_FALSE(fates.told(n)) << "told after its sender took its fate";
        } else {
            ASSERT_TRUE(waitFor([&] { return fates.told(n); }, 5000)) << "nothing told of the dump";
            EXPECT_EQ(fates.failed.value(n, QStringLiteral("told left")).toStdString(), c.cause);
        }
        EXPECT_FALSE(fates.toldInCall);
    }
}

// A dump held for its moment while a patchbay cuts the output, the window busy past its frame:
// the output's gate holds it whichever of the two sees the cut first, the client's record (the
// server's notice) or the graph the cycles run on. The notice's word alone (the cycles made to
// see the graph as before the cut), the record's verdict alone (the cycles made to see the graph
// as after it, as many connections as the record counts), or the graph's count alone (the notice
// held back on the JACK library's notice thread past the dump's frame): never written into the
// output (the second program there never hears it), told failed with the cut as its cause once
// the record has it.
TEST(MidiJackPaced, ACutSeenByTheRecordOrByTheGraphAloneKeepsAHeldDumpFromThePort)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    enum Seen { NoticeAlone, VerdictAlone, GraphAlone };
    const struct {
        const char *what;
        Seen seen;
        int cycleConnections; // as the cycles are made to see them (-1: the graph's own)
    } cases[] = {
        {"the notice's word alone", NoticeAlone, 2},
        {"the record's verdict alone", VerdictAlone, 1},
        {"the graph's count alone", GraphAlone, -1},
    };
    char tag = 60;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BesideAListener on;
        ASSERT_TRUE(on.open(QStringLiteral("Rir5JackSeenBy")));
        JackTransport &editor = *on.editor;
        PacedFates fates(editor);
        const CopyWatch watch(++tag, 0);
        // (A late cycle of a loaded machine may have it written twice: one dump either way.)
        const quint64 first = fates.send(editor, pacedDump(tag), 0);
        ASSERT_TRUE(waitFor([&] { return fates.left.contains(first) && on.heard(pacedDump(tag)) >= 1; }))
            << "the first dump: " << qPrintable(fates.failed.value(first, QStringLiteral("not told")));
        on.listener.clear();

        const ConnectionNoticeHold hold(c.seen == GraphAlone);
        JackMidiClient::cycleConnectionsForTests = c.cycleConnections;
        constexpr int pauseMs = 300;
        const std::uint32_t rate = jack_get_sample_rate(on.patchbay.c);
        const std::uint32_t due = CopyWatch::copyFrame.load() + std::uint32_t(pauseMs) * rate / 1000;
        CopyWatch::copies = 0;
        const quint64 held = fates.send(editor, pacedDump(tag), pauseMs);
        ASSERT_TRUE(on.cut());
        // Past the dump's frame, the event loop not turning (the window does not look).
        QDeadlineTimer guard(5000);
        while (static_cast<std::int32_t>(CopyWatch::cycleFrame.load() - due) < 4 * 256 && !guard.hasExpired())
            QThread::msleep(1);
        EXPECT_EQ(CopyWatch::copies.load(), 0) << "written into the output after the cut";
        ConnectionNoticeHold::held = false;
        ASSERT_TRUE(waitFor([&] { return fates.told(held); }, 5000)) << "nothing told of the dump held";
        EXPECT_EQ(fates.failed.value(held, QStringLiteral("told left")).toStdString(),
                  "the MIDI port RIR5:SOUND was disconnected");
        spin(100);
        EXPECT_EQ(CopyWatch::copies.load(), 0);
        EXPECT_EQ(on.heard(pacedDump(tag)), 0) << "the second program heard the dump";
    }
}

// The window has not looked at the cut of the output (the client's notice thread held, as a busy
// machine holds it) when the give-up bound of a dump held for its moment comes: the client's record
// decides it, with the port's words, not "the server did not take it". And a dump between two
// copies when the server stands (paused, as a wedged driver stands) is given the output's wait for
// a server that runs late, then given up in the server's words; its next copy never arrives once
// the server goes on.
TEST(MidiJackPaced, AGiveUpNamesThePortTheRecordSaysLostAndEndsADumpBetweenTwoCopies)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    {
        SCOPED_TRACE("the port cut, the window not told");
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
        const Patchbay patchbay;
        ASSERT_NE(patchbay.c, nullptr);
        JackTransport editor(QStringLiteral("Rir5JackGiveUp"));
        connectEditor(editor);
        if (HasFatalFailure())
            return;
        PacedFates fates(editor);
        const quint64 first = fates.send(editor, pacedDump(70), 0);
        ASSERT_TRUE(waitFor([&] { return fates.left.contains(first); }));
        const NoticeHold hold;
        NoticeHold::held = true;
        const quint64 held = fates.send(editor, pacedDump(71), 300);
        const QString out = editor.jackClientName() + QStringLiteral(":outport");
        ASSERT_EQ(patchbay.disconnect(out, QStringLiteral("RIR5:SOUND")), 0);
        ASSERT_TRUE(waitFor([&] { return fates.told(held); }, 10000)) << "nothing told at the give-up";
        EXPECT_EQ(fates.failed.value(held, QStringLiteral("told left")).toStdString(),
                  "the MIDI port RIR5:SOUND was disconnected");
        EXPECT_TRUE(editor.isLost());
        NoticeHold::held = false;
        spin(100);
        EXPECT_FALSE(instrument.received().contains(pacedDump(71)));
    }
    {
        SCOPED_TRACE("the server stands between two copies");
        OwnJackServer server;
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
        JackTransport editor(QStringLiteral("Rir5JackGiveUpStand"));
        connectEditor(editor);
        if (HasFatalFailure())
            return;
        PacedFates fates(editor);
        const quint64 first = fates.send(editor, pacedDump(72), 0);
        ASSERT_TRUE(waitFor([&] { return fates.left.contains(first); }));
        const GoesOnAtTheEnd goesOn{server};
        const CopyWatch watch(73, 1);
        const quint64 n = fates.send(editor, pacedDump(73), 3000);
        ASSERT_TRUE(waitFor([&] { return CopyWatch::copies.load() == 1; }));
        ASSERT_TRUE(CopyWatch::cyclesPass(4));
        server.pause(true);
        ASSERT_TRUE(waitFor([&] { return fates.told(n); }, 15000)) << "never given up";
        EXPECT_EQ(fates.failed.value(n, QStringLiteral("told left")).toStdString(),
                  "the JACK server did not take it (paused or overloaded)");
        server.pause(false);
        const QByteArray marker = QByteArray::fromHex("F07E7F0601F7");
        ASSERT_TRUE(waitFor([&] {
            editor.send(marker);
            return instrument.received().contains(marker);
        }));
        EXPECT_EQ(CopyWatch::copies.load(), 1) << "the copy given up was written after all";
    }
}

// The quit comes while a dump is under way over several cycles (larger than a cycle carries): the
// quit's withdraw gives it its bound to finish, and tells it left once its last byte was written
// (it reached the instrument: its slot is stored).
TEST(MidiJackPaced, TheQuitGivesADumpUnderWayItsBound)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server(1024);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport editor(QStringLiteral("Rir5JackQuitUnderWay"));
    connectEditor(editor);
    if (HasFatalFailure())
        return;
    PacedFates fates(editor);
    // A try that met a late cycle of a loaded machine (its dump written again, or given up after
    // the server ran late too long) is tried again: what is asked here is the bound of the one under way.
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE(attempt);
        const quint64 lateBefore = editor.lateCycles();
        QThread::msleep(60); // past the look-back of a late cycle told before the count was read
        QByteArray dump = pacedDump(char(80 + attempt));
        // Larger than a cycle carries (a JACK MIDI buffer holds some tens of kilobytes, whatever
        // the period): several cycles.
        dump.insert(3, QByteArray(240000, char(0x22)));
        const CopyWatch watch(dump.at(2), 0);
        const quint64 n = fates.send(editor, dump, 0);
        // From inside the cycle that wrote its first piece (the window does not wait for it).
        QDeadlineTimer guard(15000);
        while (CopyWatch::copies.load() == 0 && !guard.hasExpired())
            std::this_thread::yield();
        ASSERT_GE(CopyWatch::copies.load(), 1);
        const bool left = editor.finishPaced(n, MidiTransport::PacedGiveUpMs);
        if (!left && editor.lateCycles() != lateBefore)
            continue;
        EXPECT_TRUE(left) << "told not left (" << CopyWatch::copies.load() << " copies, "
                          << editor.lateCycles() - lateBefore << " late cycles)";
        EXPECT_TRUE(waitFor([&] { return instrument.received().contains(dump); }));
        editor.shutdownForQuit();
        spin(50);
        EXPECT_FALSE(fates.told(n)) << "told after its sender took its fate";
        return;
    }
    FAIL() << "every try met a late cycle";
}

namespace {

// The questions the editor's client (of a name beginning with `editor`) asks the JACK library about
// the graph, and how many of them came from the window's thread (JACK2 makes such a question wait
// up to a period while a change of the graph is pending, which holds the window). The test's own
// clients (the instrument's, a listener's) are made on the window's thread: theirs do not count.
struct GraphQuestions {
    static inline std::atomic<int> asked{0};
    static inline std::atomic<int> fromTheWindow{0};
    static inline std::thread::id window;
    static inline std::string editor;
    explicit GraphQuestions(const QString &editorName)
    {
        asked = 0;
        fromTheWindow = 0;
        window = std::this_thread::get_id();
        editor = editorName.toStdString();
        JackMidiClient::graphQueryForTests = [](const JackMidiClient *client) {
            if (client->name().rfind(editor, 0) != 0)
                return;
            asked.fetch_add(1);
            if (std::this_thread::get_id() == window)
                fromTheWindow.fetch_add(1);
        };
    }
    ~GraphQuestions() { JackMidiClient::graphQueryForTests = nullptr; }
};

} // namespace

// The window's thread never asks the JACK library about the graph, whatever happens on it: the
// editor opening its ports, another program's audio connections made and cut, another client's
// MIDI port coming and going, a patchbay cutting and remaking the editor's output and connecting
// a second program to it, the port chosen again, sends plain and paced meanwhile, the lists
// read. It reads its client's record, which keeps up with every change (the lists and the
// connection's state are right at each step).
TEST(MidiJack, TheWindowNeverAsksTheJackLibraryAboutTheGraph)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    const GraphQuestions questions(QStringLiteral("Rir5JackNoQuestions"));
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    const Patchbay patchbay;
    ASSERT_NE(patchbay.c, nullptr);
    Listener listener;
    ASSERT_NE(listener.client, nullptr) << qPrintable(listener.error);
    JackTransport editor(QStringLiteral("Rir5JackNoQuestions"));
    connectEditor(editor);
    if (HasFatalFailure())
        return;
    PacedFates fates(editor);
    const QString out = editor.jackClientName() + QStringLiteral(":outport");
    const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Elsewhere on the server.
        EXPECT_EQ(patchbay.connect(QStringLiteral("system:capture_1"), QStringLiteral("system:playback_1")), 0);
        EXPECT_TRUE(editor.send(inquiry));
        EXPECT_EQ(patchbay.disconnect(QStringLiteral("system:capture_1"), QStringLiteral("system:playback_1")), 0);
        jack_port_t *other = jack_port_register(patchbay.c, "other", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(waitFor([&] { return editor.sources().contains(QStringLiteral("Rir5Patchbay:other")); }));
        jack_port_unregister(patchbay.c, other);
        EXPECT_TRUE(waitFor([&] { return !editor.sources().contains(QStringLiteral("Rir5Patchbay:other")); }));
        // The editor's own output cut and remade, a second program connected to it and cut.
        const quint64 dump = fates.send(editor, pacedDump(char(90 + round)), 0);
        EXPECT_EQ(patchbay.disconnect(out, QStringLiteral("RIR5:SOUND")), 0);
        EXPECT_TRUE(waitFor([&] { return editor.isLost() && fates.told(dump); }));
        EXPECT_FALSE(editor.send(inquiry));
        EXPECT_EQ(patchbay.connect(out, QStringLiteral("RIR5:SOUND")), 0);
        EXPECT_EQ(patchbay.connect(out, QString::fromLatin1(Listener::Port)), 0);
        EXPECT_TRUE(waitFor([&] { return !editor.isLost(); }));
        EXPECT_TRUE(editor.openOutput(kSound));
        EXPECT_EQ(patchbay.disconnect(out, QString::fromLatin1(Listener::Port)), 0);
        instrument.clearReceived();
        const quint64 again = fates.send(editor, pacedDump(char(95 + round)), 0);
        EXPECT_TRUE(waitFor([&] { return fates.left.contains(again) && instrument.received().contains(pacedDump(char(95 + round))); }))
            << qPrintable(fates.failed.value(again));
        EXPECT_TRUE(editor.destinations().contains(kSound, Qt::CaseInsensitive));
    }
    EXPECT_FALSE(fates.toldInCall);
    EXPECT_GT(questions.asked.load(), 0) << "the client's first look asks (on the thread that makes the client)";
    EXPECT_EQ(questions.fromTheWindow.load(), 0) << "the window's thread asked the JACK library about the graph";
}

// A patchbay cuts the editor's output the moment the editor connected it (the connection a few
// cycles old), while a second program stays connected to the output: a dump handed over right
// after (the cut holds on the graph the cycles run on) is never written into the output, the
// first look after the server told the cut takes it as cut, with its words, and the send after
// it is refused.
TEST(MidiJack, AConnectionCutTheMomentItWasMadeIsCutAtTheFirstLookAfter)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    BesideAListener on;
    ASSERT_TRUE(on.open(QStringLiteral("Rir5JackYoungCut")));
    JackTransport &editor = *on.editor;
    // Chosen again: the connection is new (the listener's stays).
    editor.closeOutput();
    QStringList lost;
    QObject::connect(&editor, &MidiTransport::connectionLost, &editor, [&](const QString &why) { lost << why; });
    // What the window is told, in order: off line at once, the words once it is clear what the
    // loss was.
    QStringList shown;
    QObject::connect(&editor, &MidiTransport::offLine, &editor, [&] { shown << QStringLiteral("off line"); });
    QObject::connect(&editor, &MidiTransport::connectionLost, &editor, [&](const QString &why) { shown << why; });
    PacedFates fates(editor);
    const CopyWatch watch(100, 0);
    ASSERT_TRUE(editor.openOutput(kSound));
    ASSERT_TRUE(on.cut());
    // The cut holds from the first cycle that begins after it returned; the event loop does not
    // turn meanwhile (the window has not looked since the choice). (Every client of this process
    // counts its cycles here: two cycles of the editor's at least.)
    ASSERT_TRUE(CopyWatch::cyclesPass(6));
    const quint64 dump = fates.send(editor, pacedDump(100), 0);
    // The server's notice of the cut reaches the client's record.
    QDeadlineTimer guard(5000);
    while (editor.outputStateForTests() != 2 && !guard.hasExpired())
        QThread::msleep(1);
    ASSERT_EQ(editor.outputStateForTests(), 2) << "the record never heard of the cut";
    ASSERT_TRUE(CopyWatch::cyclesPass(24));
    EXPECT_EQ(CopyWatch::copies.load(), 0) << "written into the output after the cut";
    const int looks = JackTransport::looksForTests.load();
    guard.setRemainingTime(5000);
    while (JackTransport::looksForTests.load() == looks && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_GT(JackTransport::looksForTests.load(), looks) << "no look after the notice";
    EXPECT_TRUE(editor.isLost()) << "the look after the cut did not take it";
    EXPECT_TRUE(editor.outputWaiting());
    EXPECT_FALSE(editor.send(QByteArray::fromHex("F07E7F0601F7")));
    EXPECT_TRUE(waitFor([&] { return fates.told(dump); }, 5000));
    EXPECT_EQ(fates.failed.value(dump, QStringLiteral("told left")).toStdString(),
              "the MIDI port RIR5:SOUND was disconnected");
    // Said once it is clear that the port did not go (JackTransport::CutSayMs).
    EXPECT_TRUE(waitFor([&] { return !lost.isEmpty(); }, 5000));
    spin(50);
    EXPECT_EQ(lost, QStringList{QStringLiteral("The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.")});
    EXPECT_EQ(shown, (QStringList{QStringLiteral("off line"),
                                  QStringLiteral("The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.")}));
    EXPECT_EQ(CopyWatch::copies.load(), 0);
    EXPECT_EQ(on.heard(pacedDump(100)), 0) << "the second program heard the dump";
}

// A send straight after a patchbay cut the output (jack_disconnect has returned, the server has
// run its cycles, but the window's event loop has not turned: no notice of it yet) is refused and
// told, never written into the unconnected port; a paced dump likewise, told failed with the cut.
TEST(MidiJack, ASendStraightAfterACutBeforeAnyNoticeIsRefusedAndTold)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    const Patchbay patchbay;
    ASSERT_NE(patchbay.c, nullptr);
    JackTransport editor(QStringLiteral("Rir5JackStale"));
    connectEditor(editor);
    if (HasFatalFailure())
        return;
    QStringList lost;
    QObject::connect(&editor, &MidiTransport::connectionLost, &editor, [&](const QString &why) { lost << why; });
    PacedFates fates(editor);
    spin(200); // the connection is old news to the editor
    const Tracing tracing;
    const QString out = editor.jackClientName() + QStringLiteral(":outport");
    ASSERT_EQ(patchbay.disconnect(out, QStringLiteral("RIR5:SOUND")), 0);
    // A few cycles on the new graph, the event loop not turned.
    const std::uint64_t cycles = g_cycles.load();
    QDeadlineTimer guard(5000);
    while (g_cycles.load() < cycles + 6 && !guard.hasExpired())
        QThread::msleep(1);
    instrument.clearReceived();
    const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
    EXPECT_FALSE(editor.send(inquiry)) << "sent on a view of the connections from before the cut";
    const quint64 dump = fates.send(editor, pacedDump(3), 0);
    EXPECT_TRUE(waitFor([&] { return fates.told(dump) && !lost.isEmpty(); }, 5000));
    EXPECT_EQ(fates.failed.value(dump).toStdString(), "the MIDI port RIR5:SOUND was disconnected");
    EXPECT_FALSE(fates.toldInCall);
    EXPECT_EQ(lost, QStringList{QStringLiteral("The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.")});
    spin(100);
    EXPECT_TRUE(instrument.received().isEmpty());
}

// ---- MIDI setup's clicks: one list's port each, and two units of one name --------------------

namespace {

// A program with MIDI ports that is no instrument (a sequencer, a monitor): the ports "in" and
// "out" of the client `name`.
struct PlainProgram {
    std::unique_ptr<JackMidiClient> client;
    QString error;
    explicit PlainProgram(const char *name)
    {
        client = JackMidiClient::open(name, error);
        if (client
            && (client->addPort("in", JackMidiClient::Direction::In, error) < 0
                || client->addPort("out", JackMidiClient::Direction::Out, error) < 0))
            client.reset();
    }
};

// Every port `port` is connected to, as the server's graph has it, in order.
QStringList connectionsOf(const Patchbay &patchbay, const QString &port)
{
    QStringList names;
    jack_port_t *p = jack_port_by_name(patchbay.c, qPrintable(port));
    if (p == nullptr)
        return names;
    if (const char **all = jack_port_get_all_connections(patchbay.c, p)) {
        for (const char **name = all; *name != nullptr; ++name)
            names << QString::fromUtf8(*name);
        jack_free(all);
    }
    names.sort();
    return names;
}

// Each connection the server makes or cuts between the ports of others, as it tells a client of
// the test's own: "made a b" / "cut a b", in the order told.
struct GraphLog {
    mutable std::mutex lock;
    QStringList told;
    // Opened last: its notices may come as soon as it is active.
    Patchbay client{"Rir5GraphLog", [this](jack_client_t *c) { jack_set_port_connect_callback(c, &GraphLog::connected, this); }};
    // The server's notice thread.
    static void connected(jack_port_id_t a, jack_port_id_t b, int made, void *arg)
    {
        auto *self = static_cast<GraphLog *>(arg);
        const auto name = [self](jack_port_id_t id) {
            const jack_port_t *port = jack_port_by_id(self->client.c, id);
            return port != nullptr ? QString::fromUtf8(jack_port_name(port)) : QStringLiteral("?");
        };
        const QString line = QStringLiteral("%1 %2 %3").arg(made ? "made" : "cut", name(a), name(b));
        const std::lock_guard<std::mutex> held(self->lock);
        self->told << line;
    }
    // What was told of `port` since the last clear.
    QStringList of(const QString &port) const
    {
        const std::lock_guard<std::mutex> held(lock);
        return told.filter(port);
    }
    void clear()
    {
        const std::lock_guard<std::mutex> held(lock);
        told.clear();
    }
};

// A click on the row `name` of MIDI setup's input or output list, as the window makes it
// (MIDI_IO::CB_IN_Action, CB_OUT_Action): that list's port is chosen by the name its row shows,
// the other list's is left as it is.
void clickInputRow(const QString &name)
{
    Module_MIDI::REACTIVATE_MIDI(name, QString());
}

void clickOutputRow(const QString &name)
{
    Module_MIDI::REACTIVATE_MIDI(QString(), name);
}

} // namespace

// The editor on line with the instrument, two programs with MIDI ports beside it ("filler",
// "other"): rows of MIDI setup clicked one after the other, each once the editor has looked at
// what the last one did. After each, the graph is what the window shows chosen: our output
// connected to the output list's port alone, our input to the input list's alone, the connection
// of the list not clicked neither cut nor made again (the server tells nothing of it); nothing is
// said lost, and at the end the instrument is asked and answers.
TEST(MidiJackSetup, EachClickConnectsItsListsPortAndLeavesTheOtherListsAsItIs)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    const PlainProgram filler("filler");
    ASSERT_NE(filler.client, nullptr) << qPrintable(filler.error);
    const PlainProgram other("other");
    ASSERT_NE(other.client, nullptr) << qPrintable(other.error);
    const Patchbay patchbay;
    ASSERT_NE(patchbay.c, nullptr);
    GraphLog log;
    ASSERT_NE(log.client.c, nullptr);
    const QString client = QStringLiteral("Rir5JackClicks");
    const QString ourOut = client + QStringLiteral(":outport");
    const QString ourIn = client + QStringLiteral(":inport");
    prepareStartWithSavedPorts(client);
    QStringList told;
    Services::tellUser = [&told](const QString &text) { told << text; };
    Module_MIDI::MIDI_INITIALIZE();
    ASSERT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000)) << "never on line";
    ASSERT_TRUE(waitFor([] { return !Module_MIDI::controller().searchTimer().isActive(); }));
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    using Input = MidiTransport::Input;
    const struct {
        bool output; // the list clicked
        QString row;
        QString out; // then chosen and connected
        QString in;
    } clicks[] = {
        {true, QStringLiteral("filler:in"), QStringLiteral("filler:in"), QStringLiteral("RIR5:KBD/KNOB")},
        {false, QStringLiteral("filler:out"), QStringLiteral("filler:in"), QStringLiteral("filler:out")},
        {true, QStringLiteral("other:in"), QStringLiteral("other:in"), QStringLiteral("filler:out")},
        {true, QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5:SOUND"), QStringLiteral("filler:out")},
        {false, QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5:KBD/KNOB")},
    };
    const auto graph = [&] {
        return QStringLiteral("%1 -> %2; %3 <- %4")
            .arg(ourOut, connectionsOf(patchbay, ourOut).join(u','), ourIn, connectionsOf(patchbay, ourIn).join(u','));
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2").arg(c.output ? "OUT" : "IN", c.row)));
        const QString shown = QStringLiteral("%1 -> %2; %3 <- %4").arg(ourOut, c.out, ourIn, c.in);
        instrument.clearReceived();
        log.clear();
        const int looked = JackTransport::looksForTests.load();
        if (c.output)
            clickOutputRow(c.row);
        else
            clickInputRow(c.row);
        EXPECT_TRUE(waitFor([&] { return JackTransport::looksForTests.load() > looked && graph() == shown; }))
            << "the graph: " << qPrintable(graph());
        spin(300); // a second look at the graph, and the server's notices, have had their time
        EXPECT_EQ(graph().toStdString(), shown.toStdString());
        EXPECT_TRUE(log.of(c.output ? ourOut : ourIn).filter(QStringLiteral("made ")).size() == 1)
            << qPrintable(log.of(c.output ? ourOut : ourIn).join(QLatin1Char('\n')));
        EXPECT_EQ(log.of(c.output ? ourIn : ourOut).join(QLatin1Char('\n')).toStdString(), "")
            << "the other list's connection was touched";
        EXPECT_EQ(t->outputName().toStdString(), c.out.toStdString());
        EXPECT_EQ(t->inputName(Input::Instrument).toStdString(), c.in.toStdString());
        EXPECT_FALSE(t->outputWaiting());
        EXPECT_FALSE(t->inputWaiting(Input::Instrument));
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, c.out);
        EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, c.in);
        EXPECT_FALSE(t->isLost()) << qPrintable(t->lostWhy());
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('\n')));
    }
    // The instrument asked by the last click, and its answer heard.
    EXPECT_TRUE(waitFor([&] { return instrument.received().contains(QByteArray::fromHex("F07E7F0601F7")); }))
        << "the instrument was not asked";
    EXPECT_TRUE(waitFor([] { return N_o_t_e_s::answering(); })) << "no answer";
    Services::tellUser = [](const QString &) {};
    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
    N_o_t_e_s::reset();
}

// Two units of one name seen side by side ("RIR5" and "RIR5-01"), the editor on another program's
// port. The second switched off and its row clicked before the window showed it gone: nothing is
// chosen and the musician is told, never the first unit (alone now, under the plain name). The
// second on again and the first off: the second's rows keep its own name, "RIR5-01:SOUND", and a
// click on it connects that very unit, with nothing said.
TEST(MidiJackSetup, OnceTwoUnitsOfOneNameWereSeenARowChoosesThatVeryUnitOrNothing)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    OwnJackServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    const QByteArray identity = QByteArray::fromHex("F07E7F0601F7");
    std::array<SimInstrument, 2> units;
    std::array<std::unique_ptr<SimMidiPorts>, 2> ports;
    const auto switchOn = [&](int i) {
        units[i].clearReceived();
        ports[i] = std::make_unique<SimMidiPorts>(&units[i]);
        return ports[i]->isOpen();
    };
    ASSERT_TRUE(switchOn(0));
    ASSERT_TRUE(switchOn(1));
    const PlainProgram filler("filler");
    ASSERT_NE(filler.client, nullptr) << qPrintable(filler.error);
    const Patchbay patchbay;
    ASSERT_NE(patchbay.c, nullptr);
    const QString client = QStringLiteral("Rir5JackTwinRows");
    const QString ourOut = client + QStringLiteral(":outport");
    prepareStartWithSavedPorts(client);
    QStringList told;
    Services::tellUser = [&told](const QString &text) { told << text; };
    Module_MIDI::MIDI_INITIALIZE();
    ASSERT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000)) << "never on line";
    ASSERT_TRUE(waitFor([] { return !Module_MIDI::controller().searchTimer().isActive(); }));
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->destinations().filter(QStringLiteral("RIR5")),
              (QStringList{QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5-01:SOUND")}));
    clickOutputRow(QStringLiteral("filler:in"));
    ASSERT_TRUE(waitFor([&] { return connectionsOf(patchbay, ourOut) == QStringList{QStringLiteral("filler:in")}; }));
    told.clear();

    // The second switched off, its row clicked before the window showed the list again.
    ports[1].reset();
    ASSERT_TRUE(waitFor([&] { return !t->destinations().contains(QStringLiteral("RIR5-01:SOUND")); }));
    // What the first unit was sent while it was the output (an inquiry of the status tick) may still
    // be on its way in: taken in before the count begins.
    ASSERT_TRUE(takenInSoFar(units[0], QStringLiteral("RIR5:SOUND")));
    units[0].clearReceived();
    clickOutputRow(QStringLiteral("RIR5-01:SOUND"));
    EXPECT_EQ(told.join(QLatin1Char('\n')).toStdString(),
              "The MIDI port RIR5-01:SOUND is not there any more: it was not chosen. MIDI setup shows the ports there "
              "are now.");
    EXPECT_EQ(t->outputName().toStdString(), "filler:in");
    spin(300);
    EXPECT_EQ(connectionsOf(patchbay, ourOut).join(u',').toStdString(), "filler:in");
    EXPECT_FALSE(heard(units[0], identity)) << "the first unit was asked";

    // The second on again beside the first ("RIR5-01"), then the first off: the second, alone, is
    // listed under its own name, and a click on its row connects it.
    ASSERT_TRUE(switchOn(1));
    ASSERT_TRUE(waitFor([&] { return t->destinations().contains(QStringLiteral("RIR5-01:SOUND")); }));
    ports[0].reset();
    EXPECT_TRUE(waitFor([&] {
        const QStringList rows = t->destinations().filter(QStringLiteral("RIR5"));
        return rows == QStringList{QStringLiteral("RIR5-01:SOUND")};
    })) << "listed: " << qPrintable(t->destinations().join(QStringLiteral(", ")));
    told.clear();
    units[1].clearReceived();
    clickOutputRow(QStringLiteral("RIR5-01:SOUND"));
    EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('\n')));
    EXPECT_EQ(t->outputName().toStdString(), "RIR5-01:SOUND");
    EXPECT_TRUE(waitFor([&] {
        return connectionsOf(patchbay, ourOut) == QStringList{QStringLiteral("RIR5-01:SOUND")};
    })) << qPrintable(connectionsOf(patchbay, ourOut).join(u','));
    EXPECT_TRUE(waitFor([&] { return heard(units[1], identity); })) << "the second unit was not asked";
    Services::tellUser = [](const QString &) {};
    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
    N_o_t_e_s::reset();
}

// ---- refusals the server did not make ------------------------------------------------------

// Where only the patchbay connects, a connect the server refused is said in the window at the next
// look, once. Not one that met something other than the server's rule, though JACK answers it
// alike: a connect to a port whose client is not active, while it stays so through that look; one
// to a port that went and came back (registered anew: the unit restarted) before that look. The
// server's refusal of the port as it then is (active, there) is said once, at a later look.
TEST(MidiJackPatchbay, ARefusalThatMetAnInactiveClientOrAPortGoneAndBackIsNotSaidTheServersOwnIs)
{
    ASSERT_NO_FATAL_FAILURE(requireServer());
    constexpr int kLookMs = 2000;
    const struct {
        const char *what;
        bool inactive; // else: the port the patchbay connected gone and back, twice
    } rows[] = {
        {"a connect refused to a port whose client stays inactive through the next look", true},
        {"a connect refused to a port gone and back before that look", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        OwnJackServer server(256, {QStringLiteral("-a"), QStringLiteral("A")});
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        const ShortLooks looks(kLookMs);
        JackTransport editor(QStringLiteral("Rir5JackNotRefused"));
        ASSERT_TRUE(editor.hasClient()) << qPrintable(editor.lastError());
        QStringList said;
        QObject::connect(&editor, &MidiTransport::connectRefused, &editor, [&said](const QString &why) { said << why; });
        // The unit, after the editor.
        jack_status_t status{};
        struct Unit {
            jack_client_t *c;
            ~Unit()
            {
                if (c != nullptr)
                    jack_client_close(c);
            }
        } unit{jack_client_open("RIR5", static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), &status)};
        ASSERT_NE(unit.c, nullptr);
        jack_port_t *port = jack_port_register(unit.c, "SOUND", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        ASSERT_NE(port, nullptr);
        const auto refused = [] { return !g_warnings.filter(QStringLiteral("JACK refused to connect")).isEmpty(); };
        if (r.inactive) {
            // Awaited, and found as the editor reads the graph again (its client not active, the
            // server never told it): JACK refuses the connect.
            editor.awaitOutput(QStringLiteral("RIR5:SOUND"));
            const int before = JackTransport::connectRequestsForTests.load();
            ASSERT_TRUE(waitFor([&] { return JackTransport::connectRequestsForTests.load() > before; }, 10000))
                << "the inactive client's port was never tried";
            spin(kLookMs + 800); // through the look that would say it
            EXPECT_TRUE(said.isEmpty()) << "said while the client was inactive: " << qPrintable(said.join(u'\n'));
            ASSERT_EQ(jack_activate(unit.c), 0);
        } else {
            // Connected in the patchbay, then chosen: the editor's port.
            ASSERT_EQ(jack_activate(unit.c), 0);
            {
                const Patchbay patchbay("Rir5NotRefusedPatchbay");
                ASSERT_NE(patchbay.c, nullptr);
                ASSERT_EQ(patchbay.connect(QStringLiteral("Rir5JackNotRefused:outport"), QStringLiteral("RIR5:SOUND")), 0);
            }
            ASSERT_TRUE(waitFor([&] { return editor.outputConnectedTo(QStringLiteral("RIR5:SOUND")); }));
            ASSERT_TRUE(waitFor([&] { return editor.destinations().contains(QStringLiteral("RIR5:SOUND")); }));
            ASSERT_TRUE(editor.openOutput(QStringLiteral("RIR5:SOUND")));
            ASSERT_FALSE(refused());
            const auto goneAndBack = [&] {
                ASSERT_EQ(jack_port_unregister(unit.c, port), 0);
                port = jack_port_register(unit.c, "SOUND", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
                ASSERT_NE(port, nullptr);
            };
            // The unit restarted: the editor's connect to its port back is refused.
            ASSERT_NO_FATAL_FAILURE(goneAndBack());
            ASSERT_TRUE(waitFor(refused)) << "never refused";
            // Restarted again, well before the look.
            ASSERT_NO_FATAL_FAILURE(goneAndBack());
            spin(kLookMs + 800); // through the look that would say it
            EXPECT_TRUE(said.isEmpty()) << "said at the look after the port came back: " << qPrintable(said.join(u'\n'));
        }
        EXPECT_TRUE(waitFor([&] { return !said.isEmpty(); }, 10 * kLookMs)) << "the server's own refusal never said";
        spin(500);
        ASSERT_EQ(said.size(), 1) << qPrintable(said.join(u'\n'));
        EXPECT_TRUE(said.first().startsWith(QStringLiteral("JACK refused to connect Rir5JackNotRefused:outport to RIR5:SOUND.")))
            << qPrintable(said.first());
    }
}
