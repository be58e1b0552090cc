// The order the musician made, at the simulated instrument over JACK servers of the test's own:
// knob steps, Ctrl+T (the edit buffer) and Ctrl+W writes made one after another through the whole
// editor arrive in that order at -p 256 and -p 4096; after the output is cut and connected again,
// or moved to another unit of the instrument's name by a MIDI setup click, the device inquiry the
// reconnect asks with, a knob step and Ctrl+T made right after it arrive in that order at the unit
// connected, nothing of it at the unit left, and no knob step goes missing without a word.
#include "JackEditorOnLine.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/ArrivedKinds.h"
#include "support/EventLoopWait.h"
#include "support/JackServer.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <array>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <memory>
#include <string>

namespace {

using TestSupport::waitFor;

// The event loop runs `ms`: what is on its way comes in.
void spin(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

constexpr int kKnobNrpn = 20;

QVL_PROGRAM named(const QByteArray &name)
{
    QVL_PROGRAM p;
    p.Initialize_Zero();
    p.SetNameA(name);
    return p;
}

// Makes one step as the musician does: a knob step (its value), Ctrl+T, or Ctrl+W into U-1 01.
// Returns its name as arrivedKinds() lists it.
QString make(char step, int value)
{
    switch (step) {
    case 'k':
        EXPECT_TRUE(MIDI_Module::Send_NRPN(kKnobNrpn, value));
        return QStringLiteral("k%1").arg(value);
    case 'T':
        EXPECT_TRUE(ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, false));
        return QStringLiteral("T");
    default:
        EXPECT_TRUE(ZZZZZ::Write_Program(named("Ordered"), 0, 0, false));
        return QStringLiteral("W");
    }
}

// The editor's MIDI layer let go, however the test ends.
struct MidiLetGo {
    ~MidiLetGo()
    {
        MIDI_RT_Module::KillMIDI();
        Services::resetToDefaults();
        N_o_t_e_s::reset();
    }
};

} // namespace

// Knob steps, Ctrl+T and Ctrl+W writes made a millisecond or so apart, as fast hands make them:
// they arrive at the instrument in the order made, whatever the period.
TEST(MidiJackOrder, KnobStepsCtrlTAndWritesArriveInTheOrderMade)
{
    const char *const bursts[] = {"kTkTk", "kTkWkkTk", "TkkWTk"};
    for (const int period : {256, 4096}) {
        SCOPED_TRACE(period);
        OwnJackServer server(period);
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        ASSERT_TRUE(ports.isOpen()) << qPrintable(ports.error());
        MidiLetGo letGo;
        QStringList told;
        Services::tellUser = [&told](const QString &text) { told << text; };
        JackEditorKit::editorOnLine(QStringLiteral("Rir5JackOrder"));
        int value = 1;
        for (int round = 0; round < 2; ++round) {
            for (const char *burst : bursts) {
                SCOPED_TRACE(burst);
                instrument.clearReceived();
                QStringList made;
                for (const char *c = burst; *c != '\0'; ++c) {
                    made << make(*c, value++);
                    QCoreApplication::processEvents();
                    QThread::msleep(1);
                }
                EXPECT_TRUE(waitFor([&] { return arrivedKinds(instrument).size() >= made.size(); }, 15000))
                    << "arrived: " << qPrintable(arrivedKinds(instrument).join(u' '));
                spin(100); // nothing more comes
                EXPECT_EQ(arrivedKinds(instrument).join(u' ').toStdString(), made.join(u' ').toStdString());
            }
        }
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(u'\n'));
    }
}

// The output cut from outside and connected again right before the musician goes on, or moved by a
// MIDI setup click to another unit of the instrument's name: what was handed over leaves in that
// order (the reconnect's or the click's device inquiry, then a knob step and Ctrl+T made right after
// it), none of it at the unit the output left, and every knob step arrives.
TEST(MidiJackOrder, AfterAReconnectTheInquiryAKnobAndCtrlTArriveInOrderAtTheUnitConnected)
{
    for (const int period : {256, 4096}) {
        SCOPED_TRACE(period);
        OwnJackServer server(period);
        ASSERT_TRUE(server.start()) << qPrintable(server.failure());
        std::array<SimInstrument, 2> units;
        std::array<std::unique_ptr<SimMidiPorts>, 2> ports;
        for (int i : {0, 1}) {
            ports[i] = std::make_unique<SimMidiPorts>(&units[i]); // JACK names the second "RIR5-01"
            ASSERT_TRUE(ports[i]->isOpen()) << qPrintable(ports[i]->error());
        }
        MidiLetGo letGo;
        QStringList told;
        Services::tellUser = [&told](const QString &text) { told << text; };
        JackTransport *t = JackEditorKit::editorOnLine(QStringLiteral("Rir5JackReorder"));
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->outputName(), QStringLiteral("RIR5:SOUND"));
        jack_status_t status{};
        jack_client_t *patchbay = jack_client_open("Rir5OrderPatchbay", JackNoStartServer, &status);
        ASSERT_NE(patchbay, nullptr);
        const std::string ours = (t->jackClientName() + QStringLiteral(":outport")).toStdString();
        int value = 1;
        // Made in the event loop's turn that takes the output back, right after the inquiry.
        QStringList made;
        const auto goOn = [&] {
            made << QStringLiteral("q");
            made << make('k', value++);
            made << make('T', 0);
            made << make('k', value++);
        };
        const QMetaObject::Connection back = QObject::connect(t, &MidiTransport::reconnected, t, goOn);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            spin(200);
            for (SimInstrument &u : units)
                u.clearReceived();
            made.clear();
            ASSERT_EQ(jack_disconnect(patchbay, ours.c_str(), "RIR5:SOUND"), 0);
            ASSERT_TRUE(waitFor([&] { return t->isLost(); }, 5000)) << "the cut was not taken";
            ASSERT_EQ(jack_connect(patchbay, ours.c_str(), "RIR5:SOUND"), 0);
            ASSERT_TRUE(waitFor([&] { return made.size() == 4 && arrivedKinds(units[0]).size() >= made.size(); }, 15000))
                << "arrived: " << qPrintable(arrivedKinds(units[0]).join(u' '));
            spin(100);
            EXPECT_EQ(arrivedKinds(units[0]).join(u' ').toStdString(), made.join(u' ').toStdString());
            EXPECT_TRUE(arrivedKinds(units[1]).isEmpty());
            ASSERT_TRUE(waitFor([] { return N_o_t_e_s::ON_LINE; }, 5000)) << "the unit did not answer";
        }
        QObject::disconnect(back);
        // A click moving the output to the other unit, the musician going on at once.
        const QString rows[2] = {QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5-01:SOUND")};
        for (int turn = 0; turn < 4; ++turn) {
            const int to = (turn + 1) % 2;
            SCOPED_TRACE(qPrintable(rows[to]));
            spin(200);
            for (SimInstrument &u : units)
                u.clearReceived();
            made.clear();
            Module_MIDI::REACTIVATE_MIDI(QString(), rows[to]); // the click asks the unit it chose
            goOn();
            ASSERT_TRUE(waitFor([&] { return arrivedKinds(units[to]).size() >= made.size(); }, 15000))
                << "arrived: " << qPrintable(arrivedKinds(units[to]).join(u' '));
            spin(100);
            EXPECT_EQ(arrivedKinds(units[to]).join(u' ').toStdString(), made.join(u' ').toStdString());
            EXPECT_TRUE(arrivedKinds(units[1 - to]).isEmpty()) << qPrintable(arrivedKinds(units[1 - to]).join(u' '));
            EXPECT_EQ(t->outputName(), rows[to]);
        }
        jack_client_close(patchbay);
        // The cuts were said as what they were; nothing else (no knob step lost, no send failed).
        for (const QString &text : told)
            EXPECT_TRUE(text.contains(QStringLiteral("was disconnected"))) << qPrintable(text);
    }
}
