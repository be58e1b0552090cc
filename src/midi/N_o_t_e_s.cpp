#include "midi/N_o_t_e_s.h"

#include "core/PacedTimer.h"
#include "midi/MidiHooks.h"

namespace N_o_t_e_s {

bool ON_LINE = false;

namespace {
bool g_answeredBefore = false;   // ON_LINE when the check under way began
qint64 g_checkBegan = 0;         // on the monotonic clock of the paced timers
} // namespace

void OnLine_test()
{
    // Only a real answer carries over: checks that keep coming unanswered never stretch it.
    g_answeredBefore = ON_LINE;
    g_checkBegan = PacedTimer::now();
    ON_LINE = false;
    MidiHooks::armOnlineIndicator();
}

void answered()
{
    ON_LINE = true;
    MidiHooks::showOnline();
}

bool answering()
{
    if (ON_LINE)
        return true;
    return g_answeredBefore && PacedTimer::now() - g_checkBegan < AnswerWaitMs;
}

void connectionLost()
{
    ON_LINE = false;
    g_answeredBefore = false;
    MidiHooks::showOnline();
}

void reset()
{
    ON_LINE = false;
    g_answeredBefore = false;
    g_checkBegan = 0;
}

} // namespace N_o_t_e_s
