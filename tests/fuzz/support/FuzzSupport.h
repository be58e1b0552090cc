#pragma once
// What the file-loader fuzz targets share: the process set-up (a Qt core application, a data
// folder of the process's own, a question box that records every notice), the compact input
// form that lets a few kilobytes of fuzz input stand for a file of megabytes, the check that
// stops the run on a difference, and the seed files each target writes for itself.
//
// Every target built with this support defines `Fuzz::targetSeeds()`; run with
// `--seeds=<folder>` (libFuzzer ignores flags that start with two dashes), it writes them there
// before the corpus folders are read, so the seeds are always made by this build's own writers.
#include "fuzz/support/Seeds.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>

class QCoreApplication;
class ScriptedFileDialogs;
class ScriptedQuestionBox;

namespace Fuzz {

// ---- set-up -------------------------------------------------------------------------------------
// The shared set-up; LLVMFuzzerInitialize (in the support) runs it, then targetSetUp().
void setUp();
// Defined by each target: what it needs beyond the shared set-up (hooks, the catalogue), run
// once before the first input and before the seeds are written.
void targetSetUp();
// The application object of the run. A target that needs widgets defines it (a QApplication on
// the offscreen platform); the others get a core application.
QCoreApplication *targetApplication(int &argc, char **argv);
// The data folder (with a trailing '/'), created by the set-up and removed at exit.
QString dataFolder();
// Writes a whole file into the data folder, replacing what was there.
void putDataFile(const QString &name, const QByteArray &bytes);
void removeDataFile(const QString &name);
// The box every question and notice of the run goes to; it answers Cancel unless scripted.
ScriptedQuestionBox &box();
// The file dialogs of the run: each open or save dialog answers with the path given last.
ScriptedFileDialogs &dialogs();
void answerDialogWith(const QString &path);
// Notices shown since the last clear.
const QStringList &notices();
void clearNotices();

// Releases, when one input is done, what it left in the models (records, lists, notices, the
// dialogs' answers): an
// input that leaks nothing then frees all it took, and libFuzzer, which looks for leaks after an
// input whose allocations and frees do not match, looks only where it has to.
class AfterInput
{
public:
    explicit AfterInput(std::function<void()> release) : m_release(std::move(release)) {}
    ~AfterInput();
    AfterInput(const AfterInput &) = delete;
    AfterInput &operator=(const AfterInput &) = delete;

private:
    std::function<void()> m_release;
};

// ---- checks -----------------------------------------------------------------------------------
// Prints what differs and stops the run (libFuzzer keeps the input that did it).
[[noreturn]] void fail(const char *what, const QString &detail = QString());
inline void check(bool ok, const char *what, const QString &detail = QString())
{
    if (!ok)
        fail(what, detail);
}

// ---- compact input ------------------------------------------------------------------------------
// The input as a sequence of steps, each adding to the file being built:
//   t = 0x00..0xDF   the next t + 1 bytes as they stand (fewer at the end of the input);
//   t = 0xE0..0xFF   a copy: 3 bytes distance - 1 and 3 bytes length (both little-endian) of
//                    bytes repeated from as far back in the file (overlapping copies repeat a
//                    pattern); a distance past the start counts from the start.
// The file never grows past `largest` bytes: each target names the size its files need, since
// every megabyte handled costs the sanitizers' bookkeeping on every run.
QByteArray unfold(const uint8_t *data, size_t size, qsizetype largest);
// The compact form of a file (used for the seeds): repeats of records, dumps and banks become
// copies, everything else literal steps. unfold(fold(f)) == f.
QByteArray fold(const QByteArray &file);

// ---- generated content ----------------------------------------------------------------------
// The input read as a stream of choices, for the targets that make content the editor could
// hold and check that writing it and reading it back gives exactly that content. Past the end of
// the input every choice is 0.
class Draw
{
public:
    Draw(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // 0 .. n - 1 (n > 0).
    int below(int n) { return int((unsigned(byte()) << 8 | byte()) % unsigned(n)); }
    bool chance(int inEight) { return (byte() & 7) < inEight; }
    // Up to n bytes of the input as they stand (fewer at the end).
    QByteArray bytes(qsizetype n);
    // A record of `size` bytes: a pattern of the input repeated, with a few texts written over it
    // at places the input picks: the given ones (container markers, labels) or bytes of the
    // input.
    QByteArray record(qsizetype size, const QList<QByteArray> &texts);
    // A name a user could type into a one-line field: `least` .. `most` Latin-1 characters, no
    // control characters, now and then one of `texts` (markers of the file it is written into)
    // or all of one.
    QString name(int least, int most, const QList<QByteArray> &texts);
    bool atEnd() const { return m_at >= m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// ---- SysEx files and program dumps, as the tests state them -----------------------------------
// A SysEx file is read as messages, each from an F0 to the first F7 after it, unless another F0
// comes first (the unfinished message is then dropped); bytes outside messages are not read.
QList<QByteArray> sysexMessages(const QByteArray &file);
// A program dump is a message of 4695 bytes: F0 10 5A 02, bank, slot, 4688 packed bytes, F7; an
// edit-buffer dump one of 4693: F0 10 5A 03, 4688 packed bytes, F7 (told apart by length).
inline constexpr qsizetype kProgramDumpBytes = 4695;
inline constexpr qsizetype kEditDumpBytes = 4693;
// The 4096 program bytes a dump of either length carries; empty for another length. The packed
// bytes are 586 groups of eight: a byte of high bits (bit k the high bit of the group's k-th data
// byte), then seven data bytes; bit 7 of every packed byte is ignored, and the last group's
// filler after the 4096th program byte is dropped.
QByteArray programOfDump(const QByteArray &dump);
// The program dump of a 4096-byte program for bank and slot, packed as stated above (the filler
// zero).
QByteArray dumpOfProgram(const QByteArray &program, int bank, int slot);

// ---- seeds ------------------------------------------------------------------------------------
// The shared set-up; LLVMFuzzerInitialize (in the support) runs it, then targetSetUp().
void setUp();
// A blank program record named `name` in `category`, for seeds.
QByteArray program(const QString &name, int category = 0);
// n such records back to back, named prefix + 0, prefix + 1, …
QByteArray programs(int n, const QString &prefix);
// Defined by each target: small valid inputs made by the editor's own writers.
QList<Seed> targetSeeds();

} // namespace Fuzz
