// Programs imported into the library from a file (Load, Import, a dropped file): a library
// file, a single program (4096, 4693 or 4695 bytes) or a SysEx file of program dumps, with the
// sort question answered OK, NO or Cancel. Whatever the bytes, the library only ever gains
// whole items in categories it has, never more items than the file holds programs, nothing
// after Cancel, and every item packs into a dump and back unchanged.
//
// Besides, a well-formed file of program dumps the editor could meet (programs of arbitrary
// bytes and categories, other messages between them) is imported, and the library gains exactly
// its programs, in file order, in the categories stated below.
//
// Input: one byte (the answer to the sort question, the current category, and on 0x80 the
// well-formed road), then the file in the compact form, or the choices of the file made.
#include "fuzz/support/FuzzSupport.h"

#include "library/LibraryImport.h"
#include "library/LibraryServices.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "core/QuestionBox.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"

namespace {

qint64 itemCount(const Library_Class &library)
{
    qint64 n = 0;
    for (int c = 0; c < Library_Class::Categories; ++c)
        n += library.getCatSize(c);
    return n;
}

// ---- what an import of program dumps yields, as this test states it ------------------------
// A file that is one program dump alone is a single program: it goes into the category its byte
// 179 names, or 0 when that is above 15, without a question. A file of several messages asks
// whether to sort: Cancel adds nothing; OK puts each program dump's program into the category
// byte 179 names (0 when that is above 30), No into the current category. Other messages add
// nothing. An item's byte 179 is its category.
void wellFormed(const uint8_t *data, size_t size, int answer, qint64 current)
{
    Fuzz::Draw draw(data, size);
    const QList<QByteArray> others = {QByteArray::fromHex("F07E000602F7"), QByteArray::fromHex("F0105A0F0102F7"),
                                      QByteArray::fromHex("F0105A5C00F7")};
    QByteArray file;
    QList<QByteArray> programs;
    int messages = 0;
    for (int n = draw.below(5) + 1; n > 0; --n) {
        if (draw.chance(2)) {
            file += others.at(draw.below(int(others.size())));
            ++messages;
        }
        QByteArray program = draw.record(Library_Class::ItemSize, {});
        program[179] = char(draw.chance(6) ? draw.below(31) : draw.byte());
        programs << program;
        file += Fuzz::dumpOfProgram(program, draw.below(32), draw.below(16));
        ++messages;
    }
    // Packed bytes that happen to spell the library's open marker make another kind of file.
    if (file.contains("rir-5   Libr>"))
        return;
    NewLibrary_Module::resetLibrary();
    Library_Class &library = NewLibrary_Module::PLIB();
    library.Current_Cat = current;
    Fuzz::box().clear();
    Fuzz::box().push(answer);
    LibraryImport::Import_Data(file);

    QList<QByteArray> wanted[Library_Class::Categories];
    const bool single = messages == 1;
    for (QByteArray program : programs) {
        if (!single && answer == QuestionBox::Cancel)
            break;
        const int byte = quint8(program.at(179));
        const int category = single ? (byte > 15 ? 0 : byte)
                                    : answer == QuestionBox::Ok ? (byte > 30 ? 0 : byte) : int(current);
        program[179] = char(category);
        wanted[category] << program;
    }
    for (int c = 0; c < Library_Class::Categories; ++c)
        Fuzz::check(library.DATAS(c) == wanted[c].join(), "the import did not give the file's programs",
                    QStringLiteral("category %1: %2 wanted, %3 imported").arg(c).arg(wanted[c].size()).arg(library.getCatSize(c)));
    Fuzz::check(single == Fuzz::box().questions().isEmpty(), "the sort question was asked for a single program, or not for a file");
}

} // namespace

void Fuzz::targetSetUp()
{
    LibraryServices::install();
}

namespace {

// The first byte of an input of the well-formed road with this answer and current category.
QByteArray madeRoad(int answer, int current)
{
    for (int b = 0x80; b <= 0xFF; ++b)
        if (b % 3 == answer && b / 3 % Library_Class::Categories == current)
            return QByteArray(1, char(b));
    return {};
}

} // namespace

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    QByteArray sysex;
    for (int i = 0; i < 3; ++i)
        sysex += ZZZZZ::Format_T5_PROGRAM_Data(Fuzz::program(QStringLiteral("Import %1").arg(i), i * 7), 0, i);
    const QByteArray single = Fuzz::program(QStringLiteral("Single"), 4);
    Library_Class library;
    QByteArray item = single;
    library.AddItem(item, 2);
    return {
        {QStringLiteral("sysex-ok"), char(QuestionBox::Ok) + Fuzz::fold(sysex)},
        {QStringLiteral("sysex-no"), char(QuestionBox::No) + Fuzz::fold(sysex)},
        {QStringLiteral("record"), char(QuestionBox::Ok) + Fuzz::fold(single)},
        {QStringLiteral("edit-dump"), char(QuestionBox::Ok) + Fuzz::fold(ZZZZZ::Format_T5_PROGRAM_Edit_Data(single))},
        {QStringLiteral("library-file"), char(QuestionBox::Ok) + Fuzz::fold(library.file_LibCollect())},
        // Well-formed files of dumps: three programs sorted (one whose category byte names no
        // category), one alone, two with a message between put into the current category.
        {QStringLiteral("made-sorted"), madeRoad(QuestionBox::Ok, 3) + QByteArray::fromHex("0002" "03" "41" "4243" "44" "07" "14" "0000" "0000"
                                                                                    "03" "00" "61" "00" "07" "40" "0001" "0002")},
        {QStringLiteral("made-single"), madeRoad(QuestionBox::No, 0) + QByteArray::fromHex("0000" "00" "02" "17")},
        {QStringLiteral("made-current"), madeRoad(QuestionBox::No, 6) + QByteArray::fromHex("0001" "00" "0101" "0e")},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] { NewLibrary_Module::resetLibrary(); });
    if (size < 1)
        return 0;
    const int answer = data[0] % 3; // Cancel, OK, NO
    if (data[0] & 0x80) {
        wellFormed(data + 1, size - 1, answer, data[0] / 3 % Library_Class::Categories);
        return 0;
    }
    const QByteArray content = Fuzz::unfold(data + 1, size - 1, 256 * 1024);
    NewLibrary_Module::resetLibrary();
    Library_Class &library = NewLibrary_Module::PLIB();
    library.Current_Cat = data[0] / 3 % Library_Class::Categories;
    Fuzz::clearNotices();
    Fuzz::box().clear();
    Fuzz::box().push(answer);
    LibraryImport::Import_Data(content);

    const qint64 added = itemCount(library);
    // At most one item per 4096 bytes of the file, whatever road it took; a library file with up
    // to a front's bytes (159) gone between two programs' names, which of the two lost them not
    // told, gives both, as they read (one of them holding bytes of the other): one more there.
    const bool readBothWays = Fuzz::notices().join(u'|').contains(QStringLiteral("one of them holds bytes of the other"));
    Fuzz::check(added <= (content.size() + (readBothWays ? 159 : 0)) / Library_Class::ItemSize,
                "more items than the file can hold");
    const bool asked = !Fuzz::box().questions().isEmpty();
    if (asked && answer == QuestionBox::Cancel)
        Fuzz::check(added == 0, "items were added after Cancel");
    for (int c = 0; c < Library_Class::Categories; ++c) {
        const QByteArray &items = library.DATAS(c);
        Fuzz::check(items.size() % Library_Class::ItemSize == 0, "a category holds a piece of an item");
        for (qint64 i = 0; i < library.getCatSize(c); ++i) {
            const QByteArray item = library.getItem(i, c);
            Fuzz::check(quint8(item.at(179)) == c, "an item's category byte names another category");
            const QByteArray dump = ZZZZZ::Format_T5_PROGRAM_Data(item, 0, 0);
            Fuzz::check(ZUV_Zip::UnPackData(dump) == item, "an imported item does not pack into a dump and back");
        }
    }
    return 0;
}
