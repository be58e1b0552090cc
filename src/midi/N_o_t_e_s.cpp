#include "midi/N_o_t_e_s.h"

#include "midi/MidiHooks.h"

namespace N_o_t_e_s {

bool ON_LINE = false;

void OnLine_test()
{
    ON_LINE = false;
    MidiHooks::armOnlineIndicator();
}

} // namespace N_o_t_e_s
