#include "core/ZZZZZ.h"

#include "core/DataStore.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/QuestionBox.h"
#include "core/Services.h"
#include "core/T5_FileTypes.h"
#include "core/ZUV_Zip.h"

#include <QDebug>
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

WriteResult Send_Program_Dump(const QByteArray &dump)
{
    const WriteResult ready = Program_Dump_Ready(dump);
    if (ready != WriteResult::Written)
        return ready;
    return Services::sendSysex(dump) ? WriteResult::Written : WriteResult::NotSent;
}

void Store_Written_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh)
{
    PUSHpr(program, bank, prog);
    if (refresh)
        Services::updateProgramBanks(bank);
}

WriteResult Send_Write_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh)
{
    const QByteArray message = Format_T5_PROGRAM(program, bank, prog);
    if (message.isEmpty())
        return WriteResult::Refused; // a slot outside the banks or a record that is not whole
    const WriteResult result = Send_Program_Dump(message);
    if (result == WriteResult::Written)
        Store_Written_Program(program, bank, prog, refresh);
    return result;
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
    switch (result) {
    case WriteResult::OffLine:
        return brief ? QStringLiteral("Stopped at %1: the RIR-5 does not answer (OFF-LINE)").arg(slot)
                     : QStringLiteral("%1 was not written: the RIR-5 does not answer (OFF-LINE), so nothing was "
                                      "sent. Check the MIDI connection and try again.").arg(slot);
    case WriteResult::NotSent:
        if (!cause.isEmpty())
            return brief ? QStringLiteral("Stopped at %1: %2").arg(slot, cause)
                         : QStringLiteral("%1 was not written: %2. The slot keeps what it had.").arg(slot, cause);
        return brief ? QStringLiteral("Stopped at %1: the MIDI output did not send it").arg(slot)
                     : QStringLiteral("%1 was not written: the MIDI output did not send the program. The slot "
                                      "keeps what it had.").arg(slot);
    case WriteResult::Written:
    case WriteResult::Refused:
        break;
    }
    return {};
}

int Write_Programs(const QList<SlotWrite> &writes, bool refresh)
{
    int written = 0;
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const SlotWrite &w = writes.at(i);
        const WriteResult result = Send_Write_Program(w.program, w.bank, w.prog, refresh);
        if (result == WriteResult::Written)
            ++written;
        if (!writeFailed(result))
            continue;
        QString text = writeFailure(result, w.bank, w.prog);
        const qsizetype after = writes.size() - i - 1;
        if (written > 0)
            text += written == 1 ? QStringLiteral(" The program before it was written.")
                                 : QStringLiteral(" The %1 programs before it were written.").arg(written);
        if (after > 0)
            text += after == 1 ? QStringLiteral(" The program after it was not sent.")
                               : QStringLiteral(" The %1 programs after it were not sent.").arg(after);
        Notice(text);
        return written;
    }
    return written;
}

bool Write_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh)
{
    return Write_Programs({SlotWrite{program, bank, prog}}, refresh) == 1;
}

bool Send_Edit_Program(const QVL_PROGRAM &program, bool show)
{
    // One sender for the whole editor: the program model's, which also keeps the sequencer
    // running on the instrument while it plays.
    return Declaration_Module::EVL_EDIT.Send_Edit_Program(program, show);
}

} // namespace ZZZZZ
