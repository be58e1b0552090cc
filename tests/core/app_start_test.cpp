// Start-up: the order of the steps, a failing step that skips nothing, the state the main
// window finds; the bank memory at start; the data folder, binary settings files and the
// double-click test.
#include "CoreFixture.h"

#include "core/App.h"
#include "core/DataStore.h"
#include "core/Resources.h"
#include "params/ModelSelect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using CoreStart = CoreTest;

TEST_F(CoreStart, OpenRunsEveryStepInOrderEvenWhenOneFails)
{
    QStringList steps;
    auto record = [&steps](const char *name) { return [&steps, name] { steps << QLatin1String(name); }; };
    Services::makeDragController = record("drag");
    Services::makeCurtain = record("curtain");
    Services::makeLibrary = [&] {
        steps << QStringLiteral("library");
        throw std::runtime_error("library store unreadable");
    };
    Services::makePhantomBanks = record("phantom");
    Services::makeSequenceModel = record("sequence");
    // The catalogue is built between the section geometry and the MIDI queues.
    Services::setGroupGeometry = [&] {
        steps << QStringLiteral("geometry");
        Ror_2_Module::ParV[95].reset();
    };
    Services::makeMidiQueues = [&] {
        if (Ror_2_Module::ParV[95])
            steps << QStringLiteral("catalogue");
        steps << QStringLiteral("queues");
    };
    Services::setStartDefaults = record("defaults");
    Services::readProgramSettings = record("program settings");
    Services::readViewSettings = record("view settings");
    Services::makeUndoStore = [&] {
        // The edit program exists, holding the blank program, before the undo store.
        EXPECT_EQ(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Basic Program"));
        steps << QStringLiteral("undo");
    };
    Services::midiInitialize = [&] {
        EXPECT_EQ(Declarations::QHEAD, QByteArray::fromHex("F0105A"));
        EXPECT_TRUE(Declaration_Module::RA5_PROG(31, 15).OK());
        steps << QStringLiteral("midi");
    };
    Declaration_Module::EVL_EDIT = QVL_PROGRAM();
    Declaration_Module::LIVEEDIT = false;
    Declarations::QHEAD.clear();

    App::Event_Open();
    EXPECT_EQ(steps, (QStringList{"drag", "curtain", "library", "phantom", "sequence", "geometry",
                                  "catalogue", "queues", "defaults", "program settings",
                                  "view settings", "undo", "midi"}));
    EXPECT_EQ(ModelSelect::MODEL_ID, 91);
    EXPECT_TRUE(Declaration_Module::LIVEEDIT);
    EXPECT_TRUE(Declarations::MACX);
    EXPECT_FALSE(Miscellenous::KnobFilmImage.isNull());
    EXPECT_TRUE(sysex.empty()); // start-up sends nothing to the instrument
}

TEST_F(CoreStart, BankMemoryComesFromAFullStoreElseTheFactoryBanks)
{
    const QString folder = App::path_Preferences();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString store = folder + QStringLiteral("RIR5_all_data.dat");

    // No store: the factory banks twice, nothing to tell.
    App::Load_Bank_Memory();
    EXPECT_TRUE(Declaration_Module::BankMemoryLoaded);
    EXPECT_EQ(Declaration_Module::RA5_PROG(0, 1).Data(), Declaration_Module::RA5_PROG(16, 1).Data());
    EXPECT_TRUE(told.isEmpty());

    // A full store is taken as it is.
    QByteArray all = Declaration_Module::AllBankBytes();
    all.replace(159, 20, QByteArray("From the store      "));
    {
        QFile f(store);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(all);
    }
    App::Load_Bank_Memory();
    EXPECT_EQ(Declaration_Module::RA5_PROG(0, 0).trimName(), QStringLiteral("From the store"));

    // A store of the wrong size is copied aside under a free name (copies kept before stay as
    // they are) and stays at its name until the quit writes the bank memory there, the factory
    // banks are used, the user is told which file holds it.
    const auto put = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(put(store + QStringLiteral(".bad"), "an older copy"));
    ASSERT_TRUE(put(store + QStringLiteral(".bad-2"), "another older copy"));
    ASSERT_TRUE(put(store, all.left(1000)));
    App::Load_Bank_Memory();
    EXPECT_NE(Declaration_Module::RA5_PROG(0, 0).trimName(), QStringLiteral("From the store"));
    EXPECT_EQ(DataStore::readFile(store).bytes, all.left(1000));
    EXPECT_EQ(DataStore::readFile(store + QStringLiteral(".bad")).bytes, QByteArray("an older copy"));
    EXPECT_EQ(DataStore::readFile(store + QStringLiteral(".bad-2")).bytes, QByteArray("another older copy"));
    EXPECT_EQ(DataStore::readFile(store + QStringLiteral(".bad-3")).bytes, all.left(1000));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("kept as \"RIR5_all_data.dat.bad-3\""))) << qPrintable(told.first());
}

TEST_F(CoreStart, DataFolderAndBinarySettingsFiles)
{
    const QString folder = App::path_Preferences();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Larkspire/")));
    EXPECT_TRUE(folder.startsWith(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))));
    EXPECT_FALSE(QDir(folder).exists()); // asking for the path creates nothing

    const QString pad = DataStore::path(QStringLiteral("soundPadT.prfn"));
    EXPECT_EQ(pad, folder + QStringLiteral("soundPadT.prfn"));
    const DataStore::Reading missing = DataStore::read(pad);
    EXPECT_EQ(missing.outcome, DataStore::Outcome::Missing);
    EXPECT_TRUE(missing.bytes.isEmpty());

    const QByteArray presets("\x01\x02pad presets\x00\xFF", 15);
    EXPECT_TRUE(DataStore::write(pad, presets));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(DataStore::read(pad).bytes, presets);
    EXPECT_TRUE(DataStore::write(pad, QByteArray("x")));
    EXPECT_EQ(DataStore::read(pad).bytes, QByteArray("x"));
}

TEST_F(CoreStart, DoubleClickNeedsTheSamePlaceWithinHalfASecond)
{
    struct Click { qint64 x, y, ticks; bool doubleClick; };
    //                      x    y    ticks  double
    const Click clicks[] = {{100, 100, 1000, false},
                            {101, 99,  1029, true},   // within 1 pixel and 29 ticks
                            {101, 99,  1029, false},  // a third click at once starts anew
                            {103, 99,  1035, false},  // 2 pixels away: a new first click
                            {103, 99,  1065, false},  // 30 ticks later: a new first click
                            {103, 100, 1066, true}};
    for (const Click &c : clicks)
        EXPECT_EQ(App::is_DoubleClick(c.x, c.y, c.ticks), c.doubleClick) << c.x << "," << c.y << "@" << c.ticks;
    EXPECT_EQ(App::DB_X, -100);
    EXPECT_EQ(App::m_Ticks, 0);

    // The first click of a run, at the origin, is a single click.
    App::DB_X = App::DB_Y = App::m_Ticks = 0;
    EXPECT_FALSE(App::is_DoubleClick(0, 0));
}

TEST_F(CoreStart, VoiceMenuShowsTheMainWindow)
{
    int shown = 0;
    Services::showMainWindow = [&] { ++shown; };
    EXPECT_TRUE(App::_VoiceMenu_Action());
    EXPECT_TRUE(App::_VoiceMenu_Action());
    EXPECT_EQ(shown, 2);
}

// A saved store that is there but cannot be read is never replaced: the factory banks are used
// for the run, the user is told once, and the store's writer leaves it as it is and says so.
TEST_F(CoreStart, UnreadableStoreIsLeftAsItIs)
{
    const QString folder = App::path_Preferences();
    const QString store = folder + QStringLiteral("RIR5_all_data.dat");
    ASSERT_TRUE(QDir().mkpath(store)); // a folder in the store's place cannot be read as a file

    App::Load_Bank_Memory();
    EXPECT_TRUE(Declaration_Module::RA5_PROG(0, 0).OK());
    EXPECT_EQ(Declaration_Module::RA5_PROG(0, 1).Data(), Declaration_Module::RA5_PROG(16, 1).Data());
    EXPECT_FALSE(Declaration_Module::BankMemoryLoaded);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("could not be read")));

    EXPECT_FALSE(Declaration_Module::SaveAllData()); // this run's banks have no home: a failure
    EXPECT_TRUE(QFileInfo(store).isDir());
    EXPECT_FALSE(QFile::exists(store + QStringLiteral(".bad")));
}
