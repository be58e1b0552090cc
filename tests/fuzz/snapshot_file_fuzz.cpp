// The snapshot file (the Snapshots window's File ▸ Load): a "rir-5   Libr" container of program
// records. Whatever the bytes, only whole records become snapshots, no more than the file
// holds, and the list saved through File ▸ Save loads back as the same snapshots.
//
// Input: the file in the compact form.
#include "fuzz/support/FuzzSupport.h"

#include "library/LibraryServices.h"
#include "library/QSnapShots.h"
#include "sysex/File_Manager.h"
#include "sysex/ZUV_FileL_Module.h"

namespace {

QList<QByteArray> loadFile(const QString &path)
{
    QSnapShots::clear();
    Fuzz::answerDialogWith(path);
    File_Manager::Load_Snap_Shots();
    return QSnapShots::records();
}

} // namespace

void Fuzz::targetSetUp()
{
    LibraryServices::install();
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    using namespace ZUV_FileL_Module;
    const QByteArray two = Fuzz::program(QStringLiteral("Snap A")) + Fuzz::program(QStringLiteral("Snap B"), 5);
    return {
        {QStringLiteral("two-snapshots"), Fuzz::fold(makeContainer(TagLibrary, two))},
        {QStringLiteral("no-close"), Fuzz::fold(openMarker(TagLibrary) + two)},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] {
        QSnapShots::clear();
    });
    const QByteArray bytes = Fuzz::unfold(data, size, 256 * 1024);
    Fuzz::putDataFile(QStringLiteral("opened.rir5_lib"), bytes);
    const QList<QByteArray> first = loadFile(Fuzz::dataFolder() + QStringLiteral("opened.rir5_lib"));
    Fuzz::check(first.size() <= bytes.size() / 4096, "more snapshots than the file can hold");
    if (first.isEmpty())
        return 0;
    const QString saved = Fuzz::dataFolder() + QStringLiteral("saved.rir5_lib");
    Fuzz::answerDialogWith(saved);
    Fuzz::check(File_Manager::Save_Snap_Shots(QString()), "the snapshots could not be saved");
    const QList<QByteArray> again = loadFile(saved);
    Fuzz::check(again == first, "snapshot save and load differ",
                QStringLiteral("%1 snapshots before, %2 after").arg(first.size()).arg(again.size()));
    return 0;
}
