// The library module's captions, and the snapshot list with its file: what is named and kept,
// byte for byte.
#include "LibraryFixture.h"

#include "core/Declaration_Module.h"
#include "library/LibraryServices.h"
#include "library/QSnapShots.h"
#include "support/TestSupport.h"
#include "sysex/File_Manager.h"
#include "sysex/SysexHooks.h"

#include <QDir>
#include <QFile>

namespace {

QVL_PROGRAM namedProgram(const QByteArray &name, int category = 0)
{
    QVL_PROGRAM p;
    // A default-constructed program is not a whole record and AddSnapShot ignores it, so this must
    // run before the program can serve as a snapshot.
    p.INITIALIZE();
    p.SetNameA(name);
    p.SetCat(category);
    return p;
}

} // namespace

class LibraryServices_ : public LibraryFixture
{
protected:
    int beeps = 0;
    void SetUp() override
    {
        LibraryFixture::SetUp();
        LibraryServices::install();
        SysexHooks::beep = [this] { ++beeps; };
        // The snapshot list is static and outlives a single test; emptying it here lets the tests
        // check absolute counts and indexes.
        QSnapShots::clear();
        QSnapShots::SnapPrg.clear();
    }
};

TEST_F(LibraryServices_, CaptionsOfBanksAndSlots)
{
    using namespace NewLibrary_Module;
    struct Row { qint64 bank, program; const char *shortName, *longName, *bankProg, *shortLabel; };
    // Banks and programs count from zero but captions from one, with letters after 9: bank 9 gives
    // A, and bank 31 is the sixteenth factory bank, G. Only the short label pads the program to
    // two digits, so program 2 shows as 03.
    const Row rows[] = {
        {0, 0, "U-1", "USER 1", "U-1 Prog 1", "U-1 01"},
        {9, 2, "U-A", "USER A", "U-A Prog 3", "U-A 03"},
        {16, 15, "F-1", "FACTORY 1", "F-1 Prog 16", "F-1 16"},
        {31, 15, "F-G", "FACTORY G", "F-G Prog 16", "F-G 16"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(Bank_Name_Short(r.bank), QString::fromLatin1(r.shortName));
        EXPECT_EQ(Bank_Name_Long(r.bank), QString::fromLatin1(r.longName));
        EXPECT_EQ(Format_BankProg(r.bank, r.program), QString::fromLatin1(r.bankProg));
        EXPECT_EQ(Bank_Prog_Name_Short(r.bank, r.program), QString::fromLatin1(r.shortLabel));
    }
    EXPECT_EQ(Default_Category(0), QStringLiteral("- Not Assigned -"));
    // Numbers just outside the range, on either side, give an empty caption.
    EXPECT_TRUE(Default_Category(16).isEmpty());
    EXPECT_TRUE(Default_Category(-1).isEmpty());
}

// Whole records only; one beep each; the copies share nothing with the program they came from.
TEST_F(LibraryServices_, SnapshotsTakeWholeRecords)
{
    QVL_PROGRAM p = namedProgram("Snap one");
    QSnapShots::AddSnapShot(p);
    p.SetNameA(QByteArray("Changed"));
    // An uninitialized program and a 100-byte block must add nothing and stay silent, so four
    // attempts leave two snapshots and two beeps.
    QSnapShots::AddSnapShot(QVL_PROGRAM());
    SysexHooks::addSnapshot(QByteArray(100, 'x'));
    SysexHooks::addSnapshot(namedProgram("Snap two").Data());
    EXPECT_EQ(QSnapShots::SnapPrgCount, 2);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(QSnapShots::SnapPrg[0].trimName(), QStringLiteral("Snap one"));
    QSnapShots::clear();
    EXPECT_FALSE(QSnapShots::isValid(0));
    EXPECT_TRUE(SysexHooks::snapshots().isEmpty());
}

// Two snapshots save as the open marker, two records and the close marker (8218 bytes); a
// snapshot named like the close marker loads back whole.
TEST_F(LibraryServices_, SnapshotFileRoundTrip)
{
    QSnapShots::AddSnapShot(namedProgram("First"));
    QSnapShots::AddSnapShot(namedProgram("<rir-5   Libr"));
    const QString path = QDir(TestSupport::makeTempDir(QStringLiteral("snaps"))).filePath(QStringLiteral("two.rir5_lib"));
    // The save gets an empty name, so the path has to be queued for the dialog beforehand.
    dialogs.push(path);
    ASSERT_TRUE(File_Manager::Save_Snap_Shots(QString()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // 13 bytes of open marker, 2 x 4096 of records and 13 of close marker make 8218.
    ASSERT_EQ(bytes.size(), 8218);
    EXPECT_TRUE(bytes.startsWith("rir-5   Libr>"));
    EXPECT_TRUE(bytes.endsWith("<rir-5   Libr"));
    EXPECT_EQ(bytes.mid(13, 4096), QSnapShots::SnapPrg[0].Data());

    QSnapShots::clear();
    // Adding the two snapshots already beeped, so the count restarts to measure loading alone, one
    // beep per record.
    beeps = 0;
    dialogs.push(path);
    ASSERT_TRUE(File_Manager::Load_Snap_Shots());
    EXPECT_EQ(QSnapShots::SnapPrgCount, 2);
    EXPECT_EQ(beeps, 2);
    // A loader that stopped at the first match of the close marker would cut this record short at
    // its name.
    EXPECT_EQ(QSnapShots::SnapPrg[1].trimName(), QStringLiteral("<rir-5   Libr"));
}
