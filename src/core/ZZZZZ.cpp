#include "core/ZZZZZ.h"

#include "core/DataStore.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/QuestionBox.h"
#include "core/Services.h"
#include "core/T5_FileTypes.h"
#include "core/ZUV_Zip.h"

#include <QDebug>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ZZZZZ {

namespace {

// Without a screen the box answers Cancel (the harmless choice) and logs what it was told.
class HeadlessBox : public QuestionBox
{
public:
    int ask(const QString &text, bool showCancel, bool showOk, bool /*showNo*/) override
    {
        qInfo().noquote() << "question:" << text;
        return showCancel ? Cancel : (showOk ? Ok : No);
    }
    void notify(const QString &text) override { qInfo().noquote() << "notice:" << text; }
};

HeadlessBox g_headless;
// Files of a kind the editor writes at any size are read whole; for every other file (programs,
// banks, SysEx, all-data files, foreign files) this is far above the largest the editor writes
// (an all-banks SysEx file is 2,403,840 bytes).
constexpr qint64 kLargestForeignFile = 64LL * 1024 * 1024;
QuestionBox *g_box = nullptr;
QString g_lastError;

} // namespace

void setQuestionBox(QuestionBox *box)
{
    g_box = box;
}

QuestionBox *questionBox()
{
    return g_box ? g_box : &g_headless;
}

int MOKBox(const QString &text, bool showCancel, bool showOk, bool showNo)
{
    const int answer = questionBox()->ask(text, showCancel, showOk, showNo);
    Declaration_Module::OKSelect = answer;
    return answer;
}

int MOKBox(QObject *owner, const QString &text, bool showCancel, bool showOk, bool showNo)
{
    const int answer = questionBox()->askFor(owner, text, showCancel, showOk, showNo);
    Declaration_Module::OKSelect = answer;
    return answer;
}

void closeQuestionOf(const QObject *owner)
{
    questionBox()->closeQuestionOf(owner);
}

void closeOwnedQuestions()
{
    questionBox()->closeOwnedQuestions();
}

void Notice(const QString &text)
{
    questionBox()->notify(text);
}

QByteArray Open_File(const QString &path, bool *failed)
{
    if (failed)
        *failed = false;
    if (path.isEmpty())
        return {};
    // A folder or another non-file was never picked as a document: nothing to read, nothing to say.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return {};
    const qint64 largest = T5_FileTypes::writtenAtAnySize(path) ? DataStore::AnySize : kLargestForeignFile;
    DataStore::Reading r = DataStore::readFile(path, largest);
    if (r.outcome == DataStore::Outcome::Read)
        return std::move(r.bytes);
    if (r.outcome == DataStore::Outcome::Missing)
        return {};
    g_lastError = r.reason;
    Notice(QStringLiteral("Could not read \"%1\": %2").arg(QDir::toNativeSeparators(path), r.reason));
    if (failed)
        *failed = true;
    return {};
}

bool Save_Settings(const QString &path, const QByteArray &data, Report report)
{
    g_lastError.clear();
    QString reason;
    if (DataStore::write(path, data, &reason))
        return true;
    g_lastError = reason;
    if (report == Report::Tell)
        Notice(QStringLiteral("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
    return false;
}

QString lastError()
{
    return g_lastError;
}

// ---- Dumps ------------------------------------------------------------------------------------

namespace {
constexpr char kTypeProgramDump = 0x02;
constexpr char kTypeEditDump = 0x03;
constexpr char kEndOfExclusive = char(0xF7);
constexpr int kLastBank = 31;
constexpr int kLastSlot = 15;

QByteArray header()
{
    return Declarations::QHEAD.size() == 3 ? Declarations::QHEAD : Declarations::defaultHeader();
}
} // namespace

QByteArray Format_T5_PROGRAM_Data(const QByteArray &record, int bank, int prog)
{
    if (bank < 0 || bank > kLastBank || prog < 0 || prog > kLastSlot)
        return {};
    const QByteArray packed = ZUV_Zip::PackData(record);
    if (packed.isEmpty())
        return {};
    QByteArray out = header();
    out.reserve(ZUV_Zip::kProgramDumpSize);
    out.append(kTypeProgramDump);
    out.append(char(bank));
    out.append(char(prog));
    out.append(packed);
    out.append(kEndOfExclusive);
    return out;
}

QByteArray Format_T5_PROGRAM(const QVL_PROGRAM &program, int bank, int prog)
{
    return Format_T5_PROGRAM_Data(program.Data(), bank, prog);
}

QByteArray Format_T5_PROGRAM_Edit_Data(const QByteArray &record)
{
    const QByteArray packed = ZUV_Zip::PackData(record);
    if (packed.isEmpty())
        return {};
    QByteArray out = header();
    out.reserve(ZUV_Zip::kEditDumpSize);
    out.append(kTypeEditDump);
    out.append(packed);
    out.append(kEndOfExclusive);
    return out;
}

QByteArray Format_T5_PROGRAM_Edit(const QVL_PROGRAM &program)
{
    return Format_T5_PROGRAM_Edit_Data(program.Data());
}

void PUSHpr(const QVL_PROGRAM &program, int bank, int prog)
{
    if (bank < 0 || bank > kLastBank || prog < 0 || prog > kLastSlot || !program.OK())
        return;
    Declaration_Module::RA5_PROG(bank, prog).CopyFrom(program);
}

WriteResult Program_Dump_Ready(const QByteArray &dump)
{
    if (dump.isEmpty())
        return WriteResult::Refused;
    // Without an answering instrument the bank memory would soon claim what no instrument holds.
    if (!Services::instrumentOnLine())
        return WriteResult::OffLine;
    Declaration_Module::MIDIOutXBuffer = dump;
    return WriteResult::Written;
}

bool Send_Sysex(const QByteArray &message, const Services::SysexTold &told)
{
    Declaration_Module::MIDIOutXBuffer = message;
    if (Services::sendSysexTold(message, told))
        return true;
    if (told)
        told(false, Services::sendFailureCause ? Services::sendFailureCause() : QString());
    return false;
}

void Store_Written_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh)
{
    PUSHpr(program, bank, prog);
    if (refresh)
        Services::updateProgramBanks(bank);
}

WriteResult Send_Write_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh, const WriteTold &told)
{
    const auto tell = [&told](WriteResult result) {
        if (told)
            told(result, QString());
        return result;
    };
    const QByteArray message = Format_T5_PROGRAM(program, bank, prog);
    if (message.isEmpty())
        return tell(WriteResult::Refused); // a slot outside the banks or a record that is not whole
    const WriteResult ready = Program_Dump_Ready(message);
    if (ready != WriteResult::Written)
        return tell(ready);
    // The slot is stored from the output's notice, with the program as it was sent.
    auto now = std::make_shared<WriteResult>(WriteResult::Sending);
    Send_Sysex(message, [now, told, program, bank, prog, refresh](bool left, const QString &cause) {
        if (left)
            Store_Written_Program(program, bank, prog, refresh);
        *now = left ? WriteResult::Written : WriteResult::NotSent;
        if (told)
            told(*now, cause);
    });
    return *now;
}

QString writeFailure(WriteResult result, int bank, int prog, bool brief)
{
    // What kept it back, when the MIDI layer knows (a JACK server that took nothing sends the
    // musician to JACK, not to the MIDI set-up).
    const bool notSent = result == WriteResult::NotSent;
    return writeFailure(result, bank, prog, brief,
                        notSent && Services::sendFailureCause ? Services::sendFailureCause() : QString());
}

QString writeFailure(WriteResult result, int bank, int prog, bool brief, const QString &cause)
{
    const QString slot = Declaration_Module::FormatPrg(bank, prog);
    // Off line, or not sent, because the connection went away (it may be back already, the
    // instrument not asked yet): what went is said, as the loss's notice said it; "the RIR-5 does
    // not answer" would send the musician to the instrument when the server or a port went.
    const QString lost = writeFailed(result) && Services::offLineCause ? Services::offLineCause() : QString();
    switch (lost.isEmpty() ? result : WriteResult::NotSent) {
    case WriteResult::OffLine:
        return brief ? QStringLiteral("Stopped at %1: the RIR-5 does not answer (OFF-LINE)").arg(slot)
                     : QStringLiteral("%1 was not written: the RIR-5 does not answer (OFF-LINE), so nothing was "
                                      "sent. Check the MIDI connection and try again.").arg(slot);
    case WriteResult::NotSent:
        if (const QString why = lost.isEmpty() ? cause : lost; !why.isEmpty())
            return brief ? QStringLiteral("Stopped at %1: %2").arg(slot, why)
                         : QStringLiteral("%1 was not written: %2. The slot keeps what it had.").arg(slot, why);
        return brief ? QStringLiteral("Stopped at %1: the MIDI output did not send it").arg(slot)
                     : QStringLiteral("%1 was not written: the MIDI output did not send the program. The slot "
                                      "keeps what it had.").arg(slot);
    case WriteResult::Written:
    case WriteResult::Refused:
    case WriteResult::Sending:
        break;
    }
    return {};
}

namespace {

// A run of Write_Programs: each write is handed over once the one before it has been told.
struct WriteRun {
    QList<SlotWrite> writes;
    bool refresh = false;
    std::function<void(int)> done;
    int written = 0;
};

void finishRun(const WriteRun &run)
{
    if (run.done)
        run.done(run.written);
}

// What became of write `i`: false when the run ends there (the user told why it stopped).
bool settleWrite(WriteRun &run, qsizetype i, WriteResult result, const QString &cause)
{
    if (result == WriteResult::Written)
        ++run.written;
    if (!writeFailed(result))
        return true;
    const SlotWrite &w = run.writes.at(i);
    QString text = writeFailure(result, w.bank, w.prog, false, cause);
    const qsizetype after = run.writes.size() - i - 1;
    if (run.written > 0)
        text += run.written == 1 ? QStringLiteral(" The program before it was written.")
                                 : QStringLiteral(" The %1 programs before it were written.").arg(run.written);
    if (after > 0)
        text += after == 1 ? QStringLiteral(" The program after it was not sent.")
                           : QStringLiteral(" The %1 programs after it were not sent.").arg(after);
    Notice(text);
    return false;
}

void writeFrom(const std::shared_ptr<WriteRun> &run, qsizetype first)
{
    for (qsizetype i = first; i < run->writes.size(); ++i) {
        const SlotWrite &w = run->writes.at(i);
        // Told at once (never handed over, or an output that took it as it was handed over): the
        // loop goes on; told later: the run goes on from the notice.
        auto returned = std::make_shared<bool>(false);
        WriteResult atOnce = WriteResult::Sending;
        QString atOnceCause;
        Send_Write_Program(w.program, w.bank, w.prog, run->refresh,
                           [run, i, returned, &atOnce, &atOnceCause](WriteResult result, const QString &cause) {
                               if (!*returned) {
                                   atOnce = result;
                                   atOnceCause = cause;
                                   return;
                               }
                               if (settleWrite(*run, i, result, cause))
                                   writeFrom(run, i + 1);
                               else
                                   finishRun(*run);
                           });
        *returned = true;
        if (atOnce == WriteResult::Sending)
            return;
        if (!settleWrite(*run, i, atOnce, atOnceCause)) {
            finishRun(*run);
            return;
        }
    }
    finishRun(*run);
}

} // namespace

int Write_Programs(const QList<SlotWrite> &writes, bool refresh, const std::function<void(int written)> &done)
{
    auto run = std::make_shared<WriteRun>();
    run->writes = writes;
    run->refresh = refresh;
    run->done = done;
    writeFrom(run, 0);
    return run->written;
}

bool Write_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh,
                   const std::function<void(bool written)> &done)
{
    auto over = std::make_shared<bool>(false);
    auto written = std::make_shared<bool>(false);
    Write_Programs({SlotWrite{program, bank, prog}}, refresh, [over, written, done](int n) {
        *over = true;
        *written = n == 1;
        if (done)
            done(n == 1);
    });
    return !*over || *written;
}

bool Send_Edit_Program(const QVL_PROGRAM &program, bool show, const Services::SysexTold &told)
{
    // One sender for the whole editor: the program model's, which also keeps the sequencer
    // running on the instrument while it plays.
    return Declaration_Module::EVL_EDIT.Send_Edit_Program(program, show, told);
}

} // namespace ZZZZZ
