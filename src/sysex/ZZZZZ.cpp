/*
 * Puts questions and notices to a replaceable box, reads and writes whole files, and frames packed
 * program records as SysEx messages for the instrument. A file failure leaves its reason in
 * g_lastError and goes to the user through Notice, unless a save was asked to stay quiet. The dump
 * builders return an empty array when they cannot build a message, and the write path stops on
 * that before it changes the bank in memory.
 */
#include "sysex/ZZZZZ.h"

#include "sysex/QuestionBox.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_Zip.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Services.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
// Far above the largest file the editor reads (an all-banks SysEx file is 2,403,840 bytes).
constexpr qint64 kLargestReadableFile = 64LL * 1024 * 1024;
// Borrowed, not owned: whoever sets a box must reset it with setQuestionBox(nullptr) before the
// box goes. Null selects g_headless.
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
    // Stored only after the box has closed, so a second MOKBox answered while this one was open
    // has its value overwritten here.
    Declaration_Module::OKSelect = answer;
    return answer;
}

void Notice(const QString &text)
{
    questionBox()->notify(text);
}

namespace {
// Sets g_lastError before the notice, so lastError() already gives this reason while the notice is
// open. The empty return lets Open_File leave in one statement.
QByteArray readFailure(const QString &path, const QString &reason, bool *failed)
{
    g_lastError = reason;
    Notice(QStringLiteral("Could not read \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
    if (failed)
        *failed = true;
    return {};
}
} // namespace

// An empty result alone does not mean failure: an empty path, a missing file, a folder or a file
// of 0 bytes returns empty with `failed` false and no notice. A successful read leaves g_lastError
// as it was, so `failed` is what tells about this call.
QByteArray Open_File(const QString &path, bool *failed)
{
    if (failed)
        *failed = false;
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.size() == 0)
        return {};
    // Checked before opening, so nothing is allocated for an oversized file. A file of exactly
    // 67,108,864 bytes is still read.
    if (info.size() > kLargestReadableFile)
        return readFailure(path, QStringLiteral("the file is too large"), failed);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readFailure(path, file.errorString(), failed);
    QByteArray data = file.readAll();
    // readAll() has no error result of its own; without this check the part read before an error
    // would pass as the whole file.
    if (file.error() != QFileDevice::NoError)
        return readFailure(path, file.errorString(), failed);
    return data;
}

bool Save_Settings(const QString &path, const QByteArray &data, Report report)
{
    g_lastError.clear();
    // Returns false so that each failing step can end in one statement; `report` decides only
    // about the notice, not about g_lastError.
    auto fail = [&](const QString &reason) {
        g_lastError = reason;
        if (report == Report::Tell)
            Notice(QStringLiteral("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("the folder could not be created"));
    // QSaveFile writes to a temporary file and replaces the target in commit(), so the earlier
    // settings survive a failure at any step before that.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(data) != data.size()) {
        // Taken first, because cancelWriting() puts an error text of its own in place of the
        // cause.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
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
    // The builders count on three header bytes: the type byte then stands at position 3.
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
    // Layout: header at 0..2, type at 3, bank at 4, slot at 5, packed record from 6, then the end
    // byte. Bank 31, slot 15 gives 02 1F 0F after the header.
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
    // No bank or slot here: the packed record starts at position 4, two bytes earlier than in a
    // program dump.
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

void Send_Write_Program(const QVL_PROGRAM &program, int bank, int prog, bool refresh)
{
    // Built first because an empty message is the sign to stop. The record goes into its bank
    // before updateProgramBanks, so that a refresh finds the new program there.
    const QByteArray message = Format_T5_PROGRAM(program, bank, prog);
    if (message.isEmpty())
        return; // a slot outside the banks or a record that is not whole: nothing changes
    Declaration_Module::MIDIOutXBuffer = message;
    PUSHpr(program, bank, prog);
    if (refresh)
        SysexHooks::updateProgramBanks(bank);
    Services::sendSysex(message);
}

void Send_Edit_Program(const QVL_PROGRAM &program, bool show)
{
    // One sender for the whole editor: the program model's, which also keeps the sequencer
    // running on the instrument while it plays.
    Declaration_Module::EVL_EDIT.Send_Edit_Program(program, show);
}

} // namespace ZZZZZ
