// Quitting: one question, the stores written on their own in order, a failing store named to
// the user with the old file kept, and the one request swallowed after a refused quit.
#include "CoreFixture.h"

#include "core/App.h"
#include "core/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class CoreQuit : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        Declaration_Module::BankMemoryLoaded = false;
        Services::killMidi = [this] { order << QStringLiteral("midi"); return true; };
        Services::saveAllData = [this] {
            order << QStringLiteral("banks");
            return Declaration_Module::SaveAllData();
        };
        Services::saveLibrary = [this] { order << QStringLiteral("library"); return true; };
        Services::writeProgramSettings = [this] { order << QStringLiteral("settings"); return true; };
        Services::savePhantomBanks = [this] { order << QStringLiteral("phantom"); return true; };
        Services::askYesNo = [this](const QString &q) {
            questions << q;
            return answers.isEmpty() ? true : answers.takeFirst();
        };
    }

    QString storePath() const { return App::path_Preferences() + QStringLiteral("RIR5_all_data.dat"); }

    QStringList order;
    QStringList questions;
    QList<bool> answers;
};

TEST_F(CoreQuit, YesWritesEveryStoreOnceInOrder)
{
    ASSERT_TRUE(Declaration_Module::FillFromFactory(Resources::FactoryPayload()));
    EXPECT_FALSE(Miscellenous::QuitApp()); // let it close
    EXPECT_EQ(questions, QStringList{QStringLiteral("Are you sure you want to exit?")});
    EXPECT_EQ(order, (QStringList{"banks", "library", "settings", "phantom", "midi"}));
    QFile store(storePath());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_EQ(store.readAll(), Declaration_Module::AllBankBytes());

    // The main window's close after the application's: no second question, no second write.
    EXPECT_FALSE(Miscellenous::QuitApp());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(order.size(), 5);
}

// The quit ends the sends to the instrument before the first store is written (the writing of
// the stores is the one every quit shares, the end signal's too): the bank store then holds what
// the instrument got, and a dump still held never leaves after it.
TEST_F(CoreQuit, TheQuitEndsTheSendsBeforeAnyStoreIsWritten)
{
    Services::endSends = [this] { order << QStringLiteral("sends"); };
    EXPECT_FALSE(Miscellenous::QuitApp());
    EXPECT_EQ(order.join(u',').toStdString(), "sends,banks,library,settings,phantom,midi");
}

TEST_F(CoreQuit, BankStoreIsNotWrittenWhenTheBanksWereNeverLoaded)
{
    EXPECT_FALSE(Miscellenous::QuitApp());
    EXPECT_TRUE(order.contains(QStringLiteral("banks")));
    EXPECT_FALSE(QFile::exists(storePath()));
    EXPECT_EQ(questions.size(), 1); // nothing failed, nothing more to ask
}

TEST_F(CoreQuit, NoSavesNothingAndASecondQuitAsksAgain)
{
    answers = {false};
    EXPECT_TRUE(Miscellenous::QuitApp());
    EXPECT_TRUE(order.isEmpty());
    EXPECT_FALSE(Miscellenous::QUITED);
    EXPECT_TRUE(Miscellenous::MIDI_DIS);

    answers = {false};
    EXPECT_TRUE(Miscellenous::QuitApp());
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(CoreQuit, RefusedQuitSwallowsOnlyTheReactivationsEditBufferRequest)
{
    answers = {false};
    Miscellenous::QuitApp();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(Miscellenous::ShouldSwallowRequest(6, now));   // the re-activation's request
    EXPECT_FALSE(Miscellenous::ShouldSwallowRequest(6, now));  // the next one goes out

    answers = {false};
    Miscellenous::QuitApp();
    EXPECT_FALSE(Miscellenous::ShouldSwallowRequest(5, now));  // a program request is sent ...
    EXPECT_FALSE(Miscellenous::ShouldSwallowRequest(6, now));  // ... and ends the one-shot

    answers = {false};
    Miscellenous::QuitApp();
    EXPECT_FALSE(Miscellenous::ShouldSwallowRequest(6, now + 60000)); // much later: a new request
    EXPECT_FALSE(Miscellenous::MIDI_DIS);
}

TEST_F(CoreQuit, FailingStoreIsNamedAndOtherStoresStillWritten)
{
    Services::saveLibrary = [this] { order << QStringLiteral("library"); return false; };
    answers = {true, false}; // quit: yes; quit anyway: no
    int midiStarts = 0;
    Services::midiInitialize = [&] { ++midiStarts; };
    EXPECT_TRUE(Miscellenous::QuitApp()); // back to the editor
    EXPECT_EQ(order, (QStringList{"banks", "library", "settings", "phantom", "midi"}));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].contains(QStringLiteral("zedave.ini")));
    EXPECT_FALSE(questions[1].contains(QStringLiteral("zor5ezu.ini")));
    EXPECT_FALSE(Miscellenous::QUITED);
    EXPECT_EQ(midiStarts, 1); // MIDI was shut down for the quit: it runs again

    // A throwing store counts as failed, and "quit anyway" lets the application close.
    Services::savePhantomBanks = [] () -> bool { throw std::runtime_error("disk"); };
    answers = {true, true};
    EXPECT_FALSE(Miscellenous::QuitApp());
    EXPECT_TRUE(questions.last().contains(QStringLiteral("rir5phantombanks.dat")));
}

// A store that could not be read at start is never overwritten, and the quit does not pass over
// it in silence: a changed bank would be lost, so the user may stay and export the banks.
TEST_F(CoreQuit, StoreUnreadAtStartIsNamedAndLeftUntouched)
{
    const QString store = storePath();
    ASSERT_TRUE(QDir().mkpath(store)); // a folder in the store's place cannot be read as a file
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("/inside")));
    App::Load_Bank_Memory();
    Declaration_Module::RA5_PROG(3, 7) = patterned(5); // a received dump replaced U-4 08

    answers = {true, false}; // quit: yes; quit anyway: no
    EXPECT_TRUE(Miscellenous::QuitApp());
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].contains(
        QStringLiteral("banks (RIR5_all_data.dat): could not be read at start and was not overwritten")));
    EXPECT_TRUE(questions[1].endsWith(QStringLiteral("Quit anyway?")));
    EXPECT_FALSE(Miscellenous::QUITED);

    answers = {true, true};
    EXPECT_FALSE(Miscellenous::QuitApp());
    EXPECT_EQ(questions.size(), 4);
    EXPECT_TRUE(QFileInfo(store).isDir());
    EXPECT_EQ(QDir(store).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("inside")});
    EXPECT_EQ(QDir(App::path_Preferences()).entryList(QDir::Files), QStringList{});
}

// The store's folder is read-only: the quit names the store and the old file survives whole.
// As root a read-only folder does not stop a write, so the quit runs in a child process that
// gives up its privileges first.
TEST_F(CoreQuit, ReadOnlyFolderKeepsTheOldStore)
{
    const QString folder = App::path_Preferences();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray old("the store of an earlier run");
    {
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ASSERT_TRUE(Declaration_Module::FillFromFactory(Resources::FactoryPayload()));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        QString failure;
        int asked = 0;
        Services::askYesNo = [&](const QString &q) {
            ++asked;
            if (asked == 2)
                failure = q;
            return asked == 1; // yes to quitting, no to quitting anyway
        };
        const bool cancelled = Miscellenous::QuitApp();
        int code = 0;
        if (!cancelled)
            code |= 1;
        if (!failure.contains(QStringLiteral("RIR5_all_data.dat")))
            code |= 2;
        if (order.size() != 5)
            code |= 4;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    QFile f(storePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("RIR5_all_data.dat")});
}
