#pragma once
// The stores the editor keeps in its data folder, and the one rule every store follows:
//   read and accepted          → used;
//   refused as damaged         → set aside as "<name>.bad", or the first free "<name>.bad-2",
//                                "-3", … (never over another file; the store tells the user once
//                                which file holds it);
//   could not be read (no permission, an I/O error, a folder in its place) → left as it is,
//                                never written over in this run, told once, and named with its
//                                reason by the quit, which asks "Quit anyway?".
// Every store reads through read() and every whole file the editor writes goes through write(),
// which refuses a store kept unread, so no path around the rule exists.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace DataStore {

struct Store
{
    QString fileName; // "zedave.ini"
    QString label;    // "library": how the user hears of it
};
// Every store of the data folder.
const QList<Store> &stores();
// The store's words for the user ("library"); the file name for a file that is no store.
QString label(const QString &fileName);
// The store's place in the data folder; empty when the data folder is not known.
QString path(const QString &fileName);

enum class Outcome {
    Missing,    // nothing there: the store starts afresh
    Read,       // the whole file is in `bytes` (empty for an empty file)
    TooLarge,   // larger than the store's kind ever is: damaged, not read
    Unreadable, // there, but could not be read: `reason` says why
};

struct Reading
{
    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
    QString reason;
};

// Files the editor writes are read whatever size it gave them: no limit unless the caller
// knows the largest size its kind can have.
inline constexpr qint64 AnySize = -1;
// Settings-sized stores (settings files, generator and pad files) are at most a few kilobytes;
// one far larger is not the editor's.
inline constexpr qint64 LargestSmallStore = 1 << 20;

// One read of a whole file, in one piece; tells nothing and changes no store's state.
Reading readFile(const QString &path, qint64 largest = AnySize);

// Reads a store. Unreadable: the store is kept (write() refuses it for the rest of the run)
// and the user told once. Anything else gives the store back to the editor.
Reading read(const QString &path, qint64 largest = AnySize);

// A store refused as damaged goes aside under the first free name of "<path>.bad",
// "<path>.bad-2", "<path>.bad-3", …: copied, for a store the quit writes again (every store
// of the data folder: it stays at its own name, damaged, until what the editor made of it is
// written whole in its place, so no way of ending before that leaves the store missing), or
// moved, for a file nothing writes again. The move (of the store, or of a copy made beside it) never
// takes a name another file has, even one made an instant before: the next free name is taken
// then. No file is written over: an older ".bad" (the user's, or an earlier damaged store)
// stays as it is. When a copy aside already holds the very same bytes (the same damage found at
// another start), it is the copy: no second one is made. Every copy aside is looked at for that,
// ".bad" and each ".bad-N" there, whatever numbers are missing between them (the user removed
// one). When it cannot be set aside it is kept unread instead, so it is still never written
// over, and the quit says it was damaged, kept nowhere and not overwritten. The name of the file
// that now holds the bytes ("zedave.ini.bad-2"), or an empty string when it could not be set aside.
enum class SetAside { Move, Copy };
QString setAside(const QString &path, SetAside how = SetAside::Move);
// The system calls that give a file a name only while no file has it: the rename that refuses a
// name taken, and link (the fallback where a file system refuses that rename). Every set-aside
// names its file through `takeNameCall` alone, so nothing stands between it and the system: a
// test puts in one that makes the name itself (as another program would, at that very instant)
// and then calls `systemTakeName`; a look at the folder put anywhere before the call comes before
// that name, and a move made round the pointer never gives the test its instant.
enum class Taking { RenameNoReplace, Link };
// The system's call itself: 0, or -1 with errno set (ENOSYS where the rename is not built in).
int systemTakeName(Taking how, const char *from, const char *to);
inline std::atomic<int (*)(Taking, const char *, const char *)> takeNameCall{&systemTakeName};

// setAside() (a copy) for a store whose own words are enough, and the user told so once per store:
// "The saved <label> (<file>) is damaged. It was kept as "<the copy's name>"; <consequence>."
// True when it was set aside.
bool setAsideDamaged(const QString &path, const QString &consequence);

// True while the store at `path` is kept: it could not be read, or it was damaged and could not
// be set aside.
bool keptUnread(const QString &path);
// Marks a store kept (as read() does for an unreadable one), with the reason it could not be read.
void keepUnread(const QString &path, const QString &reason);

// The one writer of whole files: a temporary file beside the target ("<name>.rir5-unsaved-" and
// six letters or digits, a name no user picks), written to the end even when the system takes a
// part at a time, put on the disk and renamed into place only after a complete write, so the old
// file stays whole on any failure; nothing of a failed write is left. After the rename the
// folder is put on the disk too, so a power cut soon after cannot bring the old file back; when
// that fails the write is a failure (the new file is in place, but not known to be kept). The
// reason of a failure is the system's ("No space left on device"), or "the disk is full" when it
// keeps taking nothing. Refuses a store kept unread (the reason says why it was kept). A file
// that already holds exactly these bytes is left as it is (a success). On failure `reason`
// (when given) says why, and the quit can ask writeFailure().
bool write(const QString &path, const QByteArray &bytes, QString *reason = nullptr);
// The same for a file given as pieces written one after the other (the bank memory, program by
// program), never joined: a file that already holds them costs no memory the size of the file.
bool write(const QString &path, const QList<QByteArrayView> &pieces, QString *reason = nullptr);

// Puts what a write made on the disk, as the system's fsync(fd) does: first the new file
// (before its rename), then the folder, so that its entry names the new file after a power
// cut. A test may put in its own (to see the order, or to make one fail); an empty function
// puts the system's back. Answers 0, or the system's error.
enum class Synced { File, Folder };
void setSync(std::function<int(int fd, Synced what)> sync);

// The quit's round of stores: failures recorded from here on are this quit's.
void clearWriteFailures();
// Why the last write of `path` failed since clearWriteFailures(); empty when it did not fail.
QString writeFailure(const QString &path);

// At start: removes what an interrupted store write left in the data folder (a regular file
// named like a store plus the writer's own temporary mark and tail), and nothing else: a copy a
// user made ("<store>.backup", ".before", ".bak") stays. The number removed.
int removeLeftovers();

} // namespace DataStore
