// Whole-file read and write, the data folder, the dialogs of programs, banks, all banks and
// snapshots, the dialogs by file kind, dropped files and the file types.
#include "SysexFixture.h"

#include "support/TestSupport.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "sysex/NewRejModule.h"
#include "core/T5_FileTypes.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZUV_Zip.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The ASSERT inside ends just this helper, not the test that called it; the failure is recorded
// but the test runs on. WriteOnly empties an existing file first, and the destructor of f flushes
// and closes it, so the content is complete on disk when the caller goes on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened gives the same empty array as an empty file. Callers therefore
// compare with content that is not empty, so a missing file cannot pass for the expected one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Gives each test a temporary folder on top of the base fixture, whose dialogs, box and sent lists
// the tests use. A path pushed to dialogs answers the next file dialog; box collects the notices
// and questions; sent collects the messages that went out.
class FileOps : public SysexFixture
{
protected:
    // GoogleTest calls just this override, so the base set-up has to be called by hand, and before
    // anything here relies on it.
    void SetUp() override
    {
        SysexFixture::SetUp();
        dir = TestSupport::makeTempDir(QStringLiteral("sysex-files"));
    }
    // Joins the text and creates nothing. The name may hold subfolders, as in
    // "new/folder/bank.bin"; whether these exist is up to the code under test.
    QString at(const QString &name) const { return dir + QLatin1Char('/') + name; }
    QString dir;
};

TEST_F(FileOps, OpenFileAndSaveSettings)
{
    // A missing file, an empty path and an empty file give the same empty result here. A caller
    // that has to know about a failed read passes the second argument, as
    // ReadFailureIsToldAndLoadsNothing does.
    EXPECT_TRUE(ZZZZZ::Open_File(at("missing")).isEmpty());
    EXPECT_TRUE(ZZZZZ::Open_File(QString()).isEmpty());
    writeFile(at("empty"), QByteArray());
    EXPECT_TRUE(ZZZZZ::Open_File(at("empty")).isEmpty());

    // 65,535 zero bytes and a last byte of FE: a content that was cut at the first zero, or that
    // lost its final byte, would not compare equal.
    QByteArray bank(65536, '\0');
    bank[65535] = char(0xFE);
    ASSERT_TRUE(ZZZZZ::Save_Settings(at("new/folder/bank.bin"), bank)); // folders are made
    EXPECT_EQ(ZZZZZ::Open_File(at("new/folder/bank.bin")), bank);
    // A shorter content replaces a longer file whole.
    ASSERT_TRUE(ZZZZZ::Save_Settings(at("new/folder/bank.bin"), QByteArray("abc")));
    // Comparing the whole content shows that no tail of the 65,536 bytes written before is left
    // behind the three new ones.
    EXPECT_EQ(readFile(at("new/folder/bank.bin")), QByteArray("abc"));
    EXPECT_TRUE(box.notices().isEmpty());
}

TEST_F(FileOps, FailedSaveKeepsTheOldFileAndIsTold)
{
    // A folder that cannot be made (a plain file stands in its place).
    writeFile(at("plainfile"), "x");
    // The path needs a folder called "plainfile", but a file has that name, so the failure comes
    // before store.dat can be created. This works for root too, unlike the permission case below.
    EXPECT_FALSE(ZZZZZ::Save_Settings(at("plainfile/store.dat"), "data"));
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_TRUE(box.notices()[0].startsWith(QStringLiteral("Could not save \"")));
    EXPECT_TRUE(box.notices()[0].contains(QStringLiteral("store.dat")));
    box.clear();
    // Silent holds back the notice, not the result: the call still returns false, and the reason
    // can be read from lastError.
    EXPECT_FALSE(ZZZZZ::Save_Settings(at("plainfile/store.dat"), "data", ZZZZZ::Report::Silent));
    EXPECT_TRUE(box.notices().isEmpty());
    EXPECT_FALSE(ZZZZZ::lastError().isEmpty());

    // A read-only folder: the old file survives (root may write anyway, so only without root).
    if (::geteuid() != 0) {
        QDir().mkpath(at("ro"));
        writeFile(at("ro/store.dat"), "old content");
        // The folder loses its write permission while store.dat keeps its own. Opening the old
        // file directly would still work, so the expected failure depends on the save having to
        // create a new entry in the folder. The execute permission stays because the file cannot
        // be reached without it.
        QFile::setPermissions(at("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(ZZZZZ::Save_Settings(at("ro/store.dat"), "new"));
        // Write permission comes back before the check, so the folder's content can be deleted
        // again when the temporary files are cleared away.
        QFile::setPermissions(at("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(readFile(at("ro/store.dat")), QByteArray("old content"));
    }
    // A target that is a folder: the write fails and the folder is untouched.
    QDir().mkpath(at("isafolder/inner"));
    // The folder has a subfolder in it, so it could not be replaced as an empty folder might be;
    // finding "inner" afterwards shows that the content survived.
    EXPECT_FALSE(ZZZZZ::Save_Settings(at("isafolder"), "bytes"));
    EXPECT_TRUE(QFileInfo(at("isafolder/inner")).isDir());
}

// Limits the size of any file this process writes, so that a write fails even for root.
class FileSizeLimit
{
public:
    // Lowers the soft limit alone. The hard limit must stay as it was, because a process without
    // privileges may not raise it again and the destructor could not restore the old state. The
    // limit holds for the whole process, not for one file, so an object of this class should live
    // just as long as the writes it is meant to stop.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error that the code under test can handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // The limit goes up first and the handler comes back second, so the low limit is never in
    // force together with the default action that ends the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // False when the system refused the new limit. A test has to assert this first, since without
    // the limit the large write would succeed and the failure it waits for would not come.
    bool ok() const { return m_ok; }

private:
    // Holds both the soft and the hard value, because setrlimit sets the two together.
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

TEST_F(FileOps, WriteThatFailsHalfwayKeepsTheOldFile)
{
    // The old content of 3000 bytes lies below the limit of 8192 and the new one has to lie above
    // it, so the write breaks off after it has begun. The two old files are there to be lost if
    // the save wrote straight into them.
    const QByteArray old(3000, 'o');
    writeFile(at("store.dat"), old);
    writeFile(at("bank.rir5_bank"), old);
    const QByteArray big(ZUV_FileL_Module::ImageBytes, '\x42');
    {
        // The inner block decides how long the limit holds: it is lifted at the closing brace,
        // before the files are read back and compared.
        FileSizeLimit limit(8192);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(ZZZZZ::Save_Settings(at("store.dat"), big));
        // The same through a save dialog: the failure comes back as false.
        dialogs.push(at("bank.rir5_bank"));
        EXPECT_FALSE(File_Manager::File_Save_As(big, QStringLiteral("Save"), QString(), QString()));
    }
    // Both files must still hold their 3000 bytes, which can be so only if the new content is
    // written elsewhere and takes the old file's place after a complete write.
    EXPECT_EQ(readFile(at("store.dat")), old);
    EXPECT_EQ(readFile(at("bank.rir5_bank")), old);
    // No half-written temporary file is left beside them.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // One notice for each failed save, in the order of the calls: the direct save of store.dat
    // first, then the one through the dialog. The ASSERT protects the two index accesses below.
    ASSERT_EQ(box.notices().size(), 2);
    for (const QString &n : box.notices()) {
        EXPECT_TRUE(n.startsWith(QStringLiteral("Could not save \""))) << n.toStdString();
        EXPECT_FALSE(ZZZZZ::lastError().isEmpty());
    }
    EXPECT_TRUE(box.notices()[0].contains(QStringLiteral("store.dat")));
    EXPECT_TRUE(box.notices()[1].contains(QStringLiteral("bank.rir5_bank")));
}

TEST_F(FileOps, ReadFailureIsToldAndLoadsNothing)
{
    // A file far larger than any file of the editor is refused before it is read.
    {
        QFile f(at("huge.rir5_prog"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(65LL * 1024 * 1024)); // sparse: nothing is really written
    }
    // The returned array is empty for a refused file as well as for a missing one; this flag is
    // what tells them apart.
    bool failed = false;
    EXPECT_TRUE(ZZZZZ::Open_File(at("huge.rir5_prog"), &failed).isEmpty());
    EXPECT_TRUE(failed);
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_TRUE(box.notices()[0].startsWith(QStringLiteral("Could not read \"")));
    EXPECT_TRUE(box.notices()[0].contains(QStringLiteral("huge.rir5_prog")));

    // The open dialog tells the failure apart from a cancel, and nothing is loaded.
    box.clear();
    // The same refused file goes through three ways of loading: the plain dialog, the program
    // loader and the dialog by kind. A path is pushed before each, since a dialog uses up the one
    // it answers with.
    dialogs.push(at("huge.rir5_prog"));
    const auto data = File_Manager::File_Load_As(QStringLiteral("Load"), QString(), QString());
    EXPECT_FALSE(data.has_value());
    EXPECT_EQ(box.notices().size(), 1);
    dialogs.push(at("huge.rir5_prog"));
    EXPECT_FALSE(File_Manager::Load_RAM_Program_As());
    dialogs.push(at("huge.rir5_prog"));
    // F_LOAD hands its result over in FILEMANData. No value means that the read failed; an empty
    // block means that the dialog was cancelled, as DialogsByKind checks at its end.
    Files_Module::F_LOAD(Files_Module::KindSysex, QString(), Files_Module::TargetBanks, 0);
    EXPECT_FALSE(Files_Module::FILEMANData.has_value());
    EXPECT_TRUE(sent.isEmpty());
    // Missing and empty files stay silent.
    box.clear();
    writeFile(at("empty"), QByteArray());
    // The flag still holds true from the refused file above, so finding it false also shows that
    // Open_File clears it itself and the caller need not.
    EXPECT_TRUE(ZZZZZ::Open_File(at("empty"), &failed).isEmpty());
    EXPECT_FALSE(failed);
    EXPECT_TRUE(ZZZZZ::Open_File(at("missing"), &failed).isEmpty());
    EXPECT_FALSE(failed);
    EXPECT_TRUE(box.notices().isEmpty());
}

TEST_F(FileOps, DataFolderStores)
{
    // The folder name ends with a slash, so a store name can be appended to it directly, as the
    // clean-up at the end of this test does.
    EXPECT_EQ(NewRejModule::PREFER_FOLDER(), NewRejModule::app_App_Path());
    EXPECT_TRUE(NewRejModule::PREFER_FOLDER().endsWith(QStringLiteral("Larkspire/")));
    EXPECT_TRUE(NewRejModule::Load_PREFER(QStringLiteral("no-such-store.ini")).isEmpty());
    ASSERT_TRUE(NewRejModule::Save_PREFER(QStringLiteral("sysex-test-store.ini"), QByteArray("12345")));
    EXPECT_EQ(NewRejModule::Load_PREFER(QStringLiteral("sysex-test-store.ini")), QByteArray("12345"));
    // Saving an empty store counts as a success. It then reads back just like a store that does
    // not exist, so Load_PREFER cannot tell the two apart.
    ASSERT_TRUE(NewRejModule::Save_PREFER(QStringLiteral("sysex-test-store.ini"), QByteArray()));
    EXPECT_TRUE(NewRejModule::Load_PREFER(QStringLiteral("sysex-test-store.ini")).isEmpty());
    // This store lies in the data folder and not under the test's own temporary folder, so it is
    // deleted by hand; otherwise it would still be there on the next run.
    QFile::remove(NewRejModule::PREFER_FOLDER() + QStringLiteral("sysex-test-store.ini"));
}

TEST_F(FileOps, CleaningFileNames)
{
    // Each forbidden character turns into one space and the ends are trimmed. In "U-1: Bass" the
    // colon becomes a space next to the one already there, which gives two; a name made of nothing
    // but such characters ends up empty. The dot is replaced too, so an extension has to be added
    // after the cleaning, not before.
    const struct { const char *in; const char *out; } cases[] = {
        {"U-1: Bass/Lead 2.0", "U-1  Bass Lead 2 0"},
        {"bank.syx", "bank syx"},
        {" /.:; ", ""},
        {"a|b,c\\d", "a b c d"},
        {"plain", "plain"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(File_Manager::checkFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        // Cleaning a cleaned name must change nothing, so it does no harm when a name passes
        // through more than once.
        EXPECT_EQ(File_Manager::checkFileName(File_Manager::checkFileName(QString::fromUtf8(c.in))), QString::fromUtf8(c.out));
    }
}

TEST_F(FileOps, BankFileIsSixteenDumps)
{
    // Seeds 400 to 415 give every slot a different record, so that a wrong order of the programs
    // would show.
    for (int p = 0; p < 16; ++p)
        Declaration_Module::RA5_PROG(4, p).SetData(randomRecord(400 + p));
    dialogs.push(at("bank4.rir5_bank"));
    ASSERT_TRUE(File_Manager::Save_Single_Bank_As(4, QStringLiteral("RIR-5 Bank U-5")));
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Save RIR-5 Program Bank"));
    EXPECT_EQ(dialogs.shown().last().suggested, QStringLiteral("RIR-5 Bank U-5.rir5_bank"));
    const QByteArray file = readFile(at("bank4.rir5_bank"));
    // 16 dumps of 4695 bytes each, with nothing before, between or after them.
    ASSERT_EQ(file.size(), 75120);
    // The fifth byte is the bank and the sixth the slot, both counted from 0. Program 15 starts at
    // 15 × 4695 = 70,425 with F0 10 5A 02 04 0F.
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(file.mid(p * 4695, 6), QByteArray::fromHex("F0105A0204") + char(p));

    // Loading it into bank 9 hands the 16 programs in file order to the loader.
    QByteArray loaded;
    // Starts at a value that is no bank number, so the check for 9 cannot pass unless the hook was
    // called.
    int dest = -2;
    SysexHooks::loadBanksToBanks = [&](const QByteArray &d, const QString &, int b) { loaded = d; dest = b; };
    dialogs.push(at("bank4.rir5_bank"));
    EXPECT_TRUE(File_Manager::Load_Single_Bank_As(9));
    EXPECT_EQ(dest, 9);
    // The loader gets 16 plain records of 4096 bytes, not the dumps of 4695. The first and the
    // last one are compared, which settles the order at both ends.
    ASSERT_EQ(loaded.size(), 65536);
    EXPECT_EQ(loaded.left(4096), randomRecord(400));
    EXPECT_EQ(loaded.right(4096), randomRecord(415));

    // 15 or 17 messages, or 16 messages of which one is no program dump, are refused whole,
    // with a word; a cancelled dialog says nothing.
    loaded.clear();
    // The first two files have the wrong number of messages. The third has the right number, 15 +
    // 1, but its last message is five bytes long and no program dump, so counting messages alone
    // would accept it.
    writeFile(at("fifteen.syx"), file.left(15 * 4695));
    writeFile(at("seventeen.syx"), file + file.left(4695));
    writeFile(at("fifteen-and-one.syx"), file.left(15 * 4695) + QByteArray::fromHex("F0105A06F7"));
    for (const char *name : {"fifteen.syx", "seventeen.syx", "fifteen-and-one.syx"}) {
        dialogs.push(at(name));
        EXPECT_FALSE(File_Manager::Load_Single_Bank_As(0)) << name;
    }
    // An empty path stands for a cancelled dialog. Three refusals and one cancel must leave
    // exactly three notices.
    dialogs.push(QString());
    EXPECT_FALSE(File_Manager::Load_Single_Bank_As(0));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(box.notices(), QStringList(3, QStringLiteral("No RIR-5 Program Bank found in this file!")))
        << box.notices().join(QLatin1Char('|')).toStdString();
}

TEST_F(FileOps, LoadingAProgramFileByLength)
{
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit(program(50));
    // The length decides: a dump that is cut short is refused, one extra byte is tolerated, five
    // are not. The bare 4096-byte record, without a dump around it, loads as well.
    const struct { QByteArray data; bool loads; } cases[] = {
        {edit.left(4692), false}, {edit + "12345", false}, {edit, true}, {edit + "1", true},
        {program(50).Data(), true}, {QByteArray("abcd"), false},
    };
    for (const auto &c : cases) {
        writeFile(at("p.rir5_prog"), c.data);
        dialogs.push(at("p.rir5_prog"));
        sent.clear();
        // A program that loads also goes out as one message; a refused one must send nothing. For
        // that reason sent is emptied before each case.
        EXPECT_EQ(File_Manager::Load_RAM_Program_As(), c.loads) << c.data.size();
        EXPECT_EQ(sent.size(), c.loads ? 1 : 0);
    }
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Load RIR-5 Program"));
    // Cancel.
    EXPECT_FALSE(File_Manager::Load_RAM_Program_As());
    // No path was pushed for the last load, which counts as a cancel. The name left by the files
    // loaded before must be gone by then.
    EXPECT_TRUE(File_Manager::FILEMAN_FileName.isEmpty());
}

TEST_F(FileOps, SnapshotFiles)
{
    // Both hooks work on this one list by reference: saving reads from it and loading appends to
    // it. The test can therefore empty it between the two and see what comes back from the file.
    QList<QByteArray> snaps;
    SysexHooks::snapshots = [&] { return snaps; };
    SysexHooks::addSnapshot = [&](const QByteArray &r) { snaps.append(r); };
    // With no snapshots the command ends in a notice before a dialog opens, so the user is not
    // asked for a name in vain.
    EXPECT_FALSE(File_Manager::Save_Snap_Shots(QString()));
    EXPECT_EQ(box.notices(), QStringList{QStringLiteral("Nothing to save.")});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    snaps = {randomRecord(1), randomRecord(2), randomRecord(3)};
    const QList<QByteArray> three = snaps;
    dialogs.push(at("snaps.rir5_lib"));
    ASSERT_TRUE(File_Manager::Save_Snap_Shots(QString()));
    const QByteArray file = readFile(at("snaps.rir5_lib"));
    // Three records of 4096 bytes make 12,288; the opening and closing markers add 13 bytes each,
    // which gives 12,314.
    ASSERT_EQ(file.size(), 12314);
    EXPECT_TRUE(file.startsWith("rir-5   Libr>"));
    EXPECT_TRUE(file.endsWith("<rir-5   Libr"));

    snaps.clear();
    dialogs.push(at("snaps.rir5_lib"));
    EXPECT_TRUE(File_Manager::Load_Snap_Shots());
    EXPECT_EQ(snaps, three);
    // Loading adds to the snapshots that are there and replaces none, not even equal ones: 3 + 3 =
    // 6.
    dialogs.push(at("snaps.rir5_lib"));
    EXPECT_TRUE(File_Manager::Load_Snap_Shots());
    EXPECT_EQ(snaps.size(), 6);

    // The markers are right, but 150 bytes are less than one record of 4096, so there is no
    // snapshot to add and the load reports false.
    writeFile(at("small.rir5_lib"), ZUV_FileL_Module::makeContainer(ZUV_FileL_Module::TagLibrary, QByteArray(150, '\0')));
    dialogs.push(at("small.rir5_lib"));
    EXPECT_FALSE(File_Manager::Load_Snap_Shots());
    EXPECT_EQ(snaps.size(), 6);
}

TEST_F(FileOps, DroppedFiles)
{
    QList<qsizetype> allData;
    SysexHooks::loadBanksToBanks = [&](const QByteArray &d, const QString &, int) { allData.append(d.size()); };
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit(program(60));
    // The kind comes from the caller and is not worked out from the content: the last row drops a
    // good program dump under a kind that is not known here, and nothing is sent.
    const struct { QByteArray data; const char *kind; int sends; } cases[] = {
        {program(60).Data(), "ProgEdit", 1},
        {edit, "ProgEdit", 1},
        {QByteArray(4700, '\0'), "ProgEdit", 0},
        {QByteArray(9, '\0'), "ProgEdit", 0},
        {QByteArray(9, '\0'), "AllData", 0},
        {edit, "Other", 0},
    };
    for (const auto &c : cases) {
        writeFile(at("dropped"), c.data);
        sent.clear();
        File_Manager::Drop_File(at("dropped"), QString::fromLatin1(c.kind), 0);
        EXPECT_EQ(sent.size(), c.sends) << c.kind << " " << c.data.size();
    }
    // 32 banks × 65,536 = 2,097,152 bytes, the size of a complete image. The list must end with
    // this single entry, so neither the 9-byte drop above nor the empty path below may reach the
    // loader.
    writeFile(at("all.rir5"), QByteArray(2097152, '\0'));
    File_Manager::Drop_File(at("all.rir5"), QStringLiteral("AllData"), 0);
    File_Manager::Drop_File(QString(), QStringLiteral("AllData"), 0);
    EXPECT_EQ(allData, QList<qsizetype>{2097152});
}

// A damaged all-data file, opened or dropped, loads nothing and says so.
TEST_F(FileOps, DamagedAllDataFilesAreToldAndLoadNothing)
{
    QList<qsizetype> loaded;
    SysexHooks::loadBanksToBanks = [&](const QByteArray &d, const QString &, int) { loaded.append(d.size()); };
    const QByteArray open = ZUV_FileL_Module::openMarker(ZUV_FileL_Module::TagData);
    const QByteArray close = ZUV_FileL_Module::closeMarker(ZUV_FileL_Module::TagData);
    // Half an image, 16 × 65,536 bytes. The cases put it between markers that are missing,
    // displaced or otherwise wrong, so that the size and the frame of a container are both tested.
    const QByteArray half(1048576, '\3');
    const struct { const char *what; QByteArray data; } cases[] = {
        {"one byte short", QByteArray(2097151, '\0')},
        {"one byte long", QByteArray(2097153, '\0')},
        {"container cut short", open + half},
        {"container with a piece before its end", open + half + "xyz" + close},
        {"container of one bank", open + half.left(65536) + close},
        {"far too large to drop", QByteArray(9 * 1048576, '\0')},
        {"too small to drop", QByteArray(9, '\0')},
    };
    for (const auto &c : cases) {
        writeFile(at("damaged.rir5"), c.data);
        // Opening and dropping take different ways in but must end in the same single notice,
        // which names the file without its folder. The box is emptied for each run, so a second
        // notice would show.
        for (const bool drop : {false, true}) {
            box.clear();
            if (drop) {
                File_Manager::Drop_File(at("damaged.rir5"), QStringLiteral("AllData"), 0);
            } else {
                dialogs.push(at("damaged.rir5"));
                File_Manager::App_Load_ALL_UserData();
            }
            EXPECT_EQ(box.notices(), QStringList{"\"damaged.rir5\" is not a whole all-data file; nothing was loaded."})
                << c.what << (drop ? " dropped" : " opened");
        }
    }
    // Checked once after the loop: the list is never emptied, so a load in any of the 14 runs (7
    // cases, two ways each) would still be seen.
    EXPECT_TRUE(loaded.isEmpty());
    box.clear();
    dialogs.push(QString()); // cancelled: nothing to tell
    File_Manager::App_Load_ALL_UserData();
    EXPECT_TRUE(box.notices().isEmpty());
}

TEST_F(FileOps, AllBanksSaveAndLoad)
{
    // The user banks first, then the factory banks, each program at bank × 65,536 + slot × 4096,
    // as the bank memory holds them when the command runs.
    const struct { int bank, slot; const char *name; } named[] = {
        {0, 0, "USER FIRST"}, {15, 15, "USER LAST"}, {16, 0, "FACTORY FIRST"}, {31, 15, "FACTORY LAST"}, {7, 9, "MIDDLE"}};
    // The names mark the first and last slot of the user and factory halves and one slot in
    // between, so a swapped half or a wrong step between banks or slots would move at least one of
    // them.
    for (const auto &n : named)
        Declaration_Module::RA5_PROG(n.bank, n.slot).SetNameA(QByteArray(n.name));
    dialogs.push(at("everything"));
    File_Manager::App_Save_ALL_UserData();
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Save RIR-5 All Banks Data As"));
    EXPECT_EQ(ZUV_FileL_Module::FILEMANFileName, at("everything.rir5"));
    const QByteArray saved = readFile(at("everything.rir5"));
    ASSERT_EQ(saved.size(), 2097152);
    // A name lies at byte 159 of its record and fills 20 bytes, padded with spaces. For bank 7,
    // slot 9 that is 458,752 + 36,864 + 159 = 495,775.
    for (const auto &n : named)
        EXPECT_EQ(saved.mid(n.bank * 65536 + n.slot * 4096 + 159, 20), QByteArray(n.name).leftJustified(20, ' ')) << n.name;
    // Slot 1 was given no name above. Comparing its whole record in all 32 banks covers the bytes
    // that the name check does not look at.
    for (int b = 0; b < 32; ++b)
        EXPECT_EQ(saved.mid(b * 65536 + 4096, 4096), Declaration_Module::RA5_PROG(b, 1).Data()) << b;

    QString loadedFrom;
    SysexHooks::loadBanksToBanks = [&](const QByteArray &, const QString &path, int) { loadedFrom = path; };
    dialogs.push(at("everything.rir5"));
    File_Manager::App_Load_ALL_UserData();
    EXPECT_EQ(loadedFrom, at("everything.rir5"));
}

TEST_F(FileOps, DialogsByKind)
{
    QList<QByteArray> seq;
    SysexHooks::sequencerTemplates = [&] { return seq; };
    SysexHooks::addSequencerTemplate = [&](const QByteArray &r) { seq.append(r); };

    // Nothing to save: no dialog.
    Files_Module::F_SAVE(Files_Module::KindSeqTemplates, QString(), 0, QByteArray());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // All banks as SysEx: extension rule.
    const struct { const char *chosen; const char *written; } rule[] = {
        {"all", "all.syx"}, {"all.SYX", "all.SYX"}, {"all.m_m", "all.m_m"}, {"all.txt", "all.txt.syx"},
    };
    // The extension is compared without regard to case, and a known one stays as typed. "all.txt"
    // does not have a known one, so .syx is added behind it and not put in place of .txt.
    for (const auto &r : rule) {
        dialogs.push(at(QString::fromLatin1(r.chosen)));
        Files_Module::F_SAVE(Files_Module::KindSysex, QString(), 98, QByteArray());
        EXPECT_EQ(ZUV_FileL_Module::FILEMANFileName, at(QString::fromLatin1(r.written)));
        // 32 banks × 16 programs × 4695 bytes = 2,403,840.
        EXPECT_EQ(QFileInfo(at(QString::fromLatin1(r.written))).size(), 2403840);
    }
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Save Raw Sysex Data As"));

    // Kind 151 writes the caller's block under the raw SysEx title.
    dialogs.push(at("three.syx"));
    Files_Module::F_SAVE(Files_Module::KindRawSysex, QString(), 0, QByteArray(3 * 75120, '\x01'));
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Save Raw Sysex Data As"));
    EXPECT_EQ(readFile(at("three.syx")).size(), 3 * 75120);

    // Loading: under 10 bytes reaches no loader, 10 bytes do.
    writeFile(at("nine.rir5_seq"), QByteArray(9, '\0'));
    dialogs.push(at("nine.rir5_seq"));
    Files_Module::F_LOAD(Files_Module::KindSeqTemplates, QString(), 0, 0);
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Load RIR-5 Sequencer Templates"));
    // Two records are saved, the list is emptied and the file is read back; the count of 2 at the
    // end also shows that the nine-byte file before left nothing in the list.
    seq.append(randomRecord(9));
    seq.append(randomRecord(10));
    dialogs.push(at("two.rir5_seq"));
    Files_Module::F_SAVE(Files_Module::KindSeqTemplates, QString(), 0, QByteArray());
    EXPECT_EQ(ZUV_FileL_Module::FILEMANFileName, at("two.rir5_seq"));
    seq.clear();
    dialogs.push(at("two.rir5_seq"));
    Files_Module::F_LOAD(Files_Module::KindSeqTemplates, QString(), 0, 0);
    EXPECT_EQ(seq.size(), 2);

    // Cancel leaves an empty block.
    Files_Module::F_LOAD(Files_Module::KindSysex, QString(), 0, 0);
    // A cancel gives a value that is empty, while a failed read gives no value at all. Code that
    // uses FILEMANData has to check for both.
    ASSERT_TRUE(Files_Module::FILEMANData.has_value());
    EXPECT_TRUE(Files_Module::FILEMANData->isEmpty());
}

TEST_F(FileOps, ChangedNameAsksBeforeReplacing)
{
    // The dialog returns "mine", a name that is free; the file at risk is "mine.syx", which is
    // known only once the extension is added. The question therefore has to come after that step.
    // Cancel leaves the old file alone, Ok replaces it.
    writeFile(at("mine.syx"), "precious");
    dialogs.push(at("mine"));
    box.push(QuestionBox::Cancel);
    Files_Module::F_SAVE(Files_Module::KindSysex, QString(), 0, QByteArray());
    ASSERT_EQ(box.questions().size(), 1);
    EXPECT_EQ(readFile(at("mine.syx")), QByteArray("precious"));

    dialogs.push(at("mine"));
    box.push(QuestionBox::Ok);
    Files_Module::F_SAVE(Files_Module::KindSysex, QString(), 0, QByteArray());
    EXPECT_EQ(readFile(at("mine.syx")).size(), 2403840);
}

// Every save dialog proposes its type's extension once and adds it to a name typed without
// one, so the load filter shows the file again; a name that has a known extension keeps it.
TEST_F(FileOps, SaveDialogsAddTheirExtension)
{
    // One snapshot is enough, but it is needed: with none, the library case would stop at its
    // notice and open no dialog.
    SysexHooks::snapshots = [&] { return QList<QByteArray>{randomRecord(1)}; };
    const QByteArray dump = ZZZZZ::Format_T5_PROGRAM_Edit(program(7));
    // proposed is the name the dialog suggests, typed the one the user enters, and written the
    // file expected on disk. "Pad 2.5" is cleaned before the extension is added and becomes "Pad 2
    // 5.rir5_prog"; "mine.syx" has a known extension and keeps it even in the program dialog.
    const struct Case {
        const char *what;
        std::function<void()> save;
        const char *proposed;
        const char *typed;
        const char *written;
    } cases[] = {
        {"program", [&] { File_Manager::Save_Single_Program_As(dump, QStringLiteral("Pad 2.5")); },
         "Pad 2 5.rir5_prog", "myprog", "myprog.rir5_prog"},
        {"program, raw sysex typed", [&] { File_Manager::Save_Single_Program_As(dump, QStringLiteral("Pad")); },
         "Pad.rir5_prog", "mine.syx", "mine.syx"},
        {"bank", [] { File_Manager::Save_Single_Bank_As(1, QStringLiteral("RIR-5 Bank U-2")); },
         "RIR-5 Bank U-2.rir5_bank", "RIR-5 Bank U-2", "RIR-5 Bank U-2.rir5_bank"},
        {"library", [] { File_Manager::Save_Snap_Shots(QStringLiteral("Snaps")); },
         "Snaps.rir5_lib", "snaps", "snaps.rir5_lib"},
        {"all banks as sysex", [] {
             Files_Module::Save_Sysex_As(QStringLiteral("RIR-5 All Banks.syx"), ZUV_FileL_Module::SaveAllBanksasSysexFile());
         }, "RIR-5 All Banks.syx", "RIR-5 All Banks", "RIR-5 All Banks.syx"},
        {"all data", [] { File_Manager::App_Save_ALL_UserData(); }, "", "everything", "everything.rir5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.push(at(QString::fromLatin1(c.typed)));
        c.save();
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.shown().last().save);
        EXPECT_EQ(dialogs.shown().last().suggested, QString::fromLatin1(c.proposed));
        EXPECT_TRUE(QFileInfo(at(QString::fromLatin1(c.written))).size() > 0);
        // The written file must be the only one in the folder, so a second copy under the name as
        // typed would fail here. This is why the file is deleted at the end of each round.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QString::fromLatin1(c.written)});
        QFile::remove(at(QString::fromLatin1(c.written)));
    }
    // An empty name stays empty and does not turn into a bare ".syx".
    EXPECT_EQ(File_Manager::proposedName(QString(), QStringLiteral(".syx")), QString());
    // When several types are joined, the first one in the list supplies the extension, so their
    // order matters.
    EXPECT_EQ(File_Manager::firstExtension(T5FileType::join({&T5_FileTypes::T5_SingleProgram(), &T5_FileTypes::RawSysex()})),
              QStringLiteral(".rir5_prog"));
}

TEST(FileTypes, TheElevenTypes)
{
    // The rows are compared with all() by index, so their order is part of the test. A new type
    // needs a row at the same place and a higher count below.
    const struct { const char *name; const char *ext; } rows[] = {
        {"RIR-5 Program", ".rir5_prog"}, {"RIR-5 Program Bank", ".rir5_bank"},
        {"RIR-5 Program Library", ".rir5_lib"}, {"Raw Sysex Data", ".syx"}, {"RIR-5 All Banks Data", ".rir5"},
        {"RIR-5 Sequencer Templates", ".rir5_seq"}, {"RIR-5 Filter Templates", ".rir5_filter"},
        {"RIR-5 Arp Templates", ".rir5_arp"}, {"RIR-5 Bank Collection", ".rir_5_banks"},
        {"RIR-5 Banks", ".syx;.rir5_bank"}, {"DURO 5 Sequencer Templates", ".duro5_seq"},
    };
    T5_FileTypes::_Initialize();
    const auto all = T5_FileTypes::all();
    ASSERT_EQ(all.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(all[i]->Name, QString::fromLatin1(rows[i].name));
        EXPECT_EQ(all[i]->Extensions, QString::fromLatin1(rows[i].ext));
        // Row 3, the raw SysEx type, is the one with a creator code; the others must have an empty
        // one.
        EXPECT_EQ(all[i]->MacCreator, i == 3 ? QStringLiteral("PE01") : QString());
        EXPECT_TRUE(all[i]->Imported);
    }
    // Two calls must return the same object, not equal copies, so that its address can be kept and
    // passed on, as the call to join above does.
    EXPECT_EQ(&T5_FileTypes::RawSysex(), &T5_FileTypes::RawSysex());
    // The extensions are stored with a semicolon between them, while the dialog filter wants a
    // star before each and a space between. Matching a file name ignores case.
    EXPECT_EQ(T5_FileTypes::RIR5Banks().filter(), QStringLiteral("RIR-5 Banks (*.syx *.rir5_bank)"));
    EXPECT_TRUE(T5_FileTypes::RIR5Banks().matches(QStringLiteral("a.RIR5_BANK")));
    EXPECT_FALSE(T5_FileTypes::RawSysex().matches(QStringLiteral("a.rir5_bank")));
}

// A file chosen in a load dialog that gives nothing is told once, in plain words: why, and that
// nothing was loaded. A cancelled dialog says nothing.
TEST_F(FileOps, EachRefusedFileIsToldOnceWithWhy)
{
    QList<QByteArray> snaps, templates;
    SysexHooks::addSnapshot = [&](const QByteArray &r) { snaps.append(r); };
    SysexHooks::addSequencerTemplate = [&](const QByteArray &r) { templates.append(r); };
    SysexHooks::addFilterTemplate = [&](const QByteArray &r) { templates.append(r); };
    // Has to be built before the loaders below: the local variable called program hides the
    // fixture's function of that name from there on.
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit(program(50));
    // 5000 bytes are enough to pass the check for at least 10 bytes, so this file is refused for
    // its content and not for being short.
    const QByteArray text(5000, 'n');
    using Loader = std::function<void()>;
    const Loader program = [] { File_Manager::Load_RAM_Program_As(); };
    const Loader snapshots = [] { File_Manager::Load_Snap_Shots(); };
    const Loader sequencerTemplates = [] { Files_Module::F_LOAD(Files_Module::KindSeqTemplates, QString(), 0, 0); };
    const Loader filterTemplates = [] { Files_Module::F_LOAD(Files_Module::KindFltTemplates, QString(), 0, 0); };
    const Loader bank = [] { File_Manager::Load_Single_Bank_As(0); };
    struct Case
    {
        const char *loader;
        Loader load;
        QByteArray file;
        QString why;
        // False for the bank loader, whose notice does not end with the words the other loaders
        // share.
        bool saysNothingLoaded = true;
    };
    const Case cases[] = {
        {"program", program, QByteArray("abcd"), QStringLiteral("holds no RIR-5 program")},
        {"program", program, edit.left(4692), QStringLiteral("holds no RIR-5 program")},
        {"program", program, text, QStringLiteral("holds no RIR-5 program")},
        {"snapshots", snapshots, ZUV_FileL_Module::makeContainer(ZUV_FileL_Module::TagLibrary, QByteArray(150, '\0')),
         QStringLiteral("holds no snapshot")},
        {"snapshots", snapshots, text, QStringLiteral("holds no snapshot")},
        {"sequencer templates", sequencerTemplates, QByteArray("short"), QStringLiteral("too short (5 bytes)")},
        {"sequencer templates", sequencerTemplates, text, QStringLiteral("holds no templates")},
        {"filter templates", filterTemplates, text, QStringLiteral("holds no templates")},
        // The bank loader's own words, kept as they are: they say the file holds no bank.
        {"bank", bank, text, QStringLiteral("No RIR-5 Program Bank found in this file!"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.loader) + ", " + std::to_string(c.file.size()) + " bytes");
        writeFile(at("chosen"), c.file);
        dialogs.push(at("chosen"));
        box.clear();
        sent.clear();
        c.load();
        // Exactly one notice: none would leave the user without an answer, and two would mean that
        // both the reader and the loader spoke. Stopping here also protects the calls to first()
        // below.
        ASSERT_EQ(box.notices().size(), 1) << box.notices().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(box.notices().first().contains(c.why)) << box.notices().first().toStdString();
        if (c.saysNothingLoaded) {
            EXPECT_TRUE(box.notices().first().endsWith(QStringLiteral("nothing was loaded."))) << box.notices().first().toStdString();
        }
        // These two lists are never emptied, so a record added by an earlier case would fail here
        // as well; sent is emptied for each case.
        EXPECT_TRUE(snaps.isEmpty());
        EXPECT_TRUE(templates.isEmpty());
        EXPECT_TRUE(sent.isEmpty());
    }

    box.clear();
    // The same five loaders run again with a cancelled dialog, and the box is looked at once after
    // the loop, since no notice from any of them is allowed.
    for (const Loader &load : {program, snapshots, sequencerTemplates, filterTemplates, bank}) {
        dialogs.push(QString()); // cancelled
        load();
    }
    EXPECT_TRUE(box.notices().isEmpty()) << box.notices().join(QStringLiteral(" | ")).toStdString();
}
