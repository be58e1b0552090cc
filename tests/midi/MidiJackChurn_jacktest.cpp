// The record of the JACK graph under churn, on a JACK server of the test's own: another client
// registers and unregisters ports of distinct names as fast as it can (JACK hands a freed port id
// to the next port at once), renames some, connects some to ours and cuts them. Afterwards the
// record is the server's MIDI ports and connections, as a probe client of the test's own reads
// them; the editor's listing has no port the server lacks (nor the instrument that left amid the
// churn), and its window has nothing left to look at a second after the churn ended, nor was it
// handed a look for each notice meanwhile. What the record missed comes right once the notices
// are quiet; another client renaming the editor's port takes nothing from it. A MIDI setup click
// that moves the output from one unit to another of its name asks the new one only.
#include "support/EventLoopWait.h"
#include "midi/JackMidiClient.h"
#include "midi/JackTransport.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackProbe.h"
#include "support/JackServer.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiController.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "params/Ror_2_Module.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const QByteArray kInquiry = QByteArray::fromHex("F07E7F0601F7");

using TestSupport::waitFor;

void spin(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

std::string joined(const std::vector<std::string> &names)
{
    std::string all;
    for (const std::string &n : names)
        all += (all.empty() ? "" : ",") + n;
    return all;
}

// A plain client of the test's own that reads the server's graph (never the editor's record).
struct Probe {
    jack_client_t *c = nullptr;
    Probe()
    {
        jack_status_t status{};
        c = jack_client_open("Rir5ChurnProbe", JackNoStartServer, &status);
    }
    ~Probe()
    {
        if (c != nullptr)
            jack_client_close(c);
    }
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;
    // The MIDI ports that send (`sources`) or take, but those of `leftOut` ("client:").
    std::vector<std::string> ports(bool sources, const std::string &leftOut = {}) const
    {
        std::vector<std::string> names;
        if (const char **all = jack_get_ports(c, nullptr, JACK_DEFAULT_MIDI_TYPE, sources ? JackPortIsOutput : JackPortIsInput)) {
            for (const char **n = all; *n != nullptr; ++n) {
                if (leftOut.empty() || std::string(*n).rfind(leftOut, 0) != 0)
                    names.emplace_back(*n);
            }
            jack_free(all);
        }
        return sorted(names);
    }
    std::vector<std::string> connections(const std::string &port) const
    {
        std::vector<std::string> names;
        jack_port_t *p = jack_port_by_name(c, port.c_str());
        if (p == nullptr)
            return names;
        if (const char **all = jack_port_get_all_connections(c, p)) {
            for (const char **n = all; *n != nullptr; ++n)
                names.emplace_back(*n);
            jack_free(all);
        }
        return sorted(names);
    }
};

// Another client that churns as fast as it can: `count` MIDI ports of distinct names, sources and
// destinations by turns, each registered, some connected to our ports and cut, some renamed, and
// unregistered, but every 40th, which stays (every 80th of them connected). `midway` runs on its
// thread once half are done.
struct Churner {
    jack_client_t *c = nullptr;
    std::thread thread;
    std::atomic<bool> finished{false};
    Churner()
    {
        jack_status_t status{};
        c = jack_client_open("Rir5Churn", JackNoStartServer, &status);
        if (c != nullptr && jack_activate(c) != 0) {
            jack_client_close(c);
            c = nullptr;
        }
    }
    ~Churner()
    {
        if (thread.joinable())
            thread.join();
        if (c != nullptr)
            jack_client_close(c);
    }
    Churner(const Churner &) = delete;
    Churner &operator=(const Churner &) = delete;
    void start(int count, const std::string &ourOut, const std::string &ourIn, std::function<void()> midway = {})
    {
        thread = std::thread([this, count, ourOut, ourIn, midway] {
            for (int k = 0; k < count; ++k) {
                if (k == count / 2 && midway)
                    midway();
                const bool source = k % 2 == 0;
                const std::string shortName = "p" + std::to_string(k);
                jack_port_t *p = jack_port_register(c, shortName.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                                    source ? JackPortIsOutput : JackPortIsInput, 0);
                if (p == nullptr)
                    continue;
                const std::string &ours = source ? ourIn : ourOut;
                const auto from = [&] { return std::string(source ? jack_port_name(p) : ours); };
                const auto to = [&] { return std::string(source ? ours : jack_port_name(p)); };
                const bool kept = k % 40 == 0;
                if (k % 3 == 0 || k % 80 == 0)
                    jack_connect(c, from().c_str(), to().c_str());
                if (k % 7 == 0)
                    jack_port_rename(c, p, (shortName + "r").c_str());
                if (k % 3 == 0 && k % 6 != 0 && k % 80 != 0)
                    jack_disconnect(c, from().c_str(), to().c_str());
                if (!kept)
                    jack_port_unregister(c, p);
            }
            finished = true;
        });
    }
};

// The record of `client` against the server: its MIDI ports, and each of ours' connections.
std::string recordAgainstServer(const JackMidiClient &client, const Probe &probe, const std::vector<int> &ours)
{
    std::string differences;
    for (const bool sources : {true, false}) {
        const auto recorded = sorted(client.ports(sources ? JackMidiClient::Direction::Out : JackMidiClient::Direction::In));
        const auto there = probe.ports(sources);
        if (recorded != there)
            differences += std::string(sources ? "sources" : "destinations") + ": the record has " +
                           std::to_string(recorded.size()) + " [" + joined(recorded) + "], the server " +
                           std::to_string(there.size()) + " [" + joined(there) + "]\n";
    }
    for (const int port : ours) {
        const auto recorded = sorted(client.connections(port));
        const auto there = probe.connections(client.portName(port));
        if (recorded != there)
            differences += client.portName(port) + ": the record [" + joined(recorded) + "], the server [" +
                           joined(there) + "]\n";
    }
    return differences;
}

std::vector<std::string> servicePorts(const QStringList &names)
{
    std::vector<std::string> all;
    for (const QString &n : names)
        all.push_back(n.toStdString());
    return sorted(all);
}

} // namespace

// A client of ours (the editor's kind) beside a churning one, at two periods: once the churn is
// over, its record is the server's MIDI ports, sources and destinations apart, and each of our
// ports is connected to what the server has it connected to, whatever ids the server handed on.
TEST(MidiJackChurn, AfterAnyChurnTheRecordIsTheServersGraph)
{
    for (const int period : {256, 1024}) {
        SCOPED_TRACE(period);
        OwnJackServer server(period);
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        QString error;
        std::unique_ptr<JackMidiClient> client = JackMidiClient::open("Rir5Churned", error);
        ASSERT_NE(client, nullptr) << qPrintable(error);
        const int in = client->addPort("in", JackMidiClient::Direction::In, error);
        const int out = client->addPort("out", JackMidiClient::Direction::Out, error);
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        Probe probe;
        ASSERT_NE(probe.c, nullptr);
        Churner churner;
        ASSERT_NE(churner.c, nullptr);
        churner.start(4000, client->portName(out), client->portName(in));
        churner.thread.join();
        EXPECT_TRUE(waitFor([&] { return recordAgainstServer(*client, probe, {in, out}).empty(); }, 5000))
            << recordAgainstServer(*client, probe, {in, out});
        const JackGraphRecord::Size size = client->recordSize();
        EXPECT_EQ(size.ports, probe.ports(true).size() + probe.ports(false).size());
        EXPECT_EQ(size.ids, size.ports);
        // Counted for the names there (and ours): nothing of the names that came and went.
        EXPECT_LE(size.registrations, size.ports);
    }
}

// The editor on line with the instrument while another client churns; the instrument leaves
// amid the churn. Afterwards the editor lists exactly the ports the server has (none of the
// churn's gone ones, not the instrument's), has the instrument's ports as gone, and its window is
// idle: a second after the churn's notices were taken, no look of the graph runs any more.
TEST(MidiJackChurn, TheListingIsTheServersAndTheWindowIdleOnceTheChurnEnds)
{
    OwnJackServer server(1024);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    auto ports = std::make_unique<SimMidiPorts>(&instrument);
    ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
    JackTransport editor(QStringLiteral("Rir5ChurnEditor"));
    ASSERT_TRUE(editor.hasClient()) << qPrintable(editor.lastError());
    ASSERT_TRUE(waitFor([&] {
        return editor.sources().contains(QStringLiteral("RIR5:KBD/KNOB")) && editor.destinations().contains(QStringLiteral("RIR5:SOUND"));
    }));
    ASSERT_TRUE(editor.openInput(MidiTransport::Input::Instrument, QStringLiteral("RIR5:KBD/KNOB")));
    ASSERT_TRUE(editor.openOutput(QStringLiteral("RIR5:SOUND")));
    ASSERT_TRUE(JackProbe::waitUntilAnswering(editor)) << "the instrument never answered";
    Probe probe;
    ASSERT_NE(probe.c, nullptr);
    Churner churner;
    ASSERT_NE(churner.c, nullptr);
    // Guards against a hang only: on two loaded cores each of the churn's requests waits for every
    // client's notice thread behind the busy processes, and the churn takes minutes.
    constexpr int kChurnGuardMs = 300000;
    std::atomic<bool> half{false};
    std::atomic<bool> switchedOff{false};
    const std::string ours = editor.jackClientName().toStdString() + ":";
    // The churn stands while the instrument's client closes: JACK stops reading a closing client's
    // notices before the server takes its close, so a churn that goes on meanwhile can fill that
    // client's notice socket and hold the server (and the close) for good.
    churner.start(4000, ours + "outport", ours + "inport", [&half, &switchedOff] {
        half = true;
        QDeadlineTimer bound(kChurnGuardMs);
        while (!switchedOff.load() && !bound.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // The instrument switched off amid the churn, the window's event loop running all along.
    ASSERT_TRUE(waitFor([&] { return half.load(); }, kChurnGuardMs));
    ports.reset();
    switchedOff = true;
    ASSERT_TRUE(waitFor([&] { return churner.finished.load(); }, kChurnGuardMs));
    churner.thread.join();
    const auto listed = [&] {
        return servicePorts(editor.sources()) == probe.ports(true, ours)
            && servicePorts(editor.destinations()) == probe.ports(false, ours);
    };
    EXPECT_TRUE(waitFor(listed, 5000)) << "sources: " << editor.sources().size() << " listed, "
                                       << probe.ports(true, ours).size() << " there; destinations: "
                                       << editor.destinations().size() << " listed, " << probe.ports(false, ours).size()
                                       << " there";
    EXPECT_FALSE(editor.sources().contains(QStringLiteral("RIR5:KBD/KNOB")));
    EXPECT_FALSE(editor.destinations().contains(QStringLiteral("RIR5:SOUND")));
    EXPECT_TRUE(editor.isLost());
    EXPECT_EQ(editor.outputStateForTests(), 3) << "the output's port is not gone";
    EXPECT_TRUE(editor.inputWaiting(MidiTransport::Input::Instrument));
    // Idle a second after: the looks the churn brought are done.
    spin(1000);
    const int looks = JackTransport::looksForTests.load();
    spin(1000);
    EXPECT_LE(JackTransport::looksForTests.load() - looks, 2) << "the window still looks at the graph";
}

// While a churn of notices comes in and the window's thread is busy (here: churning itself, its
// event loop not turning), the looks they bring wait in the event loop as one: once the loop turns,
// it looks at the graph once or twice, not once for each of the hundreds of notices.
TEST(MidiJackChurn, NoticesWhileTheWindowIsBusyBringOneLookNotOneEach)
{
    OwnJackServer server(256);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    JackTransport editor(QStringLiteral("Rir5LooksEditor"));
    ASSERT_TRUE(editor.hasClient()) << qPrintable(editor.lastError());
    jack_status_t status{};
    jack_client_t *churn = jack_client_open("Rir5LookChurn", JackNoStartServer, &status);
    ASSERT_NE(churn, nullptr);
    ASSERT_EQ(jack_activate(churn), 0);
    spin(300); // the editor's looks at its own start done
    const quint64 noticesBefore = editor.graphNoticesForTests();
    const int looksBefore = JackTransport::looksForTests.load();
    constexpr int kPorts = 100;
    for (int k = 0; k < kPorts; ++k) {
        const std::string name = "p" + std::to_string(k);
        jack_port_t *p = jack_port_register(churn, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        ASSERT_NE(p, nullptr);
        jack_port_rename(churn, p, (name + "r").c_str());
        jack_port_unregister(churn, p);
    }
    // Every notice taken by the editor's client (the window's thread still busy).
    quint64 told = editor.graphNoticesForTests();
    for (QDeadlineTimer quiet(300); !quiet.hasExpired();) {
        QThread::msleep(20);
        if (editor.graphNoticesForTests() != told) {
            told = editor.graphNoticesForTests();
            quiet.setRemainingTime(300);
        }
    }
    const quint64 notices = told - noticesBefore;
    EXPECT_GE(notices, quint64(3 * kPorts)) << "the churn's notices did not all come";
    spin(300);
    const int looks = JackTransport::looksForTests.load() - looksBefore;
    EXPECT_GE(looks, 1) << "no look at the churn";
    EXPECT_LE(looks, 2) << looks << " looks for " << notices << " notices";
    jack_client_close(churn);
}

// The editor's client misses the server's notices of connections (as if never told): once the
// notices are quiet, it reads the graph again, off the window's thread, and its record is the
// server's again, within a second or two; nothing is said of it.
TEST(MidiJackChurn, WhatTheRecordMissedComesRightOnceTheNoticesAreQuiet)
{
    OwnJackServer server(256);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    QString error;
    std::unique_ptr<JackMidiClient> client = JackMidiClient::open("Rir5Missed", error);
    ASSERT_NE(client, nullptr) << qPrintable(error);
    const int in = client->addPort("in", JackMidiClient::Direction::In, error);
    const int out = client->addPort("out", JackMidiClient::Direction::Out, error);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    Probe probe;
    ASSERT_NE(probe.c, nullptr);
    jack_status_t status{};
    jack_client_t *patchbay = jack_client_open("Rir5MissedPatchbay", JackNoStartServer, &status);
    ASSERT_NE(patchbay, nullptr);
    ASSERT_EQ(jack_activate(patchbay), 0);
    jack_port_t *taker = jack_port_register(patchbay, "takes", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_port_t *other = jack_port_register(patchbay, "other", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    ASSERT_NE(taker, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(jack_connect(patchbay, client->portName(out).c_str(), "Rir5MissedPatchbay:other"), 0);
    ASSERT_TRUE(waitFor([&] { return recordAgainstServer(*client, probe, {in, out}).empty(); }));
    // The questions asked of the JACK library from here on, and from which thread.
    static std::atomic<int> asked{0};
    static std::atomic<int> fromTheTest{0};
    static std::thread::id test;
    asked = 0;
    fromTheTest = 0;
    test = std::this_thread::get_id();
    JackMidiClient::graphQueryForTests = [](const JackMidiClient *) {
        asked.fetch_add(1);
        if (std::this_thread::get_id() == test)
            fromTheTest.fetch_add(1);
    };
    JackMidiClient::loseConnectionNoticeForTests = [] { return true; };
    const std::uint64_t readsBefore = client->readsAgainForTests();
    ASSERT_EQ(jack_connect(patchbay, client->portName(out).c_str(), "Rir5MissedPatchbay:takes"), 0);
    ASSERT_EQ(jack_disconnect(patchbay, client->portName(out).c_str(), "Rir5MissedPatchbay:other"), 0);
    QThread::msleep(100);
    EXPECT_FALSE(recordAgainstServer(*client, probe, {in, out}).empty()) << "the record heard of the connections";
    JackMidiClient::loseConnectionNoticeForTests = nullptr;
    EXPECT_TRUE(waitFor([&] { return recordAgainstServer(*client, probe, {in, out}).empty(); },
                        JackMidiClient::kReadAgainQuietMs + 2000))
        << recordAgainstServer(*client, probe, {in, out});
    JackMidiClient::graphQueryForTests = nullptr;
    EXPECT_EQ(client->readsAgainForTests(), readsBefore + 1) << "read again more than once after one quiet moment";
    EXPECT_GT(asked.load(), 0);
    EXPECT_EQ(fromTheTest.load(), 0) << "asked the JACK library on the caller's thread";
    jack_client_close(patchbay);
}

// Another client renames the editor's output port (the server lets it) while the instrument is on
// line through it. A patchbay then cuts that connection: the editor takes it as cut at once (no
// row lit in MIDI setup), and the output chosen again connects the port under its new name.
TEST(MidiJackChurn, AnotherClientRenamingTheEditorsPortHidesNoCutFromIt)
{
    OwnJackServer server(256);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackTransport editor(QStringLiteral("Rir5RenamedEditor"));
    ASSERT_TRUE(editor.hasClient()) << qPrintable(editor.lastError());
    ASSERT_TRUE(waitFor([&] { return editor.destinations().contains(QStringLiteral("RIR5:SOUND")); }));
    ASSERT_TRUE(editor.openInput(MidiTransport::Input::Instrument, QStringLiteral("RIR5:KBD/KNOB")));
    ASSERT_TRUE(editor.openOutput(QStringLiteral("RIR5:SOUND")));
    ASSERT_TRUE(JackProbe::waitUntilAnswering(editor)) << "the instrument never answered";
    jack_status_t status{};
    jack_client_t *other = jack_client_open("Rir5Renamer", JackNoStartServer, &status);
    ASSERT_NE(other, nullptr);
    const std::string client = editor.jackClientName().toStdString();
    jack_port_t *outport = jack_port_by_name(other, (client + ":outport").c_str());
    ASSERT_NE(outport, nullptr);
    ASSERT_EQ(jack_port_rename(other, outport, "renamed"), 0);
    const std::string renamed = client + ":renamed";
    ASSERT_EQ(std::string(jack_port_name(outport)), renamed);
    spin(200);
    EXPECT_FALSE(editor.isLost()) << "a rename taken as a loss";
    ASSERT_EQ(jack_disconnect(other, renamed.c_str(), "RIR5:SOUND"), 0);
    EXPECT_TRUE(waitFor([&] { return editor.isLost(); }, 2000)) << "the cut was not seen";
    EXPECT_EQ(editor.outputStateForTests(), 2) << "the output is not cut";
    EXPECT_TRUE(editor.outputWaiting());
    // Chosen again: connected under the name the port has now, and the instrument hears it.
    ASSERT_TRUE(editor.openOutput(QStringLiteral("RIR5:SOUND"))) << qPrintable(editor.lastError());
    EXPECT_EQ(Probe().connections(renamed), std::vector<std::string>{"RIR5:SOUND"});
    instrument.clearReceived();
    EXPECT_TRUE(editor.send(kInquiry));
    EXPECT_TRUE(waitFor([&] { return instrument.received().contains(kInquiry); }, 2000));
    jack_client_close(other);
}

// ---- a MIDI setup click that moves the output to another unit of the instrument's name --------

namespace {

// The editor's client holds its cycle, once armed, at its start (the test clicks meanwhile):
// the cycle then runs on the graph it began with, as a cycle under way when a click connects does.
std::atomic<bool> g_holdArmed{false};
std::atomic<bool> g_holding{false};
std::atomic<bool> g_release{false};
const char *const kSwitchClient = "Rir5JackSwitch";

void holdEditorsCycle(const JackMidiClient::TraceForTests &t)
{
    if (t.kind != JackMidiClient::TraceForTests::Kind::Cycle || !g_holdArmed.load())
        return;
    const std::string name = t.client->name();
    if (name.rfind(kSwitchClient, 0) != 0 || !g_holdArmed.exchange(false))
        return;
    g_holding = true;
    QDeadlineTimer bound(300);
    while (!g_release.load() && !bound.hasExpired())
        std::this_thread::yield();
    g_holding = false;
}

int inquiries(const SimInstrument &unit)
{
    return static_cast<int>(unit.received().count(kInquiry));
}

} // namespace

// Two units of one name (JACK names the second "RIR5-01"), the editor on line with the first.
// The output row of the other unit clicked in MIDI setup, by turns, while a cycle of the editor's
// client that began before the click is under way: the unit left never hears the click's device
// inquiry, the unit chosen hears it once, within a second.
TEST(MidiJackChurn, AClickMovingTheOutputToAnotherUnitAsksTheNewUnitOnly)
{
    OwnJackServer server(1024);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    std::array<SimInstrument, 2> units;
    std::array<std::unique_ptr<SimMidiPorts>, 2> ports;
    for (int i : {0, 1}) {
        ports[i] = std::make_unique<SimMidiPorts>(&units[i]);
        ASSERT_TRUE(ports[i]->isOpen()) << qPrintable(ports[i]->error());
    }
    Ror_2_Module::Load_P12_Parameters();
    EXPECT_TRUE(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
    Module_MIDI::ConnectServices();
    Module_MIDI::readSettings = [] {
        MIDI_Module::MIDI_OUT_STRING = QStringLiteral("RIR5:SOUND");
        MIDI_Module::MIDI_IN_STRING = QStringLiteral("RIR5:KBD/KNOB");
    };
    Module_MIDI::writeSettings = [] { return true; };
    Module_MIDI::makeTransport = [] {
        return new JackTransport(QString::fromLatin1(kSwitchClient), nullptr, JackTransport::Opening::InBackground);
    };
    MIDI_Module::setTransport(nullptr);
    N_o_t_e_s::reset();
    QStringList told;
    Services::tellUser = [&told](const QString &text) { told << text; };
    Module_MIDI::MIDI_INITIALIZE();
    ASSERT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000)) << "never on line";
    ASSERT_TRUE(waitFor([] { return !Module_MIDI::controller().searchTimer().isActive(); }));
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    // Both units' answers reach the editor (the second's through a patchbay's connection beside
    // the chosen input): on line at each click's answer, it asks nothing more by itself.
    jack_status_t status{};
    jack_client_t *patchbay = jack_client_open("Rir5SwitchPatchbay", JackNoStartServer, &status);
    ASSERT_NE(patchbay, nullptr);
    EXPECT_EQ(jack_connect(patchbay, "RIR5-01:KBD/KNOB", (std::string(kSwitchClient) + ":inport").c_str()), 0);
    JackMidiClient::tracedForTests = &holdEditorsCycle;
    const QString rows[2] = {QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5-01:SOUND")};
    for (int turn = 0; turn < 6; ++turn) {
        const int to = (turn + 1) % 2;
        const int from = 1 - to;
        SCOPED_TRACE(qPrintable(QStringLiteral("to %1").arg(rows[to])));
        spin(200); // the last click's looks done
        units[0].clearReceived();
        units[1].clearReceived();
        g_release = false;
        g_holdArmed = true;
        ASSERT_TRUE(waitFor([] { return g_holding.load(); }, 2000)) << "the editor's cycle was not held";
        Module_MIDI::REACTIVATE_MIDI(QString(), rows[to]);
        g_release = true;
        QDeadlineTimer second(1000);
        while (!second.hasExpired() && inquiries(units[to]) == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(inquiries(units[to]), 1) << "the unit chosen was not asked within a second";
        spin(300);
        EXPECT_EQ(inquiries(units[to]), 1) << "the unit chosen was asked more than once";
        EXPECT_EQ(inquiries(units[from]), 0) << "the unit left was asked";
        EXPECT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 2000)) << "no answer";
        EXPECT_EQ(t->outputName(), rows[to]);
    }
    JackMidiClient::tracedForTests = nullptr;
    g_holdArmed = false;
    jack_client_close(patchbay);
    EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('\n')));
    Services::tellUser = [](const QString &) {};
    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
    N_o_t_e_s::reset();
}
