// Every store the editor keeps, found at start in each state a store can be in (missing, a
// folder in its place, larger than the 64 MiB once read, cut short, damaged), through the
// stores' start steps as the editor wires them and a confirmed quit: what could not be read is
// never written over and the quit names it with its reason; what was refused is kept as ".bad"
// and its whole records are used; whatever the editor writes it reads back; and after a start the
// data folder holds nothing but stores and ".bad" copies.
#include "AppWiring.h"
#include "mainwindow/WindowFixture.h"

#include "core/DataStore.h"
#include "core/Declaration_Module.h"
#include "core/Miscellenous.h"
#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "midi/Key_Piano_Module.h"
#include "midi/Module_MIDI.h"
#include "performance/ui/MousePad.h"
#include "phantom/FileH.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZZZZZ.h"
#include "templates/Seq_Module.h"
#include "templates/ui/Flt_Lib_Win.h"
#include "templates/ui/Seq_Lib_Win.h"
#include "support/QtTestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <functional>
#include <map>

namespace {

enum class Found { Missing, Unreadable, TooLarge, CutShort, Damaged };
const char *const FoundNames[] = {"missing", "unreadable", "too large for the old limit", "cut short", "damaged"};

// What a confirmed quit leaves in the store's place.
enum class After {
    Written,   // what the run holds, written by the editor; no ".bad"
    Same,      // the store as it was found, written back byte for byte
    Untouched, // the folder in its place as it was; the quit names the store
    KeptBad,   // ".bad" holds what was found, the store what the run holds
};

constexpr qint64 OldLimit = 64LL * 1024 * 1024;
constexpr int Record = 4096;
constexpr int PhantomBank = 65536;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray lines(int count, const QByteArray &text)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += text + '\n';
    return out;
}

QByteArray payload(const char *tag, const QByteArray &file)
{
    return ZUV_FileL_Module::containerPayload(tag, file);
}

// The banks of a collection file, up to its end marker.
QByteArray phantomBanks(const QByteArray &file)
{
    QList<QByteArray> banks;
    QStringList names;
    if (!PhantomClass::parseCollection(file, banks, names))
        return QByteArray();
    QByteArray all;
    for (const QByteArray &b : banks)
        all += b;
    return all;
}

// A valid store far beyond the old limit, laid out as the editor writes it, for the kinds that
// grow: written a record at a time, so the test itself holds none of it in memory.
void writeLarge(const QString &path, const QString &file)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const char *tag = file == u"zedave.ini"       ? ZUV_FileL_Module::TagLibrary
                      : file == u"rir5seqlib.ini" ? ZUV_FileL_Module::TagSeqTemplates
                                                  : ZUV_FileL_Module::TagFltTemplates;
    if (file == u"rir5phantombanks.dat") {
        const QByteArray bank = Declaration_Module::AllBankBytes().left(PhantomBank);
        QByteArray names;
        for (qint64 n = 0; n * PhantomBank <= OldLimit; ++n) {
            f.write(bank);
            names += QByteArrayLiteral("Bank ") + QByteArray::number(n + 1) + "\r\n";
        }
        f.write(PhantomClass::EndMarker + names);
        return;
    }
    f.write(ZUV_FileL_Module::openMarker(tag));
    if (file == u"zedave.ini") {
        // Items in category order, each naming its category in byte 179, as the library keeps them.
        constexpr qint64 Items = OldLimit / Record + 1;
        for (int c = 0; c < 16; ++c) {
            QByteArray item = Declaration_Module::RA5_PROG(16, c).Data();
            item[179] = char(c);
            for (qint64 n = c; n < Items; n += 16) {
                item[0] = char(n & 0x7F);
                f.write(item);
            }
        }
        f.write(ZUV_FileL_Module::closeMarker(tag) + Library_Class().cat_getCategories());
        return;
    }
    for (qint64 n = 0; n * Record <= OldLimit; ++n)
        f.write(Declaration_Module::RA5_PROG(17, int(n % 16)).Data());
    f.write(ZUV_FileL_Module::closeMarker(tag));
}

// A file's size and digest, read in pieces.
struct Print
{
    qint64 size = -1;
    QByteArray digest;
    bool operator==(const Print &o) const { return size == o.size && digest == o.digest; }
};

Print printOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&f);
    return {f.size(), hash.result()};
}

struct Store
{
    QString file;
    bool anySize;                                          // the kind grows with its content
                                                           // (a container of whole records)
    std::function<QByteArray(const QByteArray &)> cut;     // the valid store cut off mid-copy
    QByteArray damaged;                                    // content refused as damaged
    After afterCut;
    After afterDamaged;
    // For the cut-short store: checks that the whole records found are the ones now stored.
    std::function<void(const QByteArray &found, const QByteArray &stored)> wholeRecords;
};

const QList<Store> &stores()
{
    static const QList<Store> table = [] {
        auto sameRecords = [](const char *tag) {
            return [tag](const QByteArray &found, const QByteArray &stored) {
                const qint64 whole = (found.size() - 13) / Record * Record;
                QCOMPARE(payload(tag, stored).size(), whole);
                QCOMPARE(payload(tag, stored), found.mid(13, whole));
            };
        };
        // Cut inside the third record, before the close marker: two whole records remain.
        auto cutInThird = [](qint64 marker) {
            return [marker](const QByteArray &v) { return v.left(marker + 2 * Record + 1000); };
        };
        QList<Store> t;
        t.append({QStringLiteral("RIR5_all_data.dat"), false, [](const QByteArray &v) { return v.left(1000000); },
                  QByteArray(), After::KeptBad, After::KeptBad,
                  [](const QByteArray &found, const QByteArray &stored) {
                      const qint64 whole = found.size() / Record * Record;
                      QCOMPARE(stored.size(), Declaration_Module::ProgAllCount);
                      QCOMPARE(stored.left(whole), found.left(whole));
                  }});
        t.append({QStringLiteral("zedave.ini"), true, cutInThird(13), QByteArray(5000, 'z'), After::KeptBad,
                  After::KeptBad, sameRecords(ZUV_FileL_Module::TagLibrary)});
        t.append({QStringLiteral("rir5phantombanks.dat"), true, [](const QByteArray &v) { return v.left(2 * PhantomBank + 30000); },
                  QByteArray(5000, 'z'), After::KeptBad, After::KeptBad,
                  [](const QByteArray &found, const QByteArray &stored) {
                      QCOMPARE(phantomBanks(stored), found.left(2 * PhantomBank));
                  }});
        t.append({QStringLiteral("rir5seqlib.ini"), true, cutInThird(13), QByteArray(5000, 'z'), After::KeptBad,
                  After::KeptBad, sameRecords(ZUV_FileL_Module::TagSeqTemplates)});
        t.append({QStringLiteral("rir5fltlib.ini"), true, cutInThird(13), QByteArray(5000, 'z'), After::KeptBad,
                  After::KeptBad, sameRecords(ZUV_FileL_Module::TagFltTemplates)});
        for (const char *f : {"soundGenT5.prfn", "soundMorphT5.prfn"})
            t.append({QString::fromLatin1(f), false, [](const QByteArray &v) { return v.left(1500); },
                      QByteArray(10, 'z'), After::KeptBad, After::KeptBad, {}});
        t.append({QStringLiteral("soundPadT.prfn"), false, [](const QByteArray &v) { return v.left(v.size() / 2); },
                  QByteArray(10, 'z'), After::KeptBad, After::KeptBad, {}});
        // Settings files: a cut-short file gives its whole lines, which are used and written back.
        t.append({QStringLiteral("zor5ezu.ini"), false, [](const QByteArray &v) { return v.left(v.indexOf("\n64\n") + 5); },
                  lines(500, "1"), After::Written, After::KeptBad,
                  [](const QByteArray &, const QByteArray &stored) { QCOMPARE(stored.split('\n').value(32), QByteArray("64")); }});
        t.append({QStringLiteral("vudazidiz5.ini"), false, [](const QByteArray &v) { return v.left(v.size() / 2); },
                  lines(100, "1"), After::Written, After::KeptBad, {}});
        // Every line of the view settings is checked on its own: no content is refused whole.
        t.append({QStringLiteral("rir5rf.ini"), false, [](const QByteArray &v) { return v.left(v.size() / 2); },
                  QByteArray("\x01\x02\xFF\xFE junk\r\n\x7F", 12), After::Written, After::Written, {}});
        return t;
    }();
    return table;
}

// What one start and confirmed quit left, for one state of every store.
struct Run
{
    QString folder;
    QStringList afterStart;      // the data folder's entries after the start
    QStringList questions;       // what the quit asked
    std::map<QString, QByteArray> found; // what was placed, when small enough to keep
    std::map<QString, Print> placed;     // every placed file's print
};

} // namespace

class StoreRuleTest : public QObject
{
    Q_OBJECT

    std::map<int, Run> runs;
    std::map<QString, QByteArray> valid; // every store as the editor wrote it in the first run
    QStringList questions;
    ScriptedQuestionBox box;

    // The stores' start steps, in the editor's order, then the windows that read a store when
    // they are first made.
    void start()
    {
        Miscellenous::QUITED = false;
        Miscellenous::MIDI_DIS = false;
        DataStore::removeLeftovers();
        Services::makeLibrary();
        Services::makePhantomBanks();
        Services::readProgramSettings();
        Services::readViewSettings();
        Module_MIDI::readSettings();
        App::Load_Bank_Memory();
    }

    void openStoreWindows()
    {
        delete Seq_Lib_Win::existing();
        delete Flt_Lib_Win::existing();
        Seq_Module::sequencerStore().clear();
        Seq_Module::filterStore().clear();
        Seq_Lib_Win::Seq_Lib_Win();
        Flt_Lib_Win::Flt_Lib_Win();
        P3_FunctionsModule::resetState();
        P3_FunctionsModule::showGenerator();
        P3_FunctionsModule::showMorpher();
        MousePad::discard();
        MousePad::instance();
    }

    QString newFolder(Found state)
    {
        const QString home = TestSupport::makeTempDir(QStringLiteral("stores-%1").arg(int(state)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
        const QString folder = App::path_Preferences();
        QDir().mkpath(folder);
        return folder;
    }

    // The store in the given state, before the start; returns what was put there when the test
    // keeps it (everything but the files beyond the old limit, known by their print).
    QByteArray place(const Store &s, Found state, const QString &path)
    {
        const QByteArray base = valid[s.file];
        switch (state) {
        case Found::Missing:
            return QByteArray();
        case Found::Unreadable:
            QDir().mkpath(path + QStringLiteral("/inside"));
            return QByteArray();
        case Found::TooLarge:
            if (s.anySize) {
                writeLarge(path, s.file);
            } else {
                // A fixed-size kind far beyond its size: its own bytes, then zeros (sparse).
                writeAll(path, base);
                QFile(path).resize(OldLimit + 1);
            }
            return QByteArray();
        case Found::CutShort:
            writeAll(path, s.cut(base));
            return s.cut(base);
        case Found::Damaged: {
            const QByteArray bytes = s.damaged.isEmpty() ? base + "z" : s.damaged;
            writeAll(path, bytes);
            return bytes;
        }
        }
        return QByteArray();
    }

    // Changes a run makes to every store, so that the stores it writes hold records.
    void changeStores()
    {
        QVL_PROGRAM &p = Declaration_Module::RA5_PROG(0, 0);
        p.SetNameA(QByteArray("Kept in the store"));
        for (int c = 1; c <= 3; ++c) {
            QByteArray item = Declaration_Module::RA5_PROG(16, c).Data();
            QVERIFY(NewLibrary_Module::PLIB().AddItem(item, c));
            Seq_Lib_Win::addLoadedTemplate(Declaration_Module::RA5_PROG(17, c).Data());
            Flt_Lib_Win::addLoadedTemplate(Declaration_Module::RA5_PROG(18, c).Data());
        }
        FileH::PhC().add_Bank(Declaration_Module::AllBankBytes().mid(PhantomBank, PhantomBank), QStringLiteral("Two"));
        FileH::PhC().add_Bank(Declaration_Module::AllBankBytes().mid(2 * PhantomBank, PhantomBank), QStringLiteral("Three"));
        Key_Piano_Module::MIDIVolume = 64;
    }

    const Run &run(Found state)
    {
        if (auto it = runs.find(int(state)); it != runs.end())
            return it->second;
        if (!runs.empty()) // the last column's folder holds hundreds of megabytes: gone
            QDir(QFileInfo(runs.rbegin()->second.folder).dir()).removeRecursively();
        Run &r = runs[int(state)];
        r.folder = newFolder(state);
        for (const Store &s : stores()) {
            r.found[s.file] = place(s, state, r.folder + s.file);
            r.placed[s.file] = printOf(r.folder + s.file);
            // A complete temporary copy left by a write the last run did not finish.
            QTemporaryFile leftover(r.folder + s.file);
            leftover.setAutoRemove(false);
            if (leftover.open())
                leftover.write("left over");
        }
        start();
        r.afterStart = QDir(r.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        openStoreWindows();
        if (state == Found::Missing)
            changeStores();
        questions.clear();
        Miscellenous::QuitApp();
        r.questions = questions;
        Miscellenous::QUITED = false;
        if (state == Found::Missing) {
            for (const Store &s : stores())
                valid[s.file] = readAll(r.folder + s.file);
        }
        return r;
    }

    // The stores the quit named as not written, by file name.
    static QStringList named(const QStringList &asked)
    {
        QStringList files;
        if (asked.size() < 2)
            return files;
        for (const QString &line : asked[1].split(u'\n')) {
            const qsizetype open = line.indexOf(QStringLiteral(" ("));
            const qsizetype close = line.indexOf(QStringLiteral("): "));
            if (open > 0 && close > open)
                files << line.mid(open + 2, close - open - 2);
        }
        return files;
    }

private slots:
    void initTestCase()
    {
        AppWiring::connectAll();
        QVERIFY(WindowFixture::startLoopbackMidi());
        WindowFixture::freshWindow();
        Services::askYesNo = [this](const QString &q) {
            questions << q;
            return true; // quit: yes; quit anyway: yes
        };
        Services::tellUser = [](const QString &) {};
        ZZZZZ::setQuestionBox(&box);
    }

    void cleanupTestCase()
    {
        ZZZZZ::setQuestionBox(nullptr);
        if (!runs.empty())
            QDir(QFileInfo(runs.rbegin()->second.folder).dir()).removeRecursively();
    }

    void everyStoreInEveryState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("store");
        for (int state = 0; state < 5; ++state)
            for (int s = 0; s < stores().size(); ++s)
                QTest::addRow("%s: %s", FoundNames[state], qPrintable(stores()[s].file)) << state << s;
    }

    void everyStoreInEveryState()
    {
        QFETCH(int, state);
        QFETCH(int, store);
        const Found found = Found(state);
        const Store &s = stores()[store];
        const Run &r = run(found);
        const QString path = r.folder + s.file;
        const QString bad = path + QStringLiteral(".bad");
        const QByteArray &before = r.found.at(s.file);
        const Print &placed = r.placed.at(s.file);

        // After the start: nothing but stores and ".bad" copies (no temporary file left).
        for (const QString &entry : r.afterStart) {
            const QString name = entry.endsWith(QStringLiteral(".bad")) ? entry.chopped(4) : entry;
            QVERIFY2(std::any_of(stores().cbegin(), stores().cend(), [&](const Store &x) { return x.file == name; }),
                     qPrintable(entry));
        }

        After after = After::Written;
        if (found == Found::Unreadable)
            after = After::Untouched;
        else if (found == Found::TooLarge)
            after = s.anySize ? After::Same : After::KeptBad;
        else if (found == Found::CutShort)
            after = s.afterCut;
        else if (found == Found::Damaged)
            after = s.afterDamaged;

        // The quit names exactly the stores it did not write.
        const QStringList notWritten = named(r.questions);
        QCOMPARE(notWritten.contains(s.file), after == After::Untouched);
        QCOMPARE(r.questions.size(), found == Found::Unreadable ? 2 : 1);

        const QFileInfo info(path);
        switch (after) {
        case After::Untouched:
            QVERIFY(info.isDir());
            QVERIFY(QFileInfo::exists(path + QStringLiteral("/inside")));
            QVERIFY(!QFileInfo::exists(bad));
            QVERIFY2(r.questions[1].contains(QStringLiteral("(%1): could not be read at start and was not "
                                                            "overwritten (a folder is in its place)").arg(s.file)),
                     qPrintable(r.questions[1]));
            break;
        case After::Same:
            QVERIFY(!QFileInfo::exists(bad));
            QCOMPARE(info.size(), placed.size);
            QVERIFY(printOf(path) == placed);
            break;
        case After::KeptBad:
            QCOMPARE(QFileInfo(bad).size(), placed.size);
            QVERIFY(printOf(bad) == placed);
            QVERIFY(info.isFile());
            if (found == Found::CutShort && s.wholeRecords)
                s.wholeRecords(before, readAll(path));
            break;
        case After::Written:
            QVERIFY(!QFileInfo::exists(bad));
            QVERIFY(info.isFile());
            if (found == Found::Missing)
                QVERIFY(info.size() > 0);
            if (found == Found::CutShort && s.wholeRecords)
                s.wholeRecords(before, readAll(path));
            break;
        }
    }
};

RIR5_QTEST(StoreRuleTest)
#include "StoreRule_qtest.moc"
