// The speech bank view: its form read back from one table, its layout at open, the bound
// events reaching the view's handlers (the category boxes with their index), the keyboard
// chain and its spoken texts in the running main window, programs dragged onto its lists, and
// the commands of its bar that work on its lists, against the loopback port.
#include "SpeechRecorder.h"
#include "library/LibraryTestHost.h"
#include "mainwindow/WindowFixture.h"

#include "core/Declarations.h"
#include "core/Miscellenous.h"
#include "library/drag_Class_Prg.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankListViews.h"
#include "library/ui/CatBox_Class.h"
#include "library/ui/NewLibrary_Lists.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "mainwindow/ModPop.h"
#include "menus/Menu_V_Bank.h"
#include "menus/ui/Menus.h"
#include "midi/MidiController.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "midi/LoopbackTransport.h"
#include "speech/ui/LIST_GRP_Class.h"
#include "speech/ui/SpeechPickLists.h"
#include "speech/ui/SpeechUi.h"
#include "speech/ui/VBANKFormTable.h"
#include "speech/ui/VBANK_class.h"
#include "speech/ui/VButton_Class.h"
#include "speech/ui/VEDIT_Class.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"
#include "widgets/ArrowButton.h"
#include "widgets/LedCheckClassLb.h"
#include "support/PaintSpy.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace LibraryTestUi;
using namespace VBANKFormTable;

namespace {

void fillLibrary(int category, int count)
{
    for (int i = 0; i < count; ++i) {
        QVL_PROGRAM p;
        p.INITIALIZE();
        p.SetNameA(QByteArray("Lib ") + QByteArray::number(i));
        p.SetCat(category);
        QByteArray block = p.GetData();
        NewLibrary_Module::PLIB().AddItem(block, category);
    }
}

// The program dumps sent, each as its first six bytes and the program's name.
QStringList sentDumps(const LoopbackTransport &loop)
{
    QStringList out;
    for (const QByteArray &m : loop.sent()) {
        // Only the program dumps: a request handed over with a selection may leave after the
        // test cleared what was sent.
        if (m.size() != ZUV_Zip::kProgramDumpSize)
            continue;
        QVL_PROGRAM p;
        p.SetData(ZUV_Zip::UnPackData(m));
        out << TestSupport::hex(m.left(6)) + QLatin1Char(' ') + p.trimName();
    }
    return out;
}

} // namespace

class SpeechBankViewTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;
    ScriptedQuestionBox box;
    ScriptedFileDialogs dialogs;
    HeldDrag held;
    QStringList asked;
    std::function<bool(const QString &)> askYesNo;

    VBANK_class *view() const { return w->V_BANK(); }

    // Waits until no utterance is pending: the speech timer has fired (or was never armed).
    bool speechSettled() const
    {
        return QTest::qWaitFor([this] { return !w->SpeakTmr()->isActive(); }, 5000);
    }

    bool key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(target, k, m);
        return speechSettled();
    }

    void showBankView()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        QVERIFY(speechSettled());
    }

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        SpeechUi::install(); // the switches between the speech views
        QDir().mkpath(TestSupport::outputDir());
    }

    void init()
    {
        // The windows behind Search and Phantom Program Banks, as the application has them.
        ModPop::hooks().showSearch = [] {};
        ModPop::hooks().showPhantomBanks = [] {};
        w = &WindowFixture::freshWindow();
        SpeechRecorder::install(true);
        // As in the application, speech waits on the main window's timer (the reset gave it the
        // module's own), so a test can wait until nothing is left to say.
        Module_V_I_M::hooks().armSpeakTimer = [this] { w->SpeakTmr()->start(); };
        Services::speechOn = [] { return Module_V_I_M::SpeechON; };
        LibraryHooks::resetAll();
        NewLibrary_Module::resetLibrary();
        Miscellenous::makeDragController();
        Declaration_Module::InitBankMemory();
        Declarations::GONOT = false;
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        box.clear();
        ZZZZZ::setQuestionBox(&box);
        dialogs.clear();
        FileDialogsHost::set(&dialogs);
        loop->clearSent();
        // The instrument has answered: slot writes go out, and the status line says so now, as
        // on the answer, so its one spoken "Connected" cannot fall into a test's texts later.
        N_o_t_e_s::ON_LINE = true;
        Module_MIDI::controller().SetOnLine();
        held.mime.reset();
        ProgramDrag::setRunner(&held);
        asked.clear();
        askYesNo = Services::askYesNo;
        Services::askYesNo = [this](const QString &q) {
            asked << q;
            return true;
        };
    }

    void cleanup()
    {
        ProgramDrag::setRunner(nullptr);
        Services::askYesNo = askYesNo;
        Module_V_I_M::SpeechON = false;
        Services::speechOn = [] { return false; };
    }

    // The form as created, from the one table, before the view opens.
    void formAsCreated()
    {
        VBANK_class v;
        const std::pair<QWidget *, QRect> places[] = {
            {v.BankSel_List(), kBankSel_List}, {v.PrgGrid(), kPrgGrid},         {v.PushEdit(), kPushEdit},
            {v.CatSel_List(), kCatSel_List},   {v.LibGrid(), kLibGrid},         {v.Stat(), kStat},
            {v.but_ARROW_LibtoCatx(), kArrowLibToCat}, {v.but_ARROW_toLib(), kArrowToLib},
            {v.but_ARROW_toBank(), kArrowToBank}, {v.CurCLab(), kCurCLab},     {v.NotifyT(), kNotifyT},
            {v.CatText(), kCatText},           {v.AutoLAA(), kAutoLAA},         {v.AutoBLD(), kAutoBLD},
        };
        for (const auto &[control, r] : places)
            QCOMPARE(control->geometry(), r);
        QCOMPARE(v.PushEdit()->text(), QStringLiteral("EDIT"));
        QVERIFY(v.CatSel_List()->isHidden() && v.CatText()->isHidden());
        QVERIFY(v.but_ARROW_toLib()->isHidden() && !v.but_ARROW_toLib()->isEnabled());
        QVERIFY(v.PrgGrid()->toolTip().endsWith(QStringLiteral("program\r\r")));
        QVERIFY(v.AutoLAA()->toolTip().contains(QStringLiteral("sent to automatically to")));
        QVERIFY(!v.TimerReq()->isActive());
        for (QLabel *l : {v.Stat(), v.CurCLab(), v.NotifyT()})
            QCOMPARE(l->text(), QStringLiteral("-"));
        for (int i = 0; i < VBANK_class::kCatBoxes; ++i) {
            CatBox_Class *b = v.CatBox(i);
            QCOMPARE(b->index(), i);
            QCOMPARE(b->pos(), QPoint(kCatBoxDesigns[i].left, kCatBoxDesigns[i].top));
            QCOMPARE(!b->isHidden(), i >= 1 && i <= 15);
            QCOMPARE(b->isEnabled(), i != 0);
        }
        QCOMPARE(v.CatBox(0)->geometry().bottom() + 1, -12);
        QVERIFY(!v.AutoLAA()->Value && !v.AutoBLD()->Value);
        QCOMPARE(v.CatToChange, qint64(0));
    }

    // Open: the library list and its label at 626, the arrows at -354, the category boxes
    // parked and hidden, the program list filling the height.
    void openLayout()
    {
        VBANK_class v;
        v.resize(VBANK_class::kWidth, VBANK_class::kHeight);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.LibGrid()->x(), 626);
        QCOMPARE(v.CurCLab()->x(), 626);
        QCOMPARE(v.but_ARROW_toLib()->x(), -354);
        QCOMPARE(v.but_ARROW_toBank()->x(), -354);
        QCOMPARE(v.PrgGrid()->height(), 600);
        for (int i = 0; i < VBANK_class::kUsedCatBoxes; ++i) {
            QCOMPARE(v.CatBox(i)->x(), -1000);
            QCOMPARE(v.CatBox(i)->y(), v.LibGrid()->y() + 23 * i);
            QVERIFY(v.CatBox(i)->isHidden());
        }
        QCOMPARE(v.CurCLab()->text(), NewLibrary_Module::PLIB().Cat_Label[size_t(NewLibrary_Module::PLIB().Current_Cat)]);
    }

    // Each box's events reach the view's one handler with the box's index.
    void categoryBoxesReachTheViewWithTheirIndex()
    {
        VBANK_class v;
        Library_Class &lib = NewLibrary_Module::PLIB();
        fillLibrary(7, 3);
        for (int i : {3, 7, 12}) {
            CatBox_Class::Host &h = v.CatBox(i)->host();
            h.Notify(QStringLiteral("Drag to "));
            QCOMPARE(v.NotifyT()->text(), QStringLiteral("Drag to ") + lib.Cat_Label[size_t(i)]);
            h.MouseDown_NUM();
            QCOMPARE(v.LibGrid()->Cur_MoveTo, qint64(i));
            QCOMPARE(h.GetCaption(), lib.Cat_Label[size_t(i)]);
            h.MouseDown_Name();
            QCOMPARE(lib.Current_Cat, qint64(i));
            QCOMPARE(h.getCurCat(), qint64(i));
        }
        QCOMPARE(v.CatBox(7)->host().getNumOfItems(), v.LibGrid()->fun_getCatSizeString(7));
    }

    // Bank list → program list → EDIT → the speech program view, each step spoken; Tab goes
    // along the tab order with the category list hidden.
    void keyboardChainAndItsTexts()
    {
        Declaration_Module::EVL_EDIT.SetNameA(QByteArray("Warm Pad"));
        fillLibrary(int(NewLibrary_Module::PLIB().Current_Cat), 2); // an empty list is hidden
        showBankView();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view()->BankSel_List()));
        QCOMPARE(SpeechRecorder::texts().last(), QStringLiteral("Bank List USER 1"));
        key(view()->BankSel_List(), Qt::Key_Down);
        QCOMPARE(SpeechRecorder::texts().last(), QStringLiteral("Bank USER 2"));
        QCOMPARE(Program_Module::Cur_SBn, qint64(1));
        key(view()->BankSel_List(), Qt::Key_H);
        QCOMPARE(SpeechRecorder::texts().last(), QStringLiteral("Press right arrow to select program."));
        key(view()->BankSel_List(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view()->PrgGrid()));
        QCOMPARE(SpeechRecorder::texts().last(), QStringLiteral("Program List"));
        key(view()->PrgGrid(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view()->PushEdit()));
        QCOMPARE(SpeechRecorder::texts().last(), QStringLiteral("Edit Warm Pad            "));
        key(view()->PushEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view()->LibGrid()));
        key(view()->LibGrid(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view()->PushEdit()));
        key(view()->PushEdit(), Qt::Key_Return);
        QCOMPARE(P3_FunctionsModule::Display_Type(), P3_FunctionsModule::kTypeEditor);
        QVERIFY(!view()->isVisible());
        auto *edit = qobject_cast<VEDIT_Class *>(w->V_EDIT());
        QVERIFY(edit && edit->isVisible());
        QCOMPARE(static_cast<QObject *>(QApplication::focusWidget()), static_cast<QObject *>(edit->GRP_LIST()));
        QCOMPARE(SpeechRecorder::texts().last(), QStringLiteral("Group MIXER"));
    }

    // A slot dragged onto another in the program list exchanges the two, each written to the
    // instrument with the other's old program; three programs of another list dropped on slot
    // 14 replace slots 14 and 15 after the question, the third falling off the end of the bank.
    void programListDrops()
    {
        for (int s = 0; s < 16; ++s)
            Declaration_Module::RA5_PROG(0, s).SetNameA(QByteArray("Slot ") + QByteArray::number(s));
        showBankView();
        view()->DISPLAY_BANK();
        ListBox_Prog_Class *prg = view()->PrgGrid();
        pressAndMove(prg, 2);
        QCOMPARE(ProgramDrag::tagOf(held.mime.get()), drag_Class_Prg::TagBank);
        loop->clearSent();
        deliver(prg->viewport(), held.mime.get(), {rowCentre(prg, 5), rowCentre(prg, 7)});
        QTRY_COMPARE(sentDumps(*loop), (QStringList{"F0 10 5A 02 00 07 Slot 2", "F0 10 5A 02 00 02 Slot 7"}));
        QTRY_COMPARE(Declaration_Module::RA5_PROG(0, 7).trimName(), QStringLiteral("Slot 2"));
        QTRY_COMPARE(Declaration_Module::RA5_PROG(0, 2).trimName(), QStringLiteral("Slot 7"));

        // Three slots of bank 5 from a bank grid of the bank list panel.
        List_Box_Class grid;
        grid.resize(300, 400);
        grid.routeAsBankGrid(5);
        grid.Populate_Bank(5);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        for (int r = 0; r < 3; ++r) {
            Declaration_Module::RA5_PROG(5, r).SetNameA(QByteArray("Other ") + QByteArray::number(r));
            grid.setRowSelected(r, true);
        }
        pressAndMove(&grid, 0);
        QCOMPARE(Miscellenous::DRAG_P().DRAG_COUNT(), 3);
        loop->clearSent();
        deliver(prg->viewport(), held.mime.get(), {rowCentre(prg, 14)});
        QCOMPARE(asked, QStringList{"Replace Presets: U-1 Prog 15 Slot 14... to  U-1 Prog 16 Slot 15?"});
        QTRY_COMPARE(sentDumps(*loop), (QStringList{"F0 10 5A 02 00 0E Other 0", "F0 10 5A 02 00 0F Other 1"}));
        QTRY_COMPARE(Declaration_Module::RA5_PROG(0, 15).trimName(), QStringLiteral("Other 1"));
        QTRY_COMPARE(Declaration_Module::RA5_PROG(0, 13).trimName(), QStringLiteral("Slot 13"));
    }

    // Only the live drag of this process drops: text from outside that reads like a library
    // drag, and the data of a library drag released elsewhere, send, add and move nothing on
    // the program list, the library list or a category box; a live one moves into the box.
    void onlyALiveDragDrops()
    {
        Library_Class &lib = NewLibrary_Module::PLIB();
        const int cat = int(lib.Current_Cat);
        fillLibrary(cat, 2);
        showBankView();
        view()->DISPLAY_CATS();
        pressAndMove(view()->LibGrid(), 0);
        Miscellenous::DRAG_P().dragEnded(); // released over the desktop
        QMimeData text;
        text.setText(QStringLiteral("drag lib  prg"));
        const QByteArray slot0 = Declaration_Module::RA5_PROG(0, 0).GetData();
        ListBox_Prog_Class *prg = view()->PrgGrid();
        loop->clearSent();
        for (const QMimeData *data : {static_cast<const QMimeData *>(&text), static_cast<const QMimeData *>(held.mime.get())}) {
            deliver(prg->viewport(), data, {rowCentre(prg, 0)});
            deliver(view()->LibGrid()->viewport(), data, {rowCentre(view()->LibGrid(), 1)});
            deliver(view()->CatBox(5), data, {QPoint(20, 10)});
        }
        QVERIFY(loop->sent().isEmpty());
        QVERIFY(asked.isEmpty());
        QTRY_COMPARE(Declaration_Module::RA5_PROG(0, 0).GetData(), slot0);
        QCOMPARE(lib.getCatSize(cat), qint64(2));
        QCOMPARE(lib.getCatSize(5), qint64(0));

        pressAndMove(view()->LibGrid(), 0);
        deliver(view()->CatBox(5), held.mime.get(), {QPoint(20, 10)});
        QCOMPARE(lib.getCatSize(5), qint64(1));
        QCOMPARE(lib.getCatSize(cat), qint64(1));
    }

    void libraryListSpeaksItsCategory()
    {
        Library_Class &lib = NewLibrary_Module::PLIB();
        lib.Cat_Label[3] = QStringLiteral("Bass");
        lib.Current_Cat = 3;
        fillLibrary(3, 12);
        showBankView();
        view()->DISPLAY_CATS();
        view()->LibGrid()->setFocus(Qt::TabFocusReason);
        QVERIFY(speechSettled());
        QCOMPARE(SpeechRecorder::texts().last(), QStringLiteral("Librarian List for Category Bass12 items"));
        // An empty category hides the list; its text is the handler's all the same.
        lib.ClearCat(3);
        view()->DISPLAY_CATS();
        view()->LibGrid_GotFocus();
        QVERIFY(speechSettled());
        QCOMPARE(SpeechRecorder::texts().last(), QStringLiteral("Librarian List for Category Bass empty"));
    }

    // Each of the bar's 40 commands has exactly one handler over the main window and the view.
    void everyCommandHasOneHandler()
    {
        showBankView();
        for (MenuItem *item : Menu_V_Bank::Menu_V_Bank().items()) {
            if (!item->isCommand())
                continue;
            const QList<const QObject *> owners = Menus::handlerOwners(w, item->Name());
            QVERIFY2(owners.size() == 1, qPrintable(item->Name()));
            const QObject *expected = item->Name() == QLatin1String("Help_HelpOnLine")
                ? static_cast<const QObject *>(view()) : static_cast<const QObject *>(w);
            QVERIFY2(owners.first() == expected, qPrintable(item->Name()));
        }
    }

    // Initialize writes the blank program into (3, 5) without a question; New Bank resets only
    // after "&NO" or a save that was written, and every view of the bank is repainted.
    void initializeAndNewBank()
    {
        showBankView();
        Program_Module::Cur_SBn = 3;
        Program_Module::Cur_SPr = 5;
        loop->clearSent();
        key(w, Qt::Key_I, Qt::ControlModifier);
        QTRY_COMPARE(loop->sent().size(), 1);
        const QByteArray dump = loop->sent().first();
        QCOMPARE(dump.size(), 4695);
        QCOMPARE(dump.left(6), QByteArray::fromHex("F0105A020305"));
        QVL_PROGRAM blank;
        blank.INITIALIZE();
        QCOMPARE(ZUV_Zip::UnPackData(dump), blank.GetData());
        QTRY_COMPARE(Declaration_Module::RA5_PROG(3, 5).GetData(), blank.GetData());
        QVERIFY(box.questions().isEmpty());

        for (int s = 0; s < 16; ++s)
            Declaration_Module::RA5_PROG(3, s).SetNameA(QByteArray("Keep ") + QByteArray::number(s));
        // A second view of bank 3, as the bank list panel shows it in the program bank browser:
        // it must be repainted when the bank is reset from here.
        List_Box_Class grid;
        grid.resize(300, 400);
        grid.Populate_Bank(3);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        BankListViews::hosts().browserVisible = [] { return true; };
        BankListViews::hosts().bankGrid = [&grid](int bank) { return bank == 3 ? &grid : nullptr; };
        TestSupport::PaintSpy paints(grid.viewport());
        QList<int> redrawn;
        Services::updateProgramBanks = [&redrawn](int bank) {
            redrawn << bank;
            NewLibrary_Module::UpdateProgramBanks(bank);
        };
        loop->clearSent();
        MenuItem *newBank = Menus::item(w, QStringLiteral("Bank_NewBank"));
        QVERIFY(newBank);
        box.push(QuestionBox::Ok);
        dialogs.push(QString()); // the save dialog cancelled
        Menus::choose(w, *newBank);
        QTRY_COMPARE(Declaration_Module::RA5_PROG(3, 9).trimName(), QStringLiteral("Keep 9"));
        QVERIFY(redrawn.isEmpty());
        QTest::qWait(20);
        paints.paints = 0;
        box.push(QuestionBox::No);
        Menus::choose(w, *newBank);
        QTRY_VERIFY(paints.paints > 0);
        const QString q = QStringLiteral("Would you like to save changes to the  RIR-5  Bank?");
        QCOMPARE(box.questions(), (QStringList{q, q}));
        for (int s = 0; s < 16; ++s)
            QTRY_COMPARE(Declaration_Module::RA5_PROG(3, s).GetData(), blank.GetData());
        QCOMPARE(redrawn, QList<int>{3});
        QVERIFY(loop->sent().isEmpty());
        Services::updateProgramBanks = [](int) {};
        BankListViews::reset();
    }

    void screenshot()
    {
        Library_Class &lib = NewLibrary_Module::PLIB();
        fillLibrary(int(lib.Current_Cat), 5);
        for (int s = 0; s < 16; ++s)
            Declaration_Module::RA5_PROG(0, s).SetNameA(QByteArray("Program ") + QByteArray::number(s + 1));
        showBankView();
        view()->DISPLAY_BANK();
        view()->DISPLAY_CATS();
        QTest::qWait(50);
        const QString file = TestSupport::outputDir() + QStringLiteral("/speech-bank-view.png");
        QVERIFY(w->grab().save(file));
    }
};

RIR5_QTEST(SpeechBankViewTest)
#include "SpeechBankView_qtest.moc"
