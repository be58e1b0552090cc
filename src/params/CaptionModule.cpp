/*
 * Turns note numbers into captions by splitting them into octave and semitone; negative values
 * give an empty string.
 */
#include "params/CaptionModule.h"

#include "params/ValueTextTables.h"

namespace CaptionModule {

namespace {
constexpr qint64 NotesPerOctave = 12;
}

QString KeyListCol(qint64 note)
{
    if (note < 0)
        return {};
    const qint64 octave = note / NotesPerOctave;
    // Note 61 gives octave 5 and semitone 1: the second name, followed by 5.
    const qint64 semitone = note - NotesPerOctave * octave;
    return QString::fromLatin1(ValueTextTables::NoteNames[size_t(semitone)]) + QString::number(octave);
}

QString KeyListCol_osc(qint64 value)
{
    if (value < 0)
        return {};
    const qint64 octave = value / NotesPerOctave;
    const qint64 semitone = value - NotesPerOctave * octave;
    const QString name = QString::fromLatin1(ValueTextTables::NoteNames[size_t(semitone)]);
    // Value 14 gives the third name and " +1"; below 12 the name stands alone.
    if (octave == 0)
        return name;
    return name + QStringLiteral(" +") + QString::number(octave);
}

} // namespace CaptionModule
