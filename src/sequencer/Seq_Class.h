#pragma once
// The step sequencer's view of the edit program: five tracks of 64 steps (note, velocity, tie
// and rest flag) and one length, read from and written to the edit program's record with no copy
// of its own. Every write stores the byte and sends it at once as its parameter (a flag write
// sends the whole flags byte of eight steps). It also carries the functions window's track
// selection and step range, which outlive that window.
//
// Addressing: track 0..4, step 0..63. A call outside those ranges writes and sends nothing and
// reads 0, so no caller can reach the bytes of another parameter.
#include "sequencer/SeqSurf_Class.h"

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <vector>

class Seq_Class
{
public:
    static constexpr qint64 Tracks = 5;
    static constexpr qint64 Steps = 64;
    static constexpr qint64 LastStep = Steps - 1;
    // Velocity given to a note made or filled in by the model.
    static constexpr qint64 NewNoteVelocity = 100;

    using Pattern = std::vector<qint64>;

    qint64 SeqFunEnd = 0;   // last step (included) of the functions' range
    qint64 SeqFunStart = 0; // first step of that range
    // Element t: track t is selected for the functions (the window uses 0..4).
    std::array<bool, 7> Track_E{};
    // The sequence surface: the note objects behind the editor's centring on the notes.
    SeqSurf_Class Seq_S;

    // ---- step access --------------------------------------------------------------------
    qint64 get_NOTE(qint64 track, qint64 step) const; // 0..127 (bit 7 of the byte dropped)
    qint64 get_VEL(qint64 track, qint64 step) const;  // 0..127
    // 1 when the step continues the note before it. Track 0, step 0 always reads 0.
    qint64 get_TIE(qint64 track, qint64 step) const;
    qint64 get_REST(qint64 track, qint64 step) const; // 1 when the step rests
    // Index of the last step that plays: the length byte minus 1, a damaged byte clamped to 0..63.
    qint64 SequencerLen() const;
    // Number of tied steps that follow the step.
    qint64 get_NoteLength(qint64 track, qint64 step) const;
    // The nearest earlier step whose tie flag is clear (-1 past step 0).
    qint64 find_TieRoot(qint64 track, qint64 step) const;
    // The step plays (not past the last step) and has a velocity.
    bool is_Note(qint64 track, qint64 step) const;

    void set_NOTE(qint64 track, qint64 step, qint64 note);
    void set_VEL(qint64 track, qint64 step, qint64 velocity);
    void set_TIE(qint64 track, qint64 step, qint64 flag);
    void set_REST(qint64 track, qint64 step, qint64 flag);
    // Stores last + 1 as the length (the descriptor sends it clamped to 1..64).
    void Send_Sequencer_Length(qint64 last);
    // Note, velocity 100, rest flag cleared; the tie flag stays.
    void set_Value_Note_New(qint64 track, qint64 step, qint64 note);
    void Note_xCreate(qint64 track, qint64 step, qint64 note);
    // Rest flag set, velocity and note 0; the tie flag stays.
    void Note_xDelete(qint64 track, qint64 step);
    void debx() {}
    qint64 get_REST_test(qint64 track, qint64 step) const { return get_REST(track, step); }
    void set_REST_test(qint64 track, qint64 step, qint64 flag) { set_REST(track, step, flag); }

    // ---- track functions over the step range --------------------------------------------
    // Range setters: clamp to 0..63 and to the last step, keep start <= end, mark and redraw
    // the note grid while the sequencer window is open.
    void Fun_set_Range_L(qint64 step);
    void Fun_set_Range_R(qint64 step);
    // Untied notes of the range moved by the semitones, folded back once into 0..120.
    void PS_ApplyTranspose(qint64 track, qint64 semitones);
    // Writes a step pattern (offsets from the range's first note) over the range.
    void PS_ApplyRiffSeqence(qint64 track, const Pattern &pattern);
    void PS_ApplySteps(qint64 track, const Pattern &pattern) { PS_ApplyRiffSeqence(track, pattern); }
    void PS_ApplyCycle_Left(qint64 track);
    // A true rotation: the range's last note and velocity go to its first step, also at step 0.
    void PS_ApplyCycle_Right(qint64 track);
    // Moves the range one step on; step 0 keeps its own note when the range starts there.
    void PS_ApplyShift_Right(qint64 track);
    void PS_ApplyResetTrack(qint64 track);
    // Steps first..last (last lowered to 63) become empty resting steps without tie.
    void fun_ResetTrack(qint64 track, qint64 first, qint64 last);
    // 128 bytes: the 64 notes, then the 64 velocities (no flags).
    QByteArray PS_CopyFromTrack(qint64 track) const;
    // Writes the notes and velocities of such a block; a shorter block writes what it holds.
    void PS_PasteToTrack(qint64 track, const QByteArray &block);

    // Start-up: the sequence surface bound to its steps, the audition flag cleared.
    void Constructor();

    static bool validTrack(qint64 track) { return track >= 0 && track < Tracks; }
    static bool validStep(qint64 track, qint64 step)
    {
        return validTrack(track) && step >= 0 && step < Steps;
    }

private:
    // Byte 270.. or 590.. of the step; -1 for an address outside the tracks.
    static qint64 noteByte(qint64 track, qint64 step);
    static qint64 velByte(qint64 track, qint64 step);
    qint64 flagBit(qint64 firstByte, qint64 step) const;
    void setFlagBit(qint64 firstByte, qint64 step, qint64 flag);
    // Stores a byte of the edit program and hands the value to its descriptor for sending.
    static void storeAndSend(qint64 byte, qint64 value);
    void rangeChanged();
    void writeStep(qint64 track, qint64 step, qint64 note, qint64 velocity);
};
