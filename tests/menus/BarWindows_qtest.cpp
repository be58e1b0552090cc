// Each window's bar in a small test window, served as its window will serve it: which commands
// come alive, the bare keys of the sequencer bar, Clock Divide staying dead, the phantom bar's
// labels and views (hidden items keep their keys), and the loader and saver closing alone.
#include "MenuTestKit.h"

#include "menus/MenuAppSx.h"
#include "menus/MenuPst.h"
#include "menus/MenuSeqBar.h"
#include "menus/MenuSeqTemplBar.h"
#include "menus/Menu_Phantom.h"
#include "support/QtTestMain.h"

#include <QPointer>

using namespace MenuTestKit;

namespace {

// Registers a recording handler under each name (index form: it records "name index").
void serve(QWidget *window, const QStringList &names, QStringList &ran)
{
    // The handler keeps its own copy of the name, since the loop's reference ends with each round,
    // but only a reference to ran. The list must therefore outlive any key press or choice made on
    // the window.
    for (const QString &name : names) {
        Menus::addIndexHandler(window, name, [&ran, name](int index) {
            ran << QStringLiteral("%1 %2").arg(name).arg(index);
            return true;
        });
    }
}

// Walks the bar's items in bar order and keeps the names whose action is enabled, so the result
// can be compared with a served list as a sequence. Members of an array share one name and appear
// once. One enabled member is enough to list the name, so a single dead member has to be checked
// by its Index.
QStringList enabledCommands(QWidget *window)
{
    QStringList out;
    for (MenuItem *item : Menus::menuBar(window)->items()) {
        if (item->isCommand() && Menus::action(*item)->isEnabled() && !out.contains(item->Name()))
            out << item->Name();
    }
    return out;
}

} // namespace

// Every test puts a bar on a plain QMainWindow, registers handlers for that window and then reads
// enabled states or sends keys. The counter stands in for the application's quit.
class BarWindowsTest : public QObject
{
    Q_OBJECT

    int quits = 0;

private slots:
    // Qt Test calls this before each test function, so no count carries over from the test before.
    void init()
    {
        quits = 0;
        // Replaces the quit path with a counter, so that a Ctrl+Q which no window handles can be
        // counted while the test process keeps running.
        Menus::quitApplication() = [this] { ++quits; };
    }

    void theSequencerWindowsSingleKeysReachTheirCommands()
    {
        QMainWindow seq;
        Menus::setMenuBar(&seq, MenuSeqBar::MenuSeqBar());
        QStringList ran;
        // Written in bar order, because the enabled commands are compared as a sequence and not as
        // a set.
        const QStringList served{"MIDIMIDISetup", "MIDIGlobalSettings", "MIDIReceiveCurrentProgram",
                                 "MIDITransmitCurrentProgram", "MIDIWriteProgram", "SequencerSequencerPlay",
                                 "SequencerSequencerRecord", "SequencerSelectTrack1", "SequencerSelectTrack2",
                                 "SequencerSelectTrack3", "SequencerSelectTrack4", "SequencerSelectTrack5",
                                 "SequencerScrollLeft", "SequencerScrollRight", "SequencerScrollUp", "SequencerScrollDown"};
        // FileClose and SequencerClockDivide get handlers too, yet neither may turn up among the
        // enabled commands checked below.
        serve(&seq, served + QStringList{"FileClose", "SequencerClockDivide"}, ran);
        QVERIFY(activate(seq));
        // FileQuit leads the expected list although no handler was registered for it: quitting has
        // the application's own path to fall back on.
        QCOMPARE(enabledCommands(&seq), QStringList{"FileQuit"} + served);

        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_1, {}}, {Qt::Key_5, {}}, {Qt::Key_BracketLeft, {}}, {Qt::Key_BracketRight, {}},
            {Qt::Key_Minus, {}}, {Qt::Key_Equal, {}}, {Qt::Key_F3, {}}, {Qt::Key_F3, Qt::ShiftModifier},
            {Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier}, // not a key of this bar
            {Qt::Key_W, Qt::ControlModifier}, {Qt::Key_G, Qt::ControlModifier}};
        // The keys go out one at a time in table order, so the order of the records also shows
        // which key ran which command.
        for (const auto &[key, modifiers] : keys)
            QTest::keyClick(&seq, key, modifiers);
        // Eleven presses leave ten records, because Ctrl+Shift+F3 matches nothing. The 0 after
        // each name is the index handed to the handler for these commands.
        QCOMPARE(ran, (QStringList{"SequencerSelectTrack1 0", "SequencerSelectTrack5 0", "SequencerScrollLeft 0",
                                   "SequencerScrollRight 0", "SequencerScrollUp 0", "SequencerScrollDown 0",
                                   "SequencerSequencerPlay 0", "SequencerSequencerRecord 0", "MIDIWriteProgram 0",
                                   "MIDIGlobalSettings 0"}));
        // No quit handler here: Ctrl+Q is the application's quit.
        QTest::keyClick(&seq, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quits, 1);
    }

    void theTemplateWindowLeavesClockDivideDead()
    {
        QMainWindow templ;
        Menus::setMenuBar(&templ, MenuSeqTemplBar::MenuSeqTemplBar());
        QStringList ran;
        // SequencerClockDivide is left out on purpose: here the item has no handler, where the
        // sequencer window's test gives it one.
        const QStringList served{"FileLoadSequencerTemplate", "FileSaveSequencerTemplates", "LoadfromUSER",
                                 "LoadfromFACTORY", "FileImportDURO5Sequences", "FileExit", "EditAddCurrent",
                                 "EditCopySequence", "EditPasteSequence", "EditDeleteSequence", "EditClearAll",
                                 "SequencerShowSequencer", "SequencerSequencerPlay", "SequencerSequencerRecord",
                                 "SequencerSend"};
        serve(&templ, served, ran);
        QVERIFY(activate(templ));
        // The whole list has to match, so a live quit item or a live clock divide would fail here
        // as well.
        QCOMPARE(enabledCommands(&templ), served);
        // Asked for by Index 1, the member this test needs to find disabled.
        QVERIFY(!actionOf(&templ, QStringLiteral("SequencerClockDivide"), 1)->isEnabled());
        QTest::keyClick(&templ, Qt::Key_F5, Qt::ControlModifier);
        QTest::keyClick(&templ, Qt::Key_F9);
        QVERIFY(Menus::choose(&templ, *Menus::item(&templ, QStringLiteral("LoadfromFACTORY"), 15)));
        // Two records from three actions: Ctrl+F5 shows the sequencer, F9 leaves nothing, and the
        // choice of member 15 arrives with its own number.
        QCOMPARE(ran, (QStringList{"SequencerShowSequencer 0", "LoadfromFACTORY 15"}));
        QMenu *user = Menus::menu(*Menus::item(&templ, QStringLiteral("FileLoadfromUSERBank")));
        // Sixteen entries, with the one at position 9, the tenth, labelled A instead of 10.
        QCOMPARE(user->actions().size(), 16);
        QCOMPARE(user->actions().at(9)->text(), QStringLiteral("USER A"));
    }

    void thePhantomWindowLabelsItsBanksAndItsHiddenItemsKeepTheirKeys()
    {
        QMainWindow phantom;
        MenuBar &bar = Menu_Phantom::Menu_Phantom();
        Menus::setMenuBar(&phantom, bar);
        QStringList ran;
        serve(&phantom, {"EditNewCollection", "FileLoadBankCollectionFile", "FileSaveBankCollectionFile",
                         "LoadBankFromFromFile", "UserBankBank", "LoadFromGeneticsTopOffSpring", "ExportBankSyx",
                         "FileClose", "EditAddCurrentProgram", "EditAddIntializedbank", "EditClearBank", "EditCopyX",
                         "EditPaste", "DumptoUserBank", "EditInitialize", "EditRename"},
              ran);
        // The window's open, then the factory-bank view.
        Menu_Phantom::labelBanks(bar);
        // False selects the factory-bank view, which hides entries of the File and Edit menus. The
        // handlers registered above stay in place.
        Menu_Phantom::followView(bar, false);
        QVERIFY(activate(phantom));

        QMenu *file = Menus::menu(*bar.Child(QStringLiteral("FileMenu")));
        QMenu *edit = Menus::menu(*bar.Child(QStringLiteral("EditMenu")));
        // Only visible entries are listed, so these short lists show what the view has hidden.
        QCOMPARE(texts(file), (QStringList{"Export Bank as SysEx File ", "-", "Close"}));
        QCOMPARE(texts(edit), (QStringList{"Copy Program", "Initialize"}));
        QMenu *dumpFactory = Menus::menu(*bar.find(QStringLiteral("MIDIDumptoFactory")));
        QCOMPARE(dumpFactory->actions().first()->text(), QStringLiteral("Bank F-1"));
        QCOMPARE(dumpFactory->actions().last()->text(), QStringLiteral("Bank F-G"));
        // The blank entry shows and cannot be chosen.
        QVERIFY(!actionOf(&phantom, QStringLiteral("UntitledMenu7"))->isEnabled());

        QTest::keyClick(&phantom, Qt::Key_V, Qt::ControlModifier); // hidden Paste
        QTest::keyClick(&phantom, Qt::Key_A, Qt::ControlModifier); // hidden Add Current Program
        QTest::keyClick(&phantom, Qt::Key_G, Qt::ControlModifier); // in the hidden submenu
        QVERIFY(Menus::choose(&phantom, *bar.find(QStringLiteral("DumptoUserBank"), 31)));
        QVERIFY(Menus::choose(&phantom, *bar.find(QStringLiteral("UserBankBank"), 16)));
        // The three keys belong to entries that are out of sight and still run. The two choices
        // come back as 31 and 16, the numbers they were picked by.
        QCOMPARE(ran, (QStringList{"EditPaste 0", "EditAddCurrentProgram 0", "LoadFromGeneticsTopOffSpring 0",
                                   "DumptoUserBank 31", "UserBankBank 16"}));

        // Going back to the other view must bring the entries back in the same QMenu objects: File
        // grows from 3 to 8 and Edit from 2 to 7.
        Menu_Phantom::followView(bar, true);
        QCOMPARE(texts(file).size(), 8);
        QCOMPARE(texts(edit).size(), 7);
    }

    void theLoaderAndTheSaverCloseAloneOnCtrlQ()
    {
        // Stays open during both rounds, so the last check can tell a window that closed alone
        // from an application that quit.
        QMainWindow stays;
        Menus::setMenuBar(&stays, MenuSeqBar::MenuSeqBar());
        stays.show();
        for (MenuBar *bar : {&MenuPst::MenuPst(), &MenuAppSx::MenuAppSx()}) {
            // The pointer turns null once the window is destroyed, which is how the test sees the
            // close. With WA_DeleteOnClose Qt deletes the window itself, so nothing here may
            // delete it.
            QPointer<QMainWindow> window = new QMainWindow;
            window->setAttribute(Qt::WA_DeleteOnClose);
            Menus::setMenuBar(window, *bar);
            Menus::addHandler(window.data(), QStringLiteral("FileQuit"), [window] { window->close(); return true; });
            QVERIFY(activate(*window));
            QTest::keyClick(window.data(), Qt::Key_Q, Qt::ControlModifier);
            // Deletion is deferred to the event loop, so the check has to keep processing events
            // until it has happened.
            QTRY_VERIFY(window.isNull());
        }
        // Had either window's Ctrl+Q gone on to the application's quit, the counter would no
        // longer be zero.
        QCOMPARE(quits, 0);
        QVERIFY(stays.isVisible());
    }
};

RIR5_QTEST(BarWindowsTest)
#include "BarWindows_qtest.moc"
