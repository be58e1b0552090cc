/*
 * Builds step patterns as semitone offsets that start with 0, either looked up by exact name in
 * the chord table or drawn at random.
 */
#include "sequencer/PolySeq_Functions_Module.h"

#include "sequencer/ChordTable.h"

#include <QRandomGenerator>

namespace PolySeq_Functions_Module {

QStringList ChordNames()
{
    QStringList names;
    for (const ChordTable::Row &row : ChordTable::Rows)
        names << QString::fromLatin1(row.name);
    return names;
}

Pattern MakeChord(const QString &name)
{
    for (const ChordTable::Row &row : ChordTable::Rows)
        if (name == QLatin1String(row.name))
            return Pattern(row.offsets);
    return Pattern{0};
}

Pattern RandomizeSteps(qint64 count, qint64 range)
{
    const qint64 half = range / 2; // truncates toward zero, as the pattern's span is meant
    Pattern result{0};
    QRandomGenerator random(QRandomGenerator::global()->generate());
    // bounded excludes its upper limit, hence half + 1: range 7 gives offsets -3..3. The loop
    // includes count, so count 15 yields 17 entries with the leading 0.
    for (qint64 i = 0; i <= count; ++i)
        result.push_back(half > 0 ? random.bounded(-half, half + 1) : 0);
    return result;
}

} // namespace PolySeq_Functions_Module
