// What the editor asks the instrument over a JACK server, answered or asked again: the editor's
// MIDI layer as the start makes it against the simulated instrument on ports of its own, whose
// answers to chosen questions are lost (the instrument stays silent to them, as when the question
// never reached it). A request whose dump is lost is asked again and the dump taken; one never
// answered is said once after its bound; a click's device inquiry lost is asked again in its time;
// and two identical inquiries never reach the instrument together, as the instrument input's loss
// ends or after a server pause.
#include "support/EventLoopWait.h"
#include "support/JackProbe.h"
#include "support/JackServerCheck.h"
#include "support/JackServer.h"
#include "JackEditorOnLine.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiAsks.h"
#include "midi/MidiController.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "sysex/ZUV_MIDI_Module.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <memory>

namespace {

using TestSupport::waitFor;

const QByteArray kInquiry = QByteArray::fromHex("F07E7F0601F7");
const QByteArray kEditRequest = QByteArray::fromHex("F0105A06F7");
// How long the editor may take to ask again and take the answer, beyond the answer's own time (a
// loaded machine's event loop and cycles).
constexpr int kSlackMs = 4000;
// An answer late by more than a status tick, less than the inquiry's answer time.
constexpr int kLateAnswerMs = 700;

// Runs the event loop for `ms`.
void runFor(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The instrument stays silent to the first `count` messages `which` picks from now on (as if they
// never reached it), and answers everything else.
struct Silence {
    Silence(SimInstrument &instrument, std::function<bool(const QByteArray &)> which, int count)
        : m_instrument(instrument)
    {
        auto left = std::make_shared<int>(count);
        m_watch = QObject::connect(&instrument, &SimInstrument::arrived, &instrument,
                                   [&instrument, which, left](const QByteArray &m) {
                                       const bool silent = which(m) && *left > 0;
                                       if (silent)
                                           --*left;
                                       instrument.setAnswer(silent ? SimInstrument::Answer::Silent
                                                                   : SimInstrument::Answer::Normal);
                                   });
    }
    ~Silence()
    {
        QObject::disconnect(m_watch);
        m_instrument.setAnswer(SimInstrument::Answer::Normal);
    }
    SimInstrument &m_instrument;
    QMetaObject::Connection m_watch;
};

QString nameOf(const QByteArray &data)
{
    QVL_PROGRAM p;
    EXPECT_TRUE(p.SetData(data));
    return p.nameText();
}

void finishEditor()
{
    MIDI_RT_Module::KillMIDI();
    Services::resetToDefaults();
    N_o_t_e_s::reset();
}

} // namespace

// The editor on line; its edit-buffer request's answer lost: asked again once its answer has had
// its time, and the instrument's program comes on screen, nothing said, nothing asked more. (On the
// editor before this, the request was written once and the default program stayed on screen.)
TEST(MidiJackAsks, AnEditBufferRequestWhoseAnswerWasLostIsAskedAgainAndTheProgramTaken)
{
    ASSERT_NO_FATAL_FAILURE(JackProbe::requireServer());
    {
        const int lost = 1;
        SimInstrument instrument;
        instrument.setEditBuffer(SimInstrument::initialProgram(3, 7));
        SimMidiPorts ports(&instrument);
        ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
        QStringList told;
        JackEditorKit::editorOnLine(QStringLiteral("Rir5JackAsksLost"));
        Services::tellUser = [&](const QString &text) { told << text; };
        const QString wanted = nameOf(instrument.editBuffer());
        ASSERT_NE(Declaration_Module::EVL_EDIT.nameText(), wanted);
        {
            const Silence silence(instrument, [](const QByteArray &m) { return m == kEditRequest; }, lost);
            instrument.clearReceived();
            ZUV_MIDI_Module::Dump_Request(ZUV_MIDI_Module::ReqEditBuffer, 0, 0);
            EXPECT_TRUE(waitFor([&] { return Declaration_Module::EVL_EDIT.nameText() == wanted; },
                                (lost + 1) * MidiAsks::DumpAnswerMs + kSlackMs))
                << "the instrument's program never came on screen; requests that reached it: "
                << instrument.received().count(kEditRequest);
        }
        runFor(MidiAsks::DumpAnswerMs + 500);
        EXPECT_EQ(instrument.received().count(kEditRequest), lost + 1);
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('|')));
        finishEditor();
    }
}

// The instrument answers its device inquiry but never its edit-buffer request: the request is
// asked MostAsks times, then said once, in words that say the program on screen is not the
// instrument's. (On the editor before this, it was asked once and nothing was said.)
TEST(MidiJackAsks, AnEditBufferRequestNeverAnsweredIsSaidAfterItsBound)
{
    ASSERT_NO_FATAL_FAILURE(JackProbe::requireServer());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    QStringList told;
    JackEditorKit::editorOnLine(QStringLiteral("Rir5JackAsksNever"));
    Services::tellUser = [&](const QString &text) { told << text; };
    const Silence silence(instrument, [](const QByteArray &m) { return m == kEditRequest; }, 1000);
    instrument.clearReceived();
    ZUV_MIDI_Module::Dump_Request(ZUV_MIDI_Module::ReqEditBuffer, 0, 0);
    EXPECT_TRUE(waitFor([&] { return !told.isEmpty(); }, MidiAsks::MostAsks * MidiAsks::DumpAnswerMs + kSlackMs))
        << "nothing said; requests that reached the instrument: " << instrument.received().count(kEditRequest);
    runFor(MidiAsks::DumpAnswerMs + 200);
    EXPECT_EQ(told, QStringList{QStringLiteral("The RIR-5 answers, but did not send the program it plays though asked "
                                               "4 times. The program on screen is not the RIR-5's.")});
    EXPECT_EQ(instrument.received().count(kEditRequest), MidiAsks::MostAsks);
    EXPECT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; })) << "the instrument answers: the editor is on line";
    finishEditor();
}

// A click on the output's row in MIDI setup (the output connected anew) whose device inquiry is
// lost: asked again as soon as its answer has had its time, and the editor is on line. The status
// tick's slow repoll is held off, so that only the click's own check can bring the answer. (On the
// editor before this, only that repoll asked again.)
TEST(MidiJackAsks, AClicksInquiryLostIsAskedAgainInItsTime)
{
    ASSERT_NO_FATAL_FAILURE(JackProbe::requireServer());
    SimInstrument instrument;
    SimMidiPorts ports(&instrument);
    ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
    JackEditorKit::editorOnLine(QStringLiteral("Rir5JackAsksClick"));
    Services::tellUser = [](const QString &) {};
    const Silence silence(instrument, [](const QByteArray &m) { return m == kInquiry; }, 1);
    instrument.clearReceived();
    Module_MIDI::REACTIVATE_MIDI(QString(), QStringLiteral("RIR5:SOUND"));
    Module_MIDI::controller().statusTimer().stop();
    EXPECT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, MidiAsks::InquiryAnswerMs + kSlackMs))
        << "inquiries that reached the instrument: " << instrument.received().count(kInquiry);
    EXPECT_EQ(instrument.received().count(kInquiry), 2);
    finishEditor();
}

// Two identical inquiries never reach the instrument together: not as the instrument input's loss
// ends (the port back brings a check, and the status tick sees it too), nor after a server paused
// while the editor, off line, asked again and repolled (what it asked stayed in the output's queue
// and would leave in one cycle). Counted in the moments after the change, before any ask is due
// again.
TEST(MidiJackAsks, TwoIdenticalInquiriesNeverReachTheInstrumentTogether)
{
    ASSERT_NO_FATAL_FAILURE(JackProbe::requireServer());
    const struct {
        const char *what;
        bool gone; // the instrument's ports went and came back, else its output was cut and connected again
    } losses[] = {{"the instrument input cut and connected again", false},
                  {"the instrument's ports gone and back", true}};
    for (const auto &c : losses) {
        SCOPED_TRACE(c.what);
        SimInstrument instrument;
        auto ports = std::make_unique<SimMidiPorts>(&instrument);
        ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
        JackTransport *editor = JackEditorKit::editorOnLine(QStringLiteral("Rir5JackAsksTwice"));
        ASSERT_NE(editor, nullptr);
        Services::tellUser = [](const QString &) {};
        jack_status_t status{};
        jack_client_t *patchbay = jack_client_open("Rir5AsksPatchbay", JackNoStartServer, &status);
        ASSERT_NE(patchbay, nullptr);
        const QByteArray ours = (editor->jackClientName() + QStringLiteral(":inport")).toLocal8Bit();
        {
            if (c.gone)
                ports.reset();
            else
                ASSERT_EQ(jack_disconnect(patchbay, "RIR5:KBD/KNOB", ours.constData()), 0);
            ASSERT_TRUE(waitFor([] { return !N_o_t_e_s::ON_LINE; }));
            runFor(300);
            instrument.clearReceived();
            // Answering slowly, as a loaded machine does: the status tick looks meanwhile.
            instrument.setAnswer(SimInstrument::Answer::Late, kLateAnswerMs);
            if (c.gone) {
                ports = std::make_unique<SimMidiPorts>(&instrument);
                ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
            } else {
                ASSERT_EQ(jack_connect(patchbay, "RIR5:KBD/KNOB", ours.constData()), 0);
            }
            ASSERT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; })) << "never on line again";
            instrument.setAnswer(SimInstrument::Answer::Normal);
            runFor(MidiAsks::InquiryAnswerMs / 2);
            EXPECT_EQ(instrument.received().count(kInquiry), 1);
        }
        jack_client_close(patchbay);
        finishEditor();
    }
    {
        SCOPED_TRACE("a server paused while the editor repolled");
        OwnJackServer server;
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
        JackEditorKit::editorOnLine(QStringLiteral("Rir5JackAsksPause"));
        Services::tellUser = [](const QString &) {};
        // The instrument silent: the editor, off line after its next check, repolls every 2 s.
        instrument.setAnswer(SimInstrument::Answer::Silent);
        MIDI_Module::Poll();
        runFor(200);
        struct GoesOn {
            OwnJackServer &server;
            ~GoesOn() { server.pause(false); }
        } goesOn{server};
        server.pause(true);
        runFor(2 * MidiController::RepollTicks * MidiController::StatusTickMs + 500);
        instrument.clearReceived();
        server.pause(false);
        runFor(MidiAsks::InquiryAnswerMs / 2);
        EXPECT_EQ(instrument.received().count(kInquiry), 1);
        finishEditor();
    }
}
