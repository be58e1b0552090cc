#pragma once
// The step-sequencer window's bar: File › Quit (no handler: the application's quit), MIDI
// (setup, global settings, receive, transmit, write) and Sequencer (play, record, the five
// tracks on the keys 1–5, grid scrolling on "[", "]", "-", "=").
#include "menus/MenuBar.h"

namespace MenuSeqBar {

MenuBar &MenuSeqBar();

} // namespace MenuSeqBar
