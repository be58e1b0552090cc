#pragma once
// The questions the editor asks the instrument, watched until they are answered: the device
// inquiry, the edit-buffer request and the global-settings request. Whatever loses a question on
// its way (a late cycle, a connection still settling, a server that held it) only delays the
// answer: one that has not come in its time is asked again, a bounded number of times, and what
// then stays unanswered is said in plain words. So the program on screen of an editor that is on
// line is the instrument's own, or the musician is told it is not.
//
// - The device inquiry (a check: MIDI_Module::Poll, a click in MIDI setup, the ports back, the
//   search) is asked again InquiryAnswerMs after each ask while no answer came, InquiryAsks times
//   in all; then the status tick's slow repoll goes on as ever, with the status line saying
//   "Not Connected". An inquiry on its way (handed over to the same output, no loss since, and its
//   answer's time not over) is never asked a second time; its answer's time counts from when the
//   output lets it go (MidiTransport::sendsWaiting: a paused server holds it). So two identical
//   inquiries never leave together.
// - The edit-buffer and global-settings requests (SysEx, as Services::sendSysexTold hands them over
//   to MIDI_Module::Send_sysex_told) are asked
//   again DumpAnswerMs after each left (or failed) with no answer, MostAsks times in all. An answer
//   is the dump the request asks for, whole (a damaged edit-buffer dump answers nothing). Then,
//   when the instrument answered anything since the first ask (it is there, this one answer alone
//   missing), it is said once; when nothing answered at all (the instrument off, the ports lost)
//   an edit-buffer request waits, unsaid, and is asked again the first time the instrument
//   answers, as long as the program on screen is still the one it was to replace (nothing played
//   or loaded meanwhile is ever overwritten). The editor sending the very dump a request asks for
//   (the program on screen sent to the instrument's edit buffer) ends its watch: the instrument
//   holds the editor's own then. A request with a follow-up (the edit buffer to the
//   library, a phantom bank, a file, the copy buffer, a write) has its own time-out and words
//   (ZUV_MIDI_Module::TimerED_Action) and is not watched here.
//
// Everything runs on the main thread; look() decides on the paced timers' clock (PacedTimer::now),
// from a timer of its own, armed while anything is watched.
#include <QByteArray>
#include <QString>

namespace MidiAsks {

// How long the identity reply may take after the inquiry was handed over.
inline constexpr int InquiryAnswerMs = 1000;
// The inquiry of one check, asked at most this many times.
inline constexpr int InquiryAsks = 3;
// How long a dump may take after its request left (a whole edit buffer over a 31,250 baud cable
// takes some 1.5 s).
inline constexpr int DumpAnswerMs = 2000;
// A request asked at most this many times, the first included (about 8 s in all).
inline constexpr int MostAsks = 4;

// ---- the device inquiry ----
enum class Inquire {
    Check, // a check (Poll): asked again while no answer comes, InquiryAsks times in all
    Once,  // the status tick's repoll: asked once, or not at all while one is on its way
};
// Asks the device inquiry (MIDI_Module::SendIdentityRequest) unless one is on its way: true when
// it was handed over now or one is on its way, false when the output did not take it.
bool inquire(Inquire how);

// ---- the SysEx requests (from Services::sendSysexTold, as Module_MIDI wires it) ----
// `message` was handed over: true when it is a request watched here.
bool handedOver(const QByteArray &message);
// What became of a request handed over: left, or not (`cause`: why, in the transport's words).
void told(const QByteArray &message, bool left, const QString &cause);

// ---- what comes back, and what changes ----
// A whole SysEx message from the instrument's input: a dump answers the request it was asked by.
void received(const QByteArray &message);
// The instrument answered (its identity reply, a dump): the inquiry is answered, and an
// edit-buffer request that waited for the instrument is asked again.
void instrumentAnswered();
// The connection was lost, or the ports chosen anew: an inquiry asked before is no longer on its
// way (its answer may never come back on the ports there now), unless the output still holds it
// (it leaves on the connection there is now).
void connectionChanged();
// Everything watched is dropped (a MIDI reset or the quit, the tests' fresh start).
void forget();

// The decisions due by now (the timer's action; tests call it after moving the clock on).
void look();

// Requests watched now (tests).
int watched();

} // namespace MidiAsks
