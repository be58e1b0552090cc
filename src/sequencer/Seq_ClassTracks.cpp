// Track functions of the sequence model: the step range and the operations that change a run of
// steps at once. All of them write through the step setters, so every byte changed is sent as
// one parameter, exactly as a single edit would be.
#include "sequencer/Seq_Class.h"

#include "core/Seqen_Module.h"
#include "sequencer/SequencerHooks.h"

#include <algorithm>
#include <array>

namespace {

// Highest note the functions write; a transposed note above it falls back an octave.
constexpr qint64 TrackTopNote = 120;
constexpr qint64 Octave = 12;
constexpr qint64 MaxVelocity = 127;

// Notes and velocities of all 64 steps as they were before an operation.
struct WorkingCopy {
    std::array<qint64, Seq_Class::Steps> note{};
    std::array<qint64, Seq_Class::Steps> vel{};
};

// Reads through the getters before anything is written. The rotating functions overwrite steps
// whose old values they still need, so they take every source value from this copy and never from
// the live track.
WorkingCopy workingCopy(const Seq_Class &seq, qint64 track)
{
    WorkingCopy c;
    for (qint64 s = 0; s < Seq_Class::Steps; ++s) {
        c.note[s] = seq.get_NOTE(track, s);
        c.vel[s] = seq.get_VEL(track, s);
    }
    return c;
}

// Limits a bound to the track's steps first and to the given last step second: with last = 15,
// step 70 becomes 63 and then 15, and step -3 becomes 0.
qint64 clampBound(qint64 step, qint64 last)
{
    return std::min(std::clamp<qint64>(step, 0, Seq_Class::LastStep), last);
}

} // namespace

void Seq_Class::rangeChanged()
{
    if (!Seqen_Module::SeqWin_ON)
        return; // the grid marks the range only in an open sequencer window
    // The mark has to be set before the redraw, because the grid looks at it while repainting.
    SequencerHooks::gridMarkStepRange(true);
    SequencerHooks::gridRedraw();
}

void Seq_Class::Fun_set_Range_L(qint64 step)
{
    const qint64 last = SequencerLen();
    SeqFunStart = clampBound(step, last);
    // Keeps SeqFunStart <= SeqFunEnd, which the loops below rely on. Moving the left bound past
    // the right one drags the right one along: range 4..8 with a new left bound of 12 becomes
    // 12..12. Fun_set_Range_R does the same in the other direction.
    if (SeqFunEnd < SeqFunStart)
        SeqFunEnd = SeqFunStart;
    rangeChanged();
}

void Seq_Class::Fun_set_Range_R(qint64 step)
{
    const qint64 last = SequencerLen();
    SeqFunEnd = clampBound(step, last);
    if (SeqFunEnd < SeqFunStart)
        SeqFunStart = SeqFunEnd;
    rangeChanged();
}

void Seq_Class::PS_ApplyTranspose(qint64 track, qint64 semitones)
{
    for (qint64 s = SeqFunStart; s <= SeqFunEnd; ++s) {
        // Rests stay as they are, and so do steps with the tie flag set.
        if (!is_Note(track, s) || get_TIE(track, s) != 0)
            continue;
        qint64 n = get_NOTE(track, s) + semitones;
        // One octave is folded at most, which is enough for an overshoot of up to 12: 118 + 5 =
        // 123 becomes 111, and 3 - 5 = -2 becomes 10. The two folds cannot both act on one note,
        // since the first leaves a value above 108.
        if (n > TrackTopNote)
            n -= Octave;
        if (n < 0)
            n += Octave;
        set_NOTE(track, s, n);
    }
}

void Seq_Class::PS_ApplyRiffSeqence(qint64 track, const Pattern &pattern)
{
    // The pattern repeats when the range is longer than it is: with three elements, k = 4 takes
    // element 1. An empty pattern gives offset 0, so each written step gets the base note, and the
    // modulo by zero is avoided.
    const auto offset = [&pattern](qint64 k) {
        return pattern.empty() ? 0 : pattern[std::size_t(k % qint64(pattern.size()))];
    };
    // Read once before the loop, since the loop's first write may change this very step.
    const qint64 base = get_NOTE(track, SeqFunStart);
    qint64 k = 0;
    for (qint64 s = SeqFunStart; s <= SeqFunEnd; ++s) {
        qint64 n = base + offset(k);
        // Unlike the transpose there is no octave fold: a note above the top becomes the base
        // note, and one below zero becomes 0.
        if (n > TrackTopNote)
            n = base;
        if (n < 0)
            n = 0;
        const bool note = is_Note(track, s);
        if (note && get_TIE(track, s) != 0)
            continue; // the continuation of the note before keeps it and uses no element
        set_NOTE(track, s, n);
        qint64 v = get_VEL(track, s);
        // A step without a usable velocity gets the default one, so a rest turned into a note does
        // not stay at velocity 0.
        if (v == 0 || v > MaxVelocity)
            v = NewNoteVelocity;
        if (!note)
            set_REST(track, s, 0);
        set_VEL(track, s, v);
        // Counts written steps only, so the pattern goes on after a tied step without losing an
        // element.
        ++k;
    }
}

void Seq_Class::writeStep(qint64 track, qint64 step, qint64 note, qint64 velocity)
{
    set_NOTE(track, step, note);
    set_VEL(track, step, velocity);
}

void Seq_Class::PS_ApplyCycle_Left(qint64 track)
{
    const WorkingCopy c = workingCopy(*this, track);
    // The upper limit keeps j + 1 inside the copy when the range ends at the last step. The
    // range's end first receives the step after it, and the write below replaces that with the old
    // first step: A B C D becomes B C D A.
    for (qint64 j = SeqFunStart; j <= std::min<qint64>(SeqFunEnd, LastStep - 1); ++j)
        writeStep(track, j, c.note[j + 1], c.vel[j + 1]);
    if (validStep(track, SeqFunStart) && validStep(track, SeqFunEnd))
        writeStep(track, SeqFunEnd, c.note[SeqFunStart], c.vel[SeqFunStart]);
}

void Seq_Class::PS_ApplyCycle_Right(qint64 track)
{
    const WorkingCopy c = workingCopy(*this, track);
    if (SeqFunStart >= LastStep || !validStep(track, SeqFunStart) || !validStep(track, SeqFunEnd))
        return;
    // The loop stops one step before the end, so nothing outside the range is written; the old
    // last step then goes to the front: A B C D becomes D A B C.
    for (qint64 j = SeqFunStart; j <= std::min<qint64>(SeqFunEnd - 1, LastStep - 1); ++j)
        writeStep(track, j + 1, c.note[j], c.vel[j]);
    writeStep(track, SeqFunStart, c.note[SeqFunEnd], c.vel[SeqFunEnd]);
}

void Seq_Class::PS_ApplyShift_Right(qint64 track)
{
    const WorkingCopy c = workingCopy(*this, track);
    if (SeqFunStart >= LastStep || !validStep(track, SeqFunStart) || !validStep(track, SeqFunEnd))
        return;
    for (qint64 j = SeqFunStart; j <= std::min<qint64>(SeqFunEnd, LastStep - 1); ++j)
        writeStep(track, j + 1, c.note[j], c.vel[j]);
    if (SeqFunStart != 0)
        writeStep(track, SeqFunStart, c.note[SeqFunEnd], c.vel[SeqFunEnd]);
}

void Seq_Class::PS_ApplyResetTrack(qint64 track)
{
    fun_ResetTrack(track, SeqFunStart, SeqFunEnd);
}

void Seq_Class::fun_ResetTrack(qint64 track, qint64 first, qint64 last)
{
    // Both bounds are limited here, so a caller may pass values outside the track; a first step
    // after the last one resets nothing.
    last = std::min(last, LastStep);
    for (qint64 s = std::max<qint64>(first, 0); s <= last; ++s) {
        set_NOTE(track, s, 0);
        set_VEL(track, s, 0);
        set_TIE(track, s, 0);
        set_REST(track, s, 1);
    }
}

QByteArray Seq_Class::PS_CopyFromTrack(qint64 track) const
{
    // The layout is all notes first, then all velocities: step 3 has its note at byte 3 and its
    // velocity at byte Steps + 3. The step range plays no part.
    QByteArray block(2 * Steps, '\0');
    for (qint64 s = 0; s < Steps; ++s) {
        block[s] = char(get_NOTE(track, s));
        block[Steps + s] = char(get_VEL(track, s));
    }
    return block;
}

void Seq_Class::PS_PasteToTrack(qint64 track, const QByteArray &block)
{
    for (qint64 s = 0; s < Steps; ++s) {
        // Each half is checked on its own, so a short block changes only the steps it covers; one
        // of Steps bytes pastes notes and leaves the velocities. The quint8 cast keeps bytes above
        // 127 from turning negative.
        if (s < block.size())
            set_NOTE(track, s, quint8(block.at(s)));
        if (Steps + s < block.size())
            set_VEL(track, s, quint8(block.at(Steps + s)));
    }
}
