// The value pop-up menus: their rows and values by display kind, and choosing or closing them
// with real mouse and key events.
#include "params/Ror_2_Module.h"
#include "params/ui/Ror_2_Module_Menus.h"
#include "support/QtTestMain.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Tests the value menus in two ways: built menus are compared row by row without being shown, and
// Menu_Parameter is driven through a visible menu. That call blocks until the menu closes, so a
// test queues its mouse or key step first and the step then runs inside the call. A chosen row
// returns the value stored in its data, and closing without a choice returns -1. The texts are
// checked against the same functions that name the values elsewhere.
QList<QAction *> rows(const QMenu &menu)
{
    QList<QAction *> out;
    for (QAction *a : menu.actions())
        if (!a->menu())
            out.append(a);
    return out;
}

// Runs `step` on the menu that is open once the event loop turns (the menu's exec is modal).
void whenMenuOpens(std::function<void(QMenu *)> step)
{
    // The step is captured by copy because whenMenuOpens has already returned when the timer
    // fires.
    QTimer::singleShot(0, [step] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // QVERIFY leaves only this lambda, so without an open popup the failure is recorded and
        // the step is skipped.
        QVERIFY(menu);
        step(menu);
    });
}

// Looks for an exact text among this menu's own rows and clicks the first match. Rows inside a
// submenu are not searched, so the caller must pass the open submenu.
void clickRow(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row ") + text));
}

} // namespace

class ValueMenusTest : public QObject
{
    Q_OBJECT

private slots:
    // Values count from 0, so the last text belongs to count - 1: bend down has 25 rows for 0 to
    // 24.
    void listMenus_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        QTest::newRow("sources") << qint64(17) << 20 << "AUDIO OUT";
        QTest::newRow("arp mode") << qint64(2) << 5 << "ASSIGN";
        QTest::newRow("glide mode") << qint64(9) << 4 << "FIXED TIME A";
        QTest::newRow("lfo sync") << qint64(10) << 16 << "1/16 STEP";
        // The last of the 101 rows is value 100, which is 8 * 12 + 4 and therefore E +8.
        QTest::newRow("split note") << qint64(13) << 101 << "E +8";
        QTest::newRow("key mode") << qint64(19) << 3 << "LAST NOTE";
        QTest::newRow("effect type") << qint64(400) << 13 << "LO-FI";
        QTest::newRow("env repeat") << qint64(484) << 4 << "ENV 1 + 2";
        QTest::newRow("bend up") << qint64(556) << 13 << "12";
        QTest::newRow("bend down") << qint64(557) << 25 << "24";
        QTest::newRow("arp repeat") << qint64(4) << 4 << "3";
        // A kind without a rule still yields a menu object, only with no rows.
        QTest::newRow("no rule") << qint64(8) << 0 << "";
    }

    void listMenus()
    {
        QFETCH(qint64, kind);
        QFETCH(int, count);
        QFETCH(QString, last);
        auto menu = Ror_2_Module::BuildValueMenu(kind);
        const QList<QAction *> r = rows(*menu);
        QCOMPARE(r.size(), count);
        QCOMPARE(menu->actions().size(), count); // no submenus, no separators
        for (int i = 0; i < r.size(); ++i) {
            // The row's data is what a choice returns, so it has to equal the row's position in
            // these gapless lists.
            QCOMPARE(r[i]->data().value<qint64>(), qint64(i));
            QCOMPARE(r[i]->text(), kind == 17 ? Ror_2_Module::ValDes_Sources(i) : Ror_2_Module::SndValDes(kind, i));
            QVERIFY(!r[i]->isCheckable());
            QVERIFY(r[i]->isEnabled());
        }
        // Calling last() on an empty list is not allowed, which matters for the kind without rows.
        if (count > 0)
            QCOMPARE(r.last()->text(), last);
    }

    void destinationMenuOffersEveryDestination()
    {
        auto menu = Ror_2_Module::BuildValueMenu(7);
        const QList<QAction *> top = menu->actions();
        QCOMPARE(top.size(), 9);
        QCOMPARE(top[0]->text(), QStringLiteral("OFF"));
        QCOMPARE(top[0]->data().value<qint64>(), qint64(0));
        const QStringList titles = {"OSCILLATORS", "FILTER", "MIXER", "EFFECTS", "LFO", "ENVELOPE", "MODULATION", "UNISON"};
        // A set, because some destinations appear in two submenus. It starts with 0 since OFF sits
        // at the top level and the loop below begins after it.
        QSet<qint64> offered = {0};
        QMap<QString, QList<qint64>> bySub;
        for (int i = 1; i < top.size(); ++i) {
            QVERIFY(top[i]->menu());
            QCOMPARE(top[i]->text(), titles[i - 1]);
            for (QAction *a : top[i]->menu()->actions()) {
                const qint64 v = a->data().value<qint64>();
                QCOMPARE(a->text(), Ror_2_Module::ValDes_Destination(v));
                offered.insert(v);
                bySub[top[i]->text()].append(v);
            }
        }
        // The submenus hold 68 rows, of which 9 to 12 appear under both OSCILLATORS and MIXER.
        // That leaves 64 distinct values, and OFF makes 65.
        QCOMPARE(offered.size(), 65);
        QVERIFY(bySub["OSCILLATORS"].contains(10) && bySub["MIXER"].contains(10));
        QVERIFY(bySub["MIXER"].contains(13) && !bySub["OSCILLATORS"].contains(13));
        QVERIFY(bySub["OSCILLATORS"].contains(14) && !bySub["MIXER"].contains(14));
        QCOMPARE(bySub["UNISON"], QList<qint64>{48});
        QCOMPARE(bySub["MODULATION"].last(), qint64(64));

        // Each submenu holds exactly its destinations, in this order.
        const auto span = [](qint64 from, qint64 to) {
            QList<qint64> l;
            for (qint64 v = from; v <= to; ++v)
                l << v;
            return l;
        };
        // The lists are compared in order, so a moved row fails as well as a missing one. 13 is
        // left out of OSCILLATORS, which therefore jumps from 12 to 14. The map ignores the order
        // of the submenus, which the title check above covers.
        const QMap<QString, QList<qint64>> expected{
            {"OSCILLATORS", span(1, 12) << 14},
            {"FILTER", span(15, 17)},
            {"MIXER", span(9, 13) + span(44, 47)},
            {"EFFECTS", span(18, 25)},
            {"LFO", span(26, 31)},
            {"ENVELOPE", span(32, 43)},
            {"MODULATION", span(49, 64)},
            {"UNISON", {48}},
        };
        QCOMPARE(bySub, expected);
    }

    void clickingARowReturnsItsValue()
    {
        // The click must be queued before Menu_Parameter is called, because that call does not
        // return until the menu has closed.
        whenMenuOpens([](QMenu *m) { clickRow(m, QStringLiteral("BBD DELAY")); });
        QCOMPARE(Ror_2_Module::Menu_Parameter(400, 0, 0), qint64(2));

        whenMenuOpens([](QMenu *m) { clickRow(m, QStringLiteral("AUDIO OUT")); });
        QCOMPARE(Ror_2_Module::Menu_Parameter(17, 0, 0), qint64(19));
    }

    void keyboardReachesASubmenuRow()
    {
        // OFF, OSCILLATORS, FILTER, MIXER: the fourth row opens the mixer destinations.
        whenMenuOpens([](QMenu *m) {
            // The first Down selects the first row, so four presses reach the fourth.
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(m, Qt::Key_Down);
            QTest::keyClick(m, Qt::Key_Right);
            // A second timer lets the event loop turn once more, so that the submenu is the active
            // popup when it is looked up.
            QTimer::singleShot(0, [] {
                auto *sub = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(sub);
                QCOMPARE(sub->title(), QStringLiteral("MIXER"));
                clickRow(sub, QStringLiteral("NOISE"));
            });
        });
        QCOMPARE(Ror_2_Module::Menu_Parameter(7, 0, 0), qint64(13));

        // Choosing OFF gives 0, which callers must keep apart from the -1 of a menu closed without
        // a choice.
        whenMenuOpens([](QMenu *m) { clickRow(m, QStringLiteral("OFF")); });
        QCOMPARE(Ror_2_Module::Menu_Parameter(7, 0, 0), qint64(0));
    }

    void closingWithoutAChoiceGivesMinusOne()
    {
        // Covers the menu with submenus and two flat lists.
        for (qint64 kind : {qint64(7), qint64(17), qint64(557)}) {
            whenMenuOpens([](QMenu *m) { QTest::keyClick(m, Qt::Key_Escape); });
            QCOMPARE(Ror_2_Module::Menu_Parameter(kind, 0, 0), qint64(-1));
        }
    }

    void offsetMovesTheMenuLeft()
    {
        QCursor::setPos(400, 300);
        // The position is read back rather than assumed to be 400, since a platform may not place
        // the cursor exactly as asked.
        const QPoint mouse = QCursor::pos();
        int shownX = -1;
        // Capturing locals by reference works because Menu_Parameter blocks until this step has
        // run, so they are still alive.
        whenMenuOpens([&](QMenu *m) {
            // The position has to be read before Escape closes the menu.
            shownX = m->pos().x();
            QTest::keyClick(m, Qt::Key_Escape);
        });
        Ror_2_Module::Menu_Parameter(9, 20, 0);
        // The second argument is subtracted from the mouse's x: with the cursor at 400 the menu
        // opens at 380.
        QCOMPARE(shownX, mouse.x() - 20);
    }
};

RIR5_QTEST(ValueMenusTest)
#include "value_menus_qtest.moc"
