// The Save-as-SysEx window with real clicks: the chosen banks written in rising bank order with
// their own bank and program bytes, nothing chosen, a cancelled dialog, the list of the bank
// switched on last and its copy menu, and the keys.
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "menus/ui/Menus.h"
#include "support/TestSupport.h"
#include "sysex/FileDialogs.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"
#include "transfer/ui/PstSaver.h"
#include "widgets/List_BoxClass.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// Works the Save As SysEx window by clicks and keys, then looks at the file written, the notices
// given and the programs copied. Before each test the bank memory gets numbered program names, and
// scripted question and file dialogs are set, so the answer to a file dialog has to be pushed
// before the click that asks for it. The tests open the window through one helper, and cleanup
// removes a window left open before the scripted dialogs are unhooked.
class SysexSaverTest : public QObject
{
    Q_OBJECT

    ScriptedQuestionBox box;
    ScriptedFileDialogs dialogs;
    QString dir;

    // Also used on a window that is already open: ShowMe then clears the banks chosen, which the
    // list test relies on.
    PstSaver::Window &saver()
    {
        PstSaver::Window &w = PstSaver::PstSaver();
        w.ShowMe();
        return w;
    }

private slots:
    void initTestCase()
    {
        dir = TestSupport::makeTempDir(QStringLiteral("saver"));
    }
    void init()
    {
        Services::resetToDefaults();
        SysexHooks::resetAll();
        LibraryHooks::resetAll();
        Declaration_Module::InitBankMemory();
        // Each name carries bank * 16 + slot, from 0 to 511, so a name read back tells which bank
        // and slot it came from.
        for (int b = 0; b < 32; ++b)
            for (int p = 0; p < 16; ++p)
                Declaration_Module::RA5_PROG(b, p).SetNameA(QByteArray("Prog ") + QByteArray::number(b * 16 + p));
        box.clear();
        dialogs.clear();
        ZZZZZ::setQuestionBox(&box);
        FileDialogsHost::set(&dialogs);
        LibraryHooks::pstSaverSelection = [](qint64 bank) { return PstSaver::instance()->selectedPrograms(int(bank)); };
    }
    void cleanup()
    {
        // Takes down a window the test left open while the scripted boxes are still set.
        delete PstSaver::instance();
        ZZZZZ::setQuestionBox(nullptr);
        FileDialogsHost::set(nullptr);
        LibraryHooks::resetAll();
        Services::resetToDefaults();
    }

    void chosenBanksAreSavedInBankOrder()
    {
        PstSaver::Window &w = saver();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Save As SysEx File"));
        QCOMPARE(w.PushL(31)->y(), 634);
        QVERIFY(w.NoP(0)->isHidden());
        // Bank 16 is clicked before bank 1, so a file written in the order of clicking would start
        // with bank 16 and fail below.
        QTest::mouseClick(w.PushL(16), Qt::LeftButton);
        QTest::mouseClick(w.PushL(1), Qt::LeftButton);
        QVERIFY(w.PushL(16)->isChecked() && w.PushL(1)->isChecked());
        QCOMPARE(w.LDbank()->Cell(0, 0), QStringLiteral("U-2 01"));   // the bank switched on last
        w.grab().save(TestSupport::outputDir() + QStringLiteral("/sysex_saver.png"));

        const QString path = dir + QStringLiteral("/two banks.syx");
        dialogs.push(path);
        // The pointer turns null when the window is destroyed, which shows that saving also closes
        // it; w must not be used after that.
        QPointer<PstSaver::Window> open = &w;
        QTest::mouseClick(w.ButClose(), Qt::LeftButton);
        QTRY_VERIFY(open.isNull());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // 2 banks * 16 programs * 4695 bytes.
        QCOMPARE(data.size(), 150240);
        for (int k = 0; k < 32; ++k) {
            const QByteArray dump = data.mid(4695 * k, 4695);
            // Byte 4 is the bank and byte 5 the program: dump 17 must carry 16 and 1, as 17 % 16
            // is 1.
            QCOMPARE(dump.left(6), QByteArray::fromHex("F0105A02") + char(k < 16 ? 1 : 16) + char(k % 16));
            QCOMPARE(quint8(dump.back()), quint8(0xF7));
        }
    }

    void nothingChosenOrACancelledDialogWritesNothing()
    {
        PstSaver::Window &w = saver();
        QPointer<PstSaver::Window> open = &w;
        QTest::mouseClick(w.ButClose(), Qt::LeftButton);
        QCOMPARE(box.notices(), QStringList{"No Banks selected!"});
        QVERIFY(dialogs.shown().isEmpty());
        QTRY_VERIFY(open.isNull());

        PstSaver::Window &again = saver();
        open = &again;
        QTest::mouseClick(again.PushL(0), Qt::LeftButton);
        dialogs.push(QString());   // cancelled
        QTest::mouseClick(again.ButClose(), Qt::LeftButton);
        QCOMPARE(dialogs.shown().size(), 1);
        QTRY_VERIFY(open.isNull());
    }

    void theListShowsTheBankSwitchedOnLastAndItsMenuCopiesFromIt()
    {
        PstSaver::Window &w = saver();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.PushL(7), Qt::LeftButton);
        QTest::mouseClick(w.PushL(2), Qt::LeftButton);
        // In this mode the two selectRow calls add up; with single selection the second would
        // replace the first.
        w.LDbank()->setSelectionMode(QAbstractItemView::MultiSelection);
        w.LDbank()->selectRow(1);
        w.LDbank()->selectRow(4);
        QStringList texts;
        // Queued before the right click because the menu runs its own event loop inside that
        // click: the timer fires there, reads the actions and picks the first, which lets the
        // click return.
        QTimer::singleShot(0, [&texts] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *a : menu->actions())
                texts << a->text();
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The click lands on row 8, which is not selected, so the count of 2 shows that the copy
        // follows the selected rows.
        const QRect cell = w.LDbank()->visualRect(w.LDbank()->model()->index(8, 1));
        QTest::mouseClick(w.LDbank()->viewport(), Qt::RightButton, {}, cell.center());
        QCOMPARE(texts, QStringList{"Copy  Programs"});
        QCOMPARE(NewLibrary_Module::PLIB().COPY_COUNT(), 2);
        // Entry 1 is the second row selected: 2 * 16 + 4 = 36.
        QCOMPARE(NewLibrary_Module::PLIB().COPY().at(1).trimName(), QStringLiteral("Prog 36"));   // bank 2, slot 4

        // Switching a bank off hides the list, whatever stays chosen; the choice is still saved.
        QTest::mouseClick(w.PushL(2), Qt::LeftButton);
        QVERIFY(w.LDbank()->isHidden());
        // Bank 7 is still chosen, and its 16 dumps make 75120 bytes.
        QCOMPARE(w.chosenBanksData().size(), 16 * 4695);

        // Showing the window again clears the choice.
        saver();
        QVERIFY(!w.PushL(7)->isChecked());
    }

    void escapeAndQuitCloseTheWindowOnly()
    {
        QPointer<PstSaver::Window> w = &saver();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QTest::keyClick(w.data(), Qt::Key_Escape);
        QTRY_VERIFY(w.isNull());
        w = &saver();
        QVERIFY(Menus::choose(w.data(), *Menus::item(w.data(), QStringLiteral("FileQuit"))));
        QTRY_VERIFY(w.isNull());
        QVERIFY(box.questions().isEmpty());
    }
};

RIR5_QTEST(SysexSaverTest)
#include "sysex_saver_qtest.moc"
