#pragma once
// What the file-loader fuzz targets share: the process set-up (a Qt core application, a data
// folder of the process's own, a question box that records every notice), the compact input
// form that lets a few kilobytes of fuzz input stand for a file of megabytes, the check that
// stops the run on a difference, and the seed files each target writes for itself.
//
// Every target built with this support defines `Fuzz::targetSeeds()`; run with
// `--seeds=<folder>` (libFuzzer ignores flags that start with two dashes), it writes them there
// before the corpus folders are read, so the seeds are always made by this build's own writers.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>

class ScriptedFileDialogs;
class ScriptedQuestionBox;

namespace Fuzz {

// ---- set-up -------------------------------------------------------------------------------------
// The shared set-up; LLVMFuzzerInitialize (in the support) runs it, then targetSetUp().
void setUp();
// Defined by each target: what it needs beyond the shared set-up (hooks, the catalogue), run
// once before the first input and before the seeds are written.
void targetSetUp();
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

// ---- seeds ------------------------------------------------------------------------------------
struct Seed
{
    QString name;
    QByteArray input; // as the target reads it (fold() it for a target that unfolds)
};
// The shared set-up; LLVMFuzzerInitialize (in the support) runs it, then targetSetUp().
void setUp();
// A blank program record named `name` in `category`, for seeds.
QByteArray program(const QString &name, int category = 0);
// n such records back to back, named prefix + 0, prefix + 1, …
QByteArray programs(int n, const QString &prefix);
// Defined by each target: small valid inputs made by the editor's own writers.
QList<Seed> targetSeeds();

} // namespace Fuzz
