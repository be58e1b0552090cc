#pragma once
// The online state: whether the instrument has answered since the last online check.
namespace N_o_t_e_s {

// False at load; cleared by each check, set by the SysEx dispatcher when the instrument answers
// (its identity reply, an edit-buffer dump or a global dump).
extern bool ON_LINE;

// Starts an online check: clears ON_LINE and arms the top frame's 500 ms indicator check.
void OnLine_test();

} // namespace N_o_t_e_s
