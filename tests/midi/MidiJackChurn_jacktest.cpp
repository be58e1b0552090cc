// The record of the JACK graph under churn, on a JACK server of the test's own: another client
// registers and unregisters ports of distinct names as fast as it can (JACK hands a freed port id
// to the next port at once), renames some, connects some to ours and cuts them. Afterwards the
// record is the server's MIDI ports and connections, as a probe client of the test's own reads
// them; the editor's listing has no port the server lacks (nor the instrument that left amid the
// churn), and its window has nothing left to look at a second after the churn ended, nor was it
// handed a look for each notice meanwhile. What the record missed comes right once the notices
// are quiet; another client renaming the editor's port takes nothing from it. A MIDI setup click
// that moves the output from one unit to another of its name asks the new one only, and a Ctrl+T
// right after it reaches the new one only, as does a dump the client itself is handed right after
// its output moves. A connection of ours made and cut before any cycle ran on it is no longer
// waited for.
#include "support/EventLoopWait.h"
#include "midi/JackMidiClient.h"
#include "midi/JackTransport.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackProbe.h"
#include "support/JackServer.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiController.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "params/Ror_2_Module.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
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

// The client whose name begins with `g_holdClient` holds its cycle, once armed, at its start (the
// test clicks or connects meanwhile): the cycle then runs on the graph it began with, as a cycle
// under way when a click connects does.
std::atomic<bool> g_holdArmed{false};
std::atomic<bool> g_holding{false};
std::atomic<bool> g_release{false};
std::atomic<const char *> g_holdClient{nullptr};
const char *const kSwitchClient = "Rir5JackSwitch";

void holdEditorsCycle(const JackMidiClient::TraceForTests &t)
{
    if (t.kind != JackMidiClient::TraceForTests::Kind::Cycle || !g_holdArmed.load())
        return;
    const char *held = g_holdClient.load();
    const std::string name = t.client->name();
    if (held == nullptr || name.rfind(held, 0) != 0 || !g_holdArmed.exchange(false))
        return;
    g_holding = true;
    QDeadlineTimer bound(300);
    while (!g_release.load() && !bound.hasExpired())
        std::this_thread::yield();
    g_holding = false;
}

// Holds the next cycle of the client named `client...` while `meanwhile` runs, then lets it go;
// false when no cycle was held.
bool whileACycleIsHeld(const char *client, const std::function<void()> &meanwhile)
{
    g_holdClient = client;
    g_release = false;
    g_holdArmed = true;
    QDeadlineTimer guard(2000);
    while (!g_holding.load() && !guard.hasExpired())
        QThread::msleep(1);
    if (!g_holding.load()) {
        g_holdArmed = false;
        return false;
    }
    meanwhile();
    g_release = true;
    return true;
}

int inquiries(const SimInstrument &unit)
{
    return static_cast<int>(unit.received().count(kInquiry));
}

// Two units of one name (JACK names the second "RIR5-01") on a server of the test's own, and the
// whole editor (its client named kSwitchClient) on line with the first. Both units' answers reach
// the editor (the second's through a patchbay's connection beside the chosen input): on line at
// each click's answer, it asks nothing more by itself.
struct TwoUnits {
    OwnJackServer server{1024};
    std::array<SimInstrument, 2> units;
    std::array<std::unique_ptr<SimMidiPorts>, 2> ports;
    jack_client_t *patchbay = nullptr;
    QStringList told;
    MidiTransport *transport = nullptr;
    const QString rows[2] = {QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5-01:SOUND")};

    // Empty when all is up, else what is not.
    QString start()
    {
        if (!server.start())
            return server.failure();
        for (int i : {0, 1}) {
            ports[i] = std::make_unique<SimMidiPorts>(&units[i]);
            if (!ports[i]->isOpen())
                return ports[i]->error();
        }
        Ror_2_Module::Load_P12_Parameters();
        if (!Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')))
            return QStringLiteral("no edit program");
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
        Services::tellUser = [this](const QString &text) { told << text; };
        Module_MIDI::MIDI_INITIALIZE();
        if (!waitFor([] { return N_o_t_e_s::ON_LINE; }, 20000))
            return QStringLiteral("never on line");
        if (!waitFor([] { return !Module_MIDI::controller().searchTimer().isActive(); }))
            return QStringLiteral("the search never ended");
        transport = MIDI_Module::transport();
        if (transport == nullptr)
            return QStringLiteral("no transport");
        jack_status_t status{};
        patchbay = jack_client_open("Rir5SwitchPatchbay", JackNoStartServer, &status);
        if (patchbay == nullptr
            || jack_connect(patchbay, "RIR5-01:KBD/KNOB", (std::string(kSwitchClient) + ":inport").c_str()) != 0)
            return QStringLiteral("the second unit's answers do not reach the editor");
        JackMidiClient::tracedForTests = &holdEditorsCycle;
        return QString();
    }
    ~TwoUnits()
    {
        JackMidiClient::tracedForTests = nullptr;
        g_holdArmed = false;
        if (patchbay != nullptr)
            jack_client_close(patchbay);
        Services::tellUser = [](const QString &) {};
        MIDI_RT_Module::KillMIDI();
        Services::resetToDefaults();
        N_o_t_e_s::reset();
    }
    // The output row of unit `to` clicked in MIDI setup while a cycle of the editor's client that
    // began before the click is under way; `meanwhile` runs right after the click, the cycle still
    // held. False when no cycle was held.
    bool clickWhileACycleIsHeld(int to, const std::function<void()> &meanwhile = {})
    {
        return whileACycleIsHeld(kSwitchClient, [&] {
            Module_MIDI::REACTIVATE_MIDI(QString(), rows[to]);
            if (meanwhile)
                meanwhile();
        });
    }
};

} // namespace

// The output row of the other unit clicked in MIDI setup, by turns, while a cycle of the editor's
// client that began before the click is under way: the unit left never hears the click's device
// inquiry, the unit chosen hears it once, within a second.
TEST(MidiJackChurn, AClickMovingTheOutputToAnotherUnitAsksTheNewUnitOnly)
{
    TwoUnits rig;
    const QString problem = rig.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    std::array<SimInstrument, 2> &units = rig.units;
    for (int turn = 0; turn < 6; ++turn) {
        const int to = (turn + 1) % 2;
        const int from = 1 - to;
        SCOPED_TRACE(qPrintable(QStringLiteral("to %1").arg(rig.rows[to])));
        spin(200); // the last click's looks done
        units[0].clearReceived();
        units[1].clearReceived();
        ASSERT_TRUE(rig.clickWhileACycleIsHeld(to)) << "the editor's cycle was not held";
        QDeadlineTimer second(1000);
        while (!second.hasExpired() && inquiries(units[to]) == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(inquiries(units[to]), 1) << "the unit chosen was not asked within a second";
        spin(300);
        EXPECT_EQ(inquiries(units[to]), 1) << "the unit chosen was asked more than once";
        EXPECT_EQ(inquiries(units[from]), 0) << "the unit left was asked";
        EXPECT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 2000)) << "no answer";
        EXPECT_EQ(rig.transport->outputName(), rig.rows[to]);
    }
    EXPECT_TRUE(rig.told.isEmpty()) << qPrintable(rig.told.join(QLatin1Char('\n')));
}

// Ctrl+T pressed right after such a click, the cycle that began before it still under way (the
// graph it runs on connects the output to the unit left, by one connection as the record counts
// one): the edit program waits for a cycle whose graph carries the connection to the unit chosen,
// reaches that unit and never the one left, and is told left.
TEST(MidiJackChurn, CtrlTRightAfterAClickMovingTheOutputReachesTheNewUnitOnly)
{
    TwoUnits rig;
    const QString problem = rig.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    std::array<SimInstrument, 2> &units = rig.units;
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit(Declaration_Module::EVL_EDIT);
    ASSERT_FALSE(edit.isEmpty());
    for (int turn = 0; turn < 4; ++turn) {
        const int to = (turn + 1) % 2;
        const int from = 1 - to;
        SCOPED_TRACE(qPrintable(QStringLiteral("to %1").arg(rig.rows[to])));
        spin(200);
        units[0].clearReceived();
        units[1].clearReceived();
        int left = 0; // 1 told left, -1 told failed
        QString cause;
        ASSERT_TRUE(rig.clickWhileACycleIsHeld(to, [&] {
            EXPECT_TRUE(ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, false, [&](bool l, const QString &c) {
                left = l ? 1 : -1;
                cause = c;
            }));
        })) << "the editor's cycle was not held";
        EXPECT_TRUE(waitFor([&] { return left != 0; }, 5000)) << "Ctrl+T's send was never told";
        EXPECT_EQ(left, 1) << qPrintable(cause);
        EXPECT_TRUE(waitFor([&] { return units[to].received().contains(edit); }, 2000)) << "the unit chosen never got it";
        spin(100);
        EXPECT_EQ(units[from].received().count(edit), 0) << "the unit left got the edit program";
    }
    EXPECT_TRUE(rig.told.isEmpty()) << qPrintable(rig.told.join(QLatin1Char('\n')));
}

// ---- the wait for a peer taken as connected anew ------------------------------------------------

namespace {

// The lines the JACK library logs that name `named` (counted, then every line handed on to
// whoever took them before), and the questions about the graph a client whose name begins with
// `asker` asks the library.
struct LibraryWatch {
    static inline std::atomic<int> lines{0};
    static inline std::atomic<int> questions{0};
    static inline void (*before)(const char *) = nullptr;
    static inline std::string asker;
    static inline std::string named;
    LibraryWatch(const std::string &client, const std::string &port)
    {
        asker = client;
        named = port;
        before = jack_error_callback;
        jack_set_error_function(&said);
        JackMidiClient::graphQueryForTests = [](const JackMidiClient *c) {
            if (c->name().rfind(asker, 0) == 0)
                questions.fetch_add(1);
        };
    }
    ~LibraryWatch()
    {
        JackMidiClient::graphQueryForTests = nullptr;
        jack_set_error_function(before);
    }
    LibraryWatch(const LibraryWatch &) = delete;
    LibraryWatch &operator=(const LibraryWatch &) = delete;
    static void said(const char *line)
    {
        if (line != nullptr && std::strstr(line, named.c_str()) != nullptr)
            lines.fetch_add(1);
        if (before != nullptr)
            before(line);
    }
};

// The cycles run by the client named `g_countedClient`.
std::atomic<const JackMidiClient *> g_countedClient{nullptr};
std::atomic<int> g_counted{0};

void countAndHold(const JackMidiClient::TraceForTests &t)
{
    if (t.kind == JackMidiClient::TraceForTests::Kind::Cycle && t.client == g_countedClient.load())
        g_counted.fetch_add(1);
    holdEditorsCycle(t);
}

bool cyclesPass(int n)
{
    const int from = g_counted.load();
    QDeadlineTimer guard(5000);
    while (g_counted.load() < from + n && !guard.hasExpired())
        QThread::msleep(1);
    return g_counted.load() >= from + n;
}

// A unit's input port "in", which keeps what it receives.
struct Unit {
    std::unique_ptr<JackMidiClient> client;
    QString error;
    mutable std::mutex lock;
    QList<QByteArray> received;
    explicit Unit(const char *name = "Rir5WaitUnit")
    {
        client = JackMidiClient::open(name, error, [this](int, const QByteArray &m) {
            const std::lock_guard<std::mutex> held(lock);
            received << m;
        });
        if (client && client->addPort("in", JackMidiClient::Direction::In, error) < 0)
            client.reset();
    }
    bool got(const QByteArray &m) const
    {
        const std::lock_guard<std::mutex> held(lock);
        return received.contains(m);
    }
};

} // namespace

// The editor's output connected to its unit and cut again while a cycle of its client is under
// way, so that no cycle ever ran on a graph that carried that connection: the wait for it ends
// with the cut. Over the cycles that follow the client asks the JACK library nothing about the
// graph, and once the unit has gone the library logs nothing either (a question for a port by a
// name the server no longer has is logged, from whatever thread asks it: in the process cycle, a
// lock and a thread woken on a realtime server). The unit back and connected again: the new
// connection is found on the cycles' graph, and a dump reaches the unit.
TEST(MidiJackChurn, AConnectionCutBeforeAnyCycleCarriedItEndsTheWaitForIt)
{
    OwnJackServer server(256);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    const char *const editorName = "Rir5JackWait";
    QString error;
    std::unique_ptr<JackMidiClient> editor = JackMidiClient::open(editorName, error);
    ASSERT_NE(editor, nullptr) << qPrintable(error);
    const int out = editor->addPort("outport", JackMidiClient::Direction::Out, error);
    ASSERT_GE(out, 0) << qPrintable(error);
    const std::string ours = editor->portName(out);
    const std::string peer = "Rir5WaitUnit:in";
    auto unit = std::make_unique<Unit>();
    ASSERT_NE(unit->client, nullptr) << qPrintable(unit->error);
    jack_status_t status{};
    jack_client_t *patchbay = jack_client_open("Rir5WaitPatchbay", JackNoStartServer, &status);
    ASSERT_NE(patchbay, nullptr);
    struct Close {
        jack_client_t *c;
        ~Close() { jack_client_close(c); }
    } closePatchbay{patchbay};
    const LibraryWatch library(editorName, peer);
    g_countedClient = editor.get();
    JackMidiClient::tracedForTests = &countAndHold;
    struct Untrace {
        ~Untrace()
        {
            JackMidiClient::tracedForTests = nullptr;
            g_countedClient = nullptr;
            g_holdArmed = false;
        }
    } untrace;
    editor->setPeer(out, peer);
    ASSERT_TRUE(waitFor([&] { return editor->portExists(peer); }));

    // Connected and cut within one cycle of the editor's.
    ASSERT_TRUE(whileACycleIsHeld(editorName, [&] {
        QString why;
        EXPECT_TRUE(editor->connectTo(out, peer, why)) << qPrintable(why);
        EXPECT_EQ(editor->peerState(out), JackMidiClient::PeerState::Connected);
        EXPECT_EQ(jack_disconnect(patchbay, ours.c_str(), peer.c_str()), 0);
        QDeadlineTimer guard(250);
        while (editor->peerState(out) != JackMidiClient::PeerState::Cut && !guard.hasExpired())
            QThread::msleep(1);
    })) << "the editor's cycle was not held";
    ASSERT_EQ(editor->peerState(out), JackMidiClient::PeerState::Cut) << "the record never heard of the cut";
    ASSERT_TRUE(cyclesPass(4));
    library.questions = 0;
    library.lines = 0;
    ASSERT_TRUE(cyclesPass(20));
    EXPECT_EQ(library.questions.load(), 0) << "the client still looks for the connection cut";
    EXPECT_FALSE(editor->peerSettled(out));

    // The unit gone.
    unit.reset();
    ASSERT_TRUE(waitFor([&] { return editor->peerState(out) == JackMidiClient::PeerState::Gone; }));
    ASSERT_TRUE(cyclesPass(20));
    EXPECT_EQ(library.lines.load(), 0) << "the JACK library was asked for the unit gone";
    EXPECT_EQ(library.questions.load(), 0);

    // Back, and connected again: found, and a dump reaches it.
    unit = std::make_unique<Unit>();
    ASSERT_NE(unit->client, nullptr) << qPrintable(unit->error);
    ASSERT_TRUE(waitFor([&] { return editor->portExists(peer); }));
    editor->setPeer(out, peer);
    QString why;
    ASSERT_TRUE(editor->connectTo(out, peer, why)) << qPrintable(why);
    EXPECT_TRUE(waitFor([&] { return editor->peerSettled(out); }, 2000)) << "the new connection was never found";
    const QByteArray dump = QByteArray::fromHex("F07D01") + QByteArray(60, char(0x22)) + QByteArray::fromHex("F7");
    std::uint64_t id = 0;
    ASSERT_TRUE(editor->sendPaced(out, dump, 0, id, why)) << qPrintable(why);
    EXPECT_TRUE(waitFor([&] { return unit->got(dump); }, 2000)) << "the dump never reached the unit";
}

// The client's own gate, with no transport's wait in front of it: the output moved from one unit
// to another (the connection replaced, one before and one after, as a MIDI setup click makes it)
// while a cycle of the client that began before is under way, and a paced dump handed over right
// then. That cycle runs on the graph it began with, which connects the unit left by as many
// connections as the record counts: the dump waits for a cycle whose graph carries the very
// connection to the unit chosen (the peer watch's word), reaches that unit, and never the one
// left. By turns, both ways.
TEST(MidiJackChurn, ADumpHandedOverRightAfterASwitchBetweenTwoUnitsReachesTheUnitChosenOnly)
{
    OwnJackServer server(256);
    ASSERT_TRUE(server.start()) << qPrintable(server.failure());
    const char *const editorName = "Rir5JackGate";
    QString error;
    std::unique_ptr<JackMidiClient> editor = JackMidiClient::open(editorName, error);
    ASSERT_NE(editor, nullptr) << qPrintable(error);
    const int out = editor->addPort("outport", JackMidiClient::Direction::Out, error);
    ASSERT_GE(out, 0) << qPrintable(error);
    const std::array<std::string, 2> peers = {"Rir5GateUnitA:in", "Rir5GateUnitB:in"};
    std::array<std::unique_ptr<Unit>, 2> units = {std::make_unique<Unit>("Rir5GateUnitA"),
                                                  std::make_unique<Unit>("Rir5GateUnitB")};
    for (int u : {0, 1}) {
        ASSERT_NE(units[u]->client, nullptr) << qPrintable(units[u]->error);
        ASSERT_TRUE(waitFor([&] { return editor->portExists(peers[u]); }));
    }
    g_countedClient = editor.get();
    JackMidiClient::tracedForTests = &countAndHold;
    struct Untrace {
        ~Untrace()
        {
            JackMidiClient::tracedForTests = nullptr;
            g_countedClient = nullptr;
            g_holdArmed = false;
        }
    } untrace;
    editor->setPeer(out, peers[0]);
    ASSERT_TRUE(editor->connectTo(out, peers[0], error)) << qPrintable(error);
    ASSERT_TRUE(waitFor([&] { return editor->peerSettled(out); }, 2000));
    for (int turn = 0; turn < 6; ++turn) {
        const int to = (turn + 1) % 2;
        const int from = 1 - to;
        SCOPED_TRACE(peers[to]);
        const QByteArray dump = QByteArray::fromHex("F07D01") + QByteArray(60, char(turn)) + QByteArray::fromHex("F7");
        ASSERT_TRUE(whileACycleIsHeld(editorName, [&] {
            QString why;
            editor->setPeer(out, peers[to]);
            EXPECT_TRUE(editor->connectTo(out, peers[to], why, nullptr, peers[from])) << qPrintable(why);
            EXPECT_EQ(editor->peerState(out), JackMidiClient::PeerState::Connected);
            EXPECT_EQ(editor->connections(out), std::vector<std::string>{peers[to]});
            std::uint64_t id = 0;
            EXPECT_TRUE(editor->sendPaced(out, dump, 0, id, why)) << qPrintable(why);
        })) << "the editor's cycle was not held";
        EXPECT_TRUE(waitFor([&] { return units[to]->got(dump); }, 2000)) << "the unit chosen never got the dump";
        ASSERT_TRUE(cyclesPass(8));
        EXPECT_FALSE(units[from]->got(dump)) << "the unit left got the dump";
    }
}
