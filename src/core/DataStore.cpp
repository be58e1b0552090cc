#include "core/DataStore.h"

#include "core/App.h"
#include "core/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace DataStore {

namespace {

// file name               the user's word for it
const QList<Store> &table()
{
    static const QList<Store> rows = {
        {QStringLiteral("RIR5_all_data.dat"),    QStringLiteral("banks")},
        {QStringLiteral("zedave.ini"),           QStringLiteral("library")},
        {QStringLiteral("rir5phantombanks.dat"), QStringLiteral("phantom banks")},
        {QStringLiteral("rir5seqlib.ini"),       QStringLiteral("sequencer templates")},
        {QStringLiteral("rir5fltlib.ini"),       QStringLiteral("filter templates")},
        {QStringLiteral("soundGenT5.prfn"),      QStringLiteral("generator settings")},
        {QStringLiteral("soundMorphT5.prfn"),    QStringLiteral("morpher settings")},
        {QStringLiteral("soundPadT.prfn"),       QStringLiteral("X-Y pad")},
        {QStringLiteral("zor5ezu.ini"),          QStringLiteral("program settings")},
        {QStringLiteral("vudazidiz5.ini"),       QStringLiteral("MIDI settings")},
        {QStringLiteral("rir5rf.ini"),           QStringLiteral("view settings")},
    };
    return rows;
}

// The temporary file a write makes beside its target: "<name>" + this mark + six letters or
// digits. The mark is the editor's own, so a file a user named (a ".backup", a ".before") is
// never taken for one.
constexpr QStringView TemporaryMark = u".rir5-unsaved-";
constexpr int TemporaryTailLetters = 6;
// A write that the system keeps taking none of is given up after this many tries.
constexpr int NoProgressTries = 3;

QHash<QString, QString> g_kept;     // path → why it is kept, as the quit says it
QHash<QString, QString> g_failures; // path → why its last write failed
QSet<QString> g_told;               // stores whose trouble the user has heard of in this run

Reading unreadable(const QString &reason)
{
    return {Outcome::Unreadable, QByteArray(), reason};
}

// At most `limit` bytes of the file, taking memory as its content needs it: a small file costs
// little whatever the limit of its kind, and one that grew since its size was asked is still
// read up to the limit. A short read is the end of the file (or an error the caller asks).
QByteArray readUpTo(QFile &file, qint64 limit)
{
    QByteArray bytes;
    // One byte past what the size says, so that the end is seen in the first read.
    qint64 room = std::min(limit, file.size() + 1);
    for (;;) {
        const qint64 at = bytes.size();
        bytes.resize(room);
        const qint64 got = file.read(bytes.data() + at, room - at);
        bytes.resize(at + std::max<qint64>(got, 0));
        if (got < room - at || room == limit)
            return bytes;
        room = std::min(limit, room * 2);
    }
}

// Files at least this large are read into memory asked for large pages.
constexpr qint64 LargeRead = qint64(4) << 20;

// Fresh memory is mapped page by page as it is first written: for a 40 MB library that is ten
// thousand small pages, and on a busy or virtual machine each one costs tens of microseconds.
// Asked for large pages, the system maps the block in a few dozen steps; where it has none to
// give, nothing changes.
void adviseLargePages(char *data, qsizetype size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr Large = quintptr(2) << 20;
    const quintptr from = (quintptr(data) + Large - 1) & ~(Large - 1);
    const quintptr to = (quintptr(data) + quintptr(size)) & ~(Large - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

// The whole of an open file of any size, read into one block of the size the file has; what it
// grew by since its size was asked is read too.
QByteArray readWhole(QFile &file)
{
    const qint64 expected = file.size();
    if (expected < LargeRead)
        return file.readAll();
    QByteArray bytes(expected, Qt::Uninitialized);
    adviseLargePages(bytes.data(), bytes.size());
    qint64 got = 0;
    while (got < expected) {
        const qint64 n = file.read(bytes.data() + got, expected - got);
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    if (got == expected)
        bytes += file.readAll();
    return bytes;
}

bool isTemporaryTail(QStringView tail)
{
    if (tail.size() != TemporaryTailLetters)
        return false;
    for (QChar c : tail) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// The system's words for an error ("No space left on device"); the editor's own when it gave none.
QString systemReason(int error)
{
    return error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("the disk is full");
}

// Makes the temporary file beside `target` under a name of the editor's own; -1 when it cannot.
int openTemporary(const QString &target, QString *made, int *error)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = target + TemporaryMark.toString();
        for (int i = 0; i < TemporaryTailLetters; ++i)
            name += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
        const QByteArray local = QFile::encodeName(name);
        const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *made = name;
            return fd;
        }
        if (errno != EEXIST) {
            *error = errno;
            return -1;
        }
    }
    *error = EEXIST;
    return -1;
}

// Every byte of `piece` into `fd`: a write the system takes only part of goes on with the rest.
// 0 when all went, else the system's error (ENOSPC when it keeps taking nothing).
int writeAll(int fd, QByteArrayView piece)
{
    const char *at = piece.data();
    qsizetype left = piece.size();
    int idle = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0) {
            if (++idle >= NoProgressTries)
                return ENOSPC;
            continue;
        }
        idle = 0;
        at += n;
        left -= n;
    }
    return 0;
}

// True when `other` is a regular file holding the very bytes of the file at `path`; compared in
// small steps.
bool sameFile(const QString &path, const QFileInfo &other)
{
    const QFileInfo info(path);
    if (!info.isFile() || !other.isFile() || info.size() != other.size())
        return false;
    QFile a(path), b(other.filePath());
    if (!a.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !b.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    char x[16384], y[16384];
    for (;;) {
        const qint64 n = a.read(x, sizeof x);
        if (n < 0 || b.read(y, n) != n || std::memcmp(x, y, size_t(n)) != 0)
            return false;
        if (n == 0)
            return true;
    }
}

// True when the file already holds exactly the pieces, one after the other: writing them again
// would change nothing on disk, and a whole safe write (its flush to the disk above all) is most
// of a quit's time. Compared in small steps, so nothing as large as the file is made.
bool holds(const QFileInfo &info, const QList<QByteArrayView> &pieces)
{
    qint64 total = 0;
    for (QByteArrayView piece : pieces)
        total += piece.size();
    if (!info.isFile() || info.size() != total)
        return false;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    char buffer[16384];
    for (QByteArrayView piece : pieces) {
        while (!piece.isEmpty()) {
            const qint64 n = file.read(buffer, std::min<qint64>(sizeof buffer, piece.size()));
            if (n <= 0 || std::memcmp(buffer, piece.data(), size_t(n)) != 0)
                return false;
            piece = piece.sliced(n);
        }
    }
    char more = 0;
    return file.read(&more, 1) == 0; // and the file did not grow meanwhile
}

std::function<int(int, Synced)> &syncFunction()
{
    static std::function<int(int, Synced)> sync;
    return sync;
}

// 0 when what `fd` names is on the disk; else the system's error. A file system that keeps
// nothing to put there (EINVAL: it cannot sync this kind of file; EROFS) has nothing to fail.
int putOnDisk(int fd, Synced what)
{
    const std::function<int(int, Synced)> &sync = syncFunction();
    const int error = sync ? sync(fd, what) : (::fsync(fd) == 0 ? 0 : errno);
    return error == EINVAL || error == EROFS ? 0 : error;
}

// A temporary file of the editor's own beside `target`, with the permissions of the file now at
// `target`, filled by `fill` (0, or the system's error) and put on the disk whole: a crash after
// it leaves the old file or the new one, whole. 0 and its name in `temporary`, or the system's
// error (nothing of it is left then).
int writeTemporary(const QString &target, const std::function<int(int fd)> &fill, QString *temporary)
{
    int error = 0;
    const int fd = openTemporary(target, temporary, &error);
    if (fd < 0)
        return error;
    const QByteArray local = QFile::encodeName(*temporary);
    auto abandon = [&](int why) {
        ::close(fd);
        ::unlink(local.constData());
        temporary->clear();
        return why;
    };
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    if (const int why = fill(fd))
        return abandon(why);
    if (const int why = putOnDisk(fd, Synced::File))
        return abandon(why);
    if (::close(fd) != 0) {
        const int why = errno;
        ::unlink(local.constData());
        temporary->clear();
        return why;
    }
    return 0;
}

// Fills a file with the pieces, one after the other.
std::function<int(int)> piecesInto(const QList<QByteArrayView> &pieces)
{
    return [&pieces](int fd) {
        for (QByteArrayView piece : pieces) {
            if (const int why = writeAll(fd, piece))
                return why;
        }
        return 0;
    };
}

// Fills a file with the bytes of the file at `from`, read in small steps (a store can be hundreds
// of megabytes: nothing as large is held in memory).
std::function<int(int)> copyOf(const QString &from)
{
    return [from](int fd) {
        const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
        if (source < 0)
            return errno;
        std::vector<char> buffer(std::size_t(1) << 20);
        int error = 0;
        for (;;) {
            const ssize_t n = ::read(source, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = n < 0 ? errno : 0;
                break;
            }
            if ((error = writeAll(fd, QByteArrayView(buffer.data(), n))) != 0)
                break;
        }
        ::close(source);
        return error;
    };
}

// The one way such a call is made: through the pointer a test may replace, with nothing between
// it and the system. 0, or the system's error.
int takeName(Taking how, const QByteArray &source, const QByteArray &target)
{
    return takeNameCall.load()(how, source.constData(), target.constData()) == 0 ? 0 : errno;
}

// Gives the file at `from` the name `to` only while no file has that name: the system's rename
// that refuses a name taken, or, where the file system refuses that request, a second name made
// for the file (which fails on a name taken too) and then the first one let go. Never a rename
// that replaces, nor a copy over a name taken. 0, or the system's error (EEXIST: the name is
// taken, by whoever made it, even an instant before).
int moveNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int error = takeName(Taking::RenameNoReplace, source, target);
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error; // 0: moved
    if (const int why = takeName(Taking::Link, source, target))
        return why;
    if (::unlink(source.constData()) != 0) {
        const int why = errno;
        ::unlink(target.constData()); // the second name made here: the file keeps its first
        return why;
    }
    return 0;
}

// The name of the n-th copy set aside: "<path>.bad", "<path>.bad-2", …
QString asideName(const QString &path, int n)
{
    return path + QStringLiteral(".bad") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
}

// Every copy set aside so far, by number: the regular files (not links) of the store's folder
// named "<path>.bad" or "<path>.bad-N", whatever numbers are missing between them.
QStringList copiesAside(const QString &path)
{
    const QFileInfo store(path);
    const QString first = store.fileName() + QStringLiteral(".bad");
    QList<std::pair<int, QString>> found;
    const QStringList names = store.dir().entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        int n = 0;
        if (name == first) {
            n = 1;
        } else if (name.startsWith(first + u'-')) {
            bool number = false;
            n = QStringView(name).sliced(first.size() + 1).toInt(&number);
            if (!number || n < 2 || name != first + u'-' + QString::number(n))
                continue; // "-02", "-+3": not a name the set-aside gives
        } else {
            continue;
        }
        found.append({n, asideName(path, n)});
    }
    std::sort(found.begin(), found.end());
    QStringList copies;
    for (const auto &copy : std::as_const(found))
        copies << copy.second;
    return copies;
}

// The copy aside (other than `file` itself) that holds the very bytes of `file`, the lowest
// numbered of them; empty when none does.
QString identicalAside(const QString &path, const QString &file)
{
    for (const QString &copy : copiesAside(path)) {
        if (copy != file && sameFile(file, QFileInfo(copy)))
            return copy;
    }
    return {};
}

// Puts the folder's entries on the disk: after a rename, the name then points to the new file.
int putFolderOnDisk(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = putOnDisk(fd, Synced::Folder);
    ::close(fd);
    return error;
}

} // namespace

int systemTakeName(Taking how, const char *from, const char *to)
{
    switch (how) {
    case Taking::RenameNoReplace:
#if defined(RENAME_NOREPLACE)
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
        errno = ENOSYS;
        return -1;
#endif
    case Taking::Link:
        return ::link(from, to);
    }
    errno = EINVAL;
    return -1;
}

const QList<Store> &stores()
{
    return table();
}

QString label(const QString &fileName)
{
    for (const Store &s : table()) {
        if (s.fileName == fileName)
            return s.label;
    }
    return fileName;
}

QString path(const QString &fileName)
{
    const QString folder = App::path_Preferences();
    return folder.isEmpty() || fileName.isEmpty() ? QString() : folder + fileName;
}

Reading readFile(const QString &path, qint64 largest)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        return unreadable(QStringLiteral("a folder is in its place"));
    if (!info.isFile())
        return unreadable(QStringLiteral("it is not a regular file"));
    if (largest >= 0 && info.size() > largest)
        return {Outcome::TooLarge, QByteArray(), QStringLiteral("the file is too large")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    Reading r;
    try {
        // One byte past the limit shows a file that grew since its size was asked.
        r.bytes = largest >= 0 ? readUpTo(file, largest + 1) : readWhole(file);
    } catch (const std::bad_alloc &) {
        return unreadable(QStringLiteral("there is not enough memory to read it"));
    }
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    if (largest >= 0 && r.bytes.size() > largest)
        return {Outcome::TooLarge, QByteArray(), QStringLiteral("the file is too large")};
    r.outcome = Outcome::Read;
    return r;
}

Reading read(const QString &path, qint64 largest)
{
    Reading r = readFile(path, largest);
    if (r.outcome != Outcome::Unreadable) {
        g_kept.remove(path);
        return r;
    }
    keepUnread(path, r.reason);
    if (!g_told.contains(path)) {
        g_told.insert(path);
        const QString name = QFileInfo(path).fileName();
        Services::tellUser(QStringLiteral("The saved %1 (%2) could not be read: %3. The file is left as it is "
                                          "and is not written over; what changes in this run cannot be kept there.")
                               .arg(label(name), name, r.reason));
    }
    return r;
}

QString setAside(const QString &path, SetAside how)
{
    // The first name no file has, taken by a move that fails on a name taken (whoever made it,
    // even an instant before the move): the next name is tried then, so nothing is ever written
    // over. A copy is made beside the store first, under a temporary name of the editor's own,
    // and moved the same way. The same damage found again (a store copied aside again while it
    // stays in place, or the same bytes brought back by a sync tool or a backup after a move)
    // finds its copy already there, whatever its number and whatever numbers are missing before
    // it, and makes no other.
    if (how == SetAside::Copy) {
        const QString same = identicalAside(path, path);
        if (!same.isEmpty()) {
            g_kept.remove(path);
            return QFileInfo(same).fileName();
        }
    }
    QString copy; // Copy: the copy made beside the store, until it has its name
    QString placed;
    int error = 0;
    int n = 0;
    while (placed.isEmpty() && !error) {
        const QString bad = asideName(path, ++n);
        const QFileInfo taken(bad);
        if (taken.exists() || taken.isSymLink())
            continue;
        if (how == SetAside::Copy && copy.isEmpty()) {
            error = writeTemporary(path, copyOf(path), &copy);
            if (error)
                break;
        }
        error = moveNoReplace(how == SetAside::Copy ? copy : path, bad);
        if (error == 0) {
            placed = bad;
            copy.clear();
        } else if (error == EEXIST) {
            error = 0; // taken meanwhile: the next name
        }
    }
    if (!copy.isEmpty())
        ::unlink(QFile::encodeName(copy).constData()); // made, but it could not be given a name
    if (how == SetAside::Move && !placed.isEmpty()) {
        // Moved (so no other program changes it any more): when an earlier copy holds the very
        // same bytes, that one stays the copy and this second one of the same bytes is let go.
        const QString same = identicalAside(path, placed);
        if (!same.isEmpty() && ::unlink(QFile::encodeName(placed).constData()) == 0)
            placed = same;
    }
    if (placed.isEmpty()) {
        const QString name = QFileInfo(asideName(path, n)).fileName();
        g_kept.insert(path, how == SetAside::Copy
                                ? QStringLiteral("was damaged at start and no copy of it could be kept as \"%1\" (%2); "
                                                 "it was not overwritten")
                                      .arg(name, systemReason(error))
                                : QStringLiteral("was damaged at start and could not be moved aside as \"%1\" (%2); "
                                                 "it was not overwritten")
                                      .arg(name, systemReason(error)));
        return QString();
    }
    g_kept.remove(path);
    return QFileInfo(placed).fileName();
}

bool setAsideDamaged(const QString &path, const QString &consequence)
{
    const QString kept = setAside(path, SetAside::Copy);
    if (!g_told.contains(path)) {
        g_told.insert(path);
        const QString name = QFileInfo(path).fileName();
        Services::tellUser(!kept.isEmpty() ? QStringLiteral("The saved %1 (%2) is damaged. It was kept as \"%3\"; %4.")
                                                 .arg(label(name), name, kept, consequence)
                                           : QStringLiteral("The saved %1 (%2) is damaged and is left as it is; %3.")
                                                 .arg(label(name), name, consequence));
    }
    return !kept.isEmpty();
}

bool keptUnread(const QString &path)
{
    return g_kept.contains(path);
}

void keepUnread(const QString &path, const QString &reason)
{
    g_kept.insert(path, QStringLiteral("could not be read at start and was not overwritten (%1)").arg(reason));
}

bool write(const QString &path, const QByteArray &bytes, QString *reason)
{
    return write(path, QList<QByteArrayView>{bytes}, reason);
}

bool write(const QString &path, const QList<QByteArrayView> &pieces, QString *reason)
{
    auto fail = [&](const QString &why) {
        g_failures.insert(path, why);
        if (reason)
            *reason = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    if (const auto kept = g_kept.constFind(path); kept != g_kept.constEnd())
        return fail(kept.value());
    const QFileInfo info(path);
    if (holds(info, pieces)) {
        g_failures.remove(path);
        return true;
    }
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("the folder could not be created"));
    // A link is written through: the file it points to is replaced, the link stays.
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path;
    QString temporary;
    if (const int why = writeTemporary(target, piecesInto(pieces), &temporary))
        return fail(systemReason(why));
    const QByteArray localTemporary = QFile::encodeName(temporary);
    if (::rename(localTemporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int why = errno;
        ::unlink(localTemporary.constData());
        return fail(systemReason(why));
    }
    // The folder's entry on the disk too: until then a power cut can leave it naming the old file.
    if (const int why = putFolderOnDisk(QFileInfo(target).absolutePath()))
        return fail(systemReason(why));
    g_failures.remove(path);
    return true;
}

void setSync(std::function<int(int fd, Synced what)> sync)
{
    syncFunction() = std::move(sync);
}

void clearWriteFailures()
{
    g_failures.clear();
}

QString writeFailure(const QString &path)
{
    return g_failures.value(path);
}

int removeLeftovers()
{
    const QString folder = App::path_Preferences();
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &info : files) {
        const QString name = info.fileName();
        for (const Store &s : table()) {
            const qsizetype markAt = s.fileName.size();
            if (name.size() != markAt + TemporaryMark.size() + TemporaryTailLetters || !name.startsWith(s.fileName)
                || QStringView(name).sliced(markAt, TemporaryMark.size()) != TemporaryMark)
                continue;
            if (isTemporaryTail(QStringView(name).sliced(markAt + TemporaryMark.size())) && QFile::remove(info.filePath()))
                ++removed;
            break;
        }
    }
    return removed;
}

} // namespace DataStore
