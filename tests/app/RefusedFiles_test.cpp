// Every loader of a file the user chose (in an open dialog, or dropped on a list or the editor),
// against files it refuses: each refusal is one message that says why, in the loader's own
// words, and (where those words are the editor's) that nothing was loaded; the library, the
// edit program, the banks, the snapshots, the templates and the phantom banks stay as they were.
// The editor panel's own drop events, which reach the same loader, refuse these files in
// EditorArea_qtest (a widget test).
// The OS update's chooser refuses its files in a table of its own (OsUpdateWindows_qtest).
#include "../sysex/SysexFixture.h"

#include "library/LibraryHooks.h"
#include "library/LibraryImport.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "phantom/FileH.h"
#include "phantom/PhantomHooks.h"
#include "support/TestSupport.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

namespace Z = ZUV_FileL_Module;

// The loop compares this with the end of the message, so the full stop is part of what must match
// and no text may follow it.
constexpr char kNothingLoaded[] = "nothing was loaded.";

// State shared by the refusal cases: hooks back at their defaults, an empty library and a folder
// of its own for the files a test writes. The dialog answers, the recorded messages and the sent
// data used below come from the base fixture.
class RefusedFiles : public SysexFixture
{
protected:
    static void SetUpTestSuite()
    {
        SysexFixture::SetUpTestSuite();
        // Set once for the suite, so settings stored under the configuration home land in a
        // temporary folder and the user's own stay untouched.
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("refused-files")).toLocal8Bit());
    }
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the resets here run while its
        // state exists.
        SysexFixture::SetUp();
        LibraryHooks::resetAll();
        PhantomHooks::resetAll();
        NewLibrary_Module::resetLibrary();
        folder = TestSupport::makeTempDir(QStringLiteral("refused"));
    }
    void TearDown() override
    {
        LibraryHooks::resetAll();
        PhantomHooks::resetAll();
        NewLibrary_Module::resetLibrary();
        SysexFixture::TearDown();
    }

    // Writes the bytes under this test's folder and returns the full path. The QFile closes as it
    // goes out of scope, so the content is on disk before a loader opens it. A name used twice
    // overwrites the earlier file, so each file in a test needs its own name.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    // Sums the sizes of all categories, so a program added to any of them shows, whichever
    // category it names.
    static qint64 libraryItems()
    {
        qint64 n = 0;
        for (int c = 0; c < Library_Class::Categories; ++c)
            n += NewLibrary_Module::PLIB().getCatSize(c);
        return n;
    }

    QString folder;
};

} // namespace

TEST_F(RefusedFiles, EachLoaderTellsEachRefusalOnceWithWhy)
{
    // What reaches the banks, the snapshots and the templates, whichever loader sends it.
    int taken = 0;
    // These hooks hold a reference to the local counter, so they must not be called once the test
    // body has returned. They only count: one call from any loader makes the final check on the
    // counter fail.
    SysexHooks::loadBanksToBanks = [&](const QByteArray &, const QString &, int) { ++taken; };
    SysexHooks::loadSysexToBanks = [&](const QList<QByteArray> &, const QString &, int) { ++taken; };
    SysexHooks::addSnapshot = [&](const QByteArray &) { ++taken; };
    SysexHooks::addSequencerTemplate = [&](const QByteArray &) { ++taken; };
    SysexHooks::addFilterTemplate = [&](const QByteArray &) { ++taken; };

    using Run = std::function<void(const QString &path)>;
    // Turns a loader that asks for its file into one that takes a path: the path is queued as the
    // file dialog's answer, then the loader runs and picks it up. The loader is captured by copy
    // because the returned function outlives this call. Drop loaders get the path directly and
    // need no wrapping.
    const auto chosen = [this](const std::function<void()> &load) {
        return [this, load](const QString &path) {
            dialogs.push(path);
            load();
        };
    };
    struct Loader
    {
        // Used only in the trace that tells which row failed.
        const char *name;
        Run run;
    };
    const Loader libraryLoad{"library Load", chosen([] { LibraryImport::Load_LibraryPrg_As(); })};
    const Loader libraryImport{"library Import", chosen([] { LibraryImport::Load_LibraryPrg_Import_As(); })};
    const Loader libraryDrop{"dropped on the library", [](const QString &p) { LibraryImport::Drop_File_toLib(p); }};
    const Loader libraryFile{"library file", chosen([] { NewLibrary_Module::PLIB().file_Load_Library_As(); })};
    const Loader programFile{"program", chosen([] { File_Manager::Load_RAM_Program_As(); })};
    // The second argument names the place of the drop and decides which refusal is due: the same
    // empty file is told as holding no program here, and as no whole all-data file when dropped on
    // "AllData" below.
    const Loader programDrop{"dropped on the editor",
                             [](const QString &p) { File_Manager::Drop_File(p, QStringLiteral("ProgEdit"), 0); }};
    const Loader bank{"program bank", chosen([] { File_Manager::Load_Single_Bank_As(0); })};
    const Loader allData{"all data", chosen([] { File_Manager::App_Load_ALL_UserData(); })};
    const Loader allDataDrop{"dropped on the bank list",
                             [](const QString &p) { File_Manager::Drop_File(p, QStringLiteral("AllData"), 0); }};
    const Loader sysexToBanks{"SysEx file for the bank loader", chosen([] {
                                  Files_Module::F_LOAD(Files_Module::KindSysex, QString(), Files_Module::TargetBanks, 0);
                              })};
    const Loader snapshots{"snapshots", chosen([] { File_Manager::Load_Snap_Shots(); })};
    const Loader sequencerTemplates{"sequencer templates",
                                    chosen([] { Files_Module::F_LOAD(Files_Module::KindSeqTemplates, QString(), 0, 0); })};
    const Loader olderSequencerTemplates{"sequencer templates (older file kind)", chosen([] {
                                             Files_Module::F_LOAD(Files_Module::KindDuro5SeqTemplates, QString(), 0, 0);
                                         })};
    const Loader filterTemplates{"filter templates",
                                 chosen([] { Files_Module::F_LOAD(Files_Module::KindFltTemplates, QString(), 0, 0); })};
    const Loader collection{"phantom bank collection", chosen([] { FileH::PhC().menu_FileLoadBankCollectionFile(); })};
    const Loader phantomBank{"phantom bank file", chosen([] { FileH::PhC().menu_LoadBankFromFromFile(); })};

    // Files refused by every loader.
    const QString empty = file(QStringLiteral("empty.syx"), QByteArray());
    // 5000 bytes, more than the 4096 of one program, so the file gets past a check for length and
    // has to be refused for its content.
    const QString text = file(QStringLiteral("notes.syx"), QByteArray(5000, 'n'));
    // A library file whose second program names category 31: refused whole.
    QByteArray far = TestSupport::randomRecord(3), kept = TestSupport::randomRecord(4);
    // Byte 179 of a record holds its category. The valid record (category 2) comes first in the
    // file, so a loader that added programs one by one would leave one item in the library before
    // it met category 31, and the count of 0 would fail.
    far[179] = char(31);
    kept[179] = char(2);
    const QString category31 =
        file(QStringLiteral("far.rir5_lib"), Library_Class::openMarker() + kept + far + Library_Class::closeMarker());
    // The start is that of a real edit program and only the end is missing; noise.rir5_prog in the
    // table is the opposite, 4695 bytes without a real start.
    const QString editCutShort = file(QStringLiteral("short.rir5_prog"), ZZZZZ::Format_T5_PROGRAM_Edit(program(50)).left(4692));
    // The container itself is well formed, so the refusal must come from its content: 150 bytes
    // are too few for a snapshot.
    const QString noWholeSnapshot = file(QStringLiteral("small.rir5_lib"), Z::makeContainer(Z::TagLibrary, QByteArray(150, '\0')));
    // Sixteen records, as many as a bank has programs, but with nothing around them that marks a
    // bank file.
    const QString rawBank = file(QStringLiteral("raw.rir5_bank"), TestSupport::randomRecord(5).repeated(16));

    // The loaders' own words for the bank files kept as they are: they say the file holds no bank.
    const QString noBank = QStringLiteral("No RIR-5 Program Bank found in this file!");
    const QString noBankData = QStringLiteral("No RIR-5 Programs Data found in this file!");
    struct Case
    {
        // A reference, so the loaders above must outlive the table.
        const Loader &loader;
        QString path;
        QString why; // a part of the message
        // Rows that expect one of the two messages above pass false, as those do not end with the
        // common words.
        bool saysNothingLoaded = true;
    };
    const Case cases[] = {
        {libraryLoad, empty, QStringLiteral("too short (0 bytes)")},
        {libraryLoad, text, QStringLiteral("no RIR-5 program")},
        {libraryLoad, category31, QStringLiteral("category 31")},
        {libraryImport, empty, QStringLiteral("too short (0 bytes)")},
        {libraryImport, text, QStringLiteral("no RIR-5 program")},
        {libraryImport, category31, QStringLiteral("category 31")},
        {libraryDrop, empty, QStringLiteral("too short (0 bytes)")},
        {libraryDrop, text, QStringLiteral("no RIR-5 program")},
        {libraryDrop, category31, QStringLiteral("category 31")},
        {libraryFile, empty, QStringLiteral("it is no library file")},
        {libraryFile, text, QStringLiteral("it is no library file")},
        {libraryFile, category31, QStringLiteral("category 31")},
        {programFile, empty, QStringLiteral("holds no RIR-5 program")},
        {programFile, text, QStringLiteral("holds no RIR-5 program")},
        {programFile, editCutShort, QStringLiteral("holds no RIR-5 program")},
        {programDrop, empty, QStringLiteral("holds no RIR-5 program")},
        {programDrop, text, QStringLiteral("holds no RIR-5 program")},
        {programDrop, editCutShort, QStringLiteral("holds no RIR-5 program")},
        {programDrop, file(QStringLiteral("noise.rir5_prog"), QByteArray(4695, '\x11')), QStringLiteral("holds no RIR-5 program")},
        {bank, empty, noBank, false},
        {bank, text, noBank, false},
        {bank, rawBank, noBank, false},
        {allData, empty, QStringLiteral("is not a whole all-data file")},
        {allData, text, QStringLiteral("is not a whole all-data file")},
        {allDataDrop, empty, QStringLiteral("is not a whole all-data file")},
        {allDataDrop, text, QStringLiteral("is not a whole all-data file")},
        {sysexToBanks, empty, QStringLiteral("too short (0 bytes)")},
        {sysexToBanks, text, noBankData, false},
        {snapshots, empty, QStringLiteral("holds no snapshot")},
        {snapshots, text, QStringLiteral("holds no snapshot")},
        {snapshots, noWholeSnapshot, QStringLiteral("holds no snapshot")},
        {sequencerTemplates, empty, QStringLiteral("too short (0 bytes)")},
        {sequencerTemplates, text, QStringLiteral("holds no templates")},
        {olderSequencerTemplates, text, QStringLiteral("holds no templates")},
        {filterTemplates, empty, QStringLiteral("too short (0 bytes)")},
        {filterTemplates, text, QStringLiteral("holds no templates")},
        {collection, empty, QStringLiteral("This file is empty")},
        {collection, text, QStringLiteral("not a bank collection")},
        {collection, rawBank, QStringLiteral("not a bank collection")},
        {phantomBank, empty, QStringLiteral("This file is empty")},
        {phantomBank, text, noBank, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.loader.name) + ", " + QFileInfo(c.path).fileName().toStdString());
        // Each row starts from an empty library and a new phantom collection, so what one row
        // leaves behind cannot hide or cause a failure in the next.
        NewLibrary_Module::resetLibrary();
        FileH::makePhC();
        FileH::PhC().ACTIVE = true;
        // Both copies are taken after the reset and before the loader runs; a later change to the
        // collection leaves this list as it was.
        const QList<QByteArray> banksBefore = FileH::PhC().DATA;
        const QByteArray editBefore = Declaration_Module::EVL_EDIT.GetData();
        // Cleared last, so anything the preparation itself recorded is not counted against the
        // loader.
        box.clear();
        sent.clear();
        taken = 0;
        c.loader.run(c.path);
        EXPECT_EQ(box.notices().size(), 1) << box.notices().join(QStringLiteral(" | ")).toStdString();
        // Gives an empty string when there was no message, so the checks below fail with a report
        // instead of reading past the end of the list.
        const QString told = box.notices().value(0);
        EXPECT_TRUE(told.contains(c.why)) << told.toStdString();
        if (c.saysNothingLoaded) {
            EXPECT_TRUE(told.endsWith(QLatin1String(kNothingLoaded))) << told.toStdString();
        }
        // A refusal is told, not asked: a question here would mean the loader went on towards
        // loading.
        EXPECT_TRUE(box.questions().isEmpty()) << box.questions().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(libraryItems(), 0);
        EXPECT_EQ(FileH::PhC().DATA, banksBefore);
        EXPECT_EQ(Declaration_Module::EVL_EDIT.GetData(), editBefore);
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(taken, 0);
    }
}
