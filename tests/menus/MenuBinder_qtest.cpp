// The Qt layer and the binder in small test windows: one set of widgets per bar, shared by the
// windows showing it; enabling by registration for the active window; dispatch from the focused
// container to the window to the application; the quit item; hidden items keeping their keys.
#include "MenuTestKit.h"
#include "support/QtTestMain.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace MenuTestKit;

namespace {

// A window with one focusable container, as a window with a pane of its own.
struct PaneWindow : QMainWindow
{
    QWidget *pane = new QWidget;
    QLineEdit *field = new QLineEdit(pane);
    QLineEdit *outside = new QLineEdit;
    PaneWindow()
    {
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        layout->addWidget(pane);
        layout->addWidget(outside);
        setCentralWidget(central);
        Menus::setMenuBar(this, testBar());
    }
};

} // namespace

class MenuBinderTest : public QObject
{
    Q_OBJECT

    int quits = 0;

private slots:
    void init()
    {
        quits = 0;
        Menus::quitApplication() = [this] { ++quits; };
        Menus::removeHandlers(nullptr);
    }

    void windowsShowingOneBarShareItsWidgetsAndChanges()
    {
        QMainWindow a, b;
        Menus::setMenuBar(&a, testBar());
        Menus::setMenuBar(&b, testBar());
        QCOMPARE(titles(a.menuBar()), (QStringList{"&File", "Banks"}));
        QCOMPARE(a.menuBar()->actions(), b.menuBar()->actions());
        QMenu *file = Menus::menu(*testBar().Child(QStringLiteral("FileMenu")));
        QCOMPARE(texts(file), (QStringList{"Open", "Hidden", "-", "&Quit"}));
        QCOMPARE(Menus::action(*testBar().find(QStringLiteral("FileQuit")))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

        // A caption set through one window shows in the other; so does a hidden item.
        Menus::item(&a, QStringLiteral("FileOpen"))->setText(QStringLiteral("Open File"));
        QCOMPARE(entry(Menus::menu(*Menus::item(&b, QStringLiteral("FileMenu"))), QStringLiteral("Open File")),
                 actionOf(&b, QStringLiteral("FileOpen")));
        Menus::item(&b, QStringLiteral("FileHidden"))->setVisible(false);
        QCOMPARE(texts(file), (QStringList{"Open File", "-", "&Quit"}));
        // Left the menu, still on both windows, and never hidden itself (that would end its shortcut).
        QAction *hidden = actionOf(&a, QStringLiteral("FileHidden"));
        QVERIFY(a.actions().contains(hidden) && b.actions().contains(hidden));
        QVERIFY(hidden->isVisible());
        // The whole menu hides and comes back in its place in both bars.
        testBar().Child(QStringLiteral("FileMenu"))->setVisible(false);
        QCOMPARE(titles(b.menuBar()), QStringList{"Banks"});
        testBar().Child(QStringLiteral("FileMenu"))->setVisible(true);
        QCOMPARE(titles(a.menuBar()), (QStringList{"&File", "Banks"}));
        QCOMPARE(titles(b.menuBar()), (QStringList{"&File", "Banks"}));
        Menus::item(&a, QStringLiteral("FileOpen"))->setText(QStringLiteral("Open"));
        Menus::item(&a, QStringLiteral("FileHidden"))->setVisible(true);
        QCOMPARE(texts(file), (QStringList{"Open", "Hidden", "-", "&Quit"}));
    }

    void aReopenedWindowShowsTheBarUnchanged()
    {
        QAction *before = nullptr;
        {
            QMainWindow w;
            Menus::setMenuBar(&w, testBar());
            before = w.menuBar()->actions().first();
            Menus::item(&w, QStringLiteral("BankItem"), 3)->setText(QStringLiteral("Bank U-4"));
        }
        QMainWindow again;
        Menus::setMenuBar(&again, testBar());
        QCOMPARE(again.menuBar()->actions().first(), before);
        QCOMPARE(actionOf(&again, QStringLiteral("BankItem"), 3)->text(), QStringLiteral("Bank U-4"));
        Menus::item(&again, QStringLiteral("BankItem"), 3)->setText(QStringLiteral("Untitled"));
    }

    void enablingFollowsTheActiveWindowsRegistrations()
    {
        QMainWindow a, b;
        Menus::setMenuBar(&a, testBar());
        Menus::setMenuBar(&b, testBar());
        Menus::addHandler(&a, QStringLiteral("fileopen"), [] { return true; }); // names ignore case
        QVERIFY(activate(a));
        QAction *open = actionOf(&a, QStringLiteral("FileOpen"));
        QVERIFY(open->isEnabled());
        QVERIFY(!actionOf(&a, QStringLiteral("BankUnbound"))->isEnabled());
        QVERIFY(!actionOf(&a, QStringLiteral("sep"))->isEnabled());
        QVERIFY(actionOf(&a, QStringLiteral("FileQuit"))->isEnabled()); // always
        QVERIFY(Menus::menu(*testBar().find(QStringLiteral("BankUser")))->menuAction()->isEnabled());
        QVERIFY(activate(b));
        QVERIFY(!open->isEnabled());
        // The application's registration serves every window showing the bar.
        Menus::addHandler(nullptr, QStringLiteral("FileOpen"), [] { return true; });
        QVERIFY(open->isEnabled());
        Menus::removeHandlers(nullptr);
        QVERIFY(!open->isEnabled());
        QVERIFY(activate(a));
        QVERIFY(open->isEnabled());
    }

    void aChoiceGoesFromTheFocusedPaneToTheWindowToTheApplication()
    {
        PaneWindow w;
        QVERIFY(activate(w));
        QStringList ran;
        bool paneTakes = false;
        Menus::addHandler(w.pane, QStringLiteral("FileOpen"), [&] { ran << "pane"; return paneTakes; });
        Menus::addHandler(&w, QStringLiteral("FileOpen"), [&] { ran << "window"; return true; });
        Menus::addHandler(nullptr, QStringLiteral("FileOpen"), [&] { ran << "app"; return true; });
        w.field->setFocus();
        QTRY_VERIFY(w.field->hasFocus());
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(ran, (QStringList{"pane", "window"})); // false passes the choice on
        ran.clear();
        paneTakes = true;
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(ran, QStringList{"pane"});
        // With the focus outside the pane the window comes first.
        ran.clear();
        w.outside->setFocus();
        QTRY_VERIFY(w.outside->hasFocus());
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(ran, QStringList{"window"});
        // A pane's registrations end with the pane.
        ran.clear();
        Menus::removeHandlers(&w);
        Menus::removeHandlers(nullptr);
        delete w.pane;
        QVERIFY(!actionOf(&w, QStringLiteral("FileOpen"))->isEnabled());
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(ran.isEmpty());
    }

    void aHandlerUnderANameTheBarLacksNeverRuns()
    {
        QMainWindow w;
        Menus::setMenuBar(&w, testBar());
        QVERIFY(activate(w));
        int ran = 0;
        Menus::addHandler(&w, QStringLiteral("ViewZoom"), [&ran] { ++ran; return true; });
        QCOMPARE(Menus::item(&w, QStringLiteral("ViewZoom")), nullptr);
        QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier); // the other bar's shortcut
        for (MenuItem *item : testBar().items())
            Menus::choose(&w, *item);
        QCOMPARE(ran, 0);
    }

    void theQuitItemRunsItsHandlerOrElseTheApplicationsQuit()
    {
        // A window that takes its own quit closes itself; the application is not asked.
        QPointer<QMainWindow> self = new QMainWindow;
        self->setAttribute(Qt::WA_DeleteOnClose);
        Menus::setMenuBar(self, testBar());
        Menus::addHandler(self.data(), QStringLiteral("FileQuit"), [self] { self->close(); return true; });
        QVERIFY(activate(*self));
        QTest::keyClick(self.data(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(self.isNull());
        QCOMPARE(quits, 0);

        // No handler: the item is enabled all the same and its own action asks the application.
        QMainWindow plain;
        Menus::setMenuBar(&plain, testBar());
        QVERIFY(activate(plain));
        QVERIFY(actionOf(&plain, QStringLiteral("FileQuit"))->isEnabled());
        QTest::keyClick(&plain, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quits, 1);
        // A handler that answers false has quit its own way (the main window's close asks its
        // question): the application's quit is not run a second time.
        int served = 0;
        Menus::addHandler(&plain, QStringLiteral("FileQuit"), [&served] { ++served; return false; });
        QTest::keyClick(&plain, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(served, 1);
        QCOMPARE(quits, 1);
    }

    void aPlainWindowGetsOneBarAboveItsLayout()
    {
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        layout->addWidget(new QLineEdit);
        Menus::setMenuBar(&w, otherBar());
        Menus::setMenuBar(&w, testBar());
        const auto bars = w.findChildren<QMenuBar *>();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(layout->menuBar(), bars.first());
        QCOMPARE(titles(bars.first()), (QStringList{"&File", "Banks"}));
        // The first bar's commands left the window with it.
        QVERIFY(!w.actions().contains(Menus::action(*otherBar().find(QStringLiteral("ViewZoom")))));
        QVERIFY(w.actions().contains(actionOf(&w, QStringLiteral("FileOpen"))));
    }
};

RIR5_QTEST(MenuBinderTest)
#include "MenuBinder_qtest.moc"
