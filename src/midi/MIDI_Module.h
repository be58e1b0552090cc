#pragma once
class QTimer;
// The MIDI layer's shared state and its operations: the chosen ports and their names, the
// endpoint name lists, the options kept in the MIDI settings, the parser of received packets,
// the senders, the sequencer transport with its menu toggles, and the controller-keyboard thru.
// Everything runs on the main thread.
#include "midi/MidiInParser.h"
#include "midi/MidiSender.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

class MidiTransport;

namespace MIDI_Module {

inline constexpr int PortNameSlots = 129;   // slot k + 1 names endpoint k; at most 128 listed
inline constexpr int MaxListedPorts = PortNameSlots - 1;

// Chosen endpoints as rows of the lists (-1 none) and their display names (empty for none).
extern int MIDI_IN_NUMBER;
extern int MIDI_KBD_NUMBER;
extern int MIDI_OUT_NUMBER;
extern QString MIDI_IN_STRING;
extern QString MIDI_KBD_STRING;
extern QString MIDI_OUT_STRING;
extern std::array<QString, PortNameSlots> MIDIPORT_IN_NAME;
extern std::array<QString, PortNameSlots> MIDIPORT_OUT_NAME;
extern int MIDIPORT_IN_COUNT;
extern int MIDIPORT_OUT_COUNT;
// Clock thru of the controller keyboard; two options only kept in the settings file.
extern bool ClockOn;
extern bool RealTmCnt;
extern bool VsysexOn;
extern QByteArray SYSEXSTR;      // the loaded OS-update file
extern int Receive_TYPE;         // bank-receive mode (-1 after start-up)
extern int Win_MIDI_IO;          // 1 while the MIDI setup window exists
extern int Value_SeqPlay;        // sequencer play state, 0 or 1
extern int Value_SeqRec;         // sequencer record state, 0 or 1

// The transport every send goes through; its received messages go to the parser (instrument)
// and to the keyboard thru. None at load.
void setTransport(MidiTransport *transport);
MidiTransport *transport();

// The parser (registers PAR_MSB…VAL_LSB, queues PRMC and CC_MESS, SysEx buffer sMIDIMes) and
// the sender, wired to the rest of the editor.
MidiInParser &parser();
MidiSender &sender();

// ---- input ----
void SysexFilter(const QByteArray &packet);
void FirePar(int number, int value);
void set_CC();
// The 10 ms single-shot timer that shows received volumes (CC 7): the last value within it wins.
QTimer *volumeTimer();
// A packet from the controller keyboard: passed on to the instrument, drawn, lamp lit.
void KeyboardThru(const QByteArray &packet);

// ---- output ----
bool Send_CC(int status, int data1, int data2);
bool Send_PR(int status, int program);
bool Send_NRPN(int number, int value);
void Send_Volume(int channel, int value, bool send);
// The editor's channel; anything outside 0..15 becomes 0.
void set_MIDI_cH(int channel);
bool Send_sysex(const QByteArray &message);
// A SysEx message that writes into the instrument or asks it (Services::sendSysexTold): handed
// over as a paced message with no pause of its own (Send_sysex_paced: nothing waits for the
// wire), and `told` follows once from the event loop, when the transport tells that it left
// (pacedLeft) or why it could not (pacedFailed; a transport that goes meanwhile: not left). False
// when it was refused at once (no transport, the port held by the OS update): nothing is told.
// Plain messages sent while one is held wait behind it in the transport's order (a pause of 0
// never waits for its pause: MidiTransport::send, OutputQueue) and go out once it is decided.
bool Send_sysex_told(const QByteArray &message, const std::function<void(bool left, const QString &cause)> &told);
// The quit's end of the single sends still out, before any store is written: each ends as the
// quit's withdraw ends it (PacedDump::finish: one not begun never leaves, one under way is given
// its bound), and `told` runs at once for each that left (a written slot is stored), never for
// one that did not (the slot keeps what it had; nothing is said while the editor quits). What a
// `told` hands over meanwhile (the next write of a run) is dropped unsent and never told.
void endSinglesForQuit();
// Single sends handed over and not told yet.
int singlesOut();
// A paced message (a program dump of the bank transmission or the send window), handed to the
// transport with its pause through the sender as every send goes (the output lamp, the start's
// ports while the client is still in the making, the OS update's hold on the port): it is to leave
// no sooner than `pauseMs` after the previous paced message left (MidiTransport::sendPaced).
// Nothing waits: the number returned is what the transport's pacedLeft / pacedFailed name later,
// from the event loop; 0 when it was refused at once (no transport, the port held), and then
// nothing is told. PacedDump is how the senders use it.
quint64 Send_sysex_paced(const QByteArray &message, int pauseMs);
// MidiTransport::withdrawPaced on the transport (false without one).
bool withdrawPaced(quint64 number);
// MidiTransport::finishPaced on the transport (false without one): the quit's withdraw.
bool finishPaced(quint64 number, int waitMs);
// One OS-update message, sent whole even while the port is held (see holdPort).
bool Send_sysex_os(const QByteArray &message);

// ---- the OS update's hold on the port ----
// While held, nothing but Send_sysex_os reaches the output, and received messages wait; the
// release hands the waiting ones on in their order of arrival.
void holdPort();
void releasePort();
bool portHeld();

// Device inquiry F0 7E 7F 06 01 F7, after marking the setup window off line and starting an
// online check; asked again while no answer comes in its time, and not asked a second time while
// one is on its way (MidiAsks::inquire). False when the output did not take it.
bool Poll();
// The device inquiry alone: the status line and the online check stay as they are, unless the
// output could not take it because the instrument input still waits for a unit that went while the
// output is on another (MidiTransport::inputWaitCause): the status line then says which input to
// choose.
bool SendIdentityRequest();
// The device inquiry's bytes. It asks and changes nothing in the instrument, so it never waits
// behind the single sends not told yet (Send_sysex_told), nor any paced message: it goes free
// (MidiTransport::sendFree), as it is asked, once, or not at all (the output refused it: the next
// repoll asks again), never held back to leave with others in a burst (it waits only while the
// output settles, so that it never reaches a unit the output left).
const QByteArray &identityRequest();
// Shows the MIDI setup window.
void Show_MIDI_Setup();

// ---- sequencer transport and menu toggles ----
// Stores the play state and shows it; with the sequencer window open, starting also switches
// recording off (NRPN 4199 = 0, every time). `send`: the play state goes out as NRPN 4198.
void Seq_Start_Stop(int play, bool send);
// Stores the record state and shows it; recording on first stops playing. `send`: NRPN 4199.
void Seq_Record(int rec, bool send);
void Reset_Sequencer();
void Toggle_SeqPlay();
void Toggle_Record();
void Toggle_Arp();
void Toggle_Relatch_Arp();
void Toggle_V_FX();
void Toggle_V_Reverb();
void Toggle_V_Osc1();
void Toggle_V_Osc2();
void Toggle_V_Sub();
void Toggle_V_Noise();
void Toggle_V_BP();
void Toggle_V_Unison();
void Toggle_V_LFOsync1();
void Toggle_V_LFOSync2();
void Toggle_V_Portam();
void Toggle_V_ClockDivide();
void Toggle_V_Arp_Octave();
void Toggle_V_Arp_repeat();
void Toggle_V_Arp_mode();

// Puts the module's values back to what they are at load (tests).
void RestoreInitialValues();

} // namespace MIDI_Module
