// The instrument is asked for whatever way the start goes and whenever the editor is off line with
// its ports connected, over the loopback service: the start's search waits for a client still in
// the making, what waits for the start's ports (the main window's first edit-buffer request) goes
// once the search has taken the instrument's, a check whose answer never comes sets the status
// tick asking again, and the device inquiry never waits behind a single send that is not told.
#include "MidiTestSupport.h"

#include "core/PacedTimer.h"
#include "core/Services.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiController.h"
#include "siminstrument/SimInstrument.h"
#include "sysex/SysexHooks.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using MidiTest::bytes;
using MidiTest::StillOpening;
using namespace MIDI_Module;

// Named apart: the folder's test files are compiled in batches.
namespace StartAsksKit {

const QStringList kSources = {QStringLiteral("Keys:out"), QStringLiteral("RIR5:KBD/KNOB")};
const QStringList kDestinations = {QStringLiteral("Synth:in"), QStringLiteral("RIR5:SOUND")};
const QByteArray kInquiry = bytes("F07E7F0601F7");
const QByteArray kEditRequest = bytes("F0105A06F7");

class StartAsks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        madeBefore = Module_MIDI::makeTransport;
        MidiTest::freshMidi();
        Module_MIDI::ConnectServices();
        Module_MIDI::controller().searchTimer().stop();
    }
    void TearDown() override
    {
        Module_MIDI::controller().searchTimer().stop();
        Module_MIDI::controller().statusTimer().stop();
        Module_MIDI::CancelStartPorts();
        MIDI_Module::setTransport(nullptr);
        Module_MIDI::makeTransport = madeBefore;
        PacedTimer::setClock({});
        Services::resetToDefaults();
    }
    // The instrument answering on `t`'s ports as the simulated one does (`answers`: whether it
    // answers a message, as it arrives).
    void instrumentOn(LoopbackTransport &t, const std::function<bool(const QByteArray &)> &answers = {})
    {
        QObject::connect(&t, &LoopbackTransport::transmitted, &sim, [this, answers](const QByteArray &m) {
            if (!answers || answers(m))
                sim.receive(m);
        });
        QObject::connect(&sim, &SimInstrument::transmit, &t,
                         [&t](const QByteArray &m) { t.inject(MidiTransport::Input::Instrument, m); });
    }

    std::function<MidiTransport *()> madeBefore;
    SimInstrument sim;
};


// A first start (nothing saved) whose client is still in the making when the search falls due (a
// busy or paused JACK server): the search waits for the client and takes the instrument's ports
// once it comes, and what waited for the start's ports (the main window's first edit-buffer
// request) goes only once the search took them. Whether the request fell due before the search or
// after it, the instrument is asked for its edit buffer and its identity, and the editor is on
// line.
TEST_F(StartAsks, AStartWhoseClientComesAfterItsSearchTakesTheInstrumentAndAsksIt)
{
    QObject owner;
    StillOpening *t = nullptr;
    Module_MIDI::makeTransport = [&] {
        t = new StillOpening(&owner);
        t->setSources(kSources);
        t->setDestinations(kDestinations);
        t->setHasClient(false);
        return t;
    };
    const struct {
        const char *what;
        bool requestDueFirst; // the window's request falls due before the search does
    } cases[] = {{"the request due before the search", true}, {"the request due after the search", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MIDI_Module::setTransport(nullptr);
        N_o_t_e_s::reset();
        Module_MIDI::MIDI_INITIALIZE();
        ASSERT_NE(t, nullptr);
        instrumentOn(*t);
        QObject window;
        int outputAtRequest = -2;
        const auto request = [&] {
            Module_MIDI::WhenStartPortsOpen(&window, [&] {
                outputAtRequest = t->outputRow();
                MIDI_Module::Send_sysex(kEditRequest);
            });
        };
        if (c.requestDueFirst)
            request();
        // The search falls due while the client is still in the making.
        Module_MIDI::controller().searchTimer().stop();
        Module_MIDI::MIDI_SEARCH();
        if (!c.requestDueFirst)
            request();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(outputAtRequest, -2) << "the request went before the client came";
        t->finish();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(t->outputRow(), 1);
        EXPECT_EQ(t->inputRow(MidiTransport::Input::Instrument), 1);
        EXPECT_EQ(outputAtRequest, 1) << "the request did not wait for the search's ports";
        EXPECT_EQ(t->sent().count(kInquiry), 1);
        EXPECT_EQ(t->sent().count(kEditRequest), 1);
        EXPECT_TRUE(N_o_t_e_s::ON_LINE);
    }
}

// The client made in time, the window's request due while the start's search is still armed (the
// splash ended early): the request waits for the search, which takes the instrument's ports, and
// goes out after its inquiry.
TEST_F(StartAsks, ARequestDueBeforeTheStartsSearchWaitsForIt)
{
    std::unique_ptr<LoopbackTransport> loop = MidiTest::freshMidi(kSources, kDestinations);
    Module_MIDI::ConnectServices();
    instrumentOn(*loop);
    Module_MIDI::MIDI_INITIALIZE();
    ASSERT_TRUE(Module_MIDI::controller().searchTimer().isActive());
    QObject window;
    int outputAtRequest = -2;
    Module_MIDI::WhenStartPortsOpen(&window, [&] {
        outputAtRequest = loop->outputRow();
        MIDI_Module::Send_sysex(kEditRequest);
    });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(outputAtRequest, -2) << "the request went before the search";
    Module_MIDI::controller().searchTimer().stop();
    Module_MIDI::MIDI_SEARCH();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(outputAtRequest, 1);
    ASSERT_EQ(loop->sent().size(), 2);
    EXPECT_EQ(loop->sent().at(0), kInquiry);
    EXPECT_EQ(loop->sent().at(1), kEditRequest);
}

// On line, the status tick stops. A request's online check (the edit-buffer request, the globals
// request) then takes the editor off line until its answer comes: the tick watches for it, says
// and asks nothing while the answer may still come, and goes off line and asks again once it has
// not come in its time, so an editor whose ports are connected never stays off line unasked. A
// check answered in its time leaves the tick stopped and says nothing.
TEST_F(StartAsks, AnOnlineCheckNotAnsweredSetsTheStatusTickAskingAgain)
{
    qint64 now = 1000000;
    PacedTimer::setClock([&] { return now; });
    QStringList spoken;
    const struct {
        const char *what;
        bool answered;
    } cases[] = {{"answered in its time", true}, {"not answered", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<LoopbackTransport> loop = MidiTest::freshMidi(kSources, kDestinations);
        Module_MIDI::ConnectServices();
        MidiHooks::talkNow = [&](const QString &text) { spoken << text; };
        bool answering = true;
        instrumentOn(*loop, [&](const QByteArray &) { return answering; });
        Module_MIDI::MIDI_INITIALIZE();
        Module_MIDI::controller().searchTimer().stop();
        Module_MIDI::MIDI_SEARCH();
        ASSERT_TRUE(N_o_t_e_s::ON_LINE);
        MidiController &tick = Module_MIDI::controller();
        tick.statusTick();
        ASSERT_FALSE(tick.statusTimer().isActive()) << "on line, the tick stops";
        spoken.clear();
        loop->clearSent();

        answering = c.answered;
        SysexHooks::onlineTest(); // what the edit-buffer request does as it goes
        loop->send(kEditRequest);
        EXPECT_TRUE(tick.statusTimer().isActive()) << "nothing watches for the answer";
        // Within the answer's time: nothing is asked again, nothing said.
        now += N_o_t_e_s::AnswerWaitMs / 2;
        tick.statusTick();
        EXPECT_EQ(loop->sent().count(kInquiry), 0);
        EXPECT_EQ(N_o_t_e_s::ON_LINE, c.answered);
        now += N_o_t_e_s::AnswerWaitMs;
        answering = true; // a later inquiry is answered
        if (tick.statusTimer().isActive())
            tick.statusTick();
        if (c.answered) {
            EXPECT_FALSE(tick.statusTimer().isActive());
            EXPECT_EQ(loop->sent().count(kInquiry), 0);
            EXPECT_TRUE(spoken.isEmpty()) << qPrintable(spoken.join(QLatin1Char('|')));
        } else {
            EXPECT_EQ(loop->sent().count(kInquiry), 1) << "the tick did not ask again";
            EXPECT_TRUE(N_o_t_e_s::ON_LINE);
            tick.statusTick();
            EXPECT_FALSE(tick.statusTimer().isActive());
            EXPECT_EQ(spoken, QStringList{QStringLiteral("Status VEV 5 Connected")});
        }
        MidiHooks::resetAll();
    }
}

// A single send not told yet (an edit-buffer request held by a server that has not taken it) holds
// the plain messages sent after it, but never the device inquiry: each repoll's inquiry goes out
// as it is asked, once, and none follows in a burst when the single is told.
TEST_F(StartAsks, TheInquiryNeverWaitsBehindASingleSendNorLeavesInABurst)
{
    std::unique_ptr<LoopbackTransport> loop = MidiTest::freshMidi(kSources, kDestinations);
    Module_MIDI::ConnectServices();
    loop->setPacedSeam(true);
    loop->destinations();
    loop->openOutputAt(1);
    ASSERT_TRUE(MIDI_Module::Send_sysex_told(kEditRequest, {}));
    ASSERT_EQ(loop->pacedHeld().size(), 1);
    const QByteArray controller = bytes("B00740");
    for (int repoll = 1; repoll <= 3; ++repoll) {
        EXPECT_TRUE(MIDI_Module::SendIdentityRequest());
        EXPECT_EQ(loop->sent().count(kInquiry), repoll) << "repoll " << repoll << " held back";
    }
    EXPECT_TRUE(MIDI_Module::Send_CC(0xB0, 7, 0x40));
    EXPECT_EQ(loop->sent().count(controller), 0) << "a controller moved went before the request";
    ASSERT_TRUE(loop->leavePaced());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loop->sent().count(kInquiry), 3) << "inquiries held back left in a burst";
    EXPECT_EQ(loop->sent().count(controller), 1);
    EXPECT_EQ(loop->sent().last(), controller);
}

} // namespace StartAsksKit
