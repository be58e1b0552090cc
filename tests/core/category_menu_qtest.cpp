// The category pop-up and window centring: a chosen category reaches the rename dialog, the
// write dialog or a bank program (which is then written to the instrument); dismissing the
// menu changes nothing.
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "core/ui/DeclarationWidgets.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZZZZZ.h"
#include "widgets/PopupMenu.h"
#include "support/QtTestMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Drives the category pop-up without a real menu: a scripted runner returns the chosen entry, and
// replaced service hooks stand in for the instrument. The mode string passed to PopCatMenu decides
// where the choice goes, either to a dialog hook or into a bank program that is then sent out.
// Each test sets its runner before opening the menu, then checks the program's category and the
// messages recorded in the shared list. The last test covers window placement instead.
class CategoryMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Services::resetToDefaults();
        sent.clear();
        Services::sendSysex = [this](const QByteArray &m) { sent << m; return true; };
        Services::instrumentOnLine = [] { return true; };
    }

    // The runner is static and init() does not reset it, so a lambda left here would outlive the
    // locals it captured by reference.
    void cleanup() { PopupMenu::setRunner({}); }

    void bankProgramTakesTheChosenCategoryAndIsWritten()
    {
        QStringList offered;
        PopupMenu::setRunner([&](const QList<PopupEntry> &entries, const QPoint &) {
            for (const auto &e : entries)
                offered << e.text;
            // The returned number becomes the category itself, as the Cat() check below shows.
            return 3;
        });
        Declaration_Module::RA5_PROG(17, 5).SetCat(0);
        Declaration_Module::PopCatMenu(QStringLiteral("BN"), 17, 5);
        QCOMPARE(offered.size(), 16);
        QCOMPARE(offered.first(), QStringLiteral("- Not Assigned -"));
        QCOMPARE(offered.last(), QStringLiteral("SFX"));
        QCOMPARE(Declaration_Module::RA5_PROG(17, 5).Cat(), 3);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().size(), 4695);
        // Bank 17 is 0x11 and program 5 is 0x05, so the message must carry the same slot the menu
        // was opened for.
        QCOMPARE(sent.first().mid(3, 3), QByteArray::fromHex("021105"));
    }

    void aCategoryThatCannotBeWrittenIsToldAndNotKept_data()
    {
        QTest::addColumn<bool>("onLine");
        QTest::newRow("off line") << false;
        QTest::newRow("output refuses") << true;
    }
    void aCategoryThatCannotBeWrittenIsToldAndNotKept()
    {
        QFETCH(bool, onLine);
        ScriptedQuestionBox box;
        ZZZZZ::setQuestionBox(&box);
        Services::instrumentOnLine = [onLine] { return onLine; };
        Services::sendSysex = [this](const QByteArray &m) {
            sent << m;
            return false;
        };
        PopupMenu::setRunner([](const QList<PopupEntry> &, const QPoint &) { return 3; });
        Declaration_Module::RA5_PROG(17, 5).SetCat(0);
        Declaration_Module::PopCatMenu(QStringLiteral("BN"), 17, 5);
        // Unset before the checks: a failing QCOMPARE returns at once and would leave a pointer to
        // the destroyed local box.
        ZZZZZ::setQuestionBox(nullptr);
        QCOMPARE(Declaration_Module::RA5_PROG(17, 5).Cat(), 0);
        // Off line, no send is even tried; on line, one is tried and refused. Both must leave
        // category 0.
        QCOMPARE(sent.size(), onLine ? 1 : 0);
        QCOMPARE(box.notices().size(), 1);
        // Names count from one: bank 17 is the second F bank, program 5 shows as 06.
        QVERIFY2(box.notices().first().startsWith(QStringLiteral("F-2 06 was not written: ")),
                 qPrintable(box.notices().first()));
    }

    void dismissingChangesNothing()
    {
        PopupMenu::setRunner([](const QList<PopupEntry> &, const QPoint &) { return PopupMenu::NoChoice; });
        Declaration_Module::RA5_PROG(2, 2).SetCat(4);
        Declaration_Module::PopCatMenu(QStringLiteral("BN"), 2, 2);
        QCOMPARE(Declaration_Module::RA5_PROG(2, 2).Cat(), 4);
        QVERIFY(sent.isEmpty());
    }

    void dialogModesGoToTheirDialogs()
    {
        // -1 marks a hook that was not called.
        int renamed = -1, written = -1;
        Services::renameDialogCategory = [&](int c) { renamed = c; };
        Services::writeDialogCategory = [&](int c) { written = c; };
        PopupMenu::setRunner([](const QList<PopupEntry> &, const QPoint &) { return 7; });
        Declaration_Module::PopCatMenu(QStringLiteral("RN"), 0, 0);
        QCOMPARE(renamed, 7);
        QCOMPARE(written, -1);
        Declaration_Module::PopCatMenu(QStringLiteral("WR"), 0, 0);
        QCOMPARE(written, 7);
        Declaration_Module::PopCatMenu(QStringLiteral("XX"), 0, 0);
        QVERIFY(sent.isEmpty());
    }

    void windowLargerThanTheScreenStaysAtTheTopLeft()
    {
        QWidget window;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Plain centring would give about -200, -150 and hide the title bar's corner; the position
        // must stop at 0, 0.
        window.resize(screen.width() + 400, screen.height() + 300);
        Declaration_Module::CenterWithSize(&window);
        QVERIFY(window.isVisible());
        QCOMPARE(window.pos(), QPoint(0, 0));
    }

private:
    QList<QByteArray> sent;
};

RIR5_QTEST(CategoryMenuTest)
#include "category_menu_qtest.moc"
