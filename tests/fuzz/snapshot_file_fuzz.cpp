// The snapshot file (the Snapshots window's File ▸ Load): a "rir-5   Libr" container of program
// records. Whatever the bytes, only whole records become snapshots, no more than the file
// holds, and the list saved through File ▸ Save loads back as the same snapshots. Snapshots the
// editor could hold (records of arbitrary bytes, the container's markers among them) are saved
// as the layout stated below and load back exactly.
//
// Input: one byte choosing the road (even: the file in the compact form, odd: snapshots made
// from the rest of the input).
#include "fuzz/support/FuzzSupport.h"

#include "library/LibraryServices.h"
#include "library/QSnapShots.h"
#include "sysex/File_Manager.h"
#include "sysex/ZUV_FileL_Module.h"

#include <QFile>

namespace {

QList<QByteArray> loadFile(const QString &path)
{
    QSnapShots::clear();
    Fuzz::answerDialogWith(path);
    File_Manager::Load_Snap_Shots();
    return QSnapShots::records();
}

// ---- the snapshot file, as this test states it ---------------------------------------------------
//   "rir-5   Libr>"   13 bytes
//   the snapshots, 4096 bytes each, in their order
//   "<rir-5   Libr"   13 bytes
void madeSnapshots(const uint8_t *data, size_t size)
{
    Fuzz::Draw draw(data, size);
    const QByteArray open = QByteArrayLiteral("rir-5   Libr>");
    const QByteArray close = QByteArrayLiteral("<rir-5   Libr");
    QList<QByteArray> made;
    QSnapShots::clear();
    for (int n = draw.below(4) + 1; n > 0; --n) {
        QByteArray record = draw.record(4096, {close, open, close + open});
        // A record that starts with the close marker's text cannot be told from the marker, and
        // no program starts so (its first bytes are voice parameters).
        if (record.startsWith(close))
            record[0] = '\0';
        made << record;
        QVL_PROGRAM program;
        program.SetData(record);
        QSnapShots::AddSnapShot(program);
    }
    const QString saved = Fuzz::dataFolder() + QStringLiteral("made.rir5_lib");
    Fuzz::answerDialogWith(saved);
    Fuzz::check(File_Manager::Save_Snap_Shots(QString()), "the snapshots could not be saved");
    QFile file(saved);
    Fuzz::check(file.open(QIODevice::ReadOnly) && file.readAll() == open + made.join() + close,
                "the snapshot file written is not the layout of its snapshots");
    const QList<QByteArray> read = loadFile(saved);
    Fuzz::check(read == made, "the snapshots read are not the snapshots written",
                QStringLiteral("%1 written, %2 read").arg(made.size()).arg(read.size()));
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
        {QStringLiteral("two-snapshots"), '\0' + Fuzz::fold(makeContainer(TagLibrary, two))},
        {QStringLiteral("no-close"), '\0' + Fuzz::fold(openMarker(TagLibrary) + two)},
        {QStringLiteral("made-two"), QByteArray::fromHex("01" "0001" "0300" "41424344" "00" "0010" "00")},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] {
        QSnapShots::clear();
    });
    if (size < 1)
        return 0;
    if (data[0] & 1) {
        madeSnapshots(data + 1, size - 1);
        return 0;
    }
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 256 * 1024);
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
