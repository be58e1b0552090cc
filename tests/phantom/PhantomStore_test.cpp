// The collection file: the start-up store, what a file must look like to be taken, names, and
// what a rejected file leaves behind.
#include "PhantomFixture.h"

#include "core/App.h"
#include "core/Miscellenous.h"

#include <QDir>
#include <QFileInfo>

namespace {

QByteArray names(const QList<QByteArray> &lines)
{
    QByteArray b;
    for (const QByteArray &l : lines)
        b += l + "\r\n";
    return b;
}

} // namespace

using PhantomStore = PhantomFixture;

TEST_F(PhantomStore, EmptyDataFolderStartsWithOneInitialBankSavedAs65564Bytes)
{
    EXPECT_EQ(phc().uCount, 0);
    EXPECT_EQ(phc().BANK_NAME.value(0), QStringLiteral("INITIAL PROGRAMS"));
    ASSERT_TRUE(phc().PreSave_PHANTOM(storePath()));
    const QByteArray file = readFile(storePath());
    ASSERT_EQ(file.size(), 65564);
    EXPECT_EQ(file.mid(65536, 10), QByteArray("endofbanks"));
    EXPECT_EQ(file.mid(65546, 16), QByteArray("INITIAL PROGRAMS"));
    EXPECT_EQ(file.mid(65562), QByteArray("\r\n"));
    QVL_PROGRAM blank;
    blank.INITIALIZE();
    EXPECT_EQ(file.left(4096), blank.Data());
    EXPECT_TRUE(box.notices().isEmpty());
}

TEST_F(PhantomStore, StoreAtStartIsTakenOrKeptAsBad)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int banks;          // -1: rejected
        QStringList bankNames;
        bool damaged = false; // its whole banks are taken, a copy kept as ".bad" and the user told
    };
    const QByteArray b0 = bank(1), b1 = bank(2);
    const QList<Case> cases = {
        {"marker at 65,535", b0.left(65535) + "endofbanks" + names({"A"}), -1, {}},
        {"marker at 65,536", b0 + "endofbanks" + names({"Pads"}), 1, {"Pads"}},
        {"no name line", b0 + "endofbanks", 1, {"BANK 1"}},
        {"third name empty", b0 + b1 + b0 + "endofbanks" + names({"One", "Two", ""}), 3, {"One", "Two", "BANK 3"}},
        {"trailing partial bank dropped", b0 + b1.left(100) + "endofbanks" + names({"X"}), 1, {"X"}, true},
        {"no marker", b0 + b1, 2, {"BANK 1", "BANK 2"}, true},
        {"short", QByteArray(100, 'x'), -1, {}},
    };
    // Copies kept before (the user's, or of an earlier damaged store) are never replaced: the
    // store goes aside under the next free name, and the notice names it.
    const QString older = storePath() + QStringLiteral(".bad"), older2 = storePath() + QStringLiteral(".bad-2");
    const QString kept = storePath() + QStringLiteral(".bad-3");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        box.clear();
        writeFile(older, "an older copy");
        writeFile(older2, "another older copy");
        writeFile(storePath(), c.bytes);
        FileH::makePhC();
        if (c.banks < 0) {
            EXPECT_EQ(phc().uCount, 0);
            EXPECT_EQ(phc().BANK_NAME.value(0), QStringLiteral("INITIAL PROGRAMS"));
            EXPECT_EQ(readFile(storePath()), c.bytes); // there until the new collection is written
        } else {
            EXPECT_EQ(phc().uCount, c.banks - 1);
            EXPECT_EQ(phc().BANK_NAME, c.bankNames);
            EXPECT_EQ(phc().DATA.value(0), b0);
        }
        const bool setAside = c.banks < 0 || c.damaged;
        EXPECT_EQ(readFile(kept), setAside ? c.bytes : QByteArray());
        EXPECT_EQ(readFile(older), QByteArray("an older copy"));
        EXPECT_EQ(readFile(older2), QByteArray("another older copy"));
        ASSERT_EQ(box.notices().size(), setAside ? 1 : 0);
        if (setAside) {
            EXPECT_TRUE(box.notices().first().contains(QStringLiteral("kept as \"rir5phantombanks.dat.bad-3\"")))
                << qPrintable(box.notices().first());
        }
        QFile::remove(older2);
        QFile::remove(kept);
    }
}

TEST_F(PhantomStore, ProgramNamedEndofbanksSurvivesSaveAndLoad)
{
    QByteArray b = bank(3);
    b.replace(2 * 4096 + 159, 20, QByteArray("endofbanks").leftJustified(20, ' '));
    b.replace(0, 10, "endofbanks"); // also at the very start of the bank
    phc().add_Bank(b, QStringLiteral("Tricky"));
    phc().add_Bank(bank(4), QStringLiteral("Élan"));
    ASSERT_TRUE(phc().PreSave_PHANTOM(storePath()));
    FileH::makePhC();
    ASSERT_EQ(phc().uCount, 2);
    EXPECT_EQ(phc().DATA.at(1), b);
    EXPECT_EQ(phc().DATA.at(2), bank(4));
    EXPECT_EQ(phc().BANK_NAME, QStringList({"INITIAL PROGRAMS", "Tricky", "Élan"}));
}

TEST_F(PhantomStore, AddBankChecksSizeNamesShortNamesByNumberAndKeepsLineBreaksOut)
{
    phc().add_Bank(QByteArray(65535, 'a'), QStringLiteral("short"));
    phc().add_Bank(QByteArray(65537, 'a'), QStringLiteral("long"));
    EXPECT_EQ(phc().uCount, 0);
    phc().add_Bank(bank(5), QStringLiteral("ab"));
    phc().add_Bank(bank(6), QStringLiteral("line\r\nbreak"));
    EXPECT_EQ(phc().BANK_NAME.value(1), QStringLiteral("2"));
    EXPECT_EQ(phc().BANK_NAME.value(2), QStringLiteral("line  break"));
    EXPECT_EQ(phc().get_prgData(1, 15), bank(5).mid(61440));
}

TEST_F(PhantomStore, EmptyCollectionLeavesStoreUntouched)
{
    writeFile(storePath(), "previous");
    phc().uCount = -1;
    phc().DATA.clear();
    phc().BANK_NAME.clear();
    EXPECT_TRUE(phc().PreSave_PHANTOM(storePath()));
    EXPECT_EQ(readFile(storePath()), QByteArray("previous"));
}

TEST_F(PhantomStore, FailedSaveIsReportedToTheCaller)
{
    // A folder where the file should be makes the write fail.
    const QString dirAsFile = tempPath(QStringLiteral("blocked"));
    QDir().mkpath(dirAsFile);
    EXPECT_FALSE(phc().PreSave_PHANTOM(dirAsFile, true));
    EXPECT_EQ(box.notices().size(), 1);
}

TEST_F(PhantomStore, LoadingANonCollectionChangesNothingAndTellsSo)
{
    bind();
    phc().add_Bank(bank(7), QStringLiteral("Keep"));
    const QList<QByteArray> before = phc().DATA;
    const QString bad = tempPath(QStringLiteral("bad.rir_5_banks"));
    writeFile(bad, bank(8)); // a raw bank, not a collection: without the marker it may be anything
    dialogs.push(bad);
    phc().menu_FileLoadBankCollectionFile();
    EXPECT_EQ(phc().DATA, before);
    EXPECT_EQ(phc().uCount, 1);
    EXPECT_EQ(bankList.RowCount(), 2);
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_EQ(box.notices().first(), QStringLiteral("This file is not a bank collection; nothing was loaded."));

    // A real collection file replaces the collection and rebuilds the lists.
    const QString good = tempPath(QStringLiteral("good.rir_5_banks"));
    writeFile(good, bank(1) + bank(2) + bank(3) + "endofbanks" + names({"A", "B", "C"}));
    dialogs.push(good);
    phc().menu_FileLoadBankCollectionFile();
    EXPECT_EQ(phc().uCount, 2);
    ASSERT_EQ(bankList.RowCount(), 3);
    EXPECT_EQ(bankList.Cell(2, 0), QStringLiteral("3."));
    EXPECT_EQ(bankList.Cell(2, 1), QStringLiteral("C"));
    EXPECT_GE(bankList.ListIndex(), 0);
}

TEST_F(PhantomStore, NewCollectionOnlyAfterNoOrARealSave)
{
    bind();
    phc().add_Bank(bank(7), QStringLiteral("Keep"));
    const QList<QByteArray> before = phc().DATA;

    box.push(QuestionBox::Cancel);
    phc().menu_EditNewCollection();
    EXPECT_EQ(phc().DATA, before);

    box.push(QuestionBox::Ok); // Yes, then the save dialog cancelled
    dialogs.push(QString());
    phc().menu_EditNewCollection();
    EXPECT_EQ(phc().DATA, before);

    const QString saved = tempPath(QStringLiteral("kept.rir_5_banks"));
    box.push(QuestionBox::Ok);
    dialogs.push(saved);
    phc().menu_EditNewCollection();
    EXPECT_EQ(readFile(saved).size(), 2 * 65536 + 10 + 18 + 6);
    EXPECT_EQ(phc().uCount, 0);
    EXPECT_EQ(bankList.RowCount(), 1);

    phc().add_Bank(bank(9), QStringLiteral("Again"));
    box.push(QuestionBox::No);
    phc().menu_EditNewCollection();
    EXPECT_EQ(phc().uCount, 0);
    EXPECT_EQ(phc().BANK_NAME, QStringList({"INITIAL PROGRAMS"}));
    EXPECT_EQ(progList.RowCount(), 16);
}

TEST_F(PhantomStore, StartAndConfirmedQuitWriteTheStoreOfOneInitialBank)
{
    // As the application wires the two steps.
    Services::makePhantomBanks = [] { FileH::makePhC(); };
    Services::savePhantomBanks = [] { return FileH::PhC().PreSave_PHANTOM(FileH::PhC().Path_PhantomData()); };
    Services::askYesNo = [](const QString &) { return true; };
    QFile::remove(storePath());
    Miscellenous::QUITED = false;
    App::Event_Open();
    EXPECT_EQ(phc().BANK_NAME, QStringList({"INITIAL PROGRAMS"}));
    EXPECT_FALSE(Miscellenous::QuitApp());
    Miscellenous::QUITED = false;
    const QByteArray file = readFile(storePath());
    ASSERT_EQ(file.size(), 65564);
    EXPECT_EQ(file.mid(65536), QByteArray("endofbanksINITIAL PROGRAMS\r\n"));
}

// A store that is there but cannot be read is never written over: the run works on a new
// collection, and the quit names the store with its reason and asks.
TEST_F(PhantomStore, UnreadableStoreIsNeverWrittenOverAndTheQuitNamesIt)
{
    QStringList told;
    Services::tellUser = [&told](const QString &t) { told << t; };
    QStringList questions;
    Services::askYesNo = [&questions](const QString &q) {
        questions << q;
        return true;
    };
    Services::savePhantomBanks = [] { return FileH::PhC().PreSave_PHANTOM(FileH::PhC().Path_PhantomData()); };
    ASSERT_TRUE(QDir().mkpath(storePath() + QStringLiteral("/inside"))); // a folder in its place
    FileH::makePhC();
    EXPECT_EQ(phc().BANK_NAME, QStringList({"INITIAL PROGRAMS"}));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("rir5phantombanks.dat"))) << qPrintable(told.first());
    phc().add_Bank(bank(2), QStringLiteral("Made in this run"));
    Miscellenous::QUITED = false;
    EXPECT_FALSE(Miscellenous::QuitApp()); // quit anyway: yes
    Miscellenous::QUITED = false;
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].contains(QStringLiteral("phantom banks (rir5phantombanks.dat): could not be read at "
                                                     "start and was not overwritten")))
        << qPrintable(questions[1]);
    EXPECT_TRUE(QFileInfo(storePath()).isDir());
    EXPECT_FALSE(QFile::exists(storePath() + QStringLiteral(".bad")));
    QDir(storePath()).removeRecursively();
}

// Whatever the editor writes it reads back: 1,100 banks (72 MB, beyond the 64 MiB once refused)
// survive the quit's write and the next start, and load again from a collection file.
TEST_F(PhantomStore, ElevenHundredBanksRoundTrip)
{
    constexpr int Banks = 1100;
    const QByteArray b = bank(9);
    for (int n = 1; n < Banks; ++n)
        phc().add_Bank(b, QStringLiteral("Bank %1").arg(n));
    ASSERT_TRUE(phc().PreSave_PHANTOM(storePath()));
    const qint64 size = QFileInfo(storePath()).size();
    ASSERT_GT(size, 64LL * 1024 * 1024);
    FileH::makePhC();
    EXPECT_EQ(phc().uCount, Banks - 1);
    EXPECT_EQ(phc().BANK_NAME.value(Banks - 1), QStringLiteral("Bank %1").arg(Banks - 1));
    EXPECT_EQ(phc().DATA.value(Banks - 1), b);

    phc().ACTIVE = true;
    const QString file = tempPath(QStringLiteral("many.rir_5_banks"));
    dialogs.push(file);
    ASSERT_TRUE(phc().File_Save_Set());
    EXPECT_EQ(QFileInfo(file).size(), size);
    phc().add_Bank(bank(3), QStringLiteral("One more"));
    bind();
    dialogs.push(file);
    phc().menu_FileLoadBankCollectionFile();
    EXPECT_EQ(phc().uCount, Banks - 1);
    EXPECT_EQ(bankList.RowCount(), Banks);
    EXPECT_EQ(phc().DATA.value(Banks - 1), b);
    EXPECT_TRUE(box.notices().isEmpty()) << qPrintable(box.notices().join(u'|'));
    QFile::remove(file);
}

// A file far larger than the editor writes of its kind, picked as a collection, is told once,
// truly: it is too large, not "not a bank collection".
TEST_F(PhantomStore, AFileTooLargeToLoadGivesOneTrueMessage)
{
    bind();
    const QString huge = tempPath(QStringLiteral("huge.dat"));
    writeFile(huge, "x");
    ASSERT_TRUE(QFile(huge).resize(65LL * 1024 * 1024));
    const QList<QByteArray> before = phc().DATA;
    dialogs.push(huge);
    phc().menu_FileLoadBankCollectionFile();
    EXPECT_EQ(phc().DATA, before);
    ASSERT_EQ(box.notices().size(), 1) << qPrintable(box.notices().join(u'|'));
    EXPECT_TRUE(box.notices().first().contains(QStringLiteral("too large"))) << qPrintable(box.notices().first());
    QFile::remove(huge);
}
