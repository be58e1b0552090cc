#pragma once
// MIDI start-up, the interface search, reopening ports after the user's choice, and the
// controller names. Start-up reads the MIDI settings, creates the MIDI client (a failure is told
// once and the editor goes on off line), reopens the saved ports by name and arms the search,
// which 1 s later opens the ports named like the instrument's interface and sends the device
// inquiry. When the transport makes its client in the background (MidiTransport::isOpening), the
// saved ports are reopened once it is made, the search being armed at once all the same.
#include <QStringList>
#include <functional>

class MidiController;
class MidiTransport;
class QObject;

namespace Module_MIDI {

inline constexpr const char *InputPattern = "rir5:kbd/knob";
inline constexpr const char *OutputPattern = "rir5:sound";

// How the transport is made (default: RtMidi; tests put a loopback in).
extern std::function<MidiTransport *()> makeTransport;
// The MIDI settings file, kept by the settings layer above this one (src/app points them at
// Preferences_Module::ReadWriteMIDI "R" / "W"). Unset: nothing is read, and nothing written.
extern std::function<void()> readSettings;
extern std::function<bool()> writeSettings;

// The one controller object (timers and status line), made on first use, owned by the
// application object: never used before that exists (its status tick starts as it is made).
MidiController &controller();

// Makes the transport at once, its clients beginning on their own thread, so that they are ready
// sooner: the start calls it first thing, before the application object exists, so nothing here
// touches the controller or starts a timer. MIDI_INITIALIZE then takes this transport as the one
// it would have made. Nothing when a transport exists.
void StartTransport();
void MIDI_INITIALIZE();
// The start's saved ports reopened now if they still wait for the client (which is then waited
// for, a bounded time): whatever needs the port lists first calls it (the search, the status
// tick, the setup window). Nothing once they are open. A client still in the making after that
// wait brings them when it comes; one still missing 10 s after it was first looked for is said
// then, once (by the status tick's look).
void OpenStartPorts();
// A MIDI shutdown before the client was made: the start's ports are not opened afterwards (nor
// when another transport was put in meanwhile), and what waited for them is dropped.
void CancelStartPorts();
// A MIDI reset began (after CancelStartPorts): it is a new start of MIDI, so the instrument's
// first answer after it runs what WhenOnLineAfterReset holds. A quit (CancelStartPorts alone)
// drops it.
void ResetBegun();
// Runs `then` from the event loop each time the instrument first answers after a MIDI reset, to
// ask it what the start asks (the main window's edit-buffer request). One action per `context`:
// a later one replaces it; dropped when `context` is gone.
void WhenOnLineAfterReset(QObject *context, std::function<void()> then);
// Whether the start's saved ports still wait for the client in the making: a message sent now
// would find no output.
bool StartPortsWaiting();
// Runs `then` from the event loop once the start's saved ports are open (the client came, late
// as it may be); at once (from the event loop) when nothing waits. One action per `context`: a
// later one replaces it. Dropped when MIDI is shut down first or `context` is gone.
void WhenStartPortsOpen(QObject *context, std::function<void()> then);
// Creates the transport, or the client again after a shutdown; false (and the user told once)
// when no client.
bool Initialize_MIDI();
void MIDI_DEVICE_NAMES();
void MIDI_SEARCH();
// While no port is chosen (neither saved nor picked) for the output nor the instrument input, the
// instrument's ports listed now are taken by the search's rule (and saved at the quit as a choice
// is): an instrument switched on after the start. A port chosen or saved is never replaced so.
// True when it took one (the instrument is then asked for). Nothing before the start's own
// search, nor without a client.
bool SearchWhileNoneChosen();
// The ports picked in MIDI setup, by the names their rows show (empty: that port as it is, neither
// closed nor opened again; a click on one list names its own port only): each is looked for in a
// fresh listing (MidiTransport::rowOfName) and chosen there, and the instrument is asked for. One
// not there any more makes the pick choose nothing, and the musician is told so.
void REACTIVATE_MIDI(const QString &in, const QString &out);
// The same for rows of the last listing (-1: that port as it is).
void REACTIVATE_MIDI(int in_number, int out_number);
// The keyboard port picked in MIDI setup, by the name its row shows, as REACTIVATE_MIDI chooses.
void ChooseKeyboard(const QString &name);
// Open a port when its number is 0 or more; a negative number leaves the port as it is.
void MIDI_OUT_ACTIVATE();
void MIDI_IN_ACTIVATE();
void MIDI_KBD_ACTIVATE();

// Controller names, index = CC number: "CC# 09" and the like, with names for the usual ones.
extern QStringList CCCol;
void LoadCCLabels();

// Points the hooks of other folders that lead into the MIDI layer at it: the SysEx and NRPN
// senders, the online flag and status line, the NRPN receiver reset, the panel's volume and
// sequencer buttons, MIDI start and shutdown, and the MIDI values of the settings files.
void ConnectServices();

} // namespace Module_MIDI
