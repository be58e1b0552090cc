#pragma once
// Step patterns for the sequencer functions: the named chords and riffs of the functions
// window's riff list, and random patterns. Pure functions; the sequence model writes them.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace PolySeq_Functions_Module {

using Pattern = std::vector<qint64>;

// The riff list's names, in the order the list shows them.
QStringList ChordNames();
// Semitone offsets of a named chord or riff, beginning with 0; an unknown name gives {0}.
Pattern MakeChord(const QString &name);
// {0} followed by count + 1 random offsets in -(range / 2) .. +(range / 2); a negative count
// gives {0} alone.
Pattern RandomizeSteps(qint64 count, qint64 range);

} // namespace PolySeq_Functions_Module
