#include "performance/ui/PerformanceUi.h"

#include "editor/PanelHooks.h"
#include "midi/MidiHooks.h"
#include "performance/ui/VPiano.h"

namespace PerformanceUi {

void install()
{
    // The MIDI layer calls these only once the window has opened; they never create it.
    auto shown = [] { return VPiano::exists() ? VPiano::instance() : nullptr; };
    MidiHooks::pianoNoteOn = [shown](int note) { if (VPiano *w = shown()) w->NoteON(note); };
    MidiHooks::pianoNoteOff = [shown](int note) { if (VPiano *w = shown()) w->NoteOFF(note); };
    MidiHooks::pianoNoteOnR = [shown](int note) { if (VPiano *w = shown()) w->NoteON_R(note); };
    MidiHooks::pianoNoteOffR = [shown](int note) { if (VPiano *w = shown()) w->NoteOFF_R(note); };
    // "Piano" from the panel's command button (and, later, the main window's menus).
    auto earlier = PanelHooks::editorsListMenu;
    PanelHooks::editorsListMenu = [earlier](const QString &name) {
        if (name == QLatin1String("Piano"))
            VPiano::openFromCommand();
        else if (earlier)
            earlier(name);
    };
}

} // namespace PerformanceUi
