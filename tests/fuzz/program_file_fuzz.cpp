// A single-program file (".rir5_prog" or ".syx": a bare record, an edit-buffer dump or a program
// dump) opened with Load Program or dropped on the program editor. Whatever the bytes, a program
// that is taken becomes the edit program whole and is sent as one edit-buffer dump of exactly
// that program, and the edit program saved with Save Program opens again as the same program.
// Which files are taken, the program each gives and the dump sent are compared with the file
// layout stated below, not with the loader's own unpacking.
//
// Input: one byte choosing the road (even: the open dialog, odd: a drop on the editor), then the
// file in the compact form.
#include "fuzz/support/FuzzSupport.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "sysex/File_Manager.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"

namespace {

QList<QByteArray> &sent()
{
    static QList<QByteArray> s;
    return s;
}

void resetEdit()
{
    Declaration_Module::EVL_EDIT.INITIALIZE();
    Declaration_Module::EVL_EDIT.SetNameA(QByteArray("before the file"));
    sent().clear();
}

// The record as the editor holds it once shown: showing a program reads its category, which
// puts a category byte above 15 back to 0 in the editor's copy, while the dump sent carries the
// file's byte.
QByteArray asShown(const QByteArray &record)
{
    QVL_PROGRAM program;
    program.SetData(record);
    program.Cat();
    return program.GetData();
}

// ---- the program a file gives, as this test states it ------------------------------------------
// A file of 4096 bytes is the program record. A file of 4097 or 4693..4696 bytes holds one
// message: from its first F0 to its first F7 from byte 14 on (none when that F7 comes first); a
// message of 4096 bytes is the record itself, one of 4693 or 4695 bytes a dump (FuzzSupport).
// Any other file gives nothing. The dump sent is the edit-buffer dump of the program as the file
// gave it (F0 10 5A 03, the packed bytes, F7).
QByteArray programOfFile(const QByteArray &file)
{
    const qsizetype n = file.size();
    if (n == 4096)
        return file;
    if (n != 4097 && (n < Fuzz::kEditDumpBytes || n > Fuzz::kProgramDumpBytes + 1))
        return {};
    const qsizetype open = file.indexOf(char(0xF0));
    const qsizetype close = file.indexOf(char(0xF7), 14);
    if (open < 0 || close <= open + 1)
        return {};
    const QByteArray message = file.mid(open, close - open + 1);
    return message.size() == 4096 ? message : Fuzz::programOfDump(message);
}

QByteArray editDumpOf(const QByteArray &program)
{
    return QByteArray::fromHex("F0105A03") + Fuzz::dumpOfProgram(program, 0, 0).mid(6);
}

void open(const QString &path, bool drop)
{
    if (drop) {
        File_Manager::Drop_File(path, QStringLiteral("ProgEdit"), 0);
    } else {
        Fuzz::answerDialogWith(path);
        File_Manager::Load_RAM_Program_As();
    }
}

} // namespace

void Fuzz::targetSetUp()
{
    Services::sendSysex = [](const QByteArray &m) { sent().append(m); return true; };
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    const QByteArray record = Fuzz::program(QStringLiteral("Program file"), 6);
    return {
        {QStringLiteral("record"), '\0' + Fuzz::fold(record)},
        {QStringLiteral("edit-dump"), '\0' + Fuzz::fold(ZZZZZ::Format_T5_PROGRAM_Edit_Data(record))},
        {QStringLiteral("program-dump"), '\1' + Fuzz::fold(ZZZZZ::Format_T5_PROGRAM_Data(record, 3, 9))},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] {
        sent().clear();
    });
    if (size < 1)
        return 0;
    const bool drop = data[0] & 1;
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 16 * 1024);
    Fuzz::putDataFile(QStringLiteral("opened.rir5_prog"), bytes);
    resetEdit();
    const QByteArray before = Declaration_Module::EVL_EDIT.GetData();
    open(Fuzz::dataFolder() + QStringLiteral("opened.rir5_prog"), drop);
    const QByteArray edit = Declaration_Module::EVL_EDIT.GetData();
    Fuzz::check(edit.size() == 4096, "the edit program is not a whole record");
    const QByteArray program = programOfFile(bytes);
    if (sent().isEmpty()) {
        Fuzz::check(program.isEmpty(), "a file holding a program was not taken");
        Fuzz::check(edit == before, "a file that was not taken changed the edit program");
        return 0;
    }
    Fuzz::check(!program.isEmpty(), "a file holding no program was taken");
    Fuzz::check(edit == asShown(program), "the edit program is not the program the file holds");
    Fuzz::check(sent().size() == 1 && sent().first() == editDumpOf(program), "the dump sent is not the edit-buffer dump of the file's program");

    const QString saved = Fuzz::dataFolder() + QStringLiteral("saved.rir5_prog");
    Fuzz::answerDialogWith(saved);
    Fuzz::check(File_Manager::Save_Single_Program_As(ZZZZZ::Format_T5_PROGRAM_Edit(Declaration_Module::EVL_EDIT),
                                                     QStringLiteral("saved")),
                "the edit program could not be saved");
    resetEdit();
    open(saved, drop);
    Fuzz::check(Declaration_Module::EVL_EDIT.GetData() == edit, "program save and open differ");
    return 0;
}
