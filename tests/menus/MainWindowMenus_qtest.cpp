// A small bar of the model on the running main window, driven by real key and mouse events:
// hidden items keep their shortcut, unserved items stay dead, an array member reports its Index,
// a second window shares the bar, bars swap and back, and the quit item asks its one question.
#include "MenuTestKit.h"

#include "core/Services.h"
#include "mainwindow/WindowFixture.h"
#include "menus/MenuPst.h"
#include "support/QtTestMain.h"

#include <QPointer>

using namespace MenuTestKit;

// Each test starts from a fresh main window that carries the small test bar. The bar's items are
// shared between windows and tests, so a test that changes a caption or the visibility puts it
// back at the end.
class MainWindowMenusTest : public QObject
{
    Q_OBJECT

    EditX::Window *w = nullptr;
    // Collects the text of each yes/no question, so a test can check both the wording and how
    // often it was asked.
    QStringList questions;

private slots:
    // Runs before every test. The window comes first, because the bar is set on it and the
    // shortcuts need it active.
    void init()
    {
        w = &WindowFixture::freshWindow();
        Menus::setMenuBar(w, testBar());
        QVERIFY(activate(*w));
        questions.clear();
        // Answers No without opening a dialog, which would block the test, and so leaves the main
        // window open after a quit attempt.
        Services::askYesNo = [this](const QString &text) {
            questions << text;
            return false;
        };
        // As the application wires it: the quit path is the main window's close.
        Menus::quitApplication() = [] {
            // Looks the window up when the quit happens instead of keeping a pointer, because the
            // next test deletes this one and makes another.
            if (EditX::Window *main = EditX::instance())
                main->close();
        };
    }

    void aHiddenItemsShortcutRunsItsHandlerOncePerPress()
    {
        int runs = 0;
        Menus::addHandler(w, QStringLiteral("FileHidden"), [&runs] { ++runs; return true; });
        Menus::item(w, QStringLiteral("FileHidden"))->setVisible(false);
        QMenu *file = Menus::menu(*Menus::item(w, QStringLiteral("FileMenu")));
        QVERIFY(!texts(file).contains(QStringLiteral("Hidden")));
        // Compares after each press, so a press that runs the handler twice is caught at once and
        // cannot be evened out by one that is lost.
        for (int press = 1; press <= 3; ++press) {
            QTest::keyClick(w, Qt::Key_H, Qt::ControlModifier);
            QCOMPARE(runs, press);
        }
        Menus::item(w, QStringLiteral("FileHidden"))->setVisible(true);
    }

    void anUnservedItemIsDisabledAndItsShortcutDoesNothing()
    {
        // Another window serves it; that does not make it live in the main window.
        QMainWindow other;
        // The same bar as the main window's, so both windows work with the same actions.
        Menus::setMenuBar(&other, testBar());
        int runs = 0;
        Menus::addHandler(&other, QStringLiteral("BankUnbound"), [&runs] { ++runs; return true; });
        QVERIFY(activate(*w));
        // The enabled state follows the active window: with the main window in front the shared
        // action is dead, and once the other window is activated below it comes alive.
        QVERIFY(!actionOf(w, QStringLiteral("BankUnbound"))->isEnabled());
        QTest::keyClick(w, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(runs, 0);
        QVERIFY(activate(other));
        QVERIFY(actionOf(&other, QStringLiteral("BankUnbound"))->isEnabled());
        QTest::keyClick(&other, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(runs, 1);
    }

    // Opens the menus by real clicks and picks the first entry of the second submenu. Its position
    // there is 0, yet the handler has to be given 16, the member's Index.
    void theFirstMemberUnderTheSecondSubmenuPasses16()
    {
        QList<int> chosen;
        Menus::addIndexHandler(w, QStringLiteral("BankItem"), [&chosen](int index) { chosen << index; return true; });
        QMenuBar *bar = w->menuBar();
        QAction *banks = barEntry(bar, QStringLiteral("Banks"));
        QVERIFY(banks);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(banks).center());
        QMenu *bankMenu = Menus::menu(*Menus::item(w, QStringLiteral("BankMenu")));
        // A popup may take a few rounds of the event loop to show, and the next click needs the
        // menu on screen with its geometry laid out.
        QTRY_VERIFY(bankMenu->isVisible());
        QAction *factory = entry(bankMenu, QStringLiteral("Factory"));
        QTest::mouseClick(bankMenu, Qt::LeftButton, {}, bankMenu->actionGeometry(factory).center());
        QMenu *factoryMenu = Menus::menu(*Menus::item(w, QStringLiteral("BankFactory")));
        QTRY_VERIFY(factoryMenu->isVisible());
        QAction *first = factoryMenu->actions().first();
        QVERIFY(first->isEnabled());
        QTest::mouseClick(factoryMenu, Qt::LeftButton, {}, factoryMenu->actionGeometry(first).center());
        QTRY_COMPARE(chosen, QList<int>{16});
    }

    void aSecondWindowSharesCaptionsAndTheActiveWindowTakesTheChoice()
    {
        QMainWindow second;
        Menus::setMenuBar(&second, testBar());
        QStringList ran;
        Menus::addHandler(w, QStringLiteral("FileOpen"), [&ran] { ran << "main"; return true; });
        Menus::addHandler(&second, QStringLiteral("FileOpen"), [&ran] { ran << "second"; return true; });

        // Set through the main window and read through the second one: there is one item behind
        // both.
        Menus::item(w, QStringLiteral("BankItem"), 16)->setText(QStringLiteral("Bank F-1"));
        QMenu *factory = Menus::menu(*Menus::item(&second, QStringLiteral("BankFactory")));
        QCOMPARE(factory->actions().first()->text(), QStringLiteral("Bank F-1"));
        // Compares pointers, so the two menu bars must hold the very same QAction objects in the
        // same order.
        QCOMPARE(second.menuBar()->actions(), w->menuBar()->actions());

        QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(activate(second));
        QTest::keyClick(&second, Qt::Key_O, Qt::ControlModifier);
        // One key, two windows: each press runs only the handler of the window that was active at
        // the time.
        QCOMPARE(ran, (QStringList{"main", "second"}));
        // Puts the caption back, since the shared bar is used by the other tests too.
        Menus::item(w, QStringLiteral("BankItem"), 16)->setText(QStringLiteral("Untitled"));
    }

    void swappingBarsAndBackLeavesBothWorking()
    {
        QStringList ran;
        // The handlers are registered for the window and not for a bar, so all three stay in force
        // through both swaps.
        Menus::addHandler(w, QStringLiteral("FileOpen"), [&ran] { ran << "open"; return true; });
        Menus::addHandler(w, QStringLiteral("ViewZoom"), [&ran] { ran << "zoom"; return true; });
        Menus::addHandler(w, QStringLiteral("FileHidden"), [&ran] { ran << "hidden"; return true; });
        Menus::setMenuBar(w, otherBar());
        QCOMPARE(titles(w->menuBar()), QStringList{"View"});
        QVERIFY(actionOf(w, QStringLiteral("ViewZoom"))->isEnabled()); // right at once
        QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_H, Qt::ControlModifier); // the first bar's: gone with it
        QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier); // this bar's Open
        // Ctrl+H leaves no record because the bar now in place has no such item, even though its
        // handler is still registered.
        QCOMPARE(ran, (QStringList{"zoom", "open"}));

        ran.clear();
        Menus::setMenuBar(w, testBar());
        QCOMPARE(titles(w->menuBar()), (QStringList{"&File", "Banks"}));
        QVERIFY(actionOf(w, QStringLiteral("FileOpen"))->isEnabled());
        // The swap back must not enable an item that no handler of this window serves.
        QVERIFY(!actionOf(w, QStringLiteral("BankUnbound"))->isEnabled());
        QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_H, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
        // Now the reverse: Ctrl+K is silent and Ctrl+H runs again.
        QCOMPARE(ran, (QStringList{"hidden", "open"}));
        // The window keeps its one menu bar throughout.
        QCOMPARE(w->findChildren<QMenuBar *>().size(), 1);
    }

    void aWindowTakingItsQuitClosesAloneWithoutAQuestion()
    {
        QPointer<QMainWindow> loader = new QMainWindow;
        loader->setAttribute(Qt::WA_DeleteOnClose);
        Menus::setMenuBar(loader, MenuPst::MenuPst());
        // The handler closes its own window only. It holds a QPointer, which does not keep the
        // window alive and turns null when the window is deleted.
        Menus::addHandler(loader.data(), QStringLiteral("FileQuit"), [loader] { loader->close(); return true; });
        QVERIFY(activate(*loader));
        QTest::keyClick(loader.data(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(loader.isNull());
        // A question here would mean that the key had also reached the application's quit path.
        QVERIFY(questions.isEmpty());
        QVERIFY(w->isVisible());
    }

    // With no FileQuit handler on the main window, Ctrl+Q goes to the quit path set in init(),
    // which closes the window, and the close puts the question.
    void anUntakenQuitAsksTheApplicationsQuestionOnce()
    {
        QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
        // Compared as a list of one, so asking twice would fail just as not asking would.
        QCOMPARE(questions, QStringList{"Are you sure you want to exit?"});
        QVERIFY(w->isVisible()); // answered No
    }
};

RIR5_QTEST(MainWindowMenusTest)
#include "MainWindowMenus_qtest.moc"
