#pragma once
// Hooks through which the program model reaches the parts of the editor that live in later
// folders (panel redraws, MIDI sends, undo, speech, message boxes, the start-up and quit steps
// of other subsystems). Every hook has a do-nothing default, so the model runs and is tested
// without a screen or MIDI; the application wires them once at start, before App::Event_Open.
#include <QByteArray>
#include <QString>
#include <functional>

namespace Services {

// ---- panel redraws -------------------------------------------------------------------------
// Redraw the control of parameter `number` on section canvas `section` (1..20).
extern std::function<void(int section, int number, int value)> paramSetValue;
// Repaint a whole section canvas (the sequencer section 18 after a program is shown).
extern std::function<void(int section)> sectionRepaint;
// Move envelope graph point: envelope 0 (parameters 79..87) or 1 (80..88), stage 0..4.
extern std::function<void(int envelope, int stage, int value)> envelopeSetValue;
// Set every point of envelope graph 0 or 1 from the edit program.
extern std::function<void(int envelope)> setEnvelopes;
// Whether section canvas `section` is visible (envelope graphs of hidden sections are left).
extern std::function<bool(int section)> sectionVisible;
// Repaint the whole edit area once (every control draws from its descriptor's value).
extern std::function<void()> repaintEditArea;
// The emulated display: name, category text, position label ("U-1 01").
extern std::function<void(const QString &name, const QString &category, const QString &position)> setLCD;
// Redraw the step-sequencer window from the edit program (called only while it is open).
extern std::function<void()> sequencerWindowRefresh;
// Section of the last changed parameter (the edit area scrolls it into view).
extern std::function<void(int section)> setCurParNo;
// Redraws every list that shows the programs of bank 0..31 (NewLibrary_Module::UpdateProgramBanks).
extern std::function<void(int bank)> updateProgramBanks;

// ---- speech ---------------------------------------------------------------------------------
extern std::function<bool()> speechOn;                   // default: false
extern std::function<void()> speechProgramChanged;       // refresh the speech lists
extern std::function<void(const QString &text)> talkNow; // speaks only in speech mode

// ---- MIDI -----------------------------------------------------------------------------------
// What became of a SysEx message handed over (sendSysexTold): `left` once its last byte left the
// editor; else `cause` ends a sentence that follows the slot it was for ("the JACK server did not
// take it (paused or overloaded)"), empty when nothing more is known.
using SysexTold = std::function<void(bool left, const QString &cause)>;
// Hands one whole SysEx message (a write into the instrument, a request) over to the MIDI output
// without waiting for the wire: false when it was refused at once (nothing is told then;
// sendFailureCause says why), else `told` follows once, when the output tells what became of it
// (from the event loop; at once when the output took it as it was handed over). Default: through
// sendSysex, told at once.
extern std::function<bool(const QByteArray &message, const SysexTold &told)> sendSysexTold;
// A send that is over when it returns: true when the MIDI output took every byte. Tests put their
// recorder or stand-in here, which sendSysexTold's default goes through. Default: false.
extern std::function<bool(const QByteArray &message)> sendSysex;
// Why the last message sendSysexTold or sendSysex refused at once did not go out, as `cause`
// above; empty when nothing more is known than that the MIDI output did not send it. Default:
// empty.
extern std::function<QString()> sendFailureCause;
extern std::function<void(int nrpn, int value)> sendNRPN;
// Whether an instrument answers (the editor is on line). Nothing is written into the
// instrument's memory otherwise. Default: false (no MIDI wired).
extern std::function<bool()> instrumentOnLine;
// Why the instrument does not answer when a connection loss put the editor off line ("the MIDI
// port RIR5:SOUND has gone"), as `cause` above, until it answers again; empty otherwise. Default:
// empty.
extern std::function<QString()> offLineCause;
// The panel's change dispatch: writes the edit program and sends the NRPN unless
// Declarations::GONOT. Default: EVL_EDIT.SetParamChange and sendNRPN when not guarded.
extern std::function<void(int number, int nrpn, int value)> paramChangeDispatch;
extern std::function<bool()> sequencerPlaying;           // default: false

// ---- undo (newUpdateModule::UNDO_PARAM, wired in src/app/SequencerWiring.cpp) ---------------
// A whole program was loaded into the edit buffer.
extern std::function<void()> undoResetTotal;
// Snapshot of the edit program as it is now, with the description.
extern std::function<void(const QString &description)> undoAddData;

// ---- library --------------------------------------------------------------------------------
// Name of category 0..15 (default: the sixteen fixed names).
extern std::function<QString(int category)> categoryName;

// ---- user messages --------------------------------------------------------------------------
// Plain message with an OK button.
extern std::function<void(const QString &text)> tellUser;
// Yes/No question; true for Yes. Default: true (no screen: go on).
extern std::function<bool(const QString &text)> askYesNo;

// ---- dialogs ----------------------------------------------------------------------------
// A category chosen in the category pop-up for the rename dialog (its categX and label) and
// for both panes of the write dialog.
extern std::function<void(int category)> renameDialogCategory;
extern std::function<void(int category)> writeDialogCategory;

// ---- start-up steps of other subsystems (App::Event_Open, in this order) -------------------
extern std::function<void()> makeDragController;  // Miscellenous::DRAG_P
extern std::function<void()> makeCurtain;         // Bank_Module::make_COURTAIN(10, 10)
extern std::function<void()> makeLibrary;         // NewLibrary_Module::PLIB (reads zedave.ini)
extern std::function<void()> makePhantomBanks;    // FileH::PhC (reads rir5phantombanks.dat)
extern std::function<void()> makeSequenceModel;   // SeqNote_Module::Seq64 (sequencer)
extern std::function<void()> setGroupGeometry;    // Group_Module::set_Group_LTWH
extern std::function<void()> makeMidiQueues;      // MIDI_Module::PRMC and CC_MESS
// Pref_Control[0] = 1, MIDI_Module::Receive_TYPE = -1, MIDIVolume = 100, octave = 36.
extern std::function<void()> setStartDefaults;
extern std::function<void()> readProgramSettings; // ReadWriteIni("R")
extern std::function<void()> readViewSettings;    // ReadWrite_PREF(true)
extern std::function<void()> makeUndoStore;       // newUpdateModule::UNDO_PARAM (sequencer)
extern std::function<void()> midiInitialize;      // Module_MIDI::MIDI_INITIALIZE

// Every quit, before the stores: the sends to the instrument end as Stop ends them (a dump held
// withdrawn, one under way given its bound to finish) and the slots that left are stored, so the
// bank store holds exactly what the instrument got.
extern std::function<void()> endSends;

// ---- quit stores (Miscellenous::QuitApp, in this order); each returns true when written ----
// (or when it had nothing to write). They tell nothing: the quit names what was not written,
// with the reason DataStore::write recorded.
extern std::function<bool()> saveAllData;         // default: the bank memory to RIR5_all_data.dat
extern std::function<bool()> saveLibrary;         // zedave.ini
extern std::function<bool()> writeProgramSettings;// zor5ezu.ini
extern std::function<bool()> savePhantomBanks;    // rir5phantombanks.dat
extern std::function<bool()> saveSequencerTemplates; // rir5seqlib.ini (when its window was opened)
extern std::function<bool()> saveFilterTemplates;    // rir5fltlib.ini (when its window was made)
// soundGenT5.prfn / soundMorphT5.prfn of each generator pane whose settings were loaded this run
extern std::function<bool()> saveGeneratorSettings;
extern std::function<bool()> saveXYPad;           // soundPadT.prfn (when the X-Y pad window was made)
extern std::function<bool()> writeViewSettings;   // rir5rf.ini (when the main window was made)
// Last, once every other store is written: writes the MIDI settings, then closes the ports and
// the client (which asks the MIDI service: bounded, but a frozen service delays the end).
extern std::function<bool()> killMidi;

// ---- windows --------------------------------------------------------------------------------
// Shows the main window, creating it when needed, and brings it forward (Edit ▸ Voice).
extern std::function<void()> showMainWindow;

// Puts every hook back to its default (tests).
void resetToDefaults();

} // namespace Services
