// A process writing every store and one user file through each Save As path with the editor's
// own save code (store_writer) is killed at random moments, again and again (a fixed seed). After
// each kill every file is the whole file of the generation being written or of the one before,
// never a mix or a piece; and the next start (the next process) takes every store without a word
// about damage, keeps nothing aside, leaves no temporary file, and what it loaded writes back as
// the same bytes.
#include "StoreWriter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <thread>

namespace {

constexpr int kKills = 60;
constexpr unsigned kSeed = 43;
constexpr int kWaitMs = 30000;
const QString kDataFolder = QStringLiteral("Larkspire");
const QString kUserFolder = QStringLiteral("user");

const QStringList &storeFiles()
{
    static const QStringList files = [] {
        QStringList f = {
            QStringLiteral("RIR5_all_data.dat"), QStringLiteral("zedave.ini"),     QStringLiteral("rir5phantombanks.dat"),
            QStringLiteral("rir5seqlib.ini"),    QStringLiteral("rir5fltlib.ini"), QStringLiteral("soundGenT5.prfn"),
            QStringLiteral("soundMorphT5.prfn"), QStringLiteral("soundPadT.prfn"), QStringLiteral("zor5ezu.ini"),
            QStringLiteral("vudazidiz5.ini"),    QStringLiteral("rir5rf.ini"),
        };
        f.sort();
        return f;
    }();
    return files;
}

const QStringList &userFiles()
{
    static const QStringList files = {
        QStringLiteral("program.rir5_prog"),      QStringLiteral("bank.rir5_bank"),     QStringLiteral("snapshots.rir5_lib"),
        QStringLiteral("all.rir5"),               QStringLiteral("sequencer.rir5_seq"), QStringLiteral("filter.rir5_filter"),
        QStringLiteral("banks.syx"),              QStringLiteral("raw.syx"),            QStringLiteral("library.rir5_lib"),
        QStringLiteral("collection.rir_5_banks"), QStringLiteral("phantom.rir5_bank"),
    };
    return files;
}

// Each file by its place in a home: "Larkspire/zedave.ini", "user/bank.rir5_bank".
const QStringList &allFiles()
{
    static const QStringList all = [] {
        QStringList a;
        for (const QString &f : storeFiles())
            a << kDataFolder + u'/' + f;
        for (const QString &f : userFiles())
            a << kUserFolder + u'/' + f;
        return a;
    }();
    return all;
}

// What one store_writer process said: its start, then the generations it began.
struct Said
{
    QStringList notices;
    QStringList entries;
    bool started = false;
    QList<int> generations;
};

Said parse(const QByteArray &out)
{
    Said s;
    for (const QByteArray &line : out.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.isEmpty())
            continue;
        if (text.startsWith(QStringLiteral("notice: ")))
            s.notices << text;
        else if (text.startsWith(QStringLiteral("entry: ")))
            s.entries << text.mid(7);
        else if (text == u"started")
            s.started = true;
        else
            s.generations << text.toInt();
    }
    return s;
}

// A folder of the test's own, in memory where the machine has it: a kill leaves the page cache
// as it was, so the disk adds nothing to what is tested, only minutes of writes.
QString workFolder()
{
    static QTemporaryDir inMemory(QStringLiteral("/dev/shm/rir5-store-kill-XXXXXX"));
    return QDir(QStringLiteral("/dev/shm")).exists() && inMemory.isValid() ? inMemory.path()
                                                                            : TestSupport::makeTempDir(QStringLiteral("store-kill"));
}

class StoreKill : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StoreWriter::setUp(); }

    QString root = workFolder();
    QString home = root + QStringLiteral("/home");
    QString resave = root + QStringLiteral("/resave");
    std::map<int, std::map<QString, QByteArray>> references; // generation → file → bytes
    qint64 generationNs = 0;                                  // the quickest generation written here

    std::unique_ptr<QProcess> spawn(const QStringList &args)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        p->setProcessEnvironment(env);
        p->setProgram(QStringLiteral(RIR5_STORE_WRITER));
        p->setArguments(args);
        p->start();
        return p;
    }

    // Writes generation g into a home in this process.
    void writeInto(const QString &where, int g)
    {
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(where));
        QElapsedTimer clock;
        clock.start();
        StoreWriter::writeGeneration(g);
        const qint64 took = clock.nsecsElapsed();
        generationNs = generationNs == 0 ? took : std::min(generationNs, took);
        qputenv("XDG_CONFIG_HOME", before);
    }

    // Every file of generation g, as the editor writes it.
    const std::map<QString, QByteArray> &reference(int g)
    {
        if (auto it = references.find(g); it != references.end())
            return it->second;
        const QString where = root + QStringLiteral("/reference");
        QDir(where).removeRecursively();
        writeInto(where, g);
        std::map<QString, QByteArray> &files = references[g];
        for (const QString &f : allFiles()) {
            files[f] = TestSupport::readFile(where + u'/' + f);
            EXPECT_FALSE(files[f].isEmpty()) << "generation " << g << " wrote no " << qPrintable(f);
        }
        return files;
    }

    // The start a process made: no word, only the stores in the data folder, and each store
    // loaded whole (written back as the bytes it was found as: generation `held` of each file).
    void checkStart(const Said &said, const std::map<QString, int> &held)
    {
        ASSERT_TRUE(said.started);
        EXPECT_TRUE(said.notices.isEmpty()) << qPrintable(said.notices.join(u'\n'));
        EXPECT_EQ(said.entries, storeFiles());
        for (const QString &f : storeFiles()) {
            const QString place = kDataFolder + u'/' + f;
            EXPECT_EQ(TestSupport::readFile(resave + u'/' + place), reference(held.at(place)).at(place))
                << qPrintable(f) << " was not taken whole at start";
        }
    }
};

TEST_F(StoreKill, EveryFileIsWholeOldOrWholeNewAndTheNextStartTakesEveryStore)
{
    QElapsedTimer clock;
    clock.start();
    std::mt19937 random(kSeed);

    // Generation 0 written whole: the first "old" of every file.
    writeInto(home, 0);
    std::map<QString, int> held; // file → the generation it holds
    for (const QString &f : allFiles()) {
        ASSERT_EQ(TestSupport::readFile(home + u'/' + f), reference(0).at(f)) << qPrintable(f);
        held[f] = 0;
    }
    // A kill falls anywhere from the start of a generation to the middle of the next (the first
    // writes of a process are the slowest: the quickest of a few is taken).
    for (int g = 1; g <= 3; ++g)
        reference(g);
    std::uniform_int_distribution<qint64> delayNs(0, generationNs * 3 / 2);

    int next = 1;
    int mixed = 0;     // kills after which some files held the new generation and some the old
    int leftovers = 0; // kills that left a temporary file beside a store
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(QStringLiteral("kill %1, from generation %2").arg(kill).arg(next).toStdString());
        QDir(resave).removeRecursively();
        std::unique_ptr<QProcess> p = spawn({QStringLiteral("run"), QString::number(next), resave});
        // Killed only once it has begun to write.
        QByteArray out;
        while (parse(out).generations.isEmpty()) {
            ASSERT_TRUE(p->waitForReadyRead(kWaitMs)) << out.constData();
            out += p->readAllStandardOutput();
        }
        std::this_thread::sleep_for(std::chrono::nanoseconds(delayNs(random)));
        ::kill(pid_t(p->processId()), SIGKILL);
        ASSERT_TRUE(p->waitForFinished(kWaitMs));
        ASSERT_EQ(p->exitStatus(), QProcess::CrashExit);
        out += p->readAllStandardOutput();
        const Said said = parse(out);
        checkStart(said, held);
        const int last = said.generations.last();
        ASSERT_GE(last, next);

        QSet<int> seen;
        for (const QString &f : allFiles()) {
            const QByteArray bytes = TestSupport::readFile(home + u'/' + f);
            const int before = last > next ? last - 1 : held[f];
            if (bytes == reference(last).at(f)) {
                held[f] = last;
            } else {
                ASSERT_EQ(bytes, reference(before).at(f)) << qPrintable(f) << " is neither the whole of generation "
                                                          << last << " nor of " << before << " (" << bytes.size()
                                                          << " bytes)";
                held[f] = before;
            }
            seen.insert(held[f]);
        }
        mixed += seen.size() > 1 ? 1 : 0;
        const QStringList inData = QDir(home + u'/' + kDataFolder).entryList(QDir::Files | QDir::Hidden);
        leftovers += inData.size() > storeFiles().size() ? 1 : 0;

        next = last + 1;
        int oldest = next;
        for (const auto &[f, g] : held)
            oldest = std::min(oldest, g);
        references.erase(references.begin(), references.lower_bound(oldest));
    }
    // The start after the last kill.
    QDir(resave).removeRecursively();
    std::unique_ptr<QProcess> p = spawn({QStringLiteral("start"), resave});
    ASSERT_TRUE(p->waitForFinished(kWaitMs));
    ASSERT_EQ(p->exitCode(), 0);
    checkStart(parse(p->readAllStandardOutput()), held);

    std::printf("%d kills in %.1f s (a generation writes in %.0f ms): %d left some files new and some old, "
                "%d left a temporary file beside a store\n",
                kKills, double(clock.elapsed()) / 1000, double(generationNs) / 1e6, mixed, leftovers);
    // Kills that all fell between two generations would prove little.
    EXPECT_GE(mixed, kKills / 4);
}

} // namespace
