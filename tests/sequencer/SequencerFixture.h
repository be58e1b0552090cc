#pragma once
// Set-up shared by the sequencer tests: the panel's rig (catalogue, blank edit program, change
// dispatch, loopback MIDI port on channel 1), a fresh sequence model and undo store, and the
// captions and grid calls recorded.
#include "editor/PanelTestRig.h"

#include "core/Seqen_Module.h"
#include "sequencer/SeqNote_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/SequencerHooks.h"
#include "sequencer/newUpdateModule.h"

#include <QStringList>

namespace SequencerFixture {

struct Recorded {
    QStringList captions; // "U:<undo caption>" and "R:<redo caption>", in order
    int marks = 0;
    int redraws = 0;
};

inline Recorded &recorded()
{
    static Recorded r;
    return r;
}

inline Seq_Class &seq()
{
    return SeqNote_Module::Seq64;
}

inline void reset()
{
    PanelTestRig::reset();
    SequencerHooks::resetToDefaults();
    recorded() = Recorded();
    SequencerHooks::undoCaption = [](const QString &c) { recorded().captions << "U:" + c; };
    SequencerHooks::redoCaption = [](const QString &c) { recorded().captions << "R:" + c; };
    SequencerHooks::gridMarkStepRange = [](bool) { ++recorded().marks; };
    SequencerHooks::gridRedraw = [] { ++recorded().redraws; };
    Seqen_Module::SeqWin_ON = false;
    Sequen_Module::Cur_Track = 0;
    SeqNote_Module::NotesPlayed = {};
    seq() = Seq_Class();
    seq().Constructor();
    newUpdateModule::UNDO_PARAM = UndoClass();
    newUpdateModule::UNDO_PARAM.Constructor();
    newUpdateModule::SeqPFun_Win = false;
}

// Writes a byte of the edit program as received data would (nothing sent).
inline void poke(int byte, int value)
{
    Declaration_Module::EVL_EDIT.setByte(byte, value);
}

inline int byteAt(int byte)
{
    return Declaration_Module::EVL_EDIT.byteAt(byte);
}

// The sequencer length in steps (byte 189).
inline void setLength(int steps)
{
    poke(189, steps);
}

// An untied, not resting note at (track, step).
inline void putNote(int track, int step, int note, int velocity = 90)
{
    poke(270 + 64 * track + step, note);
    poke(590 + 64 * track + step, velocity);
    Declaration_Module::EVL_EDIT.setSeq_TIE(track, step, 0);
    Declaration_Module::EVL_EDIT.setSeq_REST(track, step, 0);
}

} // namespace SequencerFixture
