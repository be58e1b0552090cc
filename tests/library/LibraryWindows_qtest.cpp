// The library module's windows and services in a small host: the one road from a slot to the
// edit program (quiet list selection, the messages on the wire), the view modes, the Snapshots
// window, the add-to-library dialog and the program search, driven by real mouse and key events.
#include "LibraryTestHost.h"

#include "core/Program_Module.h"
#include "library/QSnapShots.h"
#include "library/ui/AddToWin.h"
#include "library/ui/BankListViews.h"
#include "library/ui/NewLibrary_Lists.h"
#include "library/ui/ProgSearch.h"
#include "library/ui/SNAP.h"
#include "library/ui/V_SearchCombo.h"
#include "library/LibraryServices.h"
#include "midi/Key_Piano_Module.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "siminstrument/SimInstrument.h"
#include "support/TestSupport.h"
#include "sysex/FileDialogs.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "widgets/List_BoxClass.h"
#include "widgets/PopupMenu.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace LibraryTestUi;

namespace {
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}
} // namespace

class LibraryWindows : public QObject
{
    Q_OBJECT
private:
    ScriptedQuestionBox box;
    ScriptedFileDialogs dialogs;
    LoopbackTransport *loop = nullptr;
    std::unique_ptr<SimInstrument> sim;
    std::unique_ptr<LibraryTestHost> host;
    QList<QStringList> menus;
    int menuAnswer = PopupMenu::NoChoice;
    int beeps = 0;

    QList<QByteArray> wire() const { return sim->received(); }
    static void save(QWidget &w, const QString &name)
    {
        QVERIFY(w.grab().save(QDir(TestSupport::outputDir()).filePath(name)));
    }
    QPoint cellCentre(int row, int column) const
    {
        List_BoxClass *grid = SNAP::existing()->SnGrid();
        return grid->visualItemRect(grid->item(row, column)).center();
    }

private slots:
    void initTestCase()
    {
        loadCatalogue();
        loop = new LoopbackTransport;
        loop->setDestinations({QStringLiteral("RIR-5 In")});
        // The editor's own identity requests while off line are not what these tests compare.
        loop->setUnrecorded(QByteArray::fromHex("F07E7F0601F7"));
        loop->destinations();
        QVERIFY(loop->openOutputAt(0));
        MIDI_Module::setTransport(loop);
    }
    void init()
    {
        resetModel(&box);
        LibraryServices::install();
        BankListViews::reset();
        NewLibrary_Module::Win_Lib_prg = false;
        FileDialogsHost::set(&dialogs);
        sim = std::make_unique<SimInstrument>();
        connect(loop, &LoopbackTransport::transmitted, sim.get(), &SimInstrument::receive);
        Services::sendSysex = [](const QByteArray &m) { return MIDI_Module::Send_sysex(m); };
        Services::instrumentOnLine = [] { return true; };
        MIDI_Module::set_MIDI_cH(0);
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        beeps = 0;
        SysexHooks::beep = [this] { ++beeps; };
        menus.clear();
        menuAnswer = PopupMenu::NoChoice;
        PopupMenu::setRunner([this](const QList<PopupEntry> &entries, const QPoint &) {
            QStringList texts;
            for (const PopupEntry &e : entries)
                texts << e.text;
            menus << texts;
            return menuAnswer;
        });
        QSnapShots::clear();
        QSnapShots::SnapPrg.clear();
        host = std::make_unique<LibraryTestHost>();
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    void cleanup()
    {
        delete SNAP::existing();
        delete AddToWin::existing();
        delete ProgSearch::existing();
        host.reset();
        sim.reset();
        PopupMenu::setRunner({});
        FileDialogsHost::set(nullptr);
        ZZZZZ::setQuestionBox(nullptr);
        BankListViews::reset();
    }

    // Slot (18, 11) from anywhere: grid 1 loses its row, grid 18 shows row 11, no grid acts,
    // the edit program is the slot and the instrument gets bank select, program change and the
    // program request. Values out of range, and program -1, change and send nothing.
    void selectionIsQuietAndSendsOnce()
    {
        BankListViews::hosts().bankGrid = [this](int bank) -> List_Box_Class * {
            return bank == 1 ? host->gridA : bank == 18 ? host->gridB : nullptr;
        };
        NewLibrary_Module::Win_Lib_prg = true;
        BankListViews::hosts().bankManagerPrgGrid = [this] { return host->bankList; };
        int actions = 0;
        host->gridA->host().ACTION = [&](qint64, qint64) { ++actions; };
        host->gridB->host().ACTION = [&](qint64, qint64) { ++actions; };
        host->gridA->setListindex(4);
        Declaration_Module::RA5_PROG(18, 11).SetNameA(QByteArray("Warm Pad"));

        NewLibrary_Module::SelectBankProgram(18, 11, true);
        QCOMPARE(host->gridA->listIndex(), -1);
        QCOMPARE(host->gridB->listIndex(), 11);
        QCOMPARE(host->bankList->listIndex(), 11);
        QCOMPARE(actions, 0);
        QCOMPARE(Program_Module::Cur_SBn, qint64(18));
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Warm Pad"));
        const QList<QByteArray> expected{bytes({0xB0, 0x20, 0x12}), bytes({0xC0, 0x0B}),
                                         bytes({0xF0, 0x10, 0x5A, 0x05, 0x12, 0x0B, 0xF7})};
        QCOMPARE(wire(), expected);

        sim->clearReceived();
        NewLibrary_Module::SelectBankProgram(40, 3, true);
        NewLibrary_Module::SelectBankProgram(3, 16, true);
        NewLibrary_Module::SelectBankProgram_B(3, -1, true);
        NewLibrary_Module::SelectBankProgram_B(-2, 3, true);
        QVERIFY(wire().isEmpty());
        QCOMPARE(Program_Module::Cur_SBn, qint64(18));
        QCOMPARE(Program_Module::Cur_SPr, qint64(11));

        // The bank manager's own variant leaves that list alone and sends the same.
        NewLibrary_Module::SelectBankProgram_B(1, 2, false);
        QCOMPARE(host->gridA->listIndex(), 2);
        QCOMPARE(host->gridB->listIndex(), -1);
        QCOMPARE(host->bankList->listIndex(), 11);
        QVERIFY(wire().isEmpty());
    }

    // All lists switch together; the bank manager's lists only while it is open.
    void viewModesReachEveryList()
    {
        BankListViews::hosts().bankGrid = [this](int bank) -> List_Box_Class * {
            return bank == 1 ? host->gridA : bank == 18 ? host->gridB : nullptr;
        };
        BankListViews::hosts().bankManagerPrgGrid = [this] { return host->bankList; };
        BankListViews::hosts().bankManagerLibGrid = [this] { return host->library; };
        int redisplays = 0;
        BankListViews::hosts().bankManagerDisplayCats = [&] { ++redisplays; };
        NewLibrary_Module::Change_List_View_Mode(1);
        QCOMPARE(NewLibrary_Module::RowsHeight, qint64(20));
        QCOMPARE(host->gridA->rowHeight(), 20);
        QCOMPARE(host->gridB->rowHeight(), 20);
        QCOMPARE(host->bankList->rowHeight(), 48);
        QCOMPARE(redisplays, 0);
        NewLibrary_Module::Win_Lib_prg = true;
        NewLibrary_Module::Change_List_View_Mode(-1);
        QCOMPARE(host->gridA->rowHeight(), 32);
        QCOMPARE(host->bankList->rowHeight(), 32);
        QCOMPARE(host->library->rowHeight(), 32);
        QCOMPARE(redisplays, 1);
        NewLibrary_Module::Change_List_View_Mode(0);
        QCOMPARE(host->gridB->rowHeight(), 48);
    }

    // A bank refresh reaches a grid only while the browser is shown, and the bank manager's list
    // only while that window is open; it selects nothing and opens nothing.
    void bankRefreshReachesOnlyShownLists()
    {
        QList<int> asked;
        bool browserShown = false;
        BankListViews::hosts().browserVisible = [&] { return browserShown; };
        BankListViews::hosts().bankGrid = [&](int bank) -> List_Box_Class * {
            asked << bank;
            return bank == 18 ? host->gridB : nullptr;
        };
        int managerAsked = 0;
        BankListViews::hosts().bankManagerPrgGrid = [&] {
            ++managerAsked;
            return host->bankList;
        };
        NewLibrary_Module::UpdateProgramBanks(18);
        QVERIFY(asked.isEmpty());
        QCOMPARE(managerAsked, 0);
        browserShown = true;
        NewLibrary_Module::Win_Lib_prg = true;
        NewLibrary_Module::UpdateProgramBanks(18);
        NewLibrary_Module::UpdateProgramBanks(40);
        QCOMPARE(asked, QList<int>{18});
        QCOMPARE(managerAsked, 1);
        QCOMPARE(host->gridB->listIndex(), -1);
    }

    // Two snapshots taken before the window opened; the contextual menu names row 1's; a click in
    // the "Send" column auditions it (one edit-buffer dump, then notes off on all 16 channels)
    // and the status clears after a second; clearing and loading a file of two gives rows 1, 2.
    void snapshotsWindow()
    {
        QVL_PROGRAM a, b;
        a.INITIALIZE();
        a.SetNameA(QByteArray("Snap Alpha"));
        b.INITIALIZE();
        b.SetNameA(QByteArray("Snap Beta"));
        b.SetCat(3);
        QSnapShots::AddSnapShot(a);
        QSnapShots::AddSnapShot(b);
        SNAP *w = SNAP::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        List_BoxClass *grid = w->SnGrid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->Cell(1, SNAP::ColNo), QStringLiteral("2"));
        QCOMPARE(grid->Cell(1, SNAP::ColCategory), QStringLiteral("Bass"));
        const QString alpha = QStringLiteral("Snap Alpha").leftJustified(20);

        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCentre(0, SNAP::ColProgram));
        QCOMPARE(menus.last(), (QStringList{"Copy 000 " + alpha, "Paste", "Rename 000 " + alpha}));
        QCOMPARE(grid->ListIndex(), -1);

        sim->clearReceived();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(0, SNAP::ColSend));
        const QList<QByteArray> sent = wire();
        QCOMPARE(sent.size(), 17);
        QCOMPARE(sent.first().size(), 4693);
        QVERIFY(sent.first().startsWith(bytes({0xF0, 0x10, 0x5A, 0x03})));
        for (int ch = 0; ch < 16; ++ch)
            QCOMPARE(sent.at(1 + ch), bytes({0xB0 + ch, 0x7B, 0x00}));
        QCOMPARE(w->Stat()->text(), QStringLiteral("Sent: ") + alpha);
        QVERIFY(!Declarations::GONOT);
        QVERIFY(w->TimerStat()->isSingleShot());
        QTRY_COMPARE_WITH_TIMEOUT(w->Stat()->text(), QString(), 1500);
        save(*w, QStringLiteral("snapshots-window.png"));

        // The file: two records saved, the list cleared, the file loaded back.
        const QString path = QDir(TestSupport::makeTempDir(QStringLiteral("snapwin"))).filePath("two.rir5_lib");
        dialogs.push(path);
        menuAnswer = SNAP::FileSave;
        QTest::mouseClick(w->PushFile(), Qt::LeftButton);
        QCOMPARE(QFile(path).size(), qint64(8218));
        menuAnswer = SNAP::FileClear;
        QTest::mouseClick(w->PushFile(), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 0);
        beeps = 0;
        dialogs.push(path);
        menuAnswer = SNAP::FileLoad;
        QTest::mouseClick(w->PushFile(), Qt::LeftButton);
        QCOMPARE(menus.last(), (QStringList{"Save Programs", "Load Programs", "-", "Clear the list"}));
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->Cell(0, SNAP::ColNo), QStringLiteral("1"));
        QCOMPARE(grid->Cell(1, SNAP::ColNo), QStringLiteral("2"));
        QCOMPARE(beeps, 2);

        // After another clear the menu offers the plain texts and none of them acts.
        menuAnswer = SNAP::FileClear;
        QTest::mouseClick(w->PushFile(), Qt::LeftButton);
        menuAnswer = SNAP::TagCopy;
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(40, 10));
        QCOMPARE(menus.last(), (QStringList{"Copy", "Paste", "Rename"}));
        QCOMPARE(NewLibrary_Module::PLIB().COPY_COUNT(), qint64(0));
        sim->clearReceived();
        QTest::mouseClick(w->PushSend(), Qt::LeftButton);
        QVERIFY(wire().isEmpty());
        QCOMPARE(QSnapShots::SnapPrgCount, qint64(0));
    }

    // The copy names the snapshot the menu named; a paste appends the buffer, one beep each; the
    // close box only hides; Edit makes the selected snapshot the edit program.
    void snapshotsCopyPasteAndEdit()
    {
        for (const char *n : {"One", "Two", "Three"}) {
            QVL_PROGRAM p;
            p.INITIALIZE();
            p.SetNameA(QByteArray(n));
            QSnapShots::AddSnapShot(p);
        }
        SNAP *w = SNAP::instance();
        List_BoxClass *grid = w->SnGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(0, SNAP::ColProgram));
        QCOMPARE(grid->ListIndex(), 0);
        menuAnswer = SNAP::TagCopy;
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCentre(2, SNAP::ColProgram));
        QCOMPARE(NewLibrary_Module::PLIB().Copy_RangeString(true), QStringLiteral("Three"));
        beeps = 0;
        menuAnswer = SNAP::TagPaste;
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCentre(1, SNAP::ColProgram));
        QCOMPARE(menus.last().at(1), QStringLiteral("Paste Three"));
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->Cell(3, SNAP::ColProgram).trimmed(), QStringLiteral("Three"));
        QCOMPARE(beeps, 1);

        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(SNAP::existing(), w);
        w->show();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, SNAP::ColProgram));
        QTest::mouseClick(w->PushEdit(), Qt::LeftButton);
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Two"));
        QVERIFY(!w->isVisible());
    }

    // A name typed longer than 20 is cut, the category picked from the labels, Return stores it.
    // With no bank manager to show it, the store takes it and says so; through a registered
    // bank manager list the list adds it; Cancel stores nothing.
    void addToLibraryDialog()
    {
        QVL_PROGRAM p;
        p.INITIALIZE();
        p.SetNameA(QByteArray("  Gen Pad  "));
        p.SetCat(20);
        AddToWin *d = AddToWin::instance();
        d->AddToLib(p);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(d->EText()->text(), QStringLiteral("Gen Pad"));
        QCOMPARE(d->Categ()->text(), QStringLiteral("- Not Assigned -"));
        save(*d, QStringLiteral("add-to-library.png"));
        p.SetNameA(QByteArray("Changed later"));
        LibraryHooks::popCategory = [] { return qint64(3); };
        QTest::mouseClick(d->Categ(), Qt::LeftButton);
        QCOMPARE(d->Categ()->text(), QStringLiteral("Bass"));
        d->EText()->selectAll();
        QTest::keyClicks(d->EText(), QStringLiteral("Twenty five characters!!!"));
        QTest::keyClick(d->EText(), Qt::Key_Return);
        QTRY_VERIFY(!AddToWin::existing());
        Library_Class &lib = NewLibrary_Module::PLIB();
        QCOMPARE(lib.getCatSize(3), qint64(1));
        QCOMPARE(lib.get_Name(3, 0), QStringLiteral("Twenty five characte"));
        QCOMPARE(int(quint8(lib.getItem(0, 3).at(179))), 3);
        QCOMPARE(lib.Current_Cat, qint64(3));
        QCOMPARE(box.notices().size(), 1);

        BankListViews::hosts().openBankManagerLibrary = [this] { return host->library; };
        AddToWin::instance()->AddToLib(p);
        QTest::mouseClick(AddToWin::existing()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!AddToWin::existing());
        AddToWin::instance()->AddToLib(p);
        QTest::mouseClick(AddToWin::existing()->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!AddToWin::existing());
        QCOMPARE(lib.getCatSize(0), qint64(1));
        QCOMPARE(lib.get_Name(0, 0).trimmed(), QStringLiteral("Changed later"));
        QCOMPARE(box.notices().size(), 1);
    }

    // Typing "warm pad" selects slot (18, 11) "Warm Pad" once; "warm" alone selects nothing.
    void searchSelectsOnAWholeName()
    {
        Declaration_Module::RA5_PROG(18, 11).SetNameA(QByteArray("Warm Pad"));
        Declaration_Module::RA5_PROG(30, 1).SetNameA(QByteArray("  Warm Pad  "));
        ProgSearch *w = ProgSearch::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        V_SearchCombo *combo = w->SearchBox_prg();
        QCOMPARE(combo->count(), 512);
        QCOMPARE(combo->ListUBound, qint64(511));
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("warm"));
        QVERIFY(wire().isEmpty());
        QCOMPARE(w->STAT()->text(), QStringLiteral("Search for Program:"));
        QTest::keyClicks(combo->lineEdit(), QStringLiteral(" pad"));
        const QList<QByteArray> expected{bytes({0xB0, 0x20, 0x12}), bytes({0xC0, 0x0B}),
                                         bytes({0xF0, 0x10, 0x5A, 0x05, 0x12, 0x0B, 0xF7})};
        QCOMPARE(wire(), expected);
        QCOMPARE(w->STAT()->text(), QStringLiteral("F-3 12   Warm Pad"));
        QCOMPARE(Program_Module::Cur_SBn, qint64(18));
        save(*w, QStringLiteral("program-search.png"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        QTRY_VERIFY(!ProgSearch::existing());
    }
};

RIR5_QTEST(LibraryWindows)
#include "LibraryWindows_qtest.moc"
