#pragma once
// The one sequence model of the editor and the sequencer editor's audition flag.
#include "sequencer/Seq_Class.h"

#include <array>

namespace SeqNote_Module {

// Made at start-up (Constructor run by Services::makeSequenceModel) and kept for the whole run.
extern Seq_Class Seq64;
// Notes are auditioned in the sequencer editor while true.
extern bool PlayNotes_Enabled;
// Notes the note grid sounded for audition and has not released yet.
extern std::array<bool, 128> NotesPlayed;

} // namespace SeqNote_Module
