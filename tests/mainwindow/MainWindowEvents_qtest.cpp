// The main window's events: the quit question on close, the edit-buffer request after the
// intro and on re-activation, keys handed to the note player, and the held-key release.
#include "WindowFixture.h"

#include "core/App.h"
#include "core/Miscellenous.h"
#include "core/Services.h"
#include "prefs/Preferences_Module.h"
#include "midi/MIDI_Module.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "support/QtTestMain.h"

#include <QFile>
#include <QMenuBar>
#include <utility>

namespace {

struct QuitScript
{
    QStringList questions;
    QList<bool> answers;
    QStringList stores;
    QList<int> exits;
};

QuitScript &script()
{
    static QuitScript s;
    return s;
}

void scriptQuit(QList<bool> answers)
{
    script() = QuitScript{};
    script().answers = answers;
    Services::askYesNo = [](const QString &text) {
        script().questions << text;
        return script().answers.isEmpty() ? false : script().answers.takeFirst();
    };
    auto store = [](const char *name) {
        return [name] {
            script().stores << QString::fromLatin1(name);
            return true;
        };
    };
    Services::killMidi = store("midi");
    Services::saveAllData = store("banks");
    Services::saveLibrary = store("library");
    Services::writeProgramSettings = store("program settings");
    Services::savePhantomBanks = store("phantom");
    // As the application wires it: the window's geometry goes into the view settings at quit.
    Services::writeViewSettings = [] {
        script().stores << QStringLiteral("view settings");
        return EditX::writeViewSettingsAtQuit();
    };
    EditX::hooks().exitApplication = [](int code) { script().exits << code; };
}

} // namespace

class MainWindowEventsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Miscellenous::QUITED = false;
        Miscellenous::MIDI_DIS = false;
    }

    void closingAsksAndNoKeepsTheEditor()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        scriptQuit({false});
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(script().questions, QStringList{QStringLiteral("Are you sure you want to exit?")});
        QVERIFY(script().stores.isEmpty());
        QVERIFY(script().exits.isEmpty());
        QVERIFY(Miscellenous::MIDI_DIS);
    }

    void yesWritesTheStoresAndExitsWithZero()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        w.setContentSize(900, 640);
        QTRY_COMPARE(w.content()->width(), 900);
        const QString viewSettings = App::path_Preferences() + Preferences_Module::PREF_File_Name();
        QFile::remove(viewSettings);
        scriptQuit({true});
        // The File menu's Quit goes through the same close.
        w._FileQuit_Action();
        QCOMPARE(script().questions.size(), 1);
        const QStringList order{QStringLiteral("banks"), QStringLiteral("library"),
                                QStringLiteral("program settings"), QStringLiteral("phantom"),
                                QStringLiteral("view settings"), QStringLiteral("midi")};
        QCOMPARE(script().stores, order);
        QCOMPARE(script().exits, QList<int>{0});
        QVERIFY(QFile::exists(viewSettings));
        QCOMPARE(Preferences_Module::ED_WIN_W, 900);
        QCOMPARE(Preferences_Module::ED_WIN_H, 640);
        // A second close of the same quit passes without a question.
        QVERIFY(w.close());
        QCOMPARE(script().questions.size(), 1);
    }

    // The view settings are one of the quit's stores: one that cannot be written is named in
    // the quit's list (and nowhere else), and "Quit anyway?" lets the program end.
    void anUnwritableViewSettingsFileIsNamedByTheQuitAndTheProgramStillEnds()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        scriptQuit({true, true});
        QStringList told;
        const auto savedTell = EditX::hooks().tell;
        EditX::hooks().tell = [&told](const QString &t) { told << t; };
        const auto savedWriter = EditX::hooks().writeViewSettings;
        EditX::hooks().writeViewSettings = [] { return QStringLiteral("rir5rf.ini could not be saved."); };
        QVERIFY(w.close());
        QVERIFY(told.isEmpty());
        QCOMPARE(script().questions.size(), 2);
        QVERIFY2(script().questions[1].contains(QStringLiteral("view settings (rir5rf.ini)")),
                 qPrintable(script().questions[1]));
        QCOMPARE(script().exits, QList<int>{0});
        EditX::hooks().writeViewSettings = savedWriter;
        EditX::hooks().tell = savedTell;
    }

    void firstActivationRequestsNothingLaterOnesDo()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!w.Blocked());
        QVERIFY(!w.Timer1()->isActive());

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.Timer1()->isActive());
        QTRY_COMPARE(WindowFixture::requests().size(), size_t(1));
        QCOMPARE(WindowFixture::requests()[0].type, 6);
    }

    void bankViewRequestsNothingButUsesUpTheQuitSuppression()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        QCOMPARE(w.VOC()->V_Mode(), 1);
        Miscellenous::MIDI_DIS = true;
        w.Timer1()->start();
        QTRY_VERIFY(!w.Timer1()->isActive());
        QVERIFY(WindowFixture::requests().empty());
        QVERIFY(!Miscellenous::MIDI_DIS);
    }

    void theIntroEndsInOneEditBufferRequest()
    {
        int intros = 0;
        EditX::Window &w = WindowFixture::freshWindow();
        EditX::hooks().showSplash = [&intros](EditX::Window &win) {
            ++intros;
            win.introClosed();
        };
        w.TimerIntr()->start();
        QTRY_COMPARE(intros, 1);
        QTRY_COMPARE(WindowFixture::requests().size(), size_t(1));
        QCOMPARE(WindowFixture::requests()[0].type, 6);
        QCOMPARE(WindowFixture::requests()[0].b1, 0);
        EditX::hooks().showSplash = [](EditX::Window &) {};
    }

    void requestTimeOutIsTheWindowsTimer()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QTimer *timeout = w.TimerED();
        QCOMPARE(timeout, ZUV_MIDI_Module::followUpTimer());
        QVERIFY(timeout->isSingleShot());
        QCOMPARE(timeout->interval(), 1000);
        // Each request leaves, as over a port (one that cannot leave has no time-out).
        const auto send = std::exchange(Services::sendSysexTold, [](const QByteArray &, const Services::SysexTold &told) {
            if (told)
                told(true, QString());
            return true;
        });
        ZUV_MIDI_Module::req_DUMP_toLIB();
        QVERIFY(timeout->isActive());
        // Let the time-out count down half its second (waiting for that state, not for a fixed time
        // that a slow machine can overrun), then a second request must start it over. Half leaves the
        // same room on both sides: before the first count runs out and after the restart.
        QTRY_VERIFY_WITH_TIMEOUT(timeout->remainingTime() <= 500, 2000);
        const int left = timeout->remainingTime();
        QVERIFY2(timeout->isActive() && left > 0, "the time-out ran out before the second request");
        // A second request counts the time-out again from its own start.
        ZUV_MIDI_Module::req_DUMP_toSAVE();
        QVERIFY(timeout->isActive());
        QVERIFY2(timeout->remainingTime() > left, "the time-out was not restarted");
        timeout->stop();
        ZUV_MIDI_Module::clearFollowUps();
        Services::sendSysexTold = send;
    }

    void volumeTimerIsTheMidiLayersTimer()
    {
        // Received volumes wait 10 ms on one timer, the one the MIDI layer starts.
        EditX::Window &w = WindowFixture::freshWindow();
        QTimer *volume = w.CCMIDITimer();
        QCOMPARE(volume, MIDI_Module::volumeTimer());
        QVERIFY(volume->isSingleShot());
        QCOMPARE(volume->interval(), 10);
    }

    void keysGoToTheNotePlayer()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        const EditX::Hooks saved = EditX::hooks();
        QStringList played;
        EditX::hooks().playKey = [&played](const QString &k) {
            played << k;
            return k == QStringLiteral("z");
        };
        QVERIFY(!w.Event_KeyDown(QStringLiteral("\t")));
        QVERIFY(!w.Event_KeyDown(QString(QChar(1))));
        QVERIFY(!w.Event_KeyDown(QString(QChar(27))));
        QVERIFY(w.menuBar()->isVisible());
        QVERIFY(w.Event_KeyDown(QStringLiteral("q"))); // not a player key: still consumed
        QVERIFY(w.Event_KeyDown(QStringLiteral("z")));
        QCOMPARE(played, (QStringList{QStringLiteral("q"), QStringLiteral("z")}));
        EditX::hooks() = saved;
    }

    void heldNotesAreReleasedWhenUpAndWhenFocusIsLost()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const EditX::Hooks saved = EditX::hooks();
        // A tiny note player: z and x are its keys (codes 'z' and 'x').
        static bool held[128] = {};
        static QList<int> released;
        released.clear();
        std::fill(std::begin(held), std::end(held), false);
        EditX::hooks().playKey = [&w](const QString &k) {
            if (k != QStringLiteral("z") && k != QStringLiteral("x"))
                return false;
            held[k.at(0).unicode()] = true;
            w.TimerNote()->start();
            return true;
        };
        EditX::hooks().playerKeyCode = [](const QString &k) {
            return (k == QStringLiteral("z") || k == QStringLiteral("x")) ? int(k.at(0).unicode()) : -1;
        };
        EditX::hooks().keyHeld = [](int c) { return c >= 0 && c < 128 && held[c]; };
        EditX::hooks().playNoteOff = [](int c) {
            held[c] = false;
            released << c;
        };
        QTest::keyPress(&w, Qt::Key_Z, {}, 5);
        QTest::keyPress(&w, Qt::Key_X, {}, 5);
        QTest::keyPress(&w, Qt::Key_Q, {}, 5); // not the player's: never tracked
        QTest::keyRelease(&w, Qt::Key_X, {}, 5);
        QTRY_COMPARE(released, QList<int>{'x'});
        QVERIFY(w.TimerNote()->isActive()); // z is still down
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(released, (QList<int>{'x', 'z'}));
        QVERIFY(!w.TimerNote()->isActive());
        EditX::hooks() = saved;
    }
};

RIR5_QTEST(MainWindowEventsTest)
#include "MainWindowEvents_qtest.moc"
