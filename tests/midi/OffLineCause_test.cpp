// Why the editor is off line, as a stopped transmission names it: the last loss's cause stands
// until the instrument answers again, and no longer.
#include "core/Services.h"
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "sysex/BankReceiveRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <utility>

// A loss, the port back and the instrument answering, then a later online check that finds it
// silent: the silence is not the old loss (a stop then names no cause of the past, such as a
// server stop the instrument has answered since).
TEST(OffLineCause, TheLastLossIsNamedUntilTheInstrumentAnswersAgain)
{
    const auto arm = std::exchange(MidiHooks::armOnlineIndicator, [] {});
    const auto show = std::exchange(MidiHooks::showOnline, [] {});
    N_o_t_e_s::reset();
    N_o_t_e_s::connectionLost(QStringLiteral("The JACK server has stopped: the RIR-5 is OFF-LINE."));
    EXPECT_EQ(N_o_t_e_s::offLineCause().toStdString(), "the JACK server has stopped");
    N_o_t_e_s::OnLine_test(); // the port back, asked again: no answer yet
    EXPECT_EQ(N_o_t_e_s::offLineCause().toStdString(), "the JACK server has stopped");
    N_o_t_e_s::answered();
    EXPECT_TRUE(N_o_t_e_s::offLineCause().isEmpty());
    N_o_t_e_s::OnLine_test(); // later: the instrument silent
    EXPECT_FALSE(N_o_t_e_s::ON_LINE);
    EXPECT_TRUE(N_o_t_e_s::offLineCause().isEmpty()) << "the old loss named: " << qPrintable(N_o_t_e_s::offLineCause());
    N_o_t_e_s::reset();
    MidiHooks::armOnlineIndicator = arm;
    MidiHooks::showOnline = show;
}

// MIDI › Receive Bank with no JACK server ever started (the machine's MIDI service is JACK, and
// none runs): the run stops saying so, as the client's failure does, never that the server "has
// stopped", which would send the musician looking for a server that ran.
TEST(OffLineCause, AReceiveWithNoJackServerEverStartedSaysNoServerRuns)
{
    const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
    qputenv("JACK_DEFAULT_SERVER", QByteArrayLiteral("rir5-no-such-server"));
    {
        JackTransport transport(QStringLiteral("Rir5NoServer"), nullptr, JackTransport::Opening::Now);
        ASSERT_FALSE(transport.hasClient());
        MIDI_Module::setTransport(&transport);
        Module_MIDI::ConnectServices();
        BankReceiveRun run;
        run.ShowREC(2);
        QElapsedTimer waited;
        waited.start();
        while (!run.status().startsWith(QLatin1String("Stopped")) && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_TRUE(run.status().contains(QLatin1String("no JACK server"))) << qPrintable(run.status());
        EXPECT_FALSE(run.status().contains(QLatin1String("has stopped"))) << qPrintable(run.status());
        run.Event_Close();
        MIDI_Module::setTransport(nullptr);
        Services::resetToDefaults();
    }
    if (server.isNull())
        qunsetenv("JACK_DEFAULT_SERVER");
    else
        qputenv("JACK_DEFAULT_SERVER", server);
}
