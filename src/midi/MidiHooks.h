#pragma once
// The calls the MIDI layer makes into windows and panels of later folders (the panel's volume
// and sequencer buttons, the sequencer windows, the global-settings pane, the virtual keyboard,
// the MIDI lamps, the program selection, the online indicator, the status window). Each is a
// std::function with a do-nothing default; the application wires them at start.
#include <QString>
#include <functional>

namespace MidiHooks {

// Panel: volume control (section 5) and sequencer PLAY / REC buttons (section 18), shown
// without acting.
extern std::function<void(int value)> panelVolume;
extern std::function<void(int value)> panelSeqPlay;
extern std::function<void(int value)> panelSeqRec;

// Step-sequencer window (only called while Seqen_Module::SeqWin_ON, and only when set):
// running bar and buttons.
extern std::function<void()> seqBarStart;
extern std::function<void()> seqBarStop;
extern std::function<void()> seqBarClock;
extern std::function<void(int value)> seqWindowPlay;
extern std::function<void(int value)> seqWindowRec;
// Sequencer-template window's play button (only while Seqen_Module::Seq_LibWin_ON).
extern std::function<void(int value)> seqLibPlay;

// Global-settings pane: a received NRPN of 4096 or above (Glob_Con::MAIN_Parameter).
extern std::function<void(int number, int value)> mainParameter;
// Global_Module::SetMidiChan(channel 0 all, 1..16): the channel picked in the MIDI setup window.
extern std::function<void(int channel)> setMidiChan;

// Virtual keyboard: notes from the instrument, and (…R) from the controller keyboard.
extern std::function<void(int note)> pianoNoteOn;
extern std::function<void(int note)> pianoNoteOff;
extern std::function<void(int note)> pianoNoteOnR;
extern std::function<void(int note)> pianoNoteOffR;

// MIDI lamps of the top frame ("MIDI In", "MIDI Out", "MIDI IN Controller").
extern std::function<void()> inputLamp;
extern std::function<void()> outputLamp;
extern std::function<void()> keyboardLamp;

// NewLibrary_Module::SelectBankProgram(bank, program, false): shows a bank program, sends nothing.
extern std::function<void(int bank, int program)> selectBankProgram;

// Arms the top frame's 500 ms online-indicator check (TopFrame::TimerONLINE).
extern std::function<void()> armOnlineIndicator;
// Repaints the online indicator at once (the instrument answered, or the connection is lost).
extern std::function<void()> showOnline;

// The small status window: sets its text, restarts its 1 s close timer and shows it.
extern std::function<void(const QString &text)> statusWindow;

// The message box open now that shows `said` (as Services::tellUser showed it) takes `more` after
// it: its text grows, no box of its own is shown. False when no box showing `said` is open.
extern std::function<bool(const QString &said, const QString &more)> addToNotice;

// Shows the MIDI setup window (wired by the midi ui library).
extern std::function<void()> showMidiSetup;

// Speech: spoken with interruption (TalkNow) or only when new (TalkCont); silent unless speech
// mode is on. Defaults pass to Services::talkNow.
extern std::function<void(const QString &text)> talkNow;
extern std::function<void(const QString &text)> talkCont;
extern std::function<bool()> speechOn;

// Puts every hook back to its default (tests).
void resetAll();

} // namespace MidiHooks
