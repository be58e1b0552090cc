// Programs imported into the library from a file (Load, Import, a dropped file): a library
// file, a single program (4096, 4693 or 4695 bytes) or a SysEx file of program dumps, with the
// sort question answered OK, NO or Cancel. Whatever the bytes, the library only ever gains
// whole items in categories it has, never more items than the file holds programs, nothing
// after Cancel, and every item packs into a dump and back unchanged.
//
// Input: one byte (the answer to the sort question), then the file in the compact form.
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

} // namespace

void Fuzz::targetSetUp()
{
    LibraryServices::install();
}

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
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] { NewLibrary_Module::resetLibrary(); });
    if (size < 1)
        return 0;
    const int answer = data[0] % 3; // Cancel, OK, NO
    const QByteArray content = Fuzz::unfold(data + 1, size - 1, 256 * 1024);
    NewLibrary_Module::resetLibrary();
    Library_Class &library = NewLibrary_Module::PLIB();
    library.Current_Cat = data[0] / 3 % Library_Class::Categories;
    Fuzz::box().clear();
    Fuzz::box().push(answer);
    LibraryImport::Import_Data(content);

    const qint64 added = itemCount(library);
    // At most one item per 4096 bytes of the file, whatever road it took.
    Fuzz::check(added <= content.size() / Library_Class::ItemSize, "more items than the file can hold");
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
