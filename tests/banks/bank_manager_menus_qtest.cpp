// The bank manager's menu bar and commands: the captions the window sets, one table over every
// handler with the routines behind them replaced by recorders, and the commands that change the
// bank memory (New Bank, Initialize) against the simulated instrument.
#include "BankManagerFixture.h"

#include "core/Services.h"
#include "menus/ui/Menus.h"
#include "midi/N_o_t_e_s.h"
#include "core/QuestionBox.h"
#include "sysex/SysexHooks.h"
#include "support/QtTestMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using namespace BankManagerFixture;

// Commands are mostly chosen by item name, and their effect is read back from the recorded calls,
// the scripted boxes, the bank memory and the messages that reached the loopback port. The port
// and the instrument are started once for the run, while each test gets its own window. The bank
// memory and the current bank and program are globals, so a test that depends on a position sets
// it before choosing a command.
class BankManagerMenusTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    SimInstrument *sim = nullptr;
    P_BANK::Window *w = nullptr;
    // Answers are queued with push before the command that asks for them; the texts shown are read
    // back through questions() and notices().
    ScriptedQuestionBox box;
    ScriptedFileDialogs dialogs;
    // One text per recorded call, the routine's name followed by its arguments, so that a table
    // row can state the expected call as a plain string.
    QStringList calls;
    // The global redraw callback as init() found it. newBank() puts in a lambda that refers to a
    // local list, so cleanup() has to put this one back.
    std::function<void(int)> keptUpdate;

    // A misspelt name ends the whole run through qFatal, so callers may use the reference without
    // a check.
    MenuItem &item(const char *name)
    {
        MenuItem *i = Menus::item(w, QLatin1String(name));
        if (!i)
            qFatal("no menu item %s", name);
        return *i;
    }

    // Every routine behind the commands records its call instead of running.
    void recordCalls()
    {
        P_BANK::Hooks &h = P_BANK::hooks();
        // Each hook below holds its own copy of this lambda, since the local one is gone by the
        // time a command runs. The copy holds only the pointer to the test object and appends to
        // its list.
        auto rec = [this](const QString &text) { calls << text; };
        h.loadBank = [rec](int b) { rec(QStringLiteral("loadBank %1").arg(b)); };
        h.saveBank = [rec](int b) { rec(QStringLiteral("saveBank %1").arg(b)); };
        h.receiveBank = [rec](int b) { rec(QStringLiteral("receiveBank %1").arg(b)); };
        h.transmitBank = [rec](int b) { rec(QStringLiteral("transmitBank %1").arg(b)); };
        h.loadAllData = [rec] { rec(QStringLiteral("loadAllData")); };
        h.saveAllData = [rec] { rec(QStringLiteral("saveAllData")); };
        h.loadFactoryPresets = [rec] { rec(QStringLiteral("loadFactoryPresets")); };
        h.showSearch = [rec] { rec(QStringLiteral("showSearch")); };
        h.showAbout = [rec] { rec(QStringLiteral("showAbout")); };
        h.osUpdater = [rec] { rec(QStringLiteral("osUpdater")); };
        h.openUrl = [rec](const QString &u) { rec(QStringLiteral("openUrl ") + u); };
        // The name stands in quotes so that an empty one still shows: an empty name with 15, 98
        // and 0 gives "fileLoad 15 '' 98 0".
        h.fileLoad = [rec](int k, const QString &n, int t, int s) {
            rec(QStringLiteral("fileLoad %1 '%2' %3 %4").arg(k).arg(n).arg(t).arg(s));
        };
        h.fileSave = [rec](int k, const QString &n, int s) { rec(QStringLiteral("fileSave %1 '%2' %3").arg(k).arg(n).arg(s)); };
        h.organizeEdit = [rec](int t) { rec(QStringLiteral("organizeEdit %1").arg(t)); };
        h.accessPRO = [rec](int c, int a, int b) { rec(QStringLiteral("accessPRO %1 %2 %3").arg(c).arg(a).arg(b)); };
        h.editorsListMenu = [rec](const QString &n) { rec(QStringLiteral("editorsListMenu ") + n); };
        // The bank commands of the table pass the current bank and program as the last two
        // arguments: bank 5 and program 9 give "programListMenu 11 5 9".
        h.programListMenu = [rec](int a, qint64 b, qint64 s) {
            rec(QStringLiteral("programListMenu %1 %2 %3").arg(a).arg(b).arg(s));
        };
        h.showMainWindow = [rec] { rec(QStringLiteral("showMainWindow")); };
        h.midiSetup = [rec] { rec(QStringLiteral("midiSetup")); };
        h.seqPlay = [rec] { rec(QStringLiteral("seqPlay")); };
        h.seqRecord = [rec] { rec(QStringLiteral("seqRecord")); };
        h.arpOnOff = [rec] { rec(QStringLiteral("arpOnOff")); };
        h.viewMode = [rec](int m) { rec(QStringLiteral("viewMode %1").arg(m)); };
    }

private slots:
    void initTestCase()
    {
        // The simulated instrument comes back through the second argument. If the port is missing,
        // the check below fails and Qt Test runs none of the tests.
        loop = startMidi(this, sim);
        QVERIFY(loop);
    }

    void init()
    {
        w = &freshBankManager(box, dialogs);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        // Activation arrives through the event loop and selects a bank row, which the Bank_Rename
        // row of everyCommand() relies on. Without this wait the selection could come in the
        // middle of a test.
        QTRY_VERIFY(w->isActiveWindow());
        calls.clear();
        // Cleared only after the window is up, so that anything sent while it opened is not
        // counted against the test.
        loop->clearSent();
        keptUpdate = Services::updateProgramBanks;
    }

    void cleanup()
    {
        // Qt Test calls this after a failed test too, so a replaced callback does not reach the
        // next one.
        closeBankManager();
        Services::updateProgramBanks = keptUpdate;
    }

    // The captions the window's open and its bank display set, and the hidden speech switch.
    void captionsFollowTheBank()
    {
        QVERIFY(!item("OptionsSpeechEnable").Visible());
        QStringList options;
        // The menu's own actions are looked at as well as the item's property. The visible
        // "V-Piano" entry proves that the list was really filled, so the missing speech entry
        // means something.
        for (QAction *a : Menus::menu(item("Options"))->actions())
            if (a->isVisible())
                options << a->text();
        QVERIFY(!options.contains(QStringLiteral("Speech Enable ON/OFF")));
        QVERIFY(options.contains(QStringLiteral("V-Piano")));
        QCOMPARE(item("File_LoadAll").Text(), QStringLiteral("Load All RIR-5 Data"));
        QCOMPARE(item("File_SaveAll").Text(), QStringLiteral("Save All RIR-5 Data"));
        QCOMPARE(item("Librarian_LoadFile").Text(), QStringLiteral("Load RIR-5 File"));
        // Buttons count from 0 and captions from 1, so button 2 gives "USER 3".
        click(w->ButB(2));
        QCOMPARE(item("Bank_LoadUserBank").Text(), QStringLiteral("Load to Bank USER 3"));
        QCOMPARE(item("Bank_SaveUserBank").Text(), QStringLiteral("Save Bank USER 3"));
        QCOMPARE(item("MIDI_ReceiveUserBank").Text(), QStringLiteral("Receive Bank USER 3"));
        QCOMPARE(item("MIDI_TransmitUserBank").Text(), QStringLiteral("Transmit Bank USER 3"));
        // The caption has to reach the QAction too, since that is what the menu shows.
        QCOMPARE(Menus::action(item("Bank_SaveUserBank"))->text(), QStringLiteral("Save Bank USER 3"));
    }

    // Every handler, chosen through the menu system with bank 5 and program 9 current: the
    // routine it calls with its arguments (or what it does itself), and its result.
    void everyCommand()
    {
        recordCalls();
        Program_Module::Cur_SBn = 5;
        Program_Module::Cur_SPr = 9;
        // The two globals were written directly, so the window has to be told to show bank 5
        // before its commands are chosen.
        w->DISPLAY_BANK();
        const struct
        {
            const char *name;
            // Empty when the handler must call none of the replaced routines.
            const char *call;
            bool result;
        } rows[] = {
            {"File_LoadAll", "loadAllData", true},
            {"File_SaveAll", "saveAllData", true},
            {"File_LoadSysexFile", "fileLoad 15 '' 98 0", true},
            {"File_SaveAllBanksasSysexFile", "fileSave 15 '' 98", true},
            {"File_LoadFactoryPresets", "loadFactoryPresets", true},
            {"File_ProgramBanks", "organizeEdit 1", false},
            {"File_PhantomProgramBanks", "accessPRO 508 0 0", false},
            {"Bank_Copy", "", false},
            {"Bank_Paste", "", true},
            {"Bank_Rename", "programListMenu 9 5 9", false}, // the activation selected a row
            {"Bank_EditProgramFromBank", "programListMenu 11 5 9", false},
            {"Bank_LoadUserBank", "loadBank 5", true},
            {"Bank_SaveUserBank", "saveBank 5", false},
            {"Bank_Search", "showSearch", true},
            {"Librarian_Copy", "", false},
            {"Librarian_Paste", "", true},
            {"Librarian_Cut", "", false},
            {"Librarian_Delete", "", true},
            {"Librarian_EditProgramFromLib", "", true}, // no row selected
            {"Librarian_Rename", "", false},
            {"Librarian_New", "", false},
            {"Librarian_ClearCategory", "", false},
            {"Librarian_LoadFile", "", true},
            {"Librarian_Save", "", true},
            {"Librarian_LoadSingleProgram", "programListMenu 15 0 0", true},
            {"Librarian_LoadFromUserBank", "", true},
            {"Librarian_AddTopOffspring", "", false},
            {"MIDI_MidiSetup", "midiSetup", false},
            {"MIDI_GlobalSettings", "organizeEdit 6", true},
            {"MIDI_ReceiveUserBank", "receiveBank 5", false},
            {"MIDI_TransmitUserBank", "transmitBank 5", false},
            {"SequencerSequencerPlay", "seqPlay", true},
            {"SequencerSequencerRecord", "seqRecord", true},
            {"SequencerArpOnOff", "arpOnOff", true},
            {"Generator_Genetics", "accessPRO 503 0 0", true},
            {"Generator_Morpher", "organizeEdit 3", true},
            {"ViewExpanded", "viewMode 0", true},
            {"ViewNameOnly", "viewMode 1", true},
            {"ViewNamesandCategory", "viewMode 2", true},
            {"Options_Piano", "editorsListMenu Piano", false},
            {"Options_XYPad", "editorsListMenu Pad", true},
            {"Help_About", "showAbout", true},
            {"Help_HelpOnLine", "openUrl http://www.example.org/rir5/guide", false},
            {"HelpEditorHomePage", "openUrl http://www.example.org/rir5", true},
            {"Help_OSUpdate", "osUpdater", false},
        };
        // All rows run in order on the same window, so a row sees the state left by the rows
        // before it; take care when inserting or moving one.
        for (const auto &r : rows) {
            calls.clear();
            const bool result = Menus::choose(w, item(r.name));
            QVERIFY2(result == r.result, r.name);
            // An empty text becomes an empty list, not a list holding one empty string, which
            // could never equal "no calls". Comparing whole lists also catches a routine that is
            // called twice.
            const QStringList expected = *r.call ? QStringList{QString::fromLatin1(r.call)} : QStringList();
            QVERIFY2(calls == expected, qPrintable(QString::fromLatin1(r.name) + QStringLiteral(": ") + calls.join(u';')));
        }
        // Questions and notices of the library commands on an empty library and bank.
        QVERIFY(box.notices().contains(QStringLiteral("Nothing to save.")));
        QVERIFY(box.notices().contains(QStringLiteral("Nothing to paste!")));
        QVERIFY(box.questions().contains(QStringLiteral("Sort bank programs into corresponding library categories?")));
        // Even the transmit and receive rows send nothing, because their routines were replaced by
        // recorders.
        QVERIFY(loop->sent().isEmpty());
        QVERIFY(!Menus::isEnabledIn(w, item("OptionsSpeechEnable")));

        // Quit only hides the window.
        QCOMPARE(Menus::choose(w, item("File_Quit")), false);
        QVERIFY(w->isHidden());
        QCOMPARE(P_BANK::instance(), w);
    }

    // New Bank: the question; "&NO" blanks the 16 slots, sends nothing and redraws the bank
    // everywhere; "&Cancel", and "&OK" with the save dialog cancelled, change nothing.
    void newBank()
    {
        Program_Module::Cur_SBn = 2;
        // Every slot gets a name of its own, "Keep 0" to "Keep 15", so a kept slot can be told
        // from a blanked one.
        for (int s = 0; s < 16; ++s)
            Declaration_Module::RA5_PROG(2, s).SetNameA(QByteArray("Keep ") + QByteArray::number(s));
        QList<int> redrawn;
        Services::updateProgramBanks = [&redrawn](int bank) { redrawn << bank; };
        QVL_PROGRAM blank;
        blank.INITIALIZE();

        box.push(QuestionBox::Cancel);
        QCOMPARE(Menus::choose(w, item("Bank_NewBank")), false);
        box.push(QuestionBox::Ok);
        // An empty path stands for the cancelled save dialog that follows "&OK".
        dialogs.push(QString());
        QCOMPARE(Menus::choose(w, item("Bank_NewBank")), false);
        // One dialog after two rounds: "&Cancel" opened none.
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(dialogs.shown().first().suggested.startsWith(QStringLiteral("USER 3")));
        QTRY_COMPARE(Declaration_Module::RA5_PROG(2, 7).trimName(), QStringLiteral("Keep 7"));
        QVERIFY(redrawn.isEmpty());

        box.push(QuestionBox::No);
        QCOMPARE(Menus::choose(w, item("Bank_NewBank")), false);
        const QString q = QStringLiteral("Would you like to save changes to the  RIR-5  Bank?");
        // One question for each of the three rounds, the same text each time, including its double
        // space.
        QCOMPARE(box.questions(), (QStringList{q, q, q}));
        for (int s = 0; s < 16; ++s)
            QTRY_COMPARE(Declaration_Module::RA5_PROG(2, s).GetData(), blank.GetData());
        // The bank is redrawn once, not once per slot, although 16 slots change.
        QCOMPARE(redrawn, (QList<int>{2}));
        QVERIFY(loop->sent().isEmpty());
    }

    // Bank ▸ Initialize at (3, 7): one program dump of the blank program into that slot.
    void initializeWritesTheBlankProgram()
    {
        Program_Module::Cur_SBn = 3;
        Program_Module::Cur_SPr = 7;
        QCOMPARE(Menus::choose(w, item("Bank_Initialize")), false);
        // The dump may leave after the command has returned, so the test waits for it before
        // reading it.
        QTRY_COMPARE(loop->sent().size(), 1);
        const QByteArray dump = loop->sent().first();
        QCOMPARE(dump.size(), 4695);
        // The last two of these bytes are the bank and the slot, 03 and 07.
        QCOMPARE(dump.left(6), QByteArray::fromHex("F0105A020307"));
        // The cast matters where char is signed: the byte is then -9 and would not equal the int
        // 0xF7, which is 247.
        QCOMPARE(dump.back(), char(0xF7));
        QVL_PROGRAM blank;
        blank.INITIALIZE();
        QCOMPARE(ZUV_Zip::UnPackData(dump), blank.GetData());
    }

    // Off line, or an output that refuses the dump: Initialize tells why and the slot keeps its
    // program.
    void initializeThatCannotBeWrittenIsToldAndChangesNothing_data()
    {
        QTest::addColumn<bool>("onLine");
        QTest::newRow("off line") << false;
        QTest::newRow("output refuses") << true;
    }
    void initializeThatCannotBeWrittenIsToldAndChangesNothing()
    {
        QFETCH(bool, onLine);
        if (!onLine)
            N_o_t_e_s::reset();
        // Only the "output refuses" row makes sending fail; the other row has already been taken
        // off line above.
        loop->setSendFails(onLine);
        Program_Module::Cur_SBn = 3;
        Program_Module::Cur_SPr = 7;
        Declaration_Module::RA5_PROG(3, 7).SetNameA(QByteArray("Keep Me"));
        // All the program's data is kept, not just its name, so a partial change would show as
        // well.
        const QByteArray before = Declaration_Module::RA5_PROG(3, 7).GetData();
        box.clear();
        QCOMPARE(Menus::choose(w, item("Bank_Initialize")), false);
        // Told once the output told that the dump did not leave; the slot keeps its program.
        QTRY_COMPARE(box.notices().size(), 1);
        loop->setSendFails(false);
        QVERIFY(loop->sent().isEmpty());
        QCOMPARE(Declaration_Module::RA5_PROG(3, 7).GetData(), before);
        // Both numbers count from 1 in the notice: bank 3 is "U-4" and slot 7 is "08".
        QVERIFY2(box.notices().first().startsWith(QStringLiteral("U-4 08 was not written: ")), qPrintable(box.notices().first()));
    }

    // A category renamed in its box shows in the box, the current-category label and the
    // browser's category button.
    void renamedCategoryShowsEverywhere()
    {
        NewLibrary_Module::PLIB().Current_Cat = 5;
        w->DISPLAY_CATS();
        QString browser;
        P_BANK::hooks().setBrowserCategoryCaption = [&browser](qint64 cat, const QString &name) {
            browser = QString::number(cat) + QLatin1Char(' ') + name;
        };
        // Names the box that the rename field belongs to, so it has to be set before the field is
        // shown.
        w->CatToChange = 5;
        w->CatText_Show();
        // The caption must end up as exactly "Wobble", so the typed text has to replace the old
        // name, not follow it.
        QTest::keyClicks(w->CatText(), QStringLiteral("Wobble"));
        QTest::keyClick(w->CatText(), Qt::Key_Return);
        QCOMPARE(w->CatBox_GetCaption(5), QStringLiteral("Wobble"));
        QCOMPARE(w->CurCLab()->text(), QStringLiteral("Wobble"));
        QCOMPARE(browser, QStringLiteral("5 Wobble"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
RIR5_QTEST(BankManagerMenusTest)
#include "bank_manager_menus_qtest.moc"
