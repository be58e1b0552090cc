// Step access of the sequence model: reading and writing single notes, velocities, flags and
// the length of the edit program's sequencer tracks.
#include "sequencer/Seq_Class.h"

#include "core/Declaration_Module.h"
#include "core/ProgramLayout.h"
#include "core/Seqen_Module.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "sequencer/SeqNote_Module.h"

#include <algorithm>

namespace {

constexpr qint64 StepsPerFlagByte = 8;

QVL_PROGRAM &edit()
{
    return Declaration_Module::EVL_EDIT;
}

} // namespace

// The tracks lie one after another, 64 bytes each: track 2, step 5 is 133 bytes past the first
// note. The setters and getters take -1 as the sign to do nothing or read 0.
qint64 Seq_Class::noteByte(qint64 track, qint64 step)
{
    return validStep(track, step) ? Seqen_Module::eM_StepNote(0) + Steps * track + step : -1;
}

qint64 Seq_Class::velByte(qint64 track, qint64 step)
{
    return validStep(track, step) ? Seqen_Module::eM_StepVel(0) + Steps * track + step : -1;
}

// The record is written before the descriptor is asked to send. A byte without a descriptor is
// stored but not sent from here.
void Seq_Class::storeAndSend(qint64 byte, qint64 value)
{
    edit().setByte(int(byte), int(value));
    if (QvLVirCont *d = Ror_2_Module::Par(byte))
        d->setValue(value, true);
}

qint64 Seq_Class::get_NOTE(qint64 track, qint64 step) const
{
    const qint64 b = noteByte(track, step);
    return b < 0 ? 0 : edit().byteAt(int(b)) % 128;
}

qint64 Seq_Class::get_VEL(qint64 track, qint64 step) const
{
    const qint64 b = velByte(track, step);
    return b < 0 ? 0 : edit().byteAt(int(b)) % 128;
}

// The lowest bit belongs to the earliest step of a byte: step 13 is bit 5 of the track's second
// flag byte. The step is not checked here, so callers validate it first.
qint64 Seq_Class::flagBit(qint64 firstByte, qint64 step) const
{
    const qint64 byte = firstByte + step / StepsPerFlagByte;
    return (edit().byteAt(int(byte)) >> (step % StepsPerFlagByte)) & 1;
}

void Seq_Class::setFlagBit(qint64 firstByte, qint64 step, qint64 flag)
{
    const qint64 byte = firstByte + step / StepsPerFlagByte;
    const int mask = 1 << (step % StepsPerFlagByte);
    const int old = edit().byteAt(int(byte));
    // Only the masked bit changes; the flags of the other seven steps in the byte are kept.
    edit().setByte(int(byte), flag != 0 ? (old | mask) : (old & ~mask));
    // The instrument takes the flags eight steps at a time: the whole byte goes out.
    if (QvLVirCont *d = Ror_2_Module::Par(byte))
        d->setValue(edit().byteAt(int(byte)), true);
}

qint64 Seq_Class::get_TIE(qint64 track, qint64 step) const
{
    // The first step of the first track never continues anything, whatever its bit holds.
    if (track == 0 && step == 0)
        return 0;
    // An address outside the tracks reads as untied, which find_TieRoot relies on to stop before
    // step 0.
    if (!validStep(track, step))
        return 0;
    return flagBit(Seqen_Module::eM_SeqTieFlags(0) + ProgramLayout::SeqFlagBytesPerTrack * track, step);
}

qint64 Seq_Class::get_REST(qint64 track, qint64 step) const
{
    if (!validStep(track, step))
        return 0;
    return flagBit(Seqen_Module::eM_SeqRestFlags(0) + ProgramLayout::SeqFlagBytesPerTrack * track, step);
}

qint64 Seq_Class::SequencerLen() const
{
    return edit().SequencerLen();
}

// Counts the unbroken run of ties after the step, not the step itself: a note at step 4 with ties
// at 5 and 6 gives 2. It runs to the end of the track, regardless of the sequence length.
qint64 Seq_Class::get_NoteLength(qint64 track, qint64 step) const
{
    qint64 count = 0;
    for (qint64 i = step + 1; i <= LastStep && get_TIE(track, i) != 0; ++i)
        ++count;
    return count;
}

// The search starts one step before the given one, whose own tie flag is not looked at. With ties
// at 5 and 6, step 6 leads to 4. For steps 0..63 the walk ends at -1 at the latest.
qint64 Seq_Class::find_TieRoot(qint64 track, qint64 step) const
{
    qint64 s = step - 1;
    for (int i = 0; i < Steps; ++i) {
        if (get_TIE(track, s) == 0)
            return s;
        --s;
    }
    return 0;
}

// Tie flags play no part here, so a tied step that holds a velocity counts as well.
bool Seq_Class::is_Note(qint64 track, qint64 step) const
{
    if (step > SequencerLen())
        return false;
    return get_VEL(track, step) > 0;
}

void Seq_Class::set_NOTE(qint64 track, qint64 step, qint64 note)
{
    const qint64 b = noteByte(track, step);
    if (b < 0)
        return;
    storeAndSend(b, note);
    debx();
}

void Seq_Class::set_VEL(qint64 track, qint64 step, qint64 velocity)
{
    const qint64 b = velByte(track, step);
    if (b < 0)
        return;
    storeAndSend(b, velocity);
    debx();
}

// The tie bit of track 0, step 0 can be stored and sent like the others, though get_TIE still
// reads it as 0.
void Seq_Class::set_TIE(qint64 track, qint64 step, qint64 flag)
{
    if (!validStep(track, step))
        return;
    setFlagBit(Seqen_Module::eM_SeqTieFlags(0) + ProgramLayout::SeqFlagBytesPerTrack * track, step, flag);
    debx();
}

void Seq_Class::set_REST(qint64 track, qint64 step, qint64 flag)
{
    if (!validStep(track, step))
        return;
    setFlagBit(Seqen_Module::eM_SeqRestFlags(0) + ProgramLayout::SeqFlagBytesPerTrack * track, step, flag);
    debx();
}

void Seq_Class::Send_Sequencer_Length(qint64 last)
{
    // The byte keeps only a length the instrument knows; the descriptor sends the same value.
    const qint64 length = std::clamp<qint64>(last + 1, 1, Steps);
    // Callers pass an index, the record holds a count: last 15 stores 16, and a negative last
    // stores 1.
    storeAndSend(ProgramLayout::SeqLength, length);
}

// Each setter sends at once, so the pitch goes out before the velocity and the step does not get
// its new velocity while it still holds the old note.
void Seq_Class::set_Value_Note_New(qint64 track, qint64 step, qint64 note)
{
    set_NOTE(track, step, note);
    set_VEL(track, step, NewNoteVelocity);
    set_REST(track, step, 0);
}

// A new note already carries velocity 100 from set_Value_Note_New: the velocity leaves once.
void Seq_Class::Note_xCreate(qint64 track, qint64 step, qint64 note)
{
    set_Value_Note_New(track, step, note);
}

// The reverse order of making a note: the step already rests with velocity 0 when its pitch drops
// to 0.
void Seq_Class::Note_xDelete(qint64 track, qint64 step)
{
    set_REST(track, step, 1);
    set_VEL(track, step, 0);
    set_NOTE(track, step, 0);
}

// Only binds the note objects to their steps. They stay empty until SETNOTES fills them, and they
// read from Seq64, not from the object that owns them.
void Seq_Class::Constructor()
{
    Seq_S.Constructor();
    Seq_S.Initialise_SURF(0);
    SeqNote_Module::PlayNotes_Enabled = false;
}
