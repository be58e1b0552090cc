#pragma once
// What the sequence model and the undo store ask of windows that live above them: the note grid
// of the step-sequencer window and the undo captions of the main window. Each hook does nothing
// until the application wires it.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace SequencerHooks {

// The note grid marks the functions' step range on its next full repaint while this is true.
extern std::function<void(bool marked)> gridMarkStepRange;
// Redraws the note grid from the edit program.
extern std::function<void()> gridRedraw;
// The current track changed (Sequen_Module::SetCurTrack): the editor redraws its lanes.
extern std::function<void(qint64 track)> currentTrackChanged;
// New captions of the undo and redo commands.
extern std::function<void(const QString &caption)> undoCaption;
extern std::function<void(const QString &caption)> redoCaption;

// Puts every hook back to its do-nothing default (tests).
void resetToDefaults();

} // namespace SequencerHooks
