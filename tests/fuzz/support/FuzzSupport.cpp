#include "fuzz/support/FuzzSupport.h"

#include "core/App.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "sysex/FileDialogs.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZZZZZ.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Fuzz {

namespace {

QTemporaryDir *g_home = nullptr;
ScriptedQuestionBox *g_box = nullptr;
QStringList g_told; // Services::tellUser, kept with the box's notices

constexpr uint8_t kFirstCopy = 0xE0;
constexpr int kLiteralMax = kFirstCopy;   // t + 1 bytes for t = 0 .. 0xDF
constexpr int kCopyFieldBytes = 3;
constexpr qsizetype kCopyFieldMax = (qsizetype(1) << (8 * kCopyFieldBytes)) - 1;
// Record, dump, bank and half-image strides of the files the seeds hold; a run of equal bytes
// (distance 1) is a copy too.
constexpr qsizetype kStrides[] = {1, 4096, 4693, 4695, 65536, 75120, 1048576};
constexpr qsizetype kShortestCopy = 16;

} // namespace

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // A data folder of this process's own: fuzz runs go on side by side, and none touches the
    // test home or the user's folder. Memory-backed where the machine has it.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    g_home = new QTemporaryDir(base + QStringLiteral("/rir5-fuzz-XXXXXX"));
    if (!g_home->isValid()) {
        std::fprintf(stderr, "fuzz set-up: no temporary folder under %s\n", qPrintable(base));
        std::abort();
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(g_home->path()));
    std::atexit([] {
        delete g_home; // removes the folder
        g_home = nullptr;
    });
    static int argc = 1;
    static char name[] = "rir5_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static ScriptedQuestionBox box(QuestionBox::Cancel);
    g_box = &box;
    ZZZZZ::setQuestionBox(&box);
    FileDialogsHost::set(&dialogs());
    Services::tellUser = [](const QString &text) { g_told << text; };
    QDir().mkpath(dataFolder());
}

namespace {

void putLittle(QByteArray &out, qsizetype v)
{
    for (int i = 0; i < kCopyFieldBytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

} // namespace

QString dataFolder()
{
    return App::path_Preferences();
}

void putDataFile(const QString &name, const QByteArray &bytes)
{
    QFile file(dataFolder() + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("could not write a file into the fuzz data folder", name);
}

void removeDataFile(const QString &name)
{
    QFile::remove(dataFolder() + name);
}

ScriptedQuestionBox &box()
{
    return *g_box;
}

ScriptedFileDialogs &dialogs()
{
    static ScriptedFileDialogs scripted;
    return scripted;
}

void answerDialogWith(const QString &path)
{
    dialogs().clear();
    dialogs().push(path);
}

const QStringList &notices()
{
    static QStringList all;
    all = g_box->notices() + g_told;
    return all;
}

void clearNotices()
{
    g_box->clear();
    g_told.clear();
}

AfterInput::~AfterInput()
{
    if (m_release)
        m_release();
    clearNotices();
    dialogs().clear();
}

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "\n*** %s%s%s\n", what, detail.isEmpty() ? "" : ": ", qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

QByteArray unfold(const uint8_t *data, size_t size, qsizetype largest)
{
    QByteArray out;
    size_t at = 0;
    while (at < size && out.size() < largest) {
        const uint8_t t = data[at++];
        if (t < kFirstCopy) {
            const size_t n = std::min<size_t>({size_t(t) + 1, size - at, size_t(largest - out.size())});
            out.append(reinterpret_cast<const char *>(data + at), qsizetype(n));
            at += n;
            continue;
        }
        qsizetype field[2] = {0, 0};
        for (qsizetype &f : field)
            for (int i = 0; i < kCopyFieldBytes && at < size; ++i)
                f |= qsizetype(data[at++]) << (8 * i);
        if (out.isEmpty())
            continue;
        const qsizetype distance = std::min(field[0] + 1, out.size());
        const qsizetype length = std::min(field[1], largest - out.size());
        // An overlapping copy repeats the last `distance` bytes. Everything from `from` on is
        // that pattern repeated a whole number of times, so each piece can take all of it: the
        // pieces double, and a run of megabytes takes a few dozen copies, in place.
        const qsizetype from = out.size() - distance;
        qsizetype to = out.size();
        const qsizetype end = to + length;
        if (out.capacity() < end)
            out.reserve(std::max(end, 2 * out.capacity()));
        out.resize(end);
        char *bytes = out.data();
        while (to < end) {
            const qsizetype n = std::min(end - to, to - from);
            std::memcpy(bytes + to, bytes + from, size_t(n));
            to += n;
        }
    }
    return out;
}

QByteArray fold(const QByteArray &file)
{
    QByteArray out;
    QByteArray literal;
    auto flush = [&] {
        for (qsizetype i = 0; i < literal.size(); i += kLiteralMax) {
            const qsizetype n = std::min<qsizetype>(kLiteralMax, literal.size() - i);
            out += char(n - 1);
            out += literal.mid(i, n);
        }
        literal.clear();
    };
    qsizetype at = 0;
    while (at < file.size()) {
        qsizetype bestLength = 0;
        qsizetype bestDistance = 0;
        for (qsizetype d : kStrides) {
            if (d > at)
                break;
            qsizetype n = 0;
            while (at + n < file.size() && n < kCopyFieldMax && file.at(at + n) == file.at(at + n - d))
                ++n;
            if (n > bestLength) {
                bestLength = n;
                bestDistance = d;
            }
        }
        if (bestLength < kShortestCopy) {
            literal += file.at(at++);
            continue;
        }
        flush();
        out += char(kFirstCopy);
        putLittle(out, bestDistance - 1);
        putLittle(out, bestLength);
        at += bestLength;
    }
    flush();
    return out;
}

QByteArray program(const QString &name, int category)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    p.SetNameA(name);
    p.SetCat(category);
    return p.GetData();
}

QByteArray programs(int n, const QString &prefix)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += program(prefix + QString::number(i));
    return out;
}

} // namespace Fuzz

// libFuzzer calls this once, before it reads the corpus folders: the shared set-up, the
// target's own, then the seeds when asked for (--seeds=<folder>).
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::setUp();
    Fuzz::targetSetUp();
    static const char kSeedsFlag[] = "--seeds=";
    for (int i = 1; i < *argc; ++i) {
        const char *arg = (*argv)[i];
        if (std::strncmp(arg, kSeedsFlag, sizeof kSeedsFlag - 1) != 0)
            continue;
        const QString folder = QFile::decodeName(arg + sizeof kSeedsFlag - 1);
        if (!QDir().mkpath(folder))
            Fuzz::fail("could not make the seeds folder", folder);
        for (const Fuzz::Seed &seed : Fuzz::targetSeeds()) {
            QFile file(folder + QLatin1Char('/') + seed.name);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(seed.input) != seed.input.size())
                Fuzz::fail("could not write a seed", file.fileName());
        }
        Fuzz::clearNotices();
    }
    return 0;
}
