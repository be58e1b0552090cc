// The stores' one rule at its lowest level: what a read gives, a store that could not be read is
// never written over, a write failure keeps its reason for the quit, and a start clears what an
// interrupted write left behind.
#include "CoreFixture.h"

#include "core/App.h"
#include "core/DataStore.h"
#include "core/Migration_Module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// What the save helper's temporary file looks like when a write is cut off after the file got
// its name.
QString leftoverOf(const QString &path, const QByteArray &content, const char *tail)
{
    const QString name = path + QStringLiteral(".rir5-unsaved-") + QLatin1String(tail);
    writeFile(name, content);
    return name;
}

// Another program at the instant of a move: once a test arms it, the file `appearAt` is made at
// the system call that gives the set-aside its name, right before the real call runs, so every
// look the store took at the folder comes before it. `refuseNoReplace`: the file system refuses
// the no-replace rename (the store falls back on link).
struct RenameSeam
{
    QString appearAt;
    QByteArray appearBytes;
    bool refuseNoReplace = false;
};
RenameSeam g_renameSeam;

int makeTheNameAppearThenTakeIt(DataStore::Taking how, const char *from, const char *to)
{
    if (g_renameSeam.refuseNoReplace && how == DataStore::Taking::RenameNoReplace) {
        errno = EINVAL;
        return -1;
    }
    if (!g_renameSeam.appearAt.isEmpty() && g_renameSeam.appearAt == QFile::decodeName(to)) {
        g_renameSeam.appearAt.clear();
        QFile file(QFile::decodeName(to));
        if (file.open(QIODevice::NewOnly))
            file.write(g_renameSeam.appearBytes);
    }
    return DataStore::systemTakeName(how, from, to);
}

// Runs `run` in a child process (a mount of its own, a limit of its own, none of it reaching the
// tests) and gives back what it said: `say` reports one line and ends the child.
QByteArray inChild(const std::function<void(const std::function<void(const QByteArray &)> &say)> &run)
{
    int report[2];
    if (::pipe(report) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(report[0]);
        const auto say = [&](const QByteArray &line) {
            [[maybe_unused]] const ssize_t n = ::write(report[1], line.constData(), size_t(line.size()));
            ::_exit(0);
        };
        run(say);
        say("the child said nothing");
    }
    ::close(report[1]);
    QByteArray got;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got;
}

} // namespace

using DataStoreTest = CoreTest;

TEST_F(DataStoreTest, ReadTellsWhatItFound)
{
    const QString store = DataStore::path(QStringLiteral("zedave.ini"));
    EXPECT_EQ(DataStore::read(store).outcome, DataStore::Outcome::Missing);

    writeFile(store, QByteArray());
    DataStore::Reading r = DataStore::read(store);
    EXPECT_EQ(r.outcome, DataStore::Outcome::Read);
    EXPECT_TRUE(r.bytes.isEmpty());

    writeFile(store, "12345");
    EXPECT_EQ(DataStore::read(store).bytes, QByteArray("12345"));
    EXPECT_EQ(DataStore::read(store, 5).outcome, DataStore::Outcome::Read);
    r = DataStore::read(store, 4);
    EXPECT_EQ(r.outcome, DataStore::Outcome::TooLarge);
    EXPECT_TRUE(r.bytes.isEmpty());
    EXPECT_FALSE(DataStore::keptUnread(store)); // too large for its kind: damaged, not kept
    EXPECT_TRUE(told.isEmpty());
}

// The rule in one place: once a store could not be read, no write goes over it in this run,
// whichever way it comes; the refusal and its reason are what the quit shows.
TEST_F(DataStoreTest, AStoreThatCouldNotBeReadIsNeverWrittenOver)
{
    const QString store = DataStore::path(QStringLiteral("rir5seqlib.ini"));
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("/inside")));
    const DataStore::Reading r = DataStore::read(store);
    EXPECT_EQ(r.outcome, DataStore::Outcome::Unreadable);
    EXPECT_EQ(r.reason, QStringLiteral("a folder is in its place"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("sequencer templates (rir5seqlib.ini)"))) << qPrintable(told.first());
    DataStore::read(store);
    EXPECT_EQ(told.size(), 1) << "told once per run";

    // The folder goes away (the user repairs it while the editor runs): still never written.
    QDir(store).removeRecursively();
    DataStore::clearWriteFailures();
    QString reason;
    EXPECT_FALSE(DataStore::write(store, "new", &reason));
    EXPECT_FALSE(Migration_Module::Save_File(store, "new"));
    EXPECT_FALSE(QFile::exists(store));
    EXPECT_EQ(reason, QStringLiteral("could not be read at start and was not overwritten (a folder is in its place)"));
    EXPECT_EQ(DataStore::writeFailure(store), reason);

    // Read again and found usable: the store is the editor's again.
    writeFile(store, "old");
    EXPECT_EQ(DataStore::read(store).outcome, DataStore::Outcome::Read);
    EXPECT_TRUE(DataStore::write(store, "new"));
    EXPECT_TRUE(DataStore::writeFailure(store).isEmpty());
    EXPECT_EQ(DataStore::read(store).bytes, QByteArray("new"));
}

// A quit writes every store: one whose file already holds the very bytes is left alone (no new
// file in its place), while any change, even of one byte at the same size, is written.
TEST_F(DataStoreTest, AStoreHoldingTheSameBytesIsNotWrittenAgain)
{
    const QString store = DataStore::path(QStringLiteral("RIR5_all_data.dat"));
    auto inode = [&store] {
        struct stat st {};
        return ::stat(QFile::encodeName(store).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const QByteArray banks(70000, 'b');
    ASSERT_TRUE(DataStore::write(store, banks));
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));

    DataStore::clearWriteFailures();
    EXPECT_TRUE(DataStore::write(store, banks));
    EXPECT_EQ(inode(), first) << "the same bytes were written again";
    EXPECT_TRUE(DataStore::writeFailure(store).isEmpty());

    const struct {
        const char *what;
        QByteArray bytes;
    } changes[] = {
        {"one byte changed", QByteArray(69999, 'b') + 'c'},
        {"one byte more", QByteArray(70001, 'b')},
        {"empty", QByteArray()},
    };
    for (const auto &change : changes) {
        const ino_t before = inode();
        EXPECT_TRUE(DataStore::write(store, change.bytes)) << change.what;
        EXPECT_NE(inode(), before) << change.what;
        EXPECT_EQ(DataStore::read(store).bytes, change.bytes) << change.what;
    }
    // Given in pieces: the same rule, the pieces one after the other.
    const QByteArray a(40000, 'a'), b(30000, 'b');
    ASSERT_TRUE(DataStore::write(store, a + b));
    const ino_t joined = inode();
    EXPECT_TRUE(DataStore::write(store, QList<QByteArrayView>{a, b}));
    EXPECT_EQ(inode(), joined) << "the same bytes in pieces were written again";
    EXPECT_TRUE(DataStore::write(store, QList<QByteArrayView>{b, a}));
    EXPECT_NE(inode(), joined);
    EXPECT_EQ(DataStore::read(store).bytes, b + a);

    // Bytes already there do not make a store kept unread writable.
    DataStore::keepUnread(store, QStringLiteral("a test"));
    EXPECT_FALSE(DataStore::write(store, QByteArray()));
}

// A damaged store goes aside under the first name no file has: an older copy (the user's, or
// an earlier damaged store) is never deleted or written over, whatever is in its place, and the
// notice names the file that holds the bytes now.
TEST_F(DataStoreTest, ADamagedStoreGoesAsideUnderAFreeNameMovedOrCopied)
{
    const QString store = DataStore::path(QStringLiteral("soundPadT.prfn"));
    writeFile(store + QStringLiteral(".bad"), "older");
    writeFile(store + QStringLiteral(".bad-2"), "older still");
    writeFile(store, "damaged");
    EXPECT_EQ(DataStore::setAside(store), QStringLiteral("soundPadT.prfn.bad-3"));
    EXPECT_FALSE(QFile::exists(store));
    EXPECT_EQ(DataStore::read(store + QStringLiteral(".bad")).bytes, QByteArray("older"));
    EXPECT_EQ(DataStore::read(store + QStringLiteral(".bad-2")).bytes, QByteArray("older still"));
    EXPECT_EQ(DataStore::read(store + QStringLiteral(".bad-3")).bytes, QByteArray("damaged"));

    // A damaged store told of is copied: it stays at its name until the quit writes in its place.
    writeFile(store, "partly good");
    EXPECT_TRUE(DataStore::setAsideDamaged(store, QStringLiteral("the pad starts from its presets")));
    EXPECT_EQ(DataStore::read(store).bytes, QByteArray("partly good"));
    EXPECT_EQ(DataStore::read(store + QStringLiteral(".bad-4")).bytes, QByteArray("partly good"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first(), QStringLiteral("The saved X-Y pad (soundPadT.prfn) is damaged. It was kept as "
                                           "\"soundPadT.prfn.bad-4\"; the pad starts from its presets."));

    // Copied: the store stays; a free first name is taken as it is.
    const QString templates = DataStore::path(QStringLiteral("rir5fltlib.ini"));
    writeFile(templates, "whole records and a tail");
    EXPECT_EQ(DataStore::setAside(templates, DataStore::SetAside::Copy), QStringLiteral("rir5fltlib.ini.bad"));
    EXPECT_EQ(DataStore::read(templates).bytes, QByteArray("whole records and a tail"));
    EXPECT_EQ(DataStore::read(templates + QStringLiteral(".bad")).bytes, QByteArray("whole records and a tail"));
    // Copied again as it is (its window reads it at each opening): the copy is there already.
    EXPECT_EQ(DataStore::setAside(templates, DataStore::SetAside::Copy), QStringLiteral("rir5fltlib.ini.bad"));
    EXPECT_FALSE(QFileInfo::exists(templates + QStringLiteral(".bad-2")));
    writeFile(templates, "other records and a tail");
    EXPECT_EQ(DataStore::setAside(templates, DataStore::SetAside::Copy), QStringLiteral("rir5fltlib.ini.bad-2"));
    EXPECT_EQ(DataStore::read(templates + QStringLiteral(".bad")).bytes, QByteArray("whole records and a tail"));
    EXPECT_EQ(DataStore::read(templates + QStringLiteral(".bad-2")).bytes, QByteArray("other records and a tail"));

    // A folder, or a link to nowhere, in the way of a name: the next name, and both stay.
    const QString library = DataStore::path(QStringLiteral("zedave.ini"));
    writeFile(library, "not a library");
    ASSERT_TRUE(QDir().mkpath(library + QStringLiteral(".bad/inside")));
    ASSERT_TRUE(QFile::link(library + QStringLiteral(".nowhere"), library + QStringLiteral(".bad-2")));
    EXPECT_EQ(DataStore::setAside(library), QStringLiteral("zedave.ini.bad-3"));
    EXPECT_TRUE(QFileInfo(library + QStringLiteral(".bad/inside")).isDir());
    EXPECT_TRUE(QFileInfo(library + QStringLiteral(".bad-2")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(library + QStringLiteral(".nowhere")));
    EXPECT_EQ(DataStore::read(library + QStringLiteral(".bad-3")).bytes, QByteArray("not a library"));

    // One that cannot be set aside (here: its name with ".bad" is longer than a file name may
    // be) stays where it is, and is then never written over.
    const QString longName = App::path_Preferences() + QString(252, u'n');
    writeFile(longName, "damaged");
    EXPECT_TRUE(DataStore::setAside(longName).isEmpty());
    EXPECT_TRUE(DataStore::keptUnread(longName));
    EXPECT_FALSE(DataStore::write(longName, "empty"));
    EXPECT_EQ(DataStore::read(longName).bytes, QByteArray("damaged"));
}

// Another program makes the very name a damaged store is about to go to, at the system call that
// takes the name (after every look at the folder, however late the move looked): its file
// stays byte for byte, and the store's bytes go under the next free name. The same where the
// file system refuses the no-replace rename (a fallback that looked whether the name is free and
// then renamed would write over that file here), and for a copy; nothing of the copy's making is
// left beside.
TEST_F(DataStoreTest, ANameMadeJustBeforeTheMoveIsNeverWrittenOver)
{
    const struct
    {
        const char *what;
        DataStore::SetAside how;
        bool refuseNoReplace;
    } cases[] = {
        {"moved", DataStore::SetAside::Move, false},
        {"moved where the no-replace rename is refused", DataStore::SetAside::Move, true},
        {"copied", DataStore::SetAside::Copy, false},
        {"copied where the no-replace rename is refused", DataStore::SetAside::Copy, true},
    };
    const QString store = DataStore::path(QStringLiteral("rir5phantombanks.dat"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(App::path_Preferences()).removeRecursively();
        writeFile(store, "damaged banks");
        g_renameSeam = {store + QStringLiteral(".bad"), "another program's file", c.refuseNoReplace};
        DataStore::takeNameCall = &makeTheNameAppearThenTakeIt;
        const QString kept = DataStore::setAside(store, c.how);
        DataStore::takeNameCall = &DataStore::systemTakeName;
        const bool made = g_renameSeam.appearAt.isEmpty();
        g_renameSeam = {};
        EXPECT_TRUE(made) << "the name was not made at the call that takes it";
        EXPECT_EQ(kept.toStdString(), "rir5phantombanks.dat.bad-2");
        EXPECT_EQ(DataStore::readFile(store + QStringLiteral(".bad")).bytes.toStdString(), "another program's file");
        EXPECT_EQ(DataStore::readFile(store + QStringLiteral(".bad-2")).bytes.toStdString(), "damaged banks");
        std::string expected = "rir5phantombanks.dat.bad rir5phantombanks.dat.bad-2";
        if (c.how == DataStore::SetAside::Copy)
            expected = "rir5phantombanks.dat " + expected;
        EXPECT_EQ(QDir(App::path_Preferences()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(u' ').toStdString(),
                  expected);
    }
}

// The same damage found again (the same bytes back in place at another start: a sync tool, a
// backup) is kept once, moved or copied: the copy already aside is named, whatever its number
// and whatever numbers are missing before it, and no other is made; other bytes make another copy.
TEST_F(DataStoreTest, TheSameDamageIsKeptAsideOnce)
{
    for (const DataStore::SetAside how : {DataStore::SetAside::Move, DataStore::SetAside::Copy}) {
        SCOPED_TRACE(how == DataStore::SetAside::Move ? "moved" : "copied");
        QDir(App::path_Preferences()).removeRecursively();
        const QString store = DataStore::path(QStringLiteral("RIR5_all_data.dat"));
        writeFile(store + QStringLiteral(".bad"), "the user's own");
        for (const char *damage : {"wrong size", "wrong size", "another size", "wrong size"}) {
            writeFile(store, damage);
            DataStore::setAside(store, how);
        }
        EXPECT_EQ(DataStore::readFile(store + QStringLiteral(".bad")).bytes.toStdString(), "the user's own");
        EXPECT_EQ(DataStore::readFile(store + QStringLiteral(".bad-2")).bytes.toStdString(), "wrong size");
        EXPECT_EQ(DataStore::readFile(store + QStringLiteral(".bad-3")).bytes.toStdString(), "another size");
        writeFile(store, "wrong size");
        EXPECT_EQ(DataStore::setAside(store, how).toStdString(), "RIR5_all_data.dat.bad-2");
        const std::string aside = "RIR5_all_data.dat.bad RIR5_all_data.dat.bad-2 RIR5_all_data.dat.bad-3";
        EXPECT_EQ(QDir(App::path_Preferences()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(u' ').toStdString(),
                  how == DataStore::SetAside::Copy ? "RIR5_all_data.dat " + aside : aside);

        // The user removed ".bad": the first free name is now below the copies, which are still
        // found, each of them.
        ASSERT_TRUE(QFile::remove(store + QStringLiteral(".bad")));
        const struct
        {
            const char *damage, *copy;
        } again[] = {{"wrong size", "RIR5_all_data.dat.bad-2"}, {"another size", "RIR5_all_data.dat.bad-3"}};
        for (const auto &a : again) {
            writeFile(store, a.damage);
            EXPECT_EQ(DataStore::setAside(store, how).toStdString(), a.copy);
        }
        const std::string left = "RIR5_all_data.dat.bad-2 RIR5_all_data.dat.bad-3";
        EXPECT_EQ(QDir(App::path_Preferences()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(u' ').toStdString(),
                  how == DataStore::SetAside::Copy ? "RIR5_all_data.dat " + left : left);
    }
}

// After the rename the folder goes on the disk too (else a power cut can leave its entry naming
// the old file), and a write whose folder could not be put on the disk is a failed write, with
// the system's reason, though the new file is in place.
TEST_F(DataStoreTest, TheFolderGoesOnTheDiskAfterTheRename)
{
    const QString store = DataStore::path(QStringLiteral("rir5rf.ini"));
    writeFile(store, "old");
    QStringList steps;
    int failFolder = 0;
    DataStore::setSync([&](int fd, DataStore::Synced what) {
        struct stat st {};
        ::fstat(fd, &st);
        const bool folder = S_ISDIR(st.st_mode);
        // What the folder names at that moment: the old file or the new one.
        steps << QStringLiteral("%1 %2 (the store holds \"%3\")")
                     .arg(what == DataStore::Synced::File ? QStringLiteral("file") : QStringLiteral("folder"),
                          folder ? QStringLiteral("a folder") : QStringLiteral("a file"),
                          QString::fromLatin1(DataStore::readFile(store).bytes));
        if (what == DataStore::Synced::Folder && failFolder)
            return failFolder;
        return ::fsync(fd) == 0 ? 0 : errno;
    });
    EXPECT_TRUE(DataStore::write(store, "new"));
    EXPECT_EQ(steps.join(u'|').toStdString(),
              "file a file (the store holds \"old\")|folder a folder (the store holds \"new\")");

    steps.clear();
    failFolder = EIO;
    DataStore::clearWriteFailures();
    QString reason;
    EXPECT_FALSE(DataStore::write(store, "newer", &reason));
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_EQ(DataStore::writeFailure(store), reason);
    EXPECT_EQ(steps.size(), 2);
    EXPECT_EQ(DataStore::readFile(store).bytes, QByteArray("newer"));
    EXPECT_EQ(QDir(App::path_Preferences()).entryList(QDir::Files | QDir::Hidden), QStringList{"rir5rf.ini"});

    // A system that has nothing to put there for a folder (EINVAL) fails nothing.
    failFolder = EINVAL;
    EXPECT_TRUE(DataStore::write(store, "newest"));
    DataStore::setSync({});
    EXPECT_TRUE(DataStore::write(store, "plain"));
    EXPECT_EQ(DataStore::readFile(store).bytes, QByteArray("plain"));
}

// A start removes the temporary copies an interrupted store write can leave beside the store,
// and nothing else: above all not the copies a user made by hand under any name.
TEST_F(DataStoreTest, StartRemovesLeftoversOfInterruptedStoreWritesOnly)
{
    const QString folder = App::path_Preferences();
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList leftovers;
    QStringList kept = {
        QStringLiteral("notes.txt.rir5-unsaved-AbCdEf"),       // not a store's name
        QStringLiteral("XY_zor5ezu.ini.rir5-unsaved-AbCdEf"),
        QStringLiteral("zedave.ini.rir5-unsaved-AbCdE"),       // too short a tail
        QStringLiteral("zedave.ini.rir5-unsaved-AbCdEfG"),     // too long a tail
        QStringLiteral("zedave.ini.rir5-unsaved-AbC.Ef"),      // not a letter or digit
        QStringLiteral("zedave.inirir5-unsaved-AbCdEf"),       // no dot
    };
    // Every store, and the copies a user keeps beside it: six letters and more, or fewer.
    static const char *const UserSuffixes[] = {".backup", ".before", ".bak", ".bad", ".AbCdEf", ".old", ""};
    int n = 0;
    for (const DataStore::Store &s : DataStore::stores()) {
        leftovers << leftoverOf(folder + s.fileName, QByteArray(1000, 's'), n++ % 2 ? "a1B2c3" : "QwErTy");
        for (const char *suffix : UserSuffixes)
            kept << s.fileName + QLatin1String(suffix);
    }
    for (const QString &name : kept)
        writeFile(folder + name, "keep");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("rir5seqlib.ini.rir5-unsaved-AbCdEf/inside"))); // a folder
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("notes.txt.rir5-unsaved-AbCdEf"),
                            folder + QStringLiteral("zedave.ini.rir5-unsaved-QwErTz")));

    App::Event_Open();

    for (const QString &l : leftovers)
        EXPECT_FALSE(QFileInfo::exists(l)) << qPrintable(l);
    for (const QString &name : kept)
        EXPECT_EQ(DataStore::readFile(folder + name).bytes, QByteArray("keep")) << qPrintable(name);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("rir5seqlib.ini.rir5-unsaved-AbCdEf/inside")).isDir());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("zedave.ini.rir5-unsaved-QwErTz")).isSymLink());
}

// Where a write runs out of room: a small file system of its own (a mount namespace: needs the
// right to mount, else that case is skipped), or a limit on the size of the files the process
// may write. Either way the system takes a part of the write and then refuses the rest.
namespace {

enum class Room { SmallFileSystem, FileSizeLimit };

// In a child process: a store written whole, then written again with more than the room holds.
// What came of the second write: "written" or "failed", the reason, the quit's reason, the
// folder's entries, whether the old file is whole; "skip" when the room could not be made.
QByteArray writePastTheRoom(const QString &folder, Room room)
{
    return inChild([&](const std::function<void(const QByteArray &)> &say) {
        if (room == Room::SmallFileSystem) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
                say("skip");
        } else {
            // A write past the limit is refused (EFBIG) instead of ending the process.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                say("skip");
        }
        const QString store = folder + QStringLiteral("/zedave.ini");
        const QByteArray old(4000, 'o');
        QString reason;
        if (!DataStore::write(store, old, &reason))
            say("the first write failed: " + reason.toUtf8());
        const bool wrote = DataStore::write(store, QByteArray(1 << 20, 'n'), &reason);
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        say((wrote ? "written" : "failed") + QByteArray("|") + reason.toUtf8() + '|'
            + DataStore::writeFailure(store).toUtf8() + '|' + entries.join(u',').toUtf8() + '|'
            + (DataStore::readFile(store).bytes == old ? "old whole" : "old lost"));
    });
}

} // namespace

// A disk that fills up during a write: the old file stays whole, nothing of the write is left,
// and the reason is the system's ("No space left on device"), which is what the quit names; the
// same for a write the system cuts short for another reason.
TEST_F(DataStoreTest, AFullDiskIsNamedAndTheOldFileStaysWhole)
{
    const struct
    {
        Room room;
        const char *what;
        const char *reason;
    } cases[] = {
        {Room::SmallFileSystem, "a full disk", "No space left on device"},
        {Room::FileSizeLimit, "a file size limit", "File too large"},
    };
    int ran = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QByteArray got = writePastTheRoom(dir.path(), c.room);
        if (got == "skip")
            continue;
        ++ran;
        EXPECT_EQ(got.toStdString(), "failed|" + std::string(c.reason) + '|' + c.reason + "|zedave.ini|old whole");
    }
    if (ran == 0)
        GTEST_SKIP() << "no room of a fixed size could be made here";
}

// A damaged store that cannot be set aside (a folder made read-only, a name too long for the
// copy) is kept where it is and never written over; the quit says what happened: it was damaged
// at start, no copy of it could be kept (or it could not be moved aside), and it was not
// overwritten. It was read, so the quit does not say it could not be read.
TEST_F(DataStoreTest, ADamagedStoreThatCannotBeSetAsideIsToldAsSuchAtTheQuit)
{
    const QString longName = App::path_Preferences() + QString(252, u'n');
    const QString nnn = QString(252, u'n');
    const struct
    {
        const char *what;
        DataStore::SetAside how;
        std::string reason;
    } cases[] = {
        {"copied", DataStore::SetAside::Copy,
         "was damaged at start and no copy of it could be kept as \"" + nnn.toStdString() + ".bad\" (File name too long); "
         "it was not overwritten"},
        {"moved", DataStore::SetAside::Move,
         "was damaged at start and could not be moved aside as \"" + nnn.toStdString() + ".bad\" (File name too long); "
         "it was not overwritten"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(longName, "damaged");
        EXPECT_TRUE(DataStore::setAside(longName, c.how).isEmpty());
        EXPECT_TRUE(DataStore::keptUnread(longName));
        DataStore::clearWriteFailures();
        QString reason;
        EXPECT_FALSE(DataStore::write(longName, "the library of the run", &reason));
        EXPECT_EQ(reason.toStdString(), c.reason);
        EXPECT_EQ(DataStore::writeFailure(longName), reason);
        EXPECT_EQ(DataStore::readFile(longName).bytes, QByteArray("damaged"));
        QFile::remove(longName);
    }

    // The data folder made read-only (a mount of its own: needs the right to mount, else skipped).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray got = inChild([&](const std::function<void(const QByteArray &)> &say) {
        const QByteArray folder = QFile::encodeName(dir.path());
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") != 0)
            say("skip");
        const QString store = dir.path() + QStringLiteral("/zedave.ini");
        writeFile(store, "damaged");
        if (::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            say("skip");
        const QString kept = DataStore::setAside(store, DataStore::SetAside::Copy);
        QString reason;
        const bool wrote = DataStore::write(store, "the library of the run", &reason);
        say((kept.isEmpty() ? "kept nowhere|" : "kept as " + kept.toUtf8() + '|') + (wrote ? "written|" : "refused|")
            + reason.toUtf8() + '|' + DataStore::readFile(store).bytes);
    });
    if (got == "skip")
        GTEST_SKIP() << "no read-only folder could be made here";
    EXPECT_EQ(got.toStdString(), "kept nowhere|refused|was damaged at start and no copy of it could be kept as "
                                 "\"zedave.ini.bad\" (Read-only file system); it was not overwritten|damaged");
}

// A read takes the memory its file needs, not the most its kind may ever hold: with little
// address space left (a busy machine, a limited session), a small file still opens, and a file
// that is larger than its size said is still read to the limit.
TEST_F(DataStoreTest, AReadTakesTheMemoryItsFileNeeds)
{
    const QString path = DataStore::path(QStringLiteral("program.rir5_prog"));
    const QByteArray small(5000, 'p');
    writeFile(path, small);

    constexpr qint64 Limit = 64LL * 1024 * 1024;
    constexpr rlim_t Room = 16 * 1024 * 1024;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    // What the process has mapped now, plus room for a few megabytes and less than the limit.
    QFile statm(QStringLiteral("/proc/self/statm"));
    ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
    const rlim_t mapped = statm.readAll().split(' ').value(0).toULongLong() * rlim_t(sysconf(_SC_PAGESIZE));
    rlimit tight = before;
    tight.rlim_cur = std::min(before.rlim_cur, mapped + Room);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const DataStore::Reading r = DataStore::readFile(path, Limit);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_EQ(r.outcome, DataStore::Outcome::Read) << qPrintable(r.reason);
    EXPECT_EQ(r.bytes, small);

    // Larger than the first read expects: read on, up to the limit and no further.
    const QByteArray big(3 * 1024 * 1024 + 17, 'b');
    writeFile(path, big);
    EXPECT_EQ(DataStore::readFile(path, Limit).bytes, big);
    EXPECT_EQ(DataStore::readFile(path, big.size()).bytes, big);
    EXPECT_EQ(DataStore::readFile(path, big.size() - 1).outcome, DataStore::Outcome::TooLarge);
}
