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
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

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

// The data folders are named rir5-fuzz-<process id>-XXXXXX. A run stopped by a failed check or
// a sanitizer report ends without its clean-up at exit, so each start removes the folders of
// runs whose process is gone (a folder of a running process, or of any other name, is left).
const QString kFolderPrefix = QStringLiteral("rir5-fuzz-");

void removeFoldersOfEndedRuns(const QString &base)
{
    const QStringList folders = QDir(base).entryList({kFolderPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders) {
        const QString rest = folder.mid(kFolderPrefix.size());
        const qsizetype dash = rest.indexOf(u'-');
        bool isNumber = false;
        const qint64 pid = dash > 0 ? rest.left(dash).toLongLong(&isNumber) : 0;
        if (!isNumber || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // still running, or another user's
        QDir(base + u'/' + folder).removeRecursively();
    }
}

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
    removeFoldersOfEndedRuns(base);
    g_home = new QTemporaryDir(base + QStringLiteral("/") + kFolderPrefix + QString::number(::getpid())
                               + QStringLiteral("-XXXXXX"));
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
    static QCoreApplication *app = targetApplication(argc, argv);
    if (!app)
        app = new QCoreApplication(argc, argv);
    static ScriptedQuestionBox box(QuestionBox::Cancel);
    g_box = &box;
    ZZZZZ::setQuestionBox(&box);
    FileDialogsHost::set(&dialogs());
    Services::tellUser = [](const QString &text) { g_told << text; };
    QDir().mkpath(dataFolder());
}

// A target without widgets defines no application of its own.
__attribute__((weak)) QCoreApplication *targetApplication(int &, char **)
{
    return nullptr;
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
    // abort() skips the clean-up at exit: the data folder goes now (the next start removes it
    // after a sanitizer report).
    if (g_home)
        g_home->remove();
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

QByteArray Draw::bytes(qsizetype n)
{
    const qsizetype take = std::min<qsizetype>(n, qsizetype(m_size - std::min(m_at, m_size)));
    QByteArray out(reinterpret_cast<const char *>(m_data + m_at), take);
    m_at += size_t(take);
    return out;
}

QByteArray Draw::record(qsizetype size, const QList<QByteArray> &texts)
{
    QByteArray pattern = bytes(1 + byte() % 16);
    if (pattern.isEmpty())
        pattern = QByteArray(1, '\0');
    QByteArray out(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        out[i] = pattern.at(i % pattern.size());
    for (int k = byte() % 4; k > 0; --k) {
        const qsizetype at = below(int(size));
        const int pick = byte();
        const QByteArray text = !texts.isEmpty() && pick % 2 == 0 ? texts.at(pick / 2 % texts.size()) : bytes(1 + pick % 24);
        out.replace(at, std::min(text.size(), size - at), text.left(size - at));
    }
    return out;
}

QString Draw::name(int least, int most, const QList<QByteArray> &texts)
{
    QByteArray out;
    const int length = least + below(most - least + 1);
    while (out.size() < length) {
        const uint8_t b = byte();
        if (!texts.isEmpty() && b >= 0xF0) {
            out += texts.at(b % texts.size());
            continue;
        }
        // Printable ASCII and Latin-1 (0x20..0x7E, 0xA0..0xFF): what a one-line field takes
        // from a keyboard.
        uint8_t c = uint8_t(0x20 + b % 0x5F);
        if (b & 0x80)
            c |= 0x80;
        out += char(c);
    }
    return QString::fromLatin1(out.left(most));
}

QList<QByteArray> sysexMessages(const QByteArray &file)
{
    QList<QByteArray> messages;
    qsizetype start = -1;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const uint8_t b = uint8_t(file.at(i));
        if (b == 0xF0)
            start = i;
        else if (b == 0xF7 && start >= 0) {
            messages << file.mid(start, i - start + 1);
            start = -1;
        }
    }
    return messages;
}

QByteArray programOfDump(const QByteArray &dump)
{
    constexpr qsizetype kProgram = 4096;
    const qsizetype packedAt = dump.size() == kProgramDumpBytes ? 6 : dump.size() == kEditDumpBytes ? 4 : -1;
    if (packedAt < 0)
        return {};
    QByteArray program;
    for (qsizetype group = packedAt; program.size() < kProgram; group += 8) {
        const uint8_t high = uint8_t(dump.at(group));
        for (int k = 0; k < 7 && program.size() < kProgram; ++k)
            program += char((uint8_t(dump.at(group + 1 + k)) & 0x7F) | (high >> k & 1) << 7);
    }
    return program;
}

QByteArray dumpOfProgram(const QByteArray &program, int bank, int slot)
{
    QByteArray dump = QByteArray::fromHex("F0105A02") + char(bank) + char(slot);
    for (qsizetype from = 0; dump.size() < kProgramDumpBytes - 1; from += 7) {
        uint8_t high = 0;
        QByteArray group;
        for (int k = 0; k < 7; ++k) {
            const uint8_t b = from + k < program.size() ? uint8_t(program.at(from + k)) : 0;
            high |= uint8_t((b >> 7) << k);
            group += char(b & 0x7F);
        }
        dump += char(high) + group;
    }
    return dump + char(0xF7);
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
    if (!Fuzz::writeSeedsWhenAsked(*argc, *argv, &Fuzz::targetSeeds))
        Fuzz::fail("the seeds could not be written");
    Fuzz::clearNotices();
    return 0;
}
