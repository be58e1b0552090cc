// The write-program window with real clicks and keys: the edit-buffer road into it, a write into
// a slot of the instrument and of the bank memory, a write into a phantom bank, the panes'
// geometry, and a screenshot for a reviewer.
#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "phantom/PhantomUiSetup.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "phantom/FileH.h"
#include "phantom/ui/PhantomBankListClass.h"
#include "support/TestSupport.h"
#include "support/WholeText.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "sysex/ui/DialogQuestionBox.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"
#include "transfer/ui/WritePhantomContainer.h"
#include "transfer/ui/WriteProgContainer.h"
#include "transfer/ui/writesnd.h"
#include "widgets/List_BoxClass.h"
#include "support/QtTestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class WriteDialog : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<LoopbackTransport> loop;
    ScriptedQuestionBox box;

    static QByteArray editDumpNamed(const QByteArray &name, int category)
    {
        QVL_PROGRAM p;
        p.INITIALIZE();
        p.SetNameA(name);
        p.SetCat(category);
        p.setByte(10, 77);
        return ZZZZZ::Format_T5_PROGRAM_Edit(p);
    }
    writesnd::Window *waitForWindow()
    {
        if (!QTest::qWaitFor([] { return writesnd::instance() != nullptr; }, 3000))
            return nullptr;
        writesnd::Window *w = writesnd::instance();
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }
    static void clickRow(List_BoxClass *list, int row)
    {
        list->scrollToItem(list->item(row, 0));
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    QList<QByteArray> sentOfSize(int size) const
    {
        QList<QByteArray> out;
        for (const QByteArray &m : loop->sent())
            if (m.size() == size)
                out << m;
        return out;
    }

private slots:
    void initTestCase() { PhantomUiSetup::loadCatalogue(); }
    void init()
    {
        loop = PhantomUiSetup::reset(box);
        SysexHooks::showWriteDialog = [] { writesnd::showWindow(); };
        Services::writeDialogCategory = [](int c) { writesnd::setCategory(c); };
        Program_Module::Cur_SBn = 3;
        Program_Module::Cur_SPr = 7;
    }
    void cleanup()
    {
        if (writesnd::Window *w = writesnd::instance())
            delete w;
        ZUV_MIDI_Module::followUpTimer()->stop();
        PhantomUiSetup::release(loop);
    }

    // The walkthrough: request, answer, the window on the current slot, a write with OK.
    void writeIntoTheInstrument()
    {
        ZUV_MIDI_Module::req_DUMP_toWRITE();
        QTRY_COMPARE(loop->sent().value(0), QByteArray::fromHex("F0105A06F7"));
        Program_Module::Panel_Dump(editDumpNamed("Received", 2));
        writesnd::Window *w = waitForWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Write Program to RIR-5"));
        QVERIFY(w->isModal());
        QCOMPARE(w->WriteProg->Combo_BNK->ListIndex(), 3);
        QCOMPARE(w->WriteProg->Combo_PRG->ListIndex(), 7);
        QCOMPARE(w->WriteProg->sper->text(), QStringLiteral("Received"));
        QCOMPARE(w->WriteProg->Categ->text(), Services::categoryName(2));
        QCOMPARE(w->WriteProg->Combo_BNK->Cell(20, 1), QStringLiteral("BANK FACTORY 5"));

        clickRow(w->WriteProg->Combo_BNK, 20);
        QCOMPARE(w->WriteProg->Combo_PRG->Cell(0, 0), QStringLiteral("F-5 01"));
        QCOMPARE(w->WriteProg->Combo_PRG->ListIndex(), 7); // the current program number again
        clickRow(w->WriteProg->Combo_PRG, 15);
        w->WriteProg->sper->selectAll();
        QTest::keyClicks(w->WriteProg->sper, QStringLiteral("ABCD"));
        writesnd::setCategory(3); // what the category pop-up's choice does
        loop->clearSent();
        QTest::mouseClick(w->oks, Qt::LeftButton);

        // The dump goes out from the event loop; the slot and the current program follow once it left.
        QTRY_COMPARE(loop->sent().size(), 1);
        const QByteArray dump = loop->sent().first();
        QCOMPARE(dump.size(), 4695);
        QCOMPARE(dump.left(6), QByteArray::fromHex("F0105A02140F"));
        const QByteArray record = ZUV_Zip::UnPackData(dump);
        QCOMPARE(record.mid(159, 20), QByteArray("ABCD").leftJustified(20, ' '));
        QCOMPARE(int(record.at(179)), 3);
        // Stored once the output told that the dump left; the written slot became the current
        // program (the single message above: nothing sent).
        QTRY_COMPARE(Declaration_Module::RA5_PROG(20, 15).Data(), record);
        QCOMPARE(Program_Module::Cur_SBn, qint64(20));
        QCOMPARE(Program_Module::Cur_SPr, qint64(15));
        QTRY_VERIFY(writesnd::instance() == nullptr);
    }

    // Off line, or an output that refuses the dump: the user is told, the window stays for
    // another try or Cancel, and neither the slot nor the current program changes.
    void aWriteThatFailsIsToldAndChangesNothing_data()
    {
        QTest::addColumn<bool>("onLine");
        QTest::addColumn<QString>("told");
        QTest::newRow("off line") << false
                                  << QStringLiteral("F-5 16 was not written: the RIR-5 does not answer (OFF-LINE), so "
                                                    "nothing was sent. Check the MIDI connection and try again.");
        QTest::newRow("output refuses") << true
                                        << QStringLiteral("F-5 16 was not written: the MIDI output did not send the "
                                                          "program. The slot keeps what it had.");
    }
    void aWriteThatFailsIsToldAndChangesNothing()
    {
        QFETCH(bool, onLine);
        QFETCH(QString, told);
        if (!onLine)
            N_o_t_e_s::reset();
        loop->setSendFails(onLine);
        const QByteArray before = Declaration_Module::RA5_PROG(20, 15).Data();
        writesnd::showWindow();
        writesnd::Window *w = waitForWindow();
        QVERIFY(w);
        clickRow(w->WriteProg->Combo_BNK, 20);
        clickRow(w->WriteProg->Combo_PRG, 15);
        w->WriteProg->sper->setText(QStringLiteral("Not There"));
        box.clear();
        QTest::mouseClick(w->oks, Qt::LeftButton);
        QTRY_COMPARE(box.notices(), QStringList{told});
        QVERIFY(loop->sent().isEmpty());   // the loopback records only what it took
        QCOMPARE(Declaration_Module::RA5_PROG(20, 15).Data(), before);
        QCOMPARE(Program_Module::Cur_SBn, qint64(3));
        QCOMPARE(Program_Module::Cur_SPr, qint64(7));
        QVERIFY(writesnd::instance() != nullptr);
        QTest::mouseClick(w->scl, Qt::LeftButton);
        QTRY_VERIFY(writesnd::instance() == nullptr);
    }

    // The write window has no status line: a write that fails is told in a notice box over it,
    // which shows the whole text, the longest cause the MIDI layer gives included.
    void aFailedWritesNoticeShowsItsWholeCause()
    {
        // The output refuses the dump, and the MIDI layer says why in its longest words.
        Services::sendSysexTold = [](const QByteArray &, const Services::SysexTold &) { return false; };
        Services::sendFailureCause = [] {
            return QStringLiteral("the MIDI client of the stopped JACK server did not close: the JACK library is stuck "
                                  "in it. Restart the editor to reach a JACK server again");
        };
        writesnd::showWindow();
        writesnd::Window *w = waitForWindow();
        QVERIFY(w);
        DialogQuestionBox notices(w);
        ZZZZZ::setQuestionBox(&notices);
        clickRow(w->WriteProg->Combo_BNK, 20);
        clickRow(w->WriteProg->Combo_PRG, 15);
        QString told, fault = QStringLiteral("no notice");
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible())
                return;
            watch.stop();
            const QLabel *text = shown->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            told = text ? text->text() : QString();
            fault = text ? WholeText::fault(*text) : QStringLiteral("no text in the notice");
            shown->grab().save(TestSupport::outputDir() + QStringLiteral("/write_program_not_written.png"));
            shown->accept();
        });
        watch.start(10);
        QTest::mouseClick(w->oks, Qt::LeftButton);
        QTRY_VERIFY(!watch.isActive());
        ZZZZZ::setQuestionBox(&box);
        QCOMPARE(told, QStringLiteral("F-5 16 was not written: the MIDI client of the stopped JACK server did not close: "
                                      "the JACK library is stuck in it. Restart the editor to reach a JACK server again. "
                                      "The slot keeps what it had."));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QTest::mouseClick(w->scl, Qt::LeftButton);
        QTRY_VERIFY(writesnd::instance() == nullptr);
    }

    void noAnswerTellsThenOpens()
    {
        // The window opens with the time-out's notice and never earlier: when it shows, the time-out
        // has fired and its full second has passed (a precise timer never fires early). Waiting for the window (not for a fixed time
        // short of the second) holds on a slow machine, where a fixed wait can overrun the time-out.
        QSignalSpy timedOut(ZUV_MIDI_Module::followUpTimer(), &QTimer::timeout);
        QElapsedTimer clock;
        clock.start();
        ZUV_MIDI_Module::req_DUMP_toWRITE();
        QVERIFY(QTest::qWaitFor([] { return writesnd::instance() != nullptr; }, 10000));
        QCOMPARE(timedOut.count(), 1);
        QVERIFY2(clock.elapsed() >= 1000,
                 qPrintable(QStringLiteral("opened after %1 ms").arg(clock.elapsed())));
        QVERIFY(waitForWindow());
        QCOMPARE(box.notices(), QStringList({"Check connection."}));
        // A late answer opens no second window.
        Program_Module::Panel_Dump(editDumpNamed("Late", 0));
        const QWidgetList tops = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(tops.cbegin(), tops.cend(),
                               [](QWidget *t) { return qobject_cast<writesnd::Window *>(t) != nullptr; }),
                 1);
    }

    void okWithoutASlotChangesNothing()
    {
        Declaration_Module::EVL_EDIT.SetNameA(QByteArray("Keep Me"));
        writesnd::showWindow();
        writesnd::Window *w = waitForWindow();
        QVERIFY(w);
        w->WriteProg->Combo_PRG->setListIndex(-1);
        w->WriteProg->sper->setText(QStringLiteral("Other"));
        loop->clearSent();
        QTest::mouseClick(w->oks, Qt::LeftButton);
        QVERIFY(loop->sent().isEmpty());
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Keep Me"));
        QVERIFY(writesnd::instance() != nullptr);
        // Return presses OK too: still nothing.
        QTest::keyClick(w, Qt::Key_Return);
        QVERIFY(loop->sent().isEmpty());
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(writesnd::instance() == nullptr);
    }

    void writeIntoAPhantomBank()
    {
        PhantomClass &phc = FileH::PhC();
        phc.add_Bank(phc.DATA.at(0), QStringLiteral("Second"));
        phc.add_Bank(phc.DATA.at(0), QStringLiteral("Third"));
        writesnd::showWindow();
        writesnd::Window *w = waitForWindow();
        QVERIFY(w);
        QTest::mouseClick(w->But_PHANTOM, Qt::LeftButton);
        QCOMPARE(w->windowTitle(), QStringLiteral("Write Program to Phantom Banks"));
        QTest::mouseClick(w->scl, Qt::LeftButton);
        QTRY_VERIFY(writesnd::instance() == nullptr);

        writesnd::showWindow();
        w = waitForWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Write Program to Phantom Banks"));
        QVERIFY(w->WritePhan->isVisible());
        QCOMPARE(w->WritePhan->Combo_Bank->RowCount(), 3);
        clickRow(w->WritePhan->Combo_Bank, 2);
        QCOMPARE(w->WritePhan->Combo_Prog->RowCount(), 16);

        // No slot: nothing stored, the window stays, ACTIVE as it was.
        w->WritePhan->Combo_Prog->SetListIndex(-1);
        QTest::mouseClick(w->oks, Qt::LeftButton);
        QVERIFY(writesnd::instance() != nullptr);
        QVERIFY(!phc.ACTIVE);

        clickRow(w->WritePhan->Combo_Prog, 15);
        w->WritePhan->sper->selectAll();
        QTest::keyClicks(w->WritePhan->sper, QStringLiteral("PADSWEEP"));
        QTest::sendKeyEvent(QTest::Press, w->WritePhan->sper, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w->WritePhan->sper, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
        QCOMPARE(w->WritePhan->sper->text(), QStringLiteral("PADSWEEPé"));
        writesnd::setCategory(1);
        loop->clearSent();
        QTest::mouseClick(w->oks, Qt::LeftButton);
        QTRY_VERIFY(writesnd::instance() == nullptr);
        QVERIFY(loop->sent().isEmpty());
        QVERIFY(!phc.ACTIVE);
        const QString store = phc.Path_PhantomData();
        QVERIFY(phc.PreSave_PHANTOM(store));
        QFile f(store);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        QCOMPARE(saved.mid(192671, 20), QByteArray("PADSWEEP").leftJustified(20, ' '));
        QCOMPARE(int(saved.at(192671 + 20)), 1);
        for (char c : saved.mid(192671, 20))
            QVERIFY(quint8(c) <= 126);

        // The next opening shows the bank and slot just written.
        writesnd::showWindow();
        w = waitForWindow();
        QVERIFY(w);
        QCOMPARE(w->WritePhan->Combo_Bank->ListIndex(), 2);
        QCOMPARE(w->WritePhan->Combo_Prog->ListIndex(), 15);
        QCOMPARE(w->WritePhan->Combo_Prog->Cell(15, 1).trimmed(), QStringLiteral("PADSWEEP"));
        QTest::mouseClick(w->But_BANKS, Qt::LeftButton);
        QTest::mouseClick(w->scl, Qt::LeftButton);
        QTRY_VERIFY(writesnd::instance() == nullptr);
        QFile::remove(store);
    }

    void panesFollowTheHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("rows");
        QTest::newRow("design") << 554 << 524 << 16;
        QTest::newRow("minimum") << 290 << 260 << 4;
        QTest::newRow("tall") << 1000 << 970 << 37;
    }
    void panesFollowTheHeight()
    {
        QFETCH(int, height);
        QFETCH(int, pane);
        QFETCH(int, rows);
        writesnd::showWindow();
        writesnd::Window *w = waitForWindow();
        QVERIFY(w);
        w->setFaceHeight(height);
        QTRY_COMPARE(w->face()->height(), height);
        // The first fit comes with the resize tick, 100 ms after opening.
        QTRY_COMPARE(w->WriteProg->height(), pane);
        QCOMPARE(w->WritePhan->height(), pane);
        QCOMPARE(w->width(), writesnd::Window::Width);
        QCOMPARE(w->WriteProg->Combo_BNK->height(), 90);
        QCOMPARE(w->WriteProg->Combo_PRG->y(), 150);
        QCOMPARE(w->WriteProg->Combo_PRG->height(), rows * 22 + 2);
        QCOMPARE(w->WritePhan->Combo_Prog->height(), rows * 22 + 2);
    }

    void screenshot()
    {
        Declaration_Module::EVL_EDIT.SetNameA(QByteArray("Glass Pad"));
        writesnd::showWindow();
        writesnd::Window *w = waitForWindow();
        QVERIFY(w);
        QTest::qWait(150);
        QVERIFY(w->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/write_program.png")));
        QTest::mouseClick(w->But_PHANTOM, Qt::LeftButton);
        QVERIFY(w->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/write_program_phantom.png")));
        QTest::mouseClick(w->But_BANKS, Qt::LeftButton);
    }
};

RIR5_QTEST(WriteDialog)
#include "WriteDialog_qtest.moc"
