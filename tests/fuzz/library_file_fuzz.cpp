// The library file (".rir5_lib") and its store ("zedave.ini"): whatever the bytes, a load takes
// every item or none, and a library that was taken saves into a file that loads back into the
// same items (category by category, byte for byte) and the same category names.
//
// Input: one byte choosing the road (0: the file as the Load command reads it, 1: the store
// read at start, then written at quit and read at the next start), then the file in the compact
// form (FuzzSupport.h).
#include "fuzz/support/FuzzSupport.h"

#include "library/LibraryServices.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "sysex/ZUV_FileL_Module.h"

#include <QFile>

namespace {

QString describeDifference(const Library_Class &a, const Library_Class &b)
{
    for (int c = 0; c < Library_Class::Categories; ++c) {
        if (a.DATAS(c) != b.DATAS(c))
            return QStringLiteral("category %1: %2 items before, %3 after").arg(c).arg(a.getCatSize(c)).arg(b.getCatSize(c));
        if (a.Cat_Label[c] != b.Cat_Label[c])
            return QStringLiteral("name of category %1: \"%2\" before, \"%3\" after").arg(c).arg(a.Cat_Label[c], b.Cat_Label[c]);
    }
    return {};
}

// Saved and loaded again, the library must come back the same.
void checkRoundTrip(const Library_Class &loaded)
{
    const QByteArray file = loaded.file_LibCollect();
    Fuzz::check(!file.isEmpty(), "a library with items saved as an empty file");
    Library_Class again;
    Fuzz::check(again.file_Load(file), "the library's own file was refused");
    const QString difference = describeDifference(loaded, again);
    Fuzz::check(difference.isEmpty(), "library save and load differ", difference);
    Fuzz::check(again.file_LibCollect() == file, "a library's file changed on its second save");
}

void loadAsFile(const QByteArray &bytes)
{
    Library_Class library;
    if (!library.file_Load(bytes)) {
        Fuzz::check(!library.hasAnyItem(), "a refused library file left items behind");
        return;
    }
    Fuzz::check(library.hasAnyItem(), "a library file was taken without an item");
    for (int c = 0; c < Library_Class::Categories; ++c)
        Fuzz::check(library.DATAS(c).size() % Library_Class::ItemSize == 0, "a category holds a piece of an item");
    checkRoundTrip(library);
}

void loadAsStore(const QByteArray &bytes)
{
    const QString store = Library_Class::AutoSaveName();
    Fuzz::removeDataFile(store + QStringLiteral(".bad"));
    Fuzz::putDataFile(store, bytes);
    Fuzz::clearNotices();
    NewLibrary_Module::makeLibrary();
    Library_Class &first = NewLibrary_Module::PLIB();
    if (!first.hasAnyItem()) {
        // Not taken: either nothing to take, or the file is kept aside for the user.
        const bool kept = QFile::exists(Fuzz::dataFolder() + store + QStringLiteral(".bad"));
        Fuzz::check(bytes.isEmpty() || kept || !QFile::exists(Fuzz::dataFolder() + store)
                        || Library_Class().file_Load(bytes),
                    "a store that was not taken is neither empty nor kept aside");
        return;
    }
    checkRoundTrip(first);
    // The quit writes it, the next start reads it.
    Fuzz::check(first.PreSave_Lib(), "the library store could not be written");
    const Library_Class before = first;
    Fuzz::clearNotices();
    NewLibrary_Module::makeLibrary();
    const QString difference = describeDifference(before, NewLibrary_Module::PLIB());
    Fuzz::check(difference.isEmpty(), "the library store differs after a quit and a start", difference);
    Fuzz::check(Fuzz::notices().isEmpty(), "the library's own store was told as damaged", Fuzz::notices().join('|'));
}

} // namespace

void Fuzz::targetSetUp()
{
    LibraryServices::install();
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    Library_Class one;
    QByteArray a = Fuzz::program(QStringLiteral("Warm Pad"), 3);
    one.AddItem(a, 3);
    Library_Class three;
    for (int i = 0; i < 3; ++i) {
        QByteArray r = Fuzz::program(QStringLiteral("Item %1").arg(i));
        three.AddItem(r, i * 9);
    }
    three.Cat_Label[17] = QStringLiteral("Drones");
    const QByteArray oneFile = one.file_LibCollect();
    const QByteArray threeFile = three.file_LibCollect();
    return {
        {QStringLiteral("one-item-file"), '\0' + Fuzz::fold(oneFile)},
        {QStringLiteral("three-items-file"), '\0' + Fuzz::fold(threeFile)},
        {QStringLiteral("one-item-store"), '\1' + Fuzz::fold(oneFile)},
        {QStringLiteral("three-items-store"), '\1' + Fuzz::fold(threeFile)},
        {QStringLiteral("cut-short"), '\0' + Fuzz::fold(threeFile.left(threeFile.size() / 2))},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] { NewLibrary_Module::resetLibrary(); });
    if (size < 1)
        return 0;
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 256 * 1024);
    if (data[0] & 1)
        loadAsStore(bytes);
    else
        loadAsFile(bytes);
    return 0;
}
