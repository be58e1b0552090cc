#pragma once
// Small shared services: the three-button question box, whole-file read and write (the one save
// helper of the project), and the program and edit-buffer dumps with their two senders.
#include "core/QVL_PROGRAM.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QObject;
class QuestionBox;

namespace ZZZZZ {

// ---- Question box -------------------------------------------------------------------------
// Installs the box that asks the user (the widget dialog in the editor, a scripted one in
// tests). nullptr restores the default, which answers Cancel and logs notices.
void setQuestionBox(QuestionBox *box);
QuestionBox *questionBox();

// Asks `text` with the chosen buttons and returns the pressed index (0 Cancel, 1 OK, 2 NO); the
// answer is also left in Declaration_Module::OKSelect for callers that read it from there.
int MOKBox(const QString &text, bool showCancel, bool showOk, bool showNo);
// The same question asked by `owner` (QuestionBox::askFor): closed with the mildest answer shown
// by closeQuestionOf(owner), closeOwnedQuestions() (the quit) or the owner's destruction. The
// box's event loop runs meanwhile: the caller checks that it still exists before acting on it.
int MOKBox(QObject *owner, const QString &text, bool showCancel, bool showOk, bool showNo);
void closeQuestionOf(const QObject *owner);
void closeOwnedQuestions();
// A plain message with one OK button.
void Notice(const QString &text);

// ---- Whole files --------------------------------------------------------------------------
// The whole content of the file at `path`. Missing, empty and unnamed files give an empty array
// without a word; a file that exists but cannot be read is reported ("Could not read …") and
// also gives an empty array, with *failed set. A file of a kind the editor writes at any size
// (T5_FileTypes::writtenAtAnySize) is read whatever its size; any other file far larger than
// the editor ever writes one counts as unreadable ("the file is too large").
QByteArray Open_File(const QString &path, bool *failed = nullptr);

enum class Report { Tell, Silent };
// Writes `data` as the whole content of `path` through DataStore::write: the folder is created
// when missing, the bytes go to a temporary file that is renamed into place only when complete,
// so a failed write keeps the old file, and a store kept unread is never written over. A failure is told to the user ("Could not save …" with the file and the
// reason) unless `report` is Silent, and the result is false. lastError() holds the reason.
bool Save_Settings(const QString &path, const QByteArray &data, Report report = Report::Tell);
QString lastError();

// ---- Dumps --------------------------------------------------------------------------------
// Program dump, 4695 bytes: F0 10 5A 02, bank, program, 4688 packed bytes, F7. Empty when the
// record is not 4096 bytes or bank/program are outside 0..31 / 0..15 (no short dump is built).
QByteArray Format_T5_PROGRAM(const QVL_PROGRAM &program, int bank, int prog);
QByteArray Format_T5_PROGRAM_Data(const QByteArray &record, int bank, int prog);
// Edit-buffer dump, 4693 bytes: F0 10 5A 03, 4688 packed bytes, F7. Empty for a short record.
QByteArray Format_T5_PROGRAM_Edit(const QVL_PROGRAM &program);
QByteArray Format_T5_PROGRAM_Edit_Data(const QByteArray &record);

// Stores a copy of `program` into the bank memory slot (bank 0..31, program 0..15).
void PUSHpr(const QVL_PROGRAM &program, int bank, int prog);

// What became of a write into a slot of the instrument's memory.
enum class WriteResult {
    Written,   // the whole dump left the editor; the bank memory holds the program
    Refused,   // no dump: a slot outside the banks or a record that is not whole; nothing sent
    OffLine,   // no instrument answers: nothing sent, nothing stored
    NotSent,   // the MIDI output did not send the dump: nothing stored
    Sending,   // handed over to the MIDI output: what became of it is told when it has left or not
};
// Told once what became of a write (never Sending); `cause` names what kept a dump back that was
// not sent, when the MIDI layer knows (see writeFailure).
using WriteTold = std::function<void(WriteResult result, const QString &cause)>;

// Hands one whole SysEx message (a write, a request) over to the MIDI output
// (Services::sendSysexTold) and keeps it as the last message built for the instrument
// (Declaration_Module::MIDIOutXBuffer). Nothing waits for the wire: `told` follows once, when the
// output tells that it left or why not, or at once when it was refused at once (then with
// Services::sendFailureCause). False when refused at once.
bool Send_Sysex(const QByteArray &message, const std::function<void(bool left, const QString &cause)> &told);
inline bool writeFailed(WriteResult r) { return r == WriteResult::OffLine || r == WriteResult::NotSent; }
// Whether a finished program dump may go into the instrument's memory now: Refused for none,
// OffLine while no instrument answers (Services::instrumentOnLine), else Written: it may be sent
// (and is the last message built for the instrument, Declaration_Module::MIDIOutXBuffer). The
// paced senders ask this, hand the dump over themselves and store it once it has left.
WriteResult Program_Dump_Ready(const QByteArray &dump);
// What a program written into a slot leaves here once its dump has gone out: a copy in the bank
// memory, and that bank's lists redrawn when `refresh` is set.
void Store_Written_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh);
// Writes a program into a slot: hands the program dump over (only while an instrument answers,
// Program_Dump_Ready) and, only once the output tells that it left whole, stores it
// (Store_Written_Program) and tells Written; nothing is stored when it was not sent. `told`
// follows once (at once for a write that never went out). Returns what is known as it returns:
// Sending while the dump is under way. Says nothing to the user (see Write_Program).
WriteResult Send_Write_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh,
                               const WriteTold &told = {});
// Plain words for a write that did not happen, naming the slot ("U-1 07"): `brief` for a status
// line, else whole sentences for a message box. A dump the output did not send names what kept
// it back when the MIDI layer knows (Services::sendFailureCause). Off line or not sent after a
// connection loss (the port gone or cut, the server stopped), the loss's cause is named instead
// (Services::offLineCause), as the loss's notice named it. Empty for Written and Refused.
QString writeFailure(WriteResult result, int bank, int prog, bool brief = false);
// The same with what kept a dump back given (`cause`, empty when nothing more is known than that
// the output did not send it), as a paced dump's failure names it.
QString writeFailure(WriteResult result, int bank, int prog, bool brief, const QString &cause);

// One program for one slot.
struct SlotWrite {
    QVL_PROGRAM program;
    int bank = 0;
    int prog = 0;
};
// Writes the programs in order, as Send_Write_Program does, each handed over once the one before
// it has left, and stops at the first that is not written (a slot that gives no dump is passed
// over, as before): that one and the rest are neither sent nor stored, and the user is told so in
// plain words. `done` follows once with how many were written, when the last has left or the
// first failed (at once when none went out). Returns how many were written as it returns.
int Write_Programs(const QList<SlotWrite> &writes, bool refresh, const std::function<void(int written)> &done = {});
// One program: `done` follows once, true when written; when not, the user has been told why.
// False when it failed at once (told already), else true (written, or under way).
bool Write_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh,
                   const std::function<void(bool written)> &done = {});
// Sends a program to the instrument's edit buffer; with `show` it first becomes the edit program
// and is shown on the panel (without echoing anything). Handed over without waiting: false when
// nothing went out at once; `told` follows once (see Send_Sysex; at once when nothing was sent).
bool Send_Edit_Program(const QVL_PROGRAM &program, bool show, const std::function<void(bool left, const QString &cause)> &told = {});

} // namespace ZZZZZ
