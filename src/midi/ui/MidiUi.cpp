#include "midi/ui/MidiUi.h"

#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/ui/KeyTracker.h"
#include "midi/ui/MIDI_IO.h"
#include "widgets/WidgetHooks.h"

namespace MidiUi {

void ConnectServices()
{
    MidiHooks::showMidiSetup = [] { MIDI_IO::Show_MIDI_Setup(); };
    KeyTracker::install();
    // The sequencer's play and record buttons read and drive the transport.
    WidgetHooks::SeqPlayState = [] { return MIDI_Module::Value_SeqPlay; };
    WidgetHooks::SeqRecState = [] { return MIDI_Module::Value_SeqRec; };
}

} // namespace MidiUi
