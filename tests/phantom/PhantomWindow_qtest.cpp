// The "Phantom Banks" window with real clicks: auditioning from the send column, renames in
// place, the factory view and its menus, the dump after the write dialog was in front, the
// lists unbound after the close box, the panel's geometry, and a screenshot for a reviewer.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "library/Library_Class.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "library/drag_Class_Prg.h"
#include "menus/Menu_Phantom.h"
#include "menus/ui/Menus.h"
#include "phantom/PhantomUiSetup.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "phantom/FileH.h"
#include "phantom/PhantomHooks.h"
#include "phantom/ui/PhanSnd.h"
#include "phantom/ui/PhantomBankListClass.h"
#include "phantom/ui/PhantomProgListClass.h"
#include "phantom/ui/Phantom_control.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"
#include "transfer/TransmitRun.h"
#include "transfer/ui/M_TRN.h"
#include "transfer/Transmit_Support.h"
#include "transfer/ui/WritePhantomContainer.h"
#include "transfer/ui/writesnd.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives the phantom bank window and the write dialog with simulated mouse and keyboard input,
// then checks the stored banks, the messages the loopback recorded and the text on screen. init()
// resets the shared state and adds two known banks before each test; cleanup() deletes the windows
// while their transport and hooks still exist. Both windows work on FileH::PhC(), whose list
// pointers and working programs follow the window in use, so the order of opening, closing and
// activating matters. Sends and window deletions finish in the event loop, hence the retrying
// checks.
class PhantomWindow : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<LoopbackTransport> loop;
    ScriptedQuestionBox box;

    // Joins the raw data of 16 programs in slot order. Name and category both carry the slot
    // number, so "Bass " gives "Bass 0" to "Bass 15" and a mix-up of slots shows in either.
    static QByteArray namedBank(const QByteArray &prefix)
    {
        QByteArray bank;
        for (int s = 0; s < 16; ++s) {
            QVL_PROGRAM p;
            p.INITIALIZE();
            p.SetNameA(prefix + QByteArray::number(s));
            p.SetCat(s);
            bank += p.Data();
        }
        return bank;
    }
    // Returns null when the window does not become active in time, so callers must check the
    // result with QVERIFY before using it.
    static PhanSnd::Window *openWindow()
    {
        PhanSnd::showWindow();
        PhanSnd::Window *w = PhanSnd::instance();
        if (!w || !QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }
    // The point is in viewport coordinates, so the click has to go to list->viewport() and not to
    // the list itself.
    static QPoint cellCentre(QTableWidget *list, int row, int column)
    {
        return list->visualRect(list->model()->index(row, column)).center();
    }
    // A real double click: press and release, then the double click and its release.
    static void doubleClick(QTableWidget *list, int row, int column)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
    }
    // The name editor the list has open (a closed one may wait for its deletion).
    static QLineEdit *openEditor(QTableWidget *list)
    {
        for (QLineEdit *e : list->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Reads the stored program, not the list on screen: the name takes 20 bytes from offset 159,
    // and trimming drops the padding.
    static QString slotName(int bank, int slot)
    {
        return QString::fromLatin1(FileH::PhC().get_prgData(bank, slot).mid(159, 20)).trimmed();
    }
    // Only direct children are listed, and a separator that is visible counts as an entry with the
    // text "-".
    static QStringList visibleTexts(const char *menu)
    {
        QStringList out;
        const MenuItem *m = Menu_Phantom::Menu_Phantom().find(QLatin1String(menu));
        for (const auto &child : m->children())
            if (child->Visible())
                out << child->Text();
        return out;
    }

private slots:
    void initTestCase() { PhantomUiSetup::loadCatalogue(); }
    void init()
    {
        loop = PhantomUiSetup::reset(box);
        // The fresh collection already holds "INITIAL PROGRAMS" as bank 0, so Basses becomes bank
        // 1 and Pads bank 2. The bank numbers in the tests rest on this order.
        FileH::PhC().add_Bank(namedBank("Bass "), QStringLiteral("Basses"));
        FileH::PhC().add_Bank(namedBank("Pad "), QStringLiteral("Pads"));
        FileH::PhC().phan_BANK = 1;
        Transmit_Support::clearAll();
        // The bank transmission is the transfer layer's, wired as src/app/PhantomWiring.cpp does.
        PhantomHooks::dumpBankToBank = [](int bank, const std::array<QVL_PROGRAM, 16> &programs) {
            // Stages the programs under the number of the target bank, which is where the tests
            // look for them, for example P5_Bank[9] for U-A.
            Transmit_Support::stage(bank).Write_Bank_Phantom(bank, false, programs);
        };
    }
    void cleanup()
    {
        delete PhanSnd::instance();
        delete writesnd::instance();
        // A presenter set by a test may hold references to that test's local variables, so it must
        // not outlive the test.
        TransmitRun::presenter() = nullptr;
        PhantomHooks::resetAll();
        PhantomUiSetup::release(loop);
    }

    void sendColumnAuditionsAndShowsTheStatus()
    {
        PhanSnd::Window *w = openWindow();
        QVERIFY(w);
        PhantomProgListClass *list = w->PCON->Combo_Prog;
        QCOMPARE(list->RowCount(), 16);
        QCOMPARE(w->PCON->Stat->text(), QStringLiteral("-"));
        // Drops whatever opening the window may have sent, so the count below covers the click
        // alone.
        loop->clearSent();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, 5, PhantomProgListClass::SendColumn));
        // The edit-buffer dump leaves from the event loop; the notes-off wait behind it.
        QTRY_COMPARE(loop->sent().size(), 17);
        const QList<QByteArray> sent = loop->sent();
        // The edit-buffer dump has a four-byte head and a closing F7, which leaves 4688 bytes
        // between them.
        QCOMPARE(sent.first().size(), 4693);
        QCOMPARE(sent.first().left(4), QByteArray::fromHex("F0105A03"));
        QCOMPARE(quint8(sent.first().back()), quint8(0xF7));
        // One all-notes-off message (controller 7B, value 0) per MIDI channel, in channel order
        // after the dump: channel index 9 gives B9 7B 00 at position 10 of the list.
        for (int ch = 0; ch < 16; ++ch)
            QCOMPARE(sent.at(1 + ch), QByteArray::fromHex("B07B00").replace(0, 1, QByteArray(1, char(0xB0 + ch))));
        // The status shows the name with its padding to 20 characters, while trimName() further
        // down gives it without.
        QCOMPARE(w->PCON->Stat->text(), QStringLiteral("Sent: ") + QStringLiteral("Bass 5").leftJustified(20));
        QCOMPARE(list->ListIndex(), 5);
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Bass 5"));
        // The status text clears itself after a short while; 1500 ms is the limit the test allows
        // for it.
        QTRY_COMPARE_WITH_TIMEOUT(w->PCON->Stat->text(), QString(), 1500);
    }

    void renameGoesToTheRowEdited()
    {
        PhanSnd::Window *w = openWindow();
        QVERIFY(w);
        PhantomProgListClass *list = w->PCON->Combo_Prog;
        // Editing goes from row 3 to row 6 and back, so that a rename which still used an earlier
        // row would land in slot 6. Slot 6 is checked for its old name afterwards.
        doubleClick(list, 3, 1);
        doubleClick(list, 6, 1);
        QCOMPARE(list->ListIndex(), 6); // the press of a double click moves on from the edited row
        doubleClick(list, 3, 1);
        QWidget *editor = openEditor(list);
        QVERIFY(editor);
        // Selects the old name first, so that the typed text replaces it instead of being added to
        // it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("Renamed Three"));
        QTest::keyClick(editor, Qt::Key_Return); // the delegate commits on its next turn
        QTRY_COMPARE(slotName(1, 3), QStringLiteral("Renamed Three"));
        QCOMPARE(slotName(1, 6), QStringLiteral("Bass 6"));
        QCOMPARE(list->Cell(3, 1), QStringLiteral("Renamed Three").leftJustified(20));

        PhantomBankListClass *banks = w->PCON->Combo_Bank;
        // The same check for the bank list: row 0 is opened first, then row 2 is renamed. The
        // expected list shows that banks 0 and 1 keep their names.
        doubleClick(banks, 0, 1);
        doubleClick(banks, 2, 1);
        editor = openEditor(banks);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("Soft Pads"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(FileH::PhC().BANK_NAME, QStringList({"INITIAL PROGRAMS", "Basses", "Soft Pads"}));
    }

    void factoryViewMenusAndDumpAfterTheWriteDialog()
    {
        PhanSnd::Window *w = openWindow();
        QVERIFY(w);
        // The second argument picks the entry by index. User banks count from 0, so 0 to 8 are U-1
        // to U-9 and 9 is U-A.
        QCOMPARE(Menu_Phantom::Menu_Phantom().find(QStringLiteral("DumptoUserBank"), 9)->Text(), QStringLiteral("Bank U-A"));
        QTest::mouseClick(w->PCON->But_Factory, Qt::LeftButton);
        QVERIFY(!FileH::PhC().ACTIVE);
        QVERIFY(w->PCON->FacList->isVisible());
        QCOMPARE(w->PCON->FacList->x(), 10);
        // The phantom bank list is moved far to the left of the panel in the factory view, so its
        // position is what tells the two views apart here.
        QCOMPARE(w->PCON->Combo_Bank->x(), -2000);
        QCOMPARE(visibleTexts("FileMenu"), QStringList({"Export Bank as SysEx File ", "-", "Close"}));
        QCOMPARE(visibleTexts("EditMenu"), QStringList({"Copy Program", "Initialize"}));
        // Kept as the reference: the working programs now hold the factory bank, and both the
        // return from the write dialog and the dump must give these same bytes.
        const QByteArray factory0 = FileH::PhC().PHAN_P[0].Data();
        QCOMPARE(w->PCON->FacList->ListIndex(), 0);

        // The write dialog binds its own lists and may leave a phantom bank in the working
        // programs; the next activation here shows the factory bank again.
        FileH::PhC().phan_BANK = 2;
        writesnd::showWindow();
        QVERIFY(QTest::qWaitForWindowActive(writesnd::instance()));
        // Opening the dialog has moved the shared list pointer away from this window and loaded
        // bank 2 into the working programs, which is why "Pad 0" appears.
        QVERIFY(FileH::PhC().LIST_PROG != w->PCON->Combo_Prog);
        QCOMPARE(FileH::PhC().PHAN_P[0].trimName(), QStringLiteral("Pad 0"));
        writesnd::instance()->close();
        QTRY_VERIFY(writesnd::instance() == nullptr);
        // Activation is the step that reloads the factory bank; without it the working programs
        // could still be those of the dialog.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(FileH::PhC().PHAN_P[0].Data(), factory0);

        QString caption;
        QList<QByteArray> staged;
        // Stands in for the transmit window and only records what was staged, so nothing is sent.
        // It has to run before choose() returns, because the comparisons follow at once.
        TransmitRun::presenter() = [&](TransmitRun &run) {
            caption = run.caption();
            for (const QVL_PROGRAM &p : Transmit_Support::P5_Bank[9]->PRG)
                staged << p.Data();
        };
        QVERIFY(Menus::choose(w, *Menu_Phantom::Menu_Phantom().find(QStringLiteral("DumptoUserBank"), 9)));
        QCOMPARE(caption, QStringLiteral("Transmit Program  Bank USER A"));
        // value(0) gives an empty array when nothing was staged, so a missing dump fails the
        // comparison instead of reading past the list.
        QCOMPARE(staged.value(0), factory0);
        QCOMPARE(staged.size(), 16);

        // Back in the phantom view the Edit menu offers seven entries again, against the two of
        // the factory view.
        QTest::mouseClick(w->PCON->ButPhantomBanks, Qt::LeftButton);
        QCOMPARE(visibleTexts("EditMenu").size(), 7);
    }

    // A phantom bank dumped into U-A while nothing answers, or through an output that refuses the
    // fourth dump: the transmit window stops there and says why; the bank memory holds only the
    // programs the output took, every later slot keeps what it had.
    void dumpToUserBankThatFailsWritesOnlyWhatWasTaken_data()
    {
        QTest::addColumn<bool>("onLine");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("stopped");
        // "taken" is the number of programs the output accepts. The message names the slot after
        // them, counted from 1: none taken stops at 01, three taken stop at 04.
        QTest::newRow("off line") << false << 0 << QStringLiteral("Stopped at U-A 01: the RIR-5 does not answer (OFF-LINE)");
        QTest::newRow("output refuses") << true << 3 << QStringLiteral("Stopped at U-A 04: the MIDI output did not send it");
    }
    void dumpToUserBankThatFailsWritesOnlyWhatWasTaken()
    {
        QFETCH(bool, onLine);
        QFETCH(int, taken);
        QFETCH(QString, stopped);
        PhanSnd::Window *w = openWindow();
        QVERIFY(w);
        // PhantomUiSetup::reset() marks the instrument as answering, so the off-line case has to
        // undo that.
        if (!onLine)
            N_o_t_e_s::reset();
        // A copy of user bank U-A (index 9) from before the dump, against which the slots that
        // must stay untouched are compared byte for byte.
        QList<QByteArray> before;
        for (int s = 0; s < 16; ++s)
            before << Declaration_Module::RA5_PROG(9, s).Data();
        QString status;
        TransmitRun::presenter() = [](TransmitRun &run) { M_TRN::present(run); };
        // Queued before the menu entry is chosen, so the clicks run from the event loop while the
        // transmit window is up. If a check in here fails, the lambda returns early and status
        // stays empty.
        QTimer::singleShot(0, [&status] {
            QTRY_VERIFY(M_TRN::instance() && M_TRN::instance()->isVisible());
            M_TRN &t = *M_TRN::instance();
            QTest::mouseClick(t.StartCom, Qt::LeftButton);
            QTRY_VERIFY(t.Stat->text().startsWith(QStringLiteral("Stopped")));
            status = t.Stat->text();
            QTest::mouseClick(t.PushClose, Qt::LeftButton);
        });
        loop->clearSent();
        // Context object for the connection below: when it goes out of scope at the end of the
        // test, the connection ends with it.
        QObject refuse;
        // With taken at 3, the third recorded message switches the output to refusing, so the
        // fourth dump is the first to fail. In the off-line row the expected count stays at zero.
        QObject::connect(loop.get(), &LoopbackTransport::transmitted, &refuse, [this, taken] {
            if (loop->sent().size() == taken)
                loop->setSendFails(true);
        });
        QVERIFY(Menus::choose(w, *Menu_Phantom::Menu_Phantom().find(QStringLiteral("DumptoUserBank"), 9)));
        loop->setSendFails(false);
        QCOMPARE(status, stopped);
        QTRY_COMPARE(loop->sent().size(), taken);   // the loopback records only what it took
        for (int s = 0; s < 16; ++s) {
            if (s < taken)
                QTRY_COMPARE(Declaration_Module::RA5_PROG(9, s).trimName(), QStringLiteral("Bass ") + QString::number(s));   // the bank shown (phan_BANK 1)
            else
                QTRY_COMPARE(Declaration_Module::RA5_PROG(9, s).Data(), before[s]);
        }
    }

    void closeBoxUnbindsTheLists()
    {
        PhanSnd::Window *w = openWindow();
        QVERIFY(w);
        // LIST_BANK is a pointer to the base class, and QCOMPARE wants both sides of one type,
        // hence the cast.
        QCOMPARE(FileH::PhC().LIST_BANK, static_cast<PhantomList *>(w->PCON->Combo_Bank));
        w->close();
        // Closing removes the window on a later turn of the event loop. The list pointers must be
        // null by then, or later code would reach into deleted lists.
        QTRY_VERIFY(PhanSnd::instance() == nullptr);
        QCOMPARE(FileH::PhC().LIST_BANK, nullptr);
        QCOMPARE(FileH::PhC().LIST_PROG, nullptr);

        // A phantom write, then the window again: both work on live lists.
        FileH::PhC().WRITE_TYPE = true;
        writesnd::showWindow();
        writesnd::Window *dialog = writesnd::instance();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The bank is still phan_BANK 1 from init(), so slot 4 here is the one read back as
        // slotName(1, 4).
        dialog->WritePhan->Combo_Prog->SetListIndex(4);
        dialog->WritePhan->sper->setText(QStringLiteral("Fresh"));
        QTest::mouseClick(dialog->oks, Qt::LeftButton);
        QTRY_VERIFY(writesnd::instance() == nullptr);
        QCOMPARE(slotName(1, 4), QStringLiteral("Fresh"));
        w = openWindow();
        QVERIFY(w);
        // Opening the window again must bind its new lists, and its row 4 must show the name that
        // was written while it was closed.
        QCOMPARE(FileH::PhC().LIST_PROG, static_cast<PhantomList *>(w->PCON->Combo_Prog));
        QCOMPARE(w->PCON->Combo_Prog->Cell(4, 1).trimmed(), QStringLiteral("Fresh"));
        FileH::PhC().WRITE_TYPE = false;
    }

    void panelLayout_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rows");
        // The program list starts at y 180 and needs 22 pixels a row plus 2. At 558 a 17th row
        // would still fit (it would end at 556), but the list stops at its 16 programs. At 476 a
        // 14th row would end at 490, and at 465 a 13th would end at 468, so both are left out. At
        // 200 even one row would need 204.
        QTest::newRow("window") << 558 << 16;
        QTest::newRow("design") << 476 << 13;
        QTest::newRow("short") << 465 << 12;
        QTest::newRow("no row") << 200 << 0;
        QTest::newRow("tiny") << 100 << 0;
    }
    void panelLayout()
    {
        QFETCH(int, height);
        QFETCH(int, rows);
        Phantom_control panel;
        panel.resize(465, height);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The upper part does not move with the height: the bank list fills 70 to 160, where the
        // second label starts. Only the program list below takes up the change.
        QCOMPARE(panel.LabelB->y(), 50);
        QCOMPARE(panel.Combo_Bank->y(), 70);
        QCOMPARE(panel.Combo_Bank->height(), 90);
        QCOMPARE(panel.LabelP->y(), 160);
        QCOMPARE(panel.Combo_Prog->y(), 180);
        // With no room for a row the list shrinks to 2 pixels and does not get a negative height,
        // even at 100, where the panel ends above the list.
        QCOMPARE(panel.Combo_Prog->height(), rows * 22 + 2);
    }

    void screenshot()
    {
        PhanSnd::Window *w = openWindow();
        QVERIFY(w);
        // Gives the window time to finish painting before it is grabbed.
        QTest::qWait(100);
        QCOMPARE(w->PCON->size(), QSize(PhanSnd::Window::Width, PhanSnd::Window::Height));
        w->PCON->Combo_Prog->SetListIndex(2);
        QVERIFY(w->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/phantom_banks.png")));
        QTest::mouseClick(w->PCON->But_Factory, Qt::LeftButton);
        QVERIFY(w->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/phantom_banks_factory.png")));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it.
RIR5_QTEST(PhantomWindow)
#include "PhantomWindow_qtest.moc"
