// The bank manager window in the running editor: its form as created and laid out, bank rows
// chosen and auditioned with real clicks against the simulated instrument over a loopback port,
// programs dragged between its lists, the category boxes' menu and rename field, and the
// library and bank buttons with scripted questions and file dialogs.
#include "BankManagerFixture.h"

#include "library/drag_Class_Prg.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "widgets/ArrowButton.h"
#include "widgets/LedCheckClassLb.h"
#include "support/QtTestMain.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace LibraryTestUi;
using namespace BankManagerFixture;

class BankManagerTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    SimInstrument *sim = nullptr;
    P_BANK::Window *w = nullptr;
    HeldDrag held;
    ScriptedQuestionBox box;
    ScriptedFileDialogs dialogs;
    QStringList asked;
    bool answerYes = true;

    QStringList sent() const { return BankManagerFixture::sent(*loop); }
    QStringList sentDumps() const { return BankManagerFixture::sentDumps(*loop); }
    static void nameSlot(int bank, int slot, const QByteArray &text)
    {
        Declaration_Module::RA5_PROG(bank, slot).SetNameA(text);
    }
    void clickButton(QWidget *b) { click(b); }

private slots:
    void initTestCase()
    {
        loop = startMidi(this, sim);
        QVERIFY(loop);
    }

    void init()
    {
        w = &freshBankManager(box, dialogs);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        asked.clear();
        answerYes = true;
        Services::askYesNo = [this](const QString &q) {
            asked << q;
            return answerYes;
        };
        ProgramDrag::setRunner(&held);
        held.mime.reset();
        sim->setAnswer(SimInstrument::Answer::Normal);
        loop->clearSent();
        sim->clearReceived();
    }

    void cleanup() { closeBankManager(); }

    // The form as created and laid out by the open event, with a screenshot for review.
    void formAndLayout()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Program Bank Manager"));
        QCOMPARE(w->face()->size(), QSize(1068, 760));
        QCOMPARE(w->controls().size(), P_BANK::Window::kControls - 1); // the timer is no widget
        const QSize frame = w->size() - w->face()->size();
        QCOMPARE(w->minimumSize() - frame, QSize(400, 200));
        const struct
        {
            int index;
            const char *caption;
        } captions[] = {{0, "U-1"}, {9, "U-A"}, {15, "U-G"}, {16, "F-1"}, {31, "F-G"}};
        for (const auto &c : captions)
            QCOMPARE(w->ButB(c.index)->Caption, QString::fromLatin1(c.caption));
        QCOMPARE(w->ButB(8)->geometry(), QRect(6, 67, 38, 18));
        QCOMPARE(w->ButB(23)->geometry(), QRect(300, 89, 38, 18));
        QCOMPARE(w->ButB(31)->geometry(), QRect(300, 112, 38, 18));
        for (int i = 16; i < 30; ++i)
            QVERIFY(w->CatBox(i) && w->CatBox(i)->isHidden());
        for (int i = 0; i < 16; ++i)
            QCOMPARE(w->CatBox(i)->geometry(), QRect(404, 70 + 23 * i, 210, 20));
        QCOMPARE(w->but_ARROW_toLib()->x(), 354);
        QCOMPARE(w->but_ARROW_toBank()->x(), 354);
        QCOMPARE(w->but_Lib_AddCur()->x(), 419);
        QCOMPARE(w->LibGrid()->x(), 630);
        QCOMPARE(w->CurCLab()->x(), 630);
        QCOMPARE(w->CatText()->geometry(), QRect(479, -66, 80, 22));
        QVERIFY(w->CatText()->isHidden());
        QCOMPARE(w->but_ARROW_LibtoCatx()->y(), -48);
        QCOMPARE(w->Stat()->text(), QStringLiteral("-"));
        const struct
        {
            QvLBut *button;
            const char *caption;
            const char *tip;
        } buttons[] = {
            {w->but_Bank_LOAD(), "Load", "Load Bank"},
            {w->but_Bank_SAVE(), "Save", "Save USER 1 Bank"},
            {w->but_Bank_REC(), "Receive", "Receive USER 1 Bank"},
            {w->but_Bank_TRAN(), "Transmit", "Send USER 1 Bank to RIR-5"},
            {w->but_Lib_AddCur(), "Add Current Program", "Add current program to Library"},
            {w->but_Lib_NEW(), "New", "New Library"},
            {w->but_Lib_LOAD(), "Load", "Load Library File"},
            {w->but_Lib_SAVE(), "Save", "Save Library File"},
            {w->but_Lib_IMPORT(), "Import", "Import/Add programs from files"},
            {w->PushEdL(), "Edit", "Edit Program from Library"},
            {w->PushEdB(), "Edit", "Edit Program from the Bank"},
        };
        for (const auto &b : buttons) {
            QCOMPARE(b.button->Caption, QString::fromLatin1(b.caption));
            QCOMPARE(b.button->toolTip(), QString::fromLatin1(b.tip));
            QCOMPARE(b.button->CommandFlag, QvLBut::CommandRaisesChanged);
            QCOMPARE(b.button->Style, QvLBut::StyleSilver18);
        }
        QCOMPARE(w->AutoBLD()->Caption, QStringLiteral("Use Loaded Data"));
        QCOMPARE(w->AutoLAA()->Caption, QStringLiteral("Auto Audition"));
        QVERIFY(w->AutoLAA()->toolTip().contains(QStringLiteral("sent to automatically to")));
        QVERIFY(NewLibrary_Module::Win_Lib_prg);

        // The focusable controls in creation order: Tab goes from the library list to the bank list.
        addToLibrary("Focus", 0);
        w->DISPLAY_CATS();
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        w->LibGrid()->setFocus();
        QTest::keyClick(w->LibGrid(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->PrgGrid()));

        // The bank menu items follow the current bank; the speech switch is not offered.
        QMenuBar *bar = w->menuBar();
        QStringList titles;
        for (QAction *a : bar->actions())
            titles << a->text();
        QCOMPARE(titles.size(), 9);
        clickButton(w->ButB(18));
        QCOMPARE(Program_Module::Cur_SBn, qint64(18));
        QCOMPARE(w->but_Bank_SAVE()->toolTip(), QStringLiteral("Save FACTORY 3 Bank"));
        clickButton(w->ButB(0));

        addToLibrary("Screenshot Bass", 3);
        w->DISPLAY_CATS();
        w->face()->grab().save(TestSupport::outputDir() + QStringLiteral("/bank_manager.png"));
    }

    // At the smallest size the bank list is 41 high and the library list at most 110.
    void minimumSizeFitsTheLists()
    {
        for (int i = 0; i < 3; ++i)
            addToLibrary("Row", 0);
        w->DISPLAY_CATS();
        w->setContentSize(400, 200);
        QTRY_COMPARE(w->face()->size(), QSize(400, 200));
        QCOMPARE(w->PrgGrid()->height(), 41);
        QCOMPARE(w->LibGrid()->height(), 110);
        QCOMPARE(w->LibGrid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // A row chosen with "Use Loaded Data" off selects the program on the instrument; with it on
    // only the stored program goes to the edit buffer and the editor keeps its program.
    void bankRowSelectsOrAuditions()
    {
        QTest::mouseClick(w->PrgGrid()->viewport(), Qt::LeftButton, {}, rowCentre(w->PrgGrid(), 5));
        QTRY_COMPARE(sent(), (QStringList{"B0 20 00", "C0 05", "F0 10 5A 05 00 05 F7"}));
        QCOMPARE(Program_Module::Cur_SPr, qint64(5));
        // The instrument answers the request at once: its program of (0, 5) is shown.
        QCOMPARE(Program_Module::Cur_SBn, qint64(0));
        QVL_PROGRAM answer;
        answer.SetData(sim->program(0, 5));
        QTRY_COMPARE(Declaration_Module::EVL_EDIT.trimName(), answer.trimName());
        Declaration_Module::EVL_EDIT.SetNameA(QByteArray("Edited"));
        const QByteArray edit = Declaration_Module::EVL_EDIT.GetData();
        loop->clearSent();
        clickButton(w->AutoBLD());
        QVERIFY(w->AutoBLD()->Value);
        QTest::mouseClick(w->PrgGrid()->viewport(), Qt::LeftButton, {}, rowCentre(w->PrgGrid(), 7));
        QTRY_COMPARE(sent(), (QStringList{"4693 bytes F0 10 5A 03 00 00"}));
        QCOMPARE(Declaration_Module::EVL_EDIT.GetData(), edit);
        QVERIFY(!Declarations::GONOT);
    }

    // Rows dragged within the bank list exchange two slots; onto itself nothing happens.
    void bankDragExchangesSlots()
    {
        sim->setAnswer(SimInstrument::Answer::Silent);
        pressAndMove(w->PrgGrid(), 2);
        QCOMPARE(ProgramDrag::tagOf(held.mime.get()), drag_Class_Prg::TagBank);
        loop->clearSent();
        deliver(w->PrgGrid()->viewport(), held.mime.get(), {rowCentre(w->PrgGrid(), 9)});
        QTRY_COMPARE(sentDumps(), (QStringList{"0 9 Slot 2", "0 2 Slot 9"}));
        QTRY_COMPARE(Declaration_Module::RA5_PROG(0, 9).trimName(), QStringLiteral("Slot 2"));

        pressAndMove(w->PrgGrid(), 4);
        loop->clearSent();
        deliver(w->PrgGrid()->viewport(), held.mime.get(), {rowCentre(w->PrgGrid(), 4)});
        QVERIFY(sentDumps().isEmpty());
    }

    // Five library programs dropped on slot 13 replace slots 13 to 15 after the question.
    void libraryProgramsReplaceBankSlots()
    {
        sim->setAnswer(SimInstrument::Answer::Silent);
        for (const char *n : {"Lib A", "Lib B", "Lib C", "Lib D", "Lib E"})
            addToLibrary(n, 4);
        NewLibrary_Module::PLIB().Current_Cat = 4;
        w->DISPLAY_CATS();
        nameSlot(0, 13, "N13");
        nameSlot(0, 15, "N15");
        for (bool yes : {false, true}) {
            answerYes = yes;
            w->LibGrid()->selectAll();
            pressAndMove(w->LibGrid(), 0);
            QCOMPARE(Miscellenous::DRAG_P().DRAG_COUNT(), 5);
            loop->clearSent();
            deliver(w->PrgGrid()->viewport(), held.mime.get(), {rowCentre(w->PrgGrid(), 13)});
            QCOMPARE(asked.last(), QStringLiteral("Replace Presets: U-1 Prog 14 N13... to  U-1 Prog 16 N15?"));
            QTRY_COMPARE(sentDumps(), yes ? (QStringList{"0 13 Lib A", "0 14 Lib B", "0 15 Lib C"}) : QStringList());
        }
    }

    // A library drag released outside leaves nothing behind: text from another application
    // dropped on the bank list, the library list or a box changes and sends nothing.
    void foreignTextAfterAnAbandonedDragDoesNothing()
    {
        addToLibrary("Leftover", 2);
        NewLibrary_Module::PLIB().Current_Cat = 2;
        w->DISPLAY_CATS();
        w->LibGrid()->selectAll();
        pressAndMove(w->LibGrid(), 0);
        QCOMPARE(held.started > 0, true);
        Miscellenous::DRAG_P().dragEnded(); // released over the desktop
        QMimeData text;
        text.setText(QStringLiteral("drag lib  prg"));
        const QByteArray bank0 = Declaration_Module::RA5_PROG(0, 0).GetData();
        loop->clearSent();
        deliver(w->PrgGrid()->viewport(), &text, {rowCentre(w->PrgGrid(), 0)});
        deliver(w->LibGrid()->viewport(), &text, {rowCentre(w->LibGrid(), 0)});
        deliver(w->CatBox(5), &text, {QPoint(20, 10)});
        QVERIFY(loop->sent().isEmpty());
        QTRY_COMPARE(Declaration_Module::RA5_PROG(0, 0).GetData(), bank0);
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(2), qint64(1));
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(5), qint64(0));
        QVERIFY(asked.isEmpty());
    }

    // The category box's menu, with a real contextual click, and the rename field.
    void categoryMenuAndRename()
    {
        addToLibrary("Bass One", 3);
        NewLibrary_Module::PLIB().copy_Add_Programs({named("A  "), named("  B")}, true);
        auto menuRows = [this](const QString &choose = QString()) {
            MenuAnswer answer;
            answer.arm(w, choose);
            QTest::mouseClick(w->CatBox(3), Qt::RightButton, {}, QPoint(30, 10));
            return answer.texts;
        };
        QCOMPARE(menuRows(), (QStringList{"Paste: A and B", "Clear Bass Category", "Rename -Bass- Category"}));
        // A name that differs from the default only in case is the musician's (an import leaves
        // it too): it can be reset; the default itself cannot.
        w->RenameCategory(QStringLiteral("BASS"), 3);
        QVERIFY(menuRows().contains(QStringLiteral("Reset Category Name to -Bass-")));
        w->RenameCategory(QStringLiteral("Bass"), 3);
        QVERIFY(!menuRows().join(QLatin1Char('|')).contains(QStringLiteral("Reset")));
        w->RenameCategory(QStringLiteral("Bassy"), 3);
        QVERIFY(menuRows().contains(QStringLiteral("Reset Category Name to -Bass-")));
        // A name holding a category's label could not be read back from the library file.
        w->RenameCategory(QStringLiteral("My CATEGORY17"), 3);
        QCOMPARE(NewLibrary_Module::PLIB().Cat_Label[3], QStringLiteral("Bassy"));

        menuRows(QStringLiteral("Rename -Bassy- Category"));
        QVERIFY(w->CatText()->isVisible());
        QCOMPARE(w->CatText()->geometry(), QRect(404, 70 + 23 * 3, 170, 20));
        QTest::keyClicks(w->CatText(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
        QTest::keyClick(w->CatText(), Qt::Key_Return);
        QVERIFY(w->CatText()->isHidden());
        QCOMPARE(NewLibrary_Module::PLIB().Cat_Label[3], QStringLiteral("ABCDEFGHIJKLMNOPQRST"));

        QString browserCaption;
        P_BANK::hooks().setBrowserCategoryCaption = [&](qint64 cat, const QString &name) {
            browserCaption = QString::number(cat) + name;
        };
        menuRows(QStringLiteral("Rename -ABCDEFGHIJKLMNOPQRST- Category"));
        QTest::keyClicks(w->CatText(), QStringLiteral("Z"));
        QTest::keyClick(w->CatText(), Qt::Key_Return);
        QCOMPARE(NewLibrary_Module::PLIB().Cat_Label[3], QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        menuRows(QStringLiteral("Reset Category Name to -Bass-"));
        QCOMPARE(NewLibrary_Module::PLIB().Cat_Label[3], QStringLiteral("Bass"));
        QCOMPARE(browserCaption, QStringLiteral("3Bass"));

        // Category 0 offers the row but opens no field.
        MenuAnswer zero;
        zero.arm(w, QStringLiteral("Rename -- Not Assigned -- Category"));
        QTest::mouseClick(w->CatBox(0), Qt::RightButton, {}, QPoint(30, 10));
        QVERIFY(w->CatText()->isHidden());

        // Paste of two programs: appended to category 5, the list stays where it was.
        const qint64 before = NewLibrary_Module::PLIB().Current_Cat;
        MenuAnswer paste;
        paste.arm(w, QStringLiteral("Paste: A and B"));
        QTest::mouseClick(w->CatBox(5), Qt::RightButton, {}, QPoint(30, 10));
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(5), qint64(2));
        QCOMPARE(NewLibrary_Module::PLIB().Current_Cat, before);
    }

    // Add Current Program: no answer gives "Check connection." and changes nothing; the answer
    // of category 3 lands in category 3, which becomes current and shows its count.
    void addCurrentProgram()
    {
        sim->setAnswer(SimInstrument::Answer::Silent);
        clickButton(w->but_Lib_AddCur());
        QTRY_COMPARE(sent(), (QStringList{"F0 10 5A 06 F7"}));
        QTRY_COMPARE_WITH_TIMEOUT(box.notices(), (QStringList{"Check connection."}), 2000);
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(3), qint64(0));

        sim->setAnswer(SimInstrument::Answer::Normal);
        QVL_PROGRAM edit = named("From Synth", 3);
        sim->setEditBuffer(edit.GetData());
        SysexHooks::addToLibrary = [this](const QByteArray &record, int category) {
            w->LibGrid()->fun_Add_Program(record, category);
        };
        clickButton(w->but_Lib_AddCur());
        QTRY_COMPARE(NewLibrary_Module::PLIB().getCatSize(3), qint64(1));
        QCOMPARE(NewLibrary_Module::PLIB().Current_Cat, qint64(3));
        QCOMPARE(w->CatBox_getNumOfItems(3), QStringLiteral("(1)"));
        QCOMPARE(w->CurCLab()->text(), QStringLiteral("Bass"));
        QCOMPARE(box.notices().size(), 1);
    }

    // New, "&OK" and a cancelled save dialog leave the library as it was.
    void newLibraryCancelledSaveKeepsIt()
    {
        addToLibrary("Keep Me", 1);
        box.push(QuestionBox::Ok);
        dialogs.push(QString());
        clickButton(w->but_Lib_NEW());
        QCOMPARE(box.questions(), (QStringList{"Would you like to save changes to the library?"}));
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(1), qint64(1));
    }

    // Save of bank 0: the suggested name and 16 program dumps, 75,120 bytes.
    void saveBankWritesSixteenDumps()
    {
        const QString path = TestSupport::makeTempDir(QStringLiteral("bankmgr")) + QStringLiteral("/bank.rir5_bank");
        dialogs.push(path);
        clickButton(w->but_Bank_SAVE());
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(dialogs.shown().first().suggested.startsWith(QStringLiteral("RIR-5 Bank U-1")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.size(), 75120);
        for (int k = 0; k < 16; ++k)
            QCOMPARE(bytes.mid(k * ZUV_Zip::kProgramDumpSize, 6), QByteArray::fromHex("F0105A0200") + char(k));
    }

    // The bank "Edit" sends the current program to the editor, and never a malformed one: a
    // slot emptied behind the bank memory's back is read as the blank program.
    void bankEditSendsOnlyWholePrograms()
    {
        Program_Module::Cur_SPr = 3;
        Declaration_Module::RA5_PROG(0, 3) = QVL_PROGRAM();
        clickButton(w->PushEdB());
        QTRY_COMPARE(sent(), (QStringList{"4693 bytes F0 10 5A 03 00 00"}));
        QVL_PROGRAM blank;
        blank.INITIALIZE();
        QCOMPARE(Declaration_Module::EVL_EDIT.GetData(), blank.GetData());
        QVERIFY(w->isHidden());

        w->ShowMe();
        loop->clearSent();
        Program_Module::Cur_SPr = 4;
        clickButton(w->PushEdB());
        QTRY_COMPARE(sent(), (QStringList{"4693 bytes F0 10 5A 03 00 00"}));
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Slot 4"));
    }

    // The close box hides the window; the accessor shows the same one again.
    void closeHidesAndKeepsState()
    {
        w->CatToChange = 7;
        w->close();
        QVERIFY(w->isHidden());
        QCOMPARE(P_BANK::instance(), w);
        P_BANK::P_BANK().ShowMe();
        QVERIFY(w->isVisible());
        QCOMPARE(w->CatToChange, qint64(7));
        QVERIFY(NewLibrary_Module::Win_Lib_prg);
    }
};

RIR5_QTEST(BankManagerTest)
#include "bank_manager_qtest.moc"
