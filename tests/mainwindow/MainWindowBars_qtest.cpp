// The main window's bars in the running window, offscreen, with real key and mouse events and
// test handlers registered under item names: array members report their Index, renamed items
// reach their handlers, unserved items stay dead, the hidden speech item keeps its shortcut only
// while a bar holding it is in effect, bars swap and back, and a pane's handler comes first.
#include "WindowFixture.h"

#include "core/App.h"
#include "core/Services.h"
#include "menus/MenuBarApp.h"
#include "menus/MenuEdit.h"
#include "menus/ui/Menus.h"
#include "midi/ui/MIDI_IO.h"
#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

bool activate(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QStringList texts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << a->text();
    return out;
}

QMenu *menuOf(QWidget *w, const char *name)
{
    MenuItem *item = Menus::item(w, QLatin1String(name));
    return item ? Menus::menu(*item) : nullptr;
}

// Opens every menu of the window's bar with a click on its title, and closes it again.
bool everyMenuOpens(QMainWindow &w)
{
    QMenuBar *bar = w.menuBar();
    for (QAction *title : bar->actions()) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        if (!QTest::qWaitFor([title] { return title->menu()->isVisible(); }))
            return false;
        title->menu()->close();
        if (!QTest::qWaitFor([title] { return !title->menu()->isVisible(); }))
            return false;
    }
    return true;
}

} // namespace

class MainWindowBarsTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;

private slots:
    void initTestCase()
    {
        // The start reads every store: in a folder of this test's own, not the shared test home,
        // where another test may just have left a damaged store (whose message would wait here).
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("main-window-bars")).toLocal8Bit());
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
    }

    void init()
    {
        w = &WindowFixture::freshWindow();
        w->Event_Open();
        QVERIFY(activate(*w));
    }

    void aBankMemberByMousePassesItsIndexAndTheSubmenuTitleNothing()
    {
        QList<int> chosen;
        Menus::addIndexHandler(w, QStringLiteral("LoadProgramBankTo"), [&chosen](int i) { chosen << i; return true; });
        QMenuBar *bar = w->menuBar();
        QAction *file = bar->actions().first();
        QCOMPARE(file->text(), QStringLiteral("&File"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        QMenu *fileMenu = menuOf(w, "FileMenu");
        QTRY_VERIFY(fileMenu->isVisible());
        QAction *title = entry(fileMenu, QStringLiteral("Load Program Bank To"));
        QTest::mouseClick(fileMenu, Qt::LeftButton, {}, fileMenu->actionGeometry(title).center());
        QMenu *banks = menuOf(w, "FileLoadProgramBankTo");
        QTRY_VERIFY(banks->isVisible());
        QVERIFY(chosen.isEmpty());
        QAction *bankA = entry(banks, QStringLiteral("Program Bank U-A"));
        QVERIFY(bankA && bankA->isEnabled());
        QTest::mouseClick(banks, Qt::LeftButton, {}, banks->actionGeometry(bankA).center());
        QTRY_COMPARE(chosen, QList<int>{9});
    }

    void keysReachTheHandlersOfTheirItemsAndUnservedItemsAreDead()
    {
        int librarian = 0;
        Menus::addHandler(w, QStringLiteral("FileRIR5BankManagerLibrarian"), [&librarian] { ++librarian; return true; });
        QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(librarian, 1);

        // Every command of the bar is live exactly when someone serves it; one that nobody
        // serves does nothing by its shortcut either.
        Menus::updateEnabling();
        MenuItem *dead = nullptr;
        for (MenuItem *item : MenuEdit::MenuEdit().items()) {
            if (item->isCommand() && !Menus::isEnabledIn(w, *item) && !item->Shortcut().isEmpty())
                dead = item;
            if (item->isCommand())
                QCOMPARE(Menus::action(*item)->isEnabled(), Menus::isEnabledIn(w, *item));
        }
        if (!dead)
            QSKIP("every command of the bar is served");
        int runs = 0;
        Menus::addHandler(nullptr, QStringLiteral("UnrelatedName"), [&runs] { ++runs; return true; });
        QTest::keySequence(w, Menus::action(*dead)->shortcut());
        QCOMPARE(runs, 0);
        QVERIFY(!Menus::choose(w, *dead));
        Menus::removeHandlers(nullptr);
    }

    void theCommandsThatWorkedBeforeStillDo()
    {
        loop->clearSent();
        QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
        QTRY_COMPARE(loop->sent().size(), 1);
        QTRY_COMPARE(loop->sent().first().size(), 4693);
        QCOMPARE(TestSupport::hex(loop->sent().first().left(4)), QStringLiteral("F0 10 5A 03"));

        QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        edit.SetParVoiceChange(13, 0);
        Ror_2_Module::Par(13)->setValue(0, false);
        QTest::keyClick(w, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(int(edit.byteAt(13)), 1);
        QTest::keyClick(w, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(int(edit.byteAt(13)), 0);
    }

    void theHiddenSpeechItemLivesOnItsShortcutWhileItsBarIsInEffect()
    {
        int speech = 0, programBanks = 0, librarian = 0;
        Menus::addIndexHandler(w, QStringLiteral("OptionsSpeechEnable"), [&speech](int) { ++speech; return true; });
        Menus::addHandler(w, QStringLiteral("FileProgramBanks"), [&programBanks] { ++programBanks; return true; });
        Menus::addHandler(w, QStringLiteral("FileRIR5BankManagerLibrarian"), [&librarian] { ++librarian; return true; });
        QVERIFY(!texts(menuOf(w, "OptionMenu")).contains(QStringLiteral("Speech Enable ON/OFF")));
        for (int press = 1; press <= 2; ++press) {
            QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
            QCOMPARE(speech, press);
        }
        // Another window in front: the main window's keys are not its keys.
        MIDI_IO::Show_MIDI_Setup();
        QPointer<MIDI_IO> setup = MIDI_IO::instance();
        QVERIFY(setup && activate(*setup));
        QTest::keyClick(setup.data(), Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(speech, 2);
        setup->close();
        QVERIFY(activate(*w));

        w->installSpeechMenus(P3_FunctionsModule::kTypeEditor);
        QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(librarian, 1);
        QCOMPARE(programBanks, 0);
        QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(speech, 3);
        QVERIFY(everyMenuOpens(*w));
        w->installEditorMenus();
        QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(programBanks, 1);
        QCOMPARE(librarian, 1);
        QVERIFY(everyMenuOpens(*w));

        w->installSpeechMenus(P3_FunctionsModule::kTypeGlobals);
        QVERIFY(!w->OptionsSpeechEnable());
        QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(speech, 3);
        QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(librarian, 2);
        w->installEditorMenus();
    }

    void theSpeechSwitchMarksTheItemOfWhicheverBarAndRunsOnce()
    {
        bool on = false;
        int toggles = 0;
        const EditX::Hooks saved = EditX::hooks();
        EditX::hooks().toggleSpeech = [&] { on = !on; ++toggles; };
        EditX::hooks().speechOn = [&on] { return on; };
        // The speech program view's item carries Index 1: found by name all the same.
        w->installSpeechMenus(P3_FunctionsModule::kTypeEditor);
        MenuItem *item = w->OptionsSpeechEnable();
        QVERIFY(item && item->Index() == 1);
        QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(toggles, 1);
        QVERIFY(item->Checked() && !item->Visible());
        // A bar without the item: the switch still runs, once, and nothing else is touched.
        w->installSpeechMenus(P3_FunctionsModule::kTypeGlobals);
        QVERIFY(w->_OptionsSpeechEnable_Action(0));
        QCOMPARE(toggles, 2);
        QVERIFY(item->Checked()); // left as it was
        w->installSpeechMenus(P3_FunctionsModule::kTypeEditor);
        QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(toggles, 3);
        QVERIFY(item->Checked() == on);
        // Leave the shared bar as a fresh run has it.
        item->setChecked(false);
        item->setVisible(true);
        EditX::hooks() = saved;
        w->installEditorMenus();
    }

    void aFocusedPaneAnsweringFalseComesFirstThenTheWindowOnce()
    {
        QStringList ran;
        int quits = 0;
        const auto savedQuit = Menus::quitApplication();
        Menus::quitApplication() = [&quits] { ++quits; };
        auto *pane = new QWidget(w->content());
        pane->setFocusPolicy(Qt::StrongFocus);
        pane->setGeometry(0, 0, 40, 40);
        pane->show();
        Menus::addHandler(pane, QStringLiteral("FileQuit"), [&ran] { ran << "pane"; return false; });
        Menus::addHandler(w, QStringLiteral("FileQuit"), [&ran] { ran << "window"; return false; });
        pane->setFocus();
        QTRY_VERIFY(pane->hasFocus());
        QTest::keyClick(pane, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(ran, (QStringList{"pane", "window"}));
        QCOMPARE(quits, 0);
        delete pane;
        Menus::quitApplication() = savedQuit;
    }

    void theApplicationsVoiceCommandBringsTheMainWindowForward()
    {
        int shown = 0;
        Services::showMainWindow = [&shown] { ++shown; };
        Menus::addHandler(nullptr, QStringLiteral("VoiceMenu"), [] { return App::_VoiceMenu_Action(); });
        QMainWindow other;
        Menus::setMenuBar(&other, MenuBarApp::MenuBarApp());
        QVERIFY(activate(other));
        QAction *voice = Menus::action(*Menus::item(&other, QStringLiteral("VoiceMenu")));
        QVERIFY(voice->isEnabled());
        voice->trigger();
        QCOMPARE(shown, 1);
        // The main bar's Voice menu is a menu: it raises no command.
        QVERIFY(!Menus::choose(w, *Menus::item(w, QStringLiteral("VoiceMenu"))));
        QCOMPARE(shown, 1);
        Menus::removeHandlers(nullptr);
    }
};

RIR5_QTEST(MainWindowBarsTest)
#include "MainWindowBars_qtest.moc"
