#pragma once
// Note names for oscillator pitches, the split note, the step sequencer and note status texts.
#include <QString>
#include <QtGlobal>

namespace CaptionModule {

// "C", "C#" ... "B" followed by the octave: 0 gives C0, 60 gives C5, 127 gives G10.
// A negative note gives "".
QString KeyListCol(qint64 note);
// Octave 0: the note name alone; above: name, " +", octave (12 gives "C +1").
// A negative value gives "".
QString KeyListCol_osc(qint64 value);

} // namespace CaptionModule
