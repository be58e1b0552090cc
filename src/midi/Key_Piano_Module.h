#pragma once
// The note settings every note source of the editor shares, the all-notes-off routine and the
// entry point through which key-down handlers let the computer keyboard play notes.
#include <QString>

namespace Key_Piano_Module {

// The editor's MIDI channel 0..15 (0 = channel 1); written through MIDI_Module::set_MIDI_cH.
extern int MIDI_CH;
// Velocity of the notes played from the computer keyboard (0..127; StartVelocity at start).
constexpr int StartVelocity = 100;
extern int MIDIVolume;
// Note number of the lowest note key (36 at start), a multiple of 12 from 0 to 120.
extern int octave;
// True once the virtual keyboard window has opened; notes are then also drawn on it.
extern bool VPiano_Win;

// CC 123 (all notes off) with value 0 on channels 1 to 16, channel 1 first.
void Set_Silence();
// Handles a key-down's text for note play; true when the key was used.
bool isShortcut(const QString &keyText, bool flag = false);
// Sets the velocity from a stored value, kept within 0..127.
void setVelocity(int velocity);

} // namespace Key_Piano_Module
