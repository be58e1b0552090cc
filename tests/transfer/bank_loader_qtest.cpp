// The bank loader window with real clicks: its built state and row layout, loads of SysEx and
// bank data with their summary and preselection, SEND and "Send to Original Locations" through
// the transmit run, the contents list's copy and audition menu, the File menu and the keys.
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "library/Library_Class.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiTestSupport.h"
#include "menus/MenuItem.h"
#include "menus/ui/Menus.h"
#include "support/TestSupport.h"
#include "support/WholeText.h"
#include "widgets/WidgetHooks.h"
#include "sysex/FileDialogs.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"
#include "transfer/ui/PstLoader.h"
#include "transfer/ui/WinSend_supportModuleRange.h"
#include "widgets/List_BoxClass.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// The tag goes into byte 300 masked to seven bits, so programs of one bank differ in their data as
// well as in their names.
QVL_PROGRAM named(const QByteArray &name, int tag)
{
    QVL_PROGRAM p;
    p.Initialize_Zero();
    p.setByte(300, tag & 0x7F);
    p.SetNameA(name);
    return p;
}

// Each program is named after its place counted across the banks, bank * 16 + slot, so a name
// alone tells where a dump came from: bank 17, slot 3 is "Loaded 275". A count below 16 fills
// slots from 0 up and gives no dump for the rest.
QList<QByteArray> bankDumps(int bank, int count = 16)
{
    QList<QByteArray> out;
    for (int p = 0; p < count; ++p)
        out << ZZZZZ::Format_T5_PROGRAM(named("Loaded " + QByteArray::number(bank * 16 + p), p), bank, p);
    return out;
}

// Sixteen raw records end to end, with no SysEx frame and no bank number. Appended to itself, the
// result is two banks.
QByteArray bankData()
{
    QByteArray data;
    for (int p = 0; p < 16; ++p)
        data += named(" Warm Pad " + QByteArray::number(p + 1), p).Data();
    return data;
}

// Answers the next pop-up menu with `choose` (or dismisses it) and records its texts.
struct MenuAnswer
{
    // Stays empty when no menu opened, so a comparison with the expected entries fails then.
    QStringList texts;
    void arm(const QString &choose = QString())
    {
        // Arm before the click: the click returns only once the menu has closed, so the answer has
        // to come from a timer that fires inside the menu's own event loop. The lambda keeps this
        // object's address, so the object must live until the timer has fired.
        QTimer::singleShot(0, [this, choose] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // The entries are read before one is chosen, since choosing closes the menu.
            for (QAction *a : menu->actions())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            for (QAction *a : menu->actions())
                if (!choose.isEmpty() && a->text() == choose) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            // Reached when nothing was to be chosen or no entry has that text. Without the close
            // the menu would go on waiting and the test would hang in its click.
            menu->close();
        });
    }
};

} // namespace

// Each test starts from freshly reset services, hooks and bank memory. Two routes end in the one
// list `sent`: the SysEx hook and the recording port. The presenter set in init() blocks until a
// transmit run has closed, so a test can compare what was sent right after the click that started
// it.
class BankLoaderTest : public QObject
{
    Q_OBJECT

    QList<QByteArray> sent;   // through the SysEx hook, and the program dumps the port sent
    std::unique_ptr<LoopbackTransport> port;
    QStringList captions;
    ScriptedQuestionBox box;
    ScriptedFileDialogs dialogs;

    // Builds the window when there is none and otherwise returns the one that stands;
    // PstLoader::instance() is used where none should be built.
    PstLoader::Window &loader() { return PstLoader::PstLoader(); }
    // Picks the program dumps by their length. An edit-buffer dump is 4693 bytes, two fewer, as it
    // carries no bank and slot bytes.
    QList<QByteArray> dumps() const
    {
        QList<QByteArray> r;
        for (const QByteArray &m : sent)
            if (m.size() == 4695)
                r << m;
        return r;
    }
    // Joins columns 1 and 2 of each row with a bar, so a row with both cells blank reads "|". Each
    // row must have items in both columns.
    QStringList contRows()
    {
        QStringList rows;
        QTableWidget *list = loader().ContList();
        for (int r = 0; r < list->rowCount(); ++r)
            rows << (list->item(r, 1)->text() + QLatin1Char('|') + list->item(r, 2)->text());
        return rows;
    }
    // Asks isHidden() and not isVisible(): the first tells the button's own state even when the
    // window itself is not on screen yet.
    QList<int> shownSources()
    {
        QList<int> shown;
        for (int i = 0; i < 32; ++i)
            if (!loader().PushL(i)->isHidden())
                shown << i;
        return shown;
    }
    // The position is in viewport coordinates, so the click goes to the viewport and not to the
    // list. Nothing is scrolled here: the row must already be in view.
    void rightClickRow(int row)
    {
        List_BoxClass *list = loader().LDbank();
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cell.center());
    }

private slots:
    void init()
    {
        // The resets come first, as they would otherwise wipe the hooks set further down.
        Services::resetToDefaults();
        SysexHooks::resetAll();
        LibraryHooks::resetAll();
        Declaration_Module::InitBankMemory();
        Transmit_Support::clearAll();
        sent.clear();
        captions.clear();
        box.clear();
        dialogs.clear();
        // Notices and file choices are answered by the scripted objects, so no real dialog can
        // stop the test waiting for a user.
        ZZZZZ::setQuestionBox(&box);
        FileDialogsHost::set(&dialogs);
        // Returning true tells the caller that the message was sent.
        Services::sendSysex = [this](const QByteArray &m) { sent << m; return true; };
        Services::instrumentOnLine = [] { return true; };
        // The paced program dumps go to the transport.
        port = MidiTest::recordingPort(this, sent);
        WinPrgSend_supportModule::TimerSpoolPeriod = 1;
        // As the application wires them.
        SysexHooks::loadBanksToBanks = [](const QByteArray &d, const QString &n, int s) { PstLoader::PstLoader().Load_BanksToBanks(d, n, s); };
        SysexHooks::loadSysexToBanks = [](const QList<QByteArray> &m, const QString &n, int s) { PstLoader::PstLoader().Load_SysexToBanks(m, n, s); };
        LibraryHooks::pstLoaderSelection = [](qint64 bank) { return PstLoader::instance()->selectedPrograms(int(bank)); };
        // The transmit run shown headless: it starts at once and runs to its end.
        TransmitRun::presenter() = [this](TransmitRun &run) {
            captions << run.caption();
            QEventLoop wait;
            QObject::connect(&run, &TransmitRun::closed, &wait, &QEventLoop::quit);
            // Ends the wait after 20 seconds should the run never close. The local loop is the
            // timer's receiver, so a run that closes sooner takes the pending timer away with it.
            QTimer::singleShot(20000, &wait, &QEventLoop::quit);
            // A run already closed will not signal again, and exec() would then sit out the whole
            // 20 seconds.
            if (!run.isClosed())
                wait.exec();
        };
    }
    void cleanup()
    {
        // The window goes first, while the hooks, the transport and the question box it may use
        // are still in place. After a test that closed the window this deletes a null pointer,
        // which does nothing.
        delete PstLoader::instance();
        // The presenter and the hooks capture this test object, so they must not outlast it.
        TransmitRun::presenter() = nullptr;
        // The transport is taken out of the module before the port is destroyed, so that the
        // module is not left with a dead one.
        MIDI_Module::setTransport(nullptr);
        port.reset();
        ZZZZZ::setQuestionBox(nullptr);
        FileDialogsHost::set(nullptr);
        Services::resetToDefaults();
        SysexHooks::resetAll();
        LibraryHooks::resetAll();
    }

    void builtStateAndRowLayout()
    {
        PstLoader::Window &w = loader();
        QCOMPARE(&PstLoader::PstLoader(), &w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Bank Loader"));
        QCOMPARE(w.centralWidget()->size(), QSize(710, 696));
        QCOMPARE(w.minimumSize(), w.maximumSize());   // not resizable
        QCOMPARE(w.controls().size(), 105);
        // Creation (tab) order differs from index order.
        QCOMPARE(w.controls().at(4), w.PushL(5));
        QCOMPARE(w.controls().at(19), w.PushA(4));
        QCOMPARE(w.controls().at(20), w.PushL(4));
        QCOMPARE(w.controls().at(29), w.NoP(0));
        QCOMPARE(w.controls().at(104), w.NoP(31));
        // Rows: 19 pixels apart, 2 more after every eighth; three controls share a top.
        const int tops[][2] = {{0, 39}, {7, 172}, {8, 193}, {15, 326}, {16, 347}, {24, 501}, {31, 634}};
        // The top of row i is 39 + 19 * i + 2 * (i / 8) in whole numbers: row 15 gives 39 + 285 +
        // 2 = 326, row 31 gives 39 + 589 + 6 = 634. The pairs chosen lie at both sides of the
        // first gaps and at the two ends.
        for (const auto &t : tops) {
            QCOMPARE(w.PushL(t[0])->y(), t[1]);
            QCOMPARE(w.NoP(t[0])->y(), t[1]);
            QCOMPARE(w.PushA(t[0])->y(), t[1]);
        }
        QCOMPARE(w.PushA(23)->x(), 511);
        QCOMPARE(w.PushA(24)->x(), 510);
        // Banks 0 to 15 are U and 16 to 31 are F. Within each sixteen the digits run from 1 to 9
        // and letters follow, so index 9 is A and 15 is G.
        const QPair<int, QString> captionsByIndex[] = {{0, "Bank U-1"}, {8, "Bank U-9"}, {9, "Bank U-A"}, {15, "Bank U-G"}, {16, "Bank F-1"}, {31, "Bank F-G"}};
        for (const auto &c : captionsByIndex) {
            QCOMPARE(w.PushL(c.first)->text(), c.second);
            QCOMPARE(w.PushA(c.first)->text(), c.second);
        }
        QCOMPARE(shownSources(), (QList<int>{0, 1, 2, 3, 4}));
        QVERIFY(!w.NoP(7)->isHidden());
        QVERIFY(w.NoP(8)->isHidden());
        QVERIFY(w.PushSend()->isHidden() && w.LDbank()->isHidden() && w.ContList()->isHidden());
        QCOMPARE(w.StatC()->text(), QStringLiteral("-"));
        // A click never latches a bank button by itself: only the window's choice does.
        QTest::mouseClick(w.PushA(3), Qt::LeftButton);
        // The second click must leave the button checked: clicking a chosen destination again does
        // not release it.
        QVERIFY(w.PushA(3)->isChecked());
        QTest::mouseClick(w.PushA(3), Qt::LeftButton);
        QVERIFY(w.PushA(3)->isChecked());
        // SEND moves to the row of the chosen destination, here row 3, at 39 + 57 = 96.
        QCOMPARE(w.PushSend()->y(), 39 + 3 * 19);
    }

    void sysexLoadListsBanksAndSendsThemHome()
    {
        // The banks are given out of order, 17, 2, 5, to show that the summary and the sending
        // both go by bank number.
        QList<QByteArray> messages = bankDumps(17) + bankDumps(2) + bankDumps(5);
        messages << QByteArray(4693, '\x10');   // an edit-buffer dump: not placed
        loader().Load_SysexToBanks(messages, QStringLiteral("/tmp/three banks.syx"), -1);
        PstLoader::Window &w = loader();
        QCOMPARE(w.StatC()->text(), QStringLiteral("/tmp/three banks.syx"));
        QCOMPARE(contRows(), (QStringList{"|", "|", "Bank: U-3|16  programs.", "Bank: U-6|16  programs.", "Bank: F-2|16  programs."}));
        QCOMPARE(shownSources(), (QList<int>{2, 5, 17}));
        QCOMPARE(w.NoP(17)->text(), QStringLiteral("16"));
        QVERIFY(w.NoP(0)->isHidden());
        QVERIFY(!w.PushAll()->isHidden());
        QVERIFY(!w.ContList()->isHidden());
        QCOMPARE(w.source_Bank, -1);
        w.grab().save(TestSupport::outputDir() + QStringLiteral("/bank_loader_summary.png"));

        QTest::mouseClick(w.PushAll(), Qt::LeftButton);
        QCOMPARE(captions, QStringList{"Transmit Programs to Banks Bank U-3 , Bank U-6 , Bank F-2 , "});
        const QList<QByteArray> d = dumps();
        QCOMPARE(d.size(), 48);
        // Dump k must carry its bank in the fifth byte and its slot in the sixth: k = 20 is bank
        // 5, slot 4.
        for (int k = 0; k < 48; ++k) {
            const int bank = k < 16 ? 2 : k < 32 ? 5 : 17;
            QCOMPARE(d[k].left(6), QByteArray::fromHex("F0105A02") + char(bank) + char(k % 16));
        }
        // The bank memory has the program too: 17 * 16 + 3 = 275.
        QCOMPARE(Declaration_Module::RA5_PROG(17, 3).trimName(), QStringLiteral("Loaded 275"));
    }

    // The status line names the loaded file by its whole path, however long: it stands whole in
    // the window as laid out, the controls below it all still in the window.
    void theStatusLineShowsTheWholePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("short") << QStringLiteral("/tmp/three banks.syx");
        QTest::newRow("long, with spaces")
            << QStringLiteral("/home/musician/Music/RIR-5 Sound Library/Backups from the studio/2024 November session/"
                              "Pads, strings and evolving textures for the second set.syx");
        QTest::newRow("a name wider than the line")
            << QStringLiteral("/home/musician/Documents/RIR5_Sound_Library_Backups/2024-11-03_Studio_Session_Final/"
                              "RIR5_all_user_banks_and_factory_presets_exported_after_the_second_set_of_the_evening.syx");
    }
    void theStatusLineShowsTheWholePath()
    {
        QFETCH(QString, path);
        QStringList said;
        WidgetHooks::statusSaid = [&said](const QString &text) { said << text; };
        loader().Load_SysexToBanks(bankDumps(2), path, -1);
        // The hook holds a reference to the local list, so it is replaced before the checks: a
        // failing one returns from the test at once and would leave the reference dangling.
        WidgetHooks::statusSaid = [](const QString &) {};
        QCOMPARE(said, QStringList{path});
        PstLoader::Window &w = loader();
        QCOMPARE(w.StatC()->text(), path);
        const QString fault = WholeText::fault(*w.StatC());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // One picture per data row, its tag made fit for a file name: "long, with spaces" becomes
        // long_with_spaces.
        w.grab().save(TestSupport::outputDir()
                      + QStringLiteral("/bank_loader_path_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','))));
    }

    void aBankFileFromTheMenuIsPreselectedAndSent()
    {
        const QString dir = TestSupport::makeTempDir(QStringLiteral("loader"));
        const QString path = dir + QStringLiteral("/one.rir5_bank");
        QByteArray file;
        // The dumps name bank 9, yet neither the staging bank nor the destination checked below
        // follows from that number.
        for (const QByteArray &m : bankDumps(9))
            file += m;
        QVERIFY(ZZZZZ::Save_Settings(path, file));
        PstLoader::Window &w = loader();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The path is queued before the menu entry is chosen, since the file dialog is asked for
        // it during that call.
        dialogs.push(path);
        QVERIFY(Menus::choose(&w, *Menus::item(&w, QStringLiteral("FileLoadProgramBank"))));
        QVERIFY(w.PushL(0)->isChecked());
        QVERIFY(w.PushA(0)->isChecked());
        QCOMPARE(shownSources(), QList<int>{0});   // a bank file always lands in staging bank 0
        QVERIFY(!w.PushSend()->isHidden());
        QCOMPARE(w.PushSend()->y(), 39);
        QVERIFY(w.PushAll()->isHidden());
        QVERIFY(w.ContList()->isHidden());
        QCOMPARE(w.LDbank()->rowCount(), 16);
        QCOMPARE(w.LDbank()->Cell(0, 0), QStringLiteral("U-1 01"));
        w.grab().save(TestSupport::outputDir() + QStringLiteral("/bank_loader.png"));

        // A second destination releases the first, and SEND follows to row 16: 39 + 304 + 4 = 347.
        QTest::mouseClick(w.PushA(16), Qt::LeftButton);
        QVERIFY(!w.PushA(0)->isChecked());
        QCOMPARE(w.PushSend()->y(), 347);
        QTest::mouseClick(w.PushSend(), Qt::LeftButton);
        QCOMPARE(captions, QStringList{"Transmit Program  Bank FACTORY 1"});
        QCOMPARE(dumps().size(), 16);
        // The fifth byte is 0x10, bank 16: the destination chosen in the window replaces the bank
        // the file's dumps carried.
        QCOMPARE(dumps().first().left(6), QByteArray::fromHex("F0105A021000"));
    }

    void sendNeedsASourceThenADestination()
    {
        PstLoader::Window &w = loader();
        w.Load_BanksToBanks(bankData() + bankData(), QStringLiteral("two"), -1);
        QVERIFY(!w.PushAll()->isHidden());   // two banks: nothing preselected
        // A destination without a source: SEND must ask for the source first. The click on
        // PushL(1) then turns the case round.
        QTest::mouseClick(w.PushA(5), Qt::LeftButton);
        QTest::mouseClick(w.PushSend(), Qt::LeftButton);
        QTest::mouseClick(w.PushL(1), Qt::LeftButton);   // a new source releases the destination
        QVERIFY(!w.PushA(5)->isChecked());
        QVERIFY(!w.PushSend()->isHidden());
        QTest::mouseClick(w.PushSend(), Qt::LeftButton);
        QCOMPARE(box.notices(), (QStringList{"Please select source.", "Please select destination."}));
        QVERIFY(sent.isEmpty());

        // Data without a whole bank: the message, and the earlier load is gone.
        w.Load_BanksToBanks(QByteArray(60000, '\0'), QStringLiteral("short"), 0);
        QCOMPARE(box.notices().last(), QStringLiteral("No RIR-5 Programs Data found in this file!"));
        QVERIFY(shownSources().isEmpty());
        QCOMPARE(w.ContList()->rowCount(), 0);
        QCOMPARE(w.source_Bank, -1);
    }

    void contentsMenuCopiesAndAuditions()
    {
        PstLoader::Window &w = loader();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<QByteArray> messages = bankDumps(0, 5);   // slots 0..4 only
        w.Load_SysexToBanks(messages, QStringLiteral("five"), -1);
        QTest::mouseClick(w.PushL(0), Qt::LeftButton);
        // The list shows the name padded with blanks to its full 20 characters, whereas the menu
        // text and trimName() have it without them.
        QCOMPARE(w.LDbank()->Cell(3, 1), QStringLiteral("Loaded 3            "));
        QCOMPARE(w.LDbank()->Cell(9, 2), QStringLiteral("          empty"));
        QCOMPARE(w.LDbank()->Cell(9, 0), QString());

        w.LDbank()->selectRow(3);
        MenuAnswer copy;
        copy.arm(QStringLiteral("Copy  U-1 04  Loaded 3"));
        // The click lands on the empty row 9 while row 3 is selected: the menu offers the selected
        // program, not the one under the pointer.
        rightClickRow(9);
        QCOMPARE(copy.texts, (QStringList{"Copy  U-1 04  Loaded 3", "-", "Audit - send to edit buffer"}));
        QCOMPARE(NewLibrary_Module::PLIB().COPY_COUNT(), 1);
        QCOMPARE(NewLibrary_Module::PLIB().COPY().first().trimName(), QStringLiteral("Loaded 3"));
        QCOMPARE(w.LDbank()->ListIndex(), 3);   // the click did not move the selection

        MenuAnswer audit;
        audit.arm(QStringLiteral("Audit - send to edit buffer"));
        rightClickRow(3);
        // Loading and copying sent nothing, so the audition is the first and only message so far.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().size(), 4693);
        QCOMPARE(sent.first().left(4), QByteArray::fromHex("F0105A03"));
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Loaded 3"));

        // Several rows (one of them empty): one entry, and only whole programs are copied.
        w.LDbank()->clearSelection();
        w.LDbank()->setSelectionMode(QAbstractItemView::MultiSelection);
        w.LDbank()->selectRow(2);
        w.LDbank()->selectRow(7);
        w.LDbank()->selectRow(4);
        MenuAnswer many;
        many.arm(QStringLiteral("Copy  Programs"));
        rightClickRow(2);
        QCOMPARE(many.texts, QStringList{"Copy  Programs"});
        // Rows 2, 4 and 7 are selected and 7 is empty, which leaves two. The earlier copy of
        // "Loaded 3" is replaced, not added to.
        QCOMPARE(NewLibrary_Module::PLIB().COPY_COUNT(), 2);
        QCOMPARE(NewLibrary_Module::PLIB().COPY().at(1).trimName(), QStringLiteral("Loaded 4"));
    }

    void programRangeReadsTheSelectedRows()
    {
        QTableWidget list(10, 2);
        list.setSelectionBehavior(QAbstractItemView::SelectRows);
        list.setSelectionMode(QAbstractItemView::MultiSelection);
        QCOMPARE(WinSend_supportModule::Get_ProgramRange(list, -1), QList<qint64>());
        const QPair<int, QString> cells[] = {{1, "12"}, {4, "7.9"}, {9, "abc"}};
        for (const auto &c : cells) {
            list.setItem(c.first, 0, new QTableWidgetItem(c.second));
            list.selectRow(c.first);
        }
        // Column -1 asks for the row numbers themselves; any other value names the column whose
        // text is read as a number.
        QCOMPARE(WinSend_supportModule::Get_ProgramRange(list, -1), (QList<qint64>{1, 4, 9}));
        // Text is cut to a whole number, so "7.9" gives 7, and text that is no number gives 0 and
        // still takes its place in the list.
        QCOMPARE(WinSend_supportModule::Get_ProgramRange(list, 0), (QList<qint64>{12, 7, 0}));
        QTableWidget empty;
        QCOMPARE(WinSend_supportModule::Get_ProgramRange(empty, -1), QList<qint64>());
    }

    void escapeAndQuitCloseTheLoaderOnly()
    {
        // The guarded pointer turns null only when the window is deleted, so the check tells a
        // closed window from one merely hidden. The deletion may come later from the event loop,
        // hence the retrying check.
        QPointer<PstLoader::Window> w = &loader();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QTest::keyClick(w.data(), Qt::Key_Escape);
        QTRY_VERIFY(w.isNull());
        // The first window is gone, so this builds a new one for the menu's Quit.
        w = &loader();
        QVERIFY(Menus::choose(w.data(), *Menus::item(w.data(), QStringLiteral("FileQuit"))));
        QTRY_VERIFY(w.isNull());
        QVERIFY(box.questions().isEmpty());
    }
};

RIR5_QTEST(BankLoaderTest)
#include "bank_loader_qtest.moc"
