/*
 * Defines the one shared sequence model and its audition state.
 */
#include "sequencer/SeqNote_Module.h"

namespace SeqNote_Module {

Seq_Class Seq64;
bool PlayNotes_Enabled = false;
std::array<bool, 128> NotesPlayed{};

} // namespace SeqNote_Module
