// Sequencer and arpeggiator bytes of a program: length, per-step notes, velocities, rest and
// tie flags, and the exclusive sequencer/arpeggiator switches.
#include "core/QVL_PROGRAM.h"

#include "core/Extra_FunctionsModule.h"
#include "core/Seqen_Module.h"

using namespace ProgramLayout;

namespace {

// Rest and tie flags are packed one bit per step, the lowest bit being the earliest step of its
// byte.
constexpr int StepsPerFlagByte = 8;

// Guards every single-step reader and writer below. With a bad track or step the writers do
// nothing and the readers give 0 or false, so no neighbouring program byte is touched.
bool validStep(int track, int step)
{
    return track >= 0 && track < SeqTracks && step >= 0 && step < SeqSteps;
}

// Byte and bit of step `step` in the flag area beginning at `firstByte` for the track.
int flagByte(qint64 firstByte, int step)
{
    return int(firstByte) + step / StepsPerFlagByte;
}

int flagMask(int step)
{
    // Step 13 lies in the second flag byte (13 / 8 = 1) under bit 5, mask 32.
    return 1 << (step % StepsPerFlagByte);
}

} // namespace

// The program stores a step count, while callers work with the index of the last step: a stored 16
// gives 15. A stored 0 would give -1 and is clamped to 0.
int QVL_PROGRAM::SequencerLen() const
{
    return std::clamp(byteAt(SeqLength) - 1, 0, SeqSteps - 1);
}

// The inverse of SequencerLen: last step 15 is stored as 16, and the smallest count written is 1.
void QVL_PROGRAM::SetSQ_Len(int lastStep)
{
    setByte(SeqLength, std::clamp(lastStep, 0, SeqSteps - 1) + 1);
}

void QVL_PROGRAM::setSeq_NOTE(int track, int step, int value)
{
    if (validStep(track, step))
        setByte(int(Seqen_Module::eM_StepNote(track)) + step, value);
}

void QVL_PROGRAM::setSeq_VEL(int track, int step, int value)
{
    if (validStep(track, step))
        setByte(int(Seqen_Module::eM_StepVel(track)) + step, value);
}

// Eight steps share the byte, so it is read, changed in one bit and written back; the other seven
// flags stay as they were.
void QVL_PROGRAM::setSeq_REST(int track, int step, int value)
{
    if (!validStep(track, step))
        return;
    const int index = flagByte(Seqen_Module::eM_SeqRestFlags(track), step);
    const int c = byteAt(index);
    // With c = 5, setting step 1 gives 7 and clearing step 0 gives 4.
    setByte(index, value != 0 ? (c | flagMask(step)) : (c & ~flagMask(step)));
}

void QVL_PROGRAM::setSeq_TIE(int track, int step, int value)
{
    if (!validStep(track, step))
        return;
    const int index = flagByte(Seqen_Module::eM_SeqTieFlags(track), step);
    const int c = byteAt(index);
    setByte(index, value != 0 ? (c | flagMask(step)) : (c & ~flagMask(step)));
}

int QVL_PROGRAM::seqNote(int track, int step) const
{
    return validStep(track, step) ? byteAt(int(Seqen_Module::eM_StepNote(track)) + step) : 0;
}

int QVL_PROGRAM::seqVel(int track, int step) const
{
    return validStep(track, step) ? byteAt(int(Seqen_Module::eM_StepVel(track)) + step) : 0;
}

bool QVL_PROGRAM::seqRest(int track, int step) const
{
    if (!validStep(track, step))
        return false;
    return byteAt(flagByte(Seqen_Module::eM_SeqRestFlags(track), step)) & flagMask(step);
}

bool QVL_PROGRAM::seqTie(int track, int step) const
{
    if (!validStep(track, step))
        return false;
    return byteAt(flagByte(Seqen_Module::eM_SeqTieFlags(track), step)) & flagMask(step);
}

// A block shorter than the track leaves the remaining steps unchanged, and bytes beyond the last
// step are ignored. The cast to quint8 keeps values from 128 up from turning negative where char
// is signed.
void QVL_PROGRAM::SetSq_TrackNotes(int track, const QByteArray &block)
{
    for (int s = 0; s < SeqSteps && s < block.size(); ++s)
        setSeq_NOTE(track, s, quint8(block.at(s)));
}

void QVL_PROGRAM::SetSq_TrackVels(int track, const QByteArray &block)
{
    for (int s = 0; s < SeqSteps && s < block.size(); ++s)
        setSeq_VEL(track, s, quint8(block.at(s)));
}

// The block holds one byte per step, not packed bits; any nonzero byte sets the flag.
void QVL_PROGRAM::SetSq_TrackRests(int track, const QByteArray &block)
{
    for (int s = 0; s < SeqSteps && s < block.size(); ++s)
        setSeq_REST(track, s, quint8(block.at(s)));
}

void QVL_PROGRAM::SetSq_TrackTies(int track, const QByteArray &block)
{
    for (int s = 0; s < SeqSteps && s < block.size(); ++s)
        setSeq_TIE(track, s, quint8(block.at(s)));
}

// Both switches are written each time, so turning one on leaves the other off.
void QVL_PROGRAM::TurnOn_Seq()
{
    setByte(SeqOn, 1);
    setByte(ArpOn, 0);
}

void QVL_PROGRAM::TurnOn_Arp()
{
    setByte(ArpOn, 1);
    setByte(SeqOn, 0);
}

bool QVL_PROGRAM::Arp_ON() const
{
    return byteAt(ArpOn) > 0;
}

// Does nothing unless an arpeggiator group has been copied before and its copy is still valid.
void QVL_PROGRAM::Paste_Arp(bool show, bool send)
{
    using namespace Extra_FunctionsModule;
    if (!Copy_OK_GRP[ArpSection] || !Copy_Group[ArpSection].OK())
        return;
    Paste_Fun_Group(Copy_Group[ArpSection].Data(), ArpSection, show, send);
}
