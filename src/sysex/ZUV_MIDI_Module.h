#pragma once
// Requests to the instrument (one program, the edit buffer, the global settings, the play
// lists), the follow-up flags that say what to do with the next edit-buffer dump and their
// time-out, the identity-reply and play-list handlers, and the hexadecimal text of a message.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class QTimer;

namespace ZUV_MIDI_Module {

// Request types as the callers name them.
inline constexpr int ReqProgram = 5;      // F0 10 5A 05 bank program F7
inline constexpr int ReqEditBuffer = 6;   // F0 10 5A 06 F7
inline constexpr int ReqGlobals = 14;     // F0 10 5A 0E F7
inline constexpr int ReqPlayLists = 93;   // F0 10 5A 5D F7
inline constexpr int FollowUpTimeoutMs = 1000;

// Pending follow-ups of the next edit-buffer dump.
extern bool WRITE_ADD_toLIB;
extern bool WRITE_ADD_toPHAN;
extern bool WRITE_ADD_toWRITE;
extern bool WRITE_ADD_toCOPY;
extern bool WRITE_ADD_toSAVE;

// Builds the request of `type` (bank and program only for type 5, each checked to 0..31 and
// 0..15) and hands it over to the MIDI output (ZZZZZ::Send_Sysex: nothing waits for the wire).
// Returns the message handed over, empty when none was built (unknown type, slot out of range, or
// the request swallowed right after a refused quit; `told` is not called then). `told` follows
// once the output tells that the request left or why not: what waits for the answer starts there.
QByteArray Dump_Request(int type, int bank, int prog,
                        const std::function<void(bool left, const QString &cause)> &told = {});

// How many edit-buffer requests went out since the start, from whatever asked. A window that
// asks for the edit buffer a moment after it came to the front takes the count then and leaves
// its request out when a command's own request went out in between.
quint64 editBufferRequestsSent();

// ---- knob steps made while the edit buffer is asked for ----
// The instrument makes its answer to an edit-buffer request as the request reaches it and applies
// what was sent after the request only after that: the answer holds the values from before the
// musician's later steps. So every parameter the panel sends while a request waits for its answer
// is kept (its latest value), and put back over the answer when it comes (Panel_Dump), in the
// order sent; the answer brings every other parameter. Requests are answered in the order they
// left; each waits EditAnswerWaitMs at most after it left (an answer later than that, or a dump
// while none waits, is the instrument's own and taken whole), and at most MostEditRequestsOut
// wait at once (the oldest goes first). What is kept is one value per parameter: it never grows
// beyond the catalogue, and goes once no request waits.
inline constexpr int EditAnswerWaitMs = 5000;
inline constexpr int MostEditRequestsOut = 8;

// The panel sent parameter `number` as NRPN `nrpn` with `value` (ModuleNew::SendParamChange).
void parameterSent(int number, int nrpn, int value);
// An edit-buffer request asked again by the MIDI layer (its answer missing): one more answer may
// come, made when it reaches the instrument.
void editBufferAskedAgain();
// The editor sent a whole program into the instrument's edit buffer (a program chosen, pasted,
// sent): every answer still owed was made before it, and brings none of its values.
void editBufferSent();
// A parameter sent after the request an answer belongs to.
struct KeptStep {
    int number;
    int nrpn;
    int value;
};
struct EditBufferAnswer {
    bool overtaken = false;      // a whole program went out after its request: the screen's stands
    std::vector<KeptStep> kept;  // the parameters sent after its request, in the order sent
};
// An edit-buffer dump came: it answers the oldest request still waiting. Nothing overtaken nor
// kept when no request waits.
EditBufferAnswer editBufferAnswered();
// Nothing waits any more (a test's fresh start).
void forgetEditBufferRequests();

// Each sets its flag, requests the edit buffer and (re)starts the 1000 ms time-out once the
// request has left. One that could not leave has no time-out: its flag goes off, the user is told
// why once, and for Write Program the write dialog opens only after that notice is answered.
void req_DUMP_toLIB();
void req_DUMP_toPhan();
void req_DUMP_toWRITE();
void req_DUMP_toCOPY();
void req_DUMP_toSAVE();

// The time-out's single-shot timer (created on first use) and its action: "Check connection."
// for lost follow-ups, the write dialog all the same when it was asked for, then all flags off.
QTimer *followUpTimer();
void TimerED_Action();
void clearFollowUps();
// Whether an edit-buffer request with a follow-up is waiting for its dump (one of the five flags).
bool followUpsPending();

// Bytes as upper-case hexadecimal without leading zeros, one space between: F0 10 5A 3 F7.
QString Display_Excl(const QByteArray &message);

// Universal identity reply (at least 12 bytes): model and OS version into the MIDI setup
// window, online state, and the panel switched to the keyboard or module layout.
void DeviceInq(const QByteArray &message);
// Identity reply text of a message (exposed for tests); empty for a message too short.
QString identityText(const QByteArray &message);

// Play-list dump (at least 325 bytes): the 320 bytes from position 4 to play lists 0..3.
void PlyList_Dump(const QByteArray &message);

} // namespace ZUV_MIDI_Module
