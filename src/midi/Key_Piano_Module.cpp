/*
 * Holds the note settings shared by the note sources and passes key-down text on to
 * Key_Play_Module.
 */
#include "midi/Key_Piano_Module.h"

#include "midi/Key_Play_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiBytes.h"

#include <algorithm>

namespace Key_Piano_Module {

int MIDI_CH = 0;
int MIDIVolume = StartVelocity;
int octave = 36;
bool VPiano_Win = false;

void Set_Silence()
{
    // Adding n to the status byte addresses channel n + 1, so the loop reaches all 16.
    for (int n = 0; n <= MidiBytes::MaxChannel; ++n)
        MIDI_Module::Send_CC(MidiBytes::ControlChange + n, MidiBytes::CcAllNotesOff, 0);
}

bool isShortcut(const QString &keyText, bool)
{
    return Key_Play_Module::PlayNoteON(keyText);
}

void setVelocity(int velocity)
{
    MIDIVolume = std::clamp(velocity, 0, 127);
}

} // namespace Key_Piano_Module
