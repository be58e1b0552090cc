// Why the editor is off line, as a stopped transmission names it: the last loss's cause stands
// until the instrument answers again, and no longer.
#include "midi/MidiHooks.h"
#include "midi/N_o_t_e_s.h"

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
