// The main window's commands against a simulated instrument over the loopback port, with real
// keys: the edit-buffer request and its answer, the edit-buffer dump, the voice switches; the
// handler table; the bank-slot menu; the rename dialog; the transmit plans; the status strip.
#include "WindowFixture.h"

#include "core/Program_Module.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "mainwindow/ModPop.h"
#include "mainwindow/StatWin.h"
#include "mainwindow/renwin.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MidiHooks.h"
#include "menus/MenuEdit.h"
#include "menus/ui/Menus.h"
#include "mainwindow/RenameDialogSteps.h"
#include "midi/N_o_t_e_s.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"
#include "transfer/Transmit_Support.h"
#include "transfer/TransmitRun.h"
#include "widgets/PopupMenu.h"
#include "support/QtTestMain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// INITIALIZE comes first and the name last, so the name given here is the one that stays. Programs
// from this helper start from the same blank state, and the tests tell them apart by name.
QVL_PROGRAM named(const char *name)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    p.SetNameA(QByteArray(name));
    return p;
}

// Builds the four MIDI controller messages of one NRPN change on the first channel: parameter high
// and low seven bits, then value high and low seven bits. For nrpn(31, 1) that is B0 63 00, B0 62
// 1F, B0 06 00, B0 26 01. Both arguments must lie in 0 to 16383, or the high part no longer fits a
// seven-bit data byte.
QByteArray nrpn(int parameter, int value)
{
    return QByteArray::fromHex("B063") + char(parameter >> 7) + QByteArray::fromHex("B062") + char(parameter & 0x7F)
           + QByteArray::fromHex("B006") + char(value >> 7) + QByteArray::fromHex("B026") + char(value & 0x7F);
}

} // namespace

class EditorCommandsTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    // Points at the fixture's current window and is set anew before each test and data row. A test
    // that asks for another fresh window must reassign it, as the wiring test does.
    EditX::Window *w = nullptr;

private slots:
    // Runs once before the tests; when the check fails, Qt Test runs none of them, so the tests
    // use loop without a null check. The one transport serves the whole run, which is why its
    // state is reset around each test.
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
    }

    // Qt Test calls this before each test function and again before each data row, so rows do not
    // see one another's messages or failure settings.
    void init()
    {
        w = &WindowFixture::freshWindow();
        w->activateWindow();
        // Qt matches window shortcuts only in the active window, so the Ctrl keys of the tests
        // need this wait to have succeeded.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Cleared after the window is up, so that the message counts in the tests start at zero
        // whatever was sent before.
        loop->clearSent();
        loop->setSendFails(false);
        loop->setLost({});
        N_o_t_e_s::ON_LINE = true;   // the instrument has answered
    }

    // Runs after a failed test too. A failing QCOMPARE returns from the test at once, so a reset
    // written at the test's own end would be skipped.
    void cleanup()
    {
        ZUV_MIDI_Module::clearFollowUps();
        // The scripted boxes are locals of the tests and are gone by now; the global pointer must
        // not outlive them into the next test.
        ZZZZZ::setQuestionBox(nullptr);
        loop->setSendFails(false);
        loop->setLost({});
    }

    void theEditBufferIsAskedForAndSentByKeysAndPanelCommands()
    {
        // Ctrl+R: the bare request; the instrument's answer becomes the edit program.
        // Each goes out from the event loop, handed over by the command and told once it left.
        QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
        // QTRY_COMPARE keeps the event loop running until the value matches or its time is up. A
        // plain QCOMPARE would look before the queued message has left.
        QTRY_COMPARE(loop->sent().size(), 1);
        QCOMPARE(TestSupport::hex(loop->sent().first()), QStringLiteral("F0 10 5A 06 F7"));
        const QVL_PROGRAM answer = named("Answered Program");
        // The injected bytes come from the program's own formatter, so the name can arrive in
        // EVL_EDIT only if formatting and parsing agree.
        QVERIFY(loop->inject(MidiTransport::Input::Instrument, ZZZZZ::Format_T5_PROGRAM_Edit(answer)));
        QTRY_COMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Answered Program"));

        // The request from Ctrl+R is still in the record; without clearing it, first() would go on
        // showing that message instead of the dump.
        loop->clearSent();
        QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
        QTRY_COMPARE(loop->sent().size(), 1);
        QCOMPARE(loop->sent().first().size(), 4693);
        QCOMPARE(TestSupport::hex(loop->sent().first().left(4)), QStringLiteral("F0 10 5A 03"));

        // The panel's Receive and Send buttons run the same commands.
        loop->clearSent();
        ModPop::EditorsListMenu(QStringLiteral("Receive"));
        ModPop::EditorsListMenu(QStringLiteral("Send"));
        ModPop::EditorsListMenu(QStringLiteral("Controls"));
        ModPop::EditorsListMenu(QStringLiteral("No such command"));
        // Four calls give two messages: Controls and the unknown name add none. Checking first()
        // and last() also fixes the order, with the request ahead of the dump.
        QTRY_COMPARE(loop->sent().size(), 2);
        QCOMPARE(TestSupport::hex(loop->sent().first()), QStringLiteral("F0 10 5A 06 F7"));
        QCOMPARE(loop->sent().last().size(), 4693);
    }

    // Transmit Current Program that does not leave (the connection lost, or an output that
    // refuses the dump) says so once in plain words, and nothing is counted as sent.
    void aTransmitThatDoesNotLeaveIsTold_data()
    {
        // One flag picks between two ways to fail: true marks the connection as lost with a
        // reason, false keeps it up but makes the output refuse the message.
        QTest::addColumn<bool>("lost");
        QTest::newRow("connection lost") << true;
        QTest::newRow("output refuses") << false;
    }
    void aTransmitThatDoesNotLeaveIsTold()
    {
        // Each row takes one failure path and must end in the same kind of notice. Only the
        // opening words are compared, since the reason after them differs between the rows.
        QFETCH(bool, lost);
        ScriptedQuestionBox box;
        ZZZZZ::setQuestionBox(&box);
        if (lost)
            loop->setLost(QStringLiteral("The JACK server has stopped."));
        else
            loop->setSendFails(true);
        QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
        // The failure becomes known only when the event loop tries to send, so the notice is
        // waited for and not expected straight after the key.
        QTRY_COMPARE(box.notices().size(), 1);
        QVERIFY(loop->sent().isEmpty());
        QVERIFY2(box.notices().first().startsWith(QStringLiteral("The program was not sent: ")),
                 qPrintable(box.notices().first()));

        // Back: the same key sends it, and nothing more is told.
        loop->setLost({});
        loop->setSendFails(false);
        QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
        QTRY_COMPARE(loop->sent().size(), 1);
        // The count is still the one from the failed attempt. A second notice here would mean that
        // a successful send is reported too.
        QCOMPARE(box.notices().size(), 1);
    }

    void portamentoStepsTheGlideSwitch()
    {
        // The edit program and the panel control both start at 0, so that one step of the switch
        // has to give 1. Setting just one of them would leave the starting point to whatever an
        // earlier test left behind.
        Declaration_Module::EVL_EDIT.SetParVoiceChange(31, 0);
        Ror_2_Module::Par(31)->setValue(0, false);
        QTest::keyClick(w, Qt::Key_9, Qt::ControlModifier);
        // Looks for the NRPN bytes anywhere in the stream, so other messages around them do no
        // harm. There is no wait: the change has to be out by the time the key click returns.
        QVERIFY2(loop->sentBytes().contains(nrpn(31, 1)), qPrintable(TestSupport::hex(loop->sentBytes())));
    }

    void handlersAnswerAsTheirCommandsSay_data()
    {
        // An index of -1 means a single item looked up by name alone; 0 or more picks a member of
        // an item array, counted from zero, so 6 is bank U-7. The last column is the answer
        // expected from the handler: true when it takes the choice, false when it passes it on.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("handled");
        // Commands that pass the choice on, and some that take it; indexes reach array handlers.
        QTest::newRow("receive") << "MIDIReceiveCurrentProgram" << -1 << false;
        QTest::newRow("transmit") << "MIDITransmitCurrentProgram" << -1 << false;
        QTest::newRow("global settings") << "mueMainSet" << -1 << false;
        QTest::newRow("program banks") << "FileProgramBanks" << -1 << false;
        QTest::newRow("paste into edit") << "EditPasteProgram" << -1 << false;
        QTest::newRow("load single, cancelled") << "ProgramLoadSingleProgram" << -1 << false;
        QTest::newRow("copy program") << "EditCopyProgram" << -1 << true;
        QTest::newRow("initialize") << "EditInitializeProgram" << -1 << true;
        QTest::newRow("copy arp") << "EditCopyArp" << -1 << true;
        QTest::newRow("paste arp") << "EditPasteArp" << -1 << true;
        QTest::newRow("voice osc 2") << "VoiceOSC2" << -1 << true;
        QTest::newRow("view 100") << "View100" << -1 << true;
        QTest::newRow("clock divide") << "SequencerClockDivide" << -1 << true;
        QTest::newRow("load bank U-7, cancelled") << "LoadProgramBankTo" << 6 << true;
        QTest::newRow("load all, cancelled") << "FileLoadAllRIR5Data" << -1 << true;
        QTest::newRow("load sysex, cancelled") << "FileLoadSysexFile" << -1 << true;
    }

    void handlersAnswerAsTheirCommandsSay()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(bool, handled);
        MenuItem *item = index < 0 ? Menus::item(w, name) : Menus::item(w, name, index);
        QVERIFY(item);
        // Checked before choosing, so that a row expecting false cannot pass merely because its
        // item is disabled.
        QVERIFY(Menus::isEnabledIn(w, *item));
        QCOMPARE(Menus::choose(w, *item), handled);
    }

    void submenuTitlesAndSeparatorsReachNoHandler()
    {
        // These names are in the menu but are not commands. They must be found, yet choosing them
        // has to answer false.
        for (const char *name : {"FileLoadProgramBankTo", "FileSaveProgramBank", "MIDIReceiveBank", "MIDITransmitBank",
                                 "UntitledSeparator", "UntitledMenu14"}) {
            MenuItem *item = Menus::item(w, QLatin1String(name));
            QVERIFY(item);
            QVERIFY2(!Menus::choose(w, *item), name);
        }
        // Every command of the full bar has one handler on the window, unless its window is not
        // built yet; those show disabled.
        const QStringList waiting{"FileSaveAppendedBanksasSysExFile", "FileProgramBankNames", "EditSearch",
                                  "SoundGeneratorsPatchMaker", "FileSequencerTemplates", "FileFilterTemplates"};
        // Walks the items of the full bar instead of a written list, so a newly added command
        // without a handler on the window fails here by name. An exception belongs in the waiting
        // list or in one of the conditions below.
        for (MenuItem *item : MenuEdit::MenuEdit().items()) {
            if (!item->isCommand() || waiting.contains(item->Name()))
                continue;
            // This command and the next are excused only while their hook is empty. Once a hook is
            // set, the item is held to the same rule as the others.
            if (!ModPop::hooks().showBankManager && item->Name() == QLatin1String("FileRIR5BankManagerLibrarian"))
                continue;
            if (!ModPop::hooks().showPhantomBanks && item->Name() == QLatin1String("FilePhantomBanks"))
                continue;
            if (item->Name().startsWith(QLatin1String("SnapShot")) || item->Name() == QLatin1String("OptionsXYPad")
                || item->Name() == QLatin1String("OptionsVPiano"))
                continue; // served once their windows are wired
            QVERIFY2(Menus::isEnabledIn(w, *item), qPrintable(item->Name()));
        }
    }

    void searchSysexSaverAndTemplateItemsOpenTheirWindowsOnceWired()
    {
        // The hooks are given lambdas without captures, so the counters need static storage to be
        // reachable from them. Static values also survive the call, hence the reset on the next
        // statement.
        static int search = 0, saver = 0, names = 0, pad = 0, filters = 0;
        search = saver = names = pad = filters = 0;
        ModPop::hooks().showSearch = [] { ++search; };
        ModPop::hooks().showSysexSaver = [] { ++saver; };
        ModPop::hooks().showBankNames = [] { ++names; };
        ModPop::hooks().showPad = [] { ++pad; };
        ModPop::hooks().showFilterTemplates = [] { ++filters; };
        // The destructor empties the hooks on each way out of the test, also when a QVERIFY
        // returns early. Left set, they would go on counting in later tests and change which
        // commands those tests find enabled.
        struct Unwire {
            ~Unwire()
            {
                ModPop::hooks().showSearch = nullptr;
                ModPop::hooks().showSysexSaver = nullptr;
                ModPop::hooks().showBankNames = nullptr;
                ModPop::hooks().showPad = nullptr;
                ModPop::hooks().showFilterTemplates = nullptr;
            }
        } unwire;
        // The window made by init came before the hooks were set. This one is built with them in
        // place, and the checks below use it.
        w = &WindowFixture::freshWindow();
        for (const char *name : {"EditSearch", "FileSaveAppendedBanksasSysExFile", "FileProgramBankNames", "OptionsXYPad",
                                 "FileFilterTemplates"}) {
            MenuItem *item = Menus::item(w, QLatin1String(name));
            QVERIFY(item);
            QVERIFY2(Menus::isEnabledIn(w, *item), name);
            QVERIFY2(Menus::choose(w, *item), name);
        }
        // Exactly one call each: a hook reached twice, or by another item's command, would show up
        // in these counts.
        QCOMPARE(search, 1);
        QCOMPARE(saver, 1);
        QCOMPARE(names, 1);
        QCOMPARE(pad, 1);
        QCOMPARE(filters, 1);
    }

    void theBankSlotMenuActsOnTheClickedSlot()
    {
        Library_Class &lib = NewLibrary_Module::PLIB();
        // The blanks around the name are deliberate: the expected menu texts show it trimmed, as
        // in "Copy Warm Pad".
        Declaration_Module::RA5_PROG(5, 3) = named("  Warm Pad ");
        // Three copied programs make the Paste entry appear, labelled with the first and the last
        // name: "Paste A ... C".
        lib.copy_Add_Programs({named("A"), named("B"), named("C")}, true);
        Program_Module::Cur_SBn = 2;
        QStringList texts;
        for (const PopupEntry &e : ModPop::progBankEntries(QStringLiteral("  Warm Pad ")))
            texts << e.text;
        QCOMPARE(texts, (QStringList{"Copy Warm Pad", "Paste A ... C", "Rename Warm Pad", "-", "Save Warm Pad",
                                     "Load Program", "-", "Initialize "}));
        // No bank or slot is numbered -1, so finding 5 and 3 afterwards proves that the hook was
        // called with the clicked position.
        qint64 pasteBank = -1, pasteFirst = -1;
        LibraryHooks::pasteToProgramBank = [&](qint64 bank, qint64 first, qint64, const QString &, const QString &) {
            pasteBank = bank;
            pasteFirst = first;
        };
        // The runner takes the place of the popup on screen: it receives the entries and returns
        // the tag of the one chosen, or NoChoice. Looking for the text "Paste" keeps this step
        // independent of the entry's position.
        PopupMenu::setRunner([](const QList<PopupEntry> &entries, const QPoint &) {
            for (const PopupEntry &e : entries) {
                if (e.text.startsWith(QLatin1String("Paste")))
                    return e.tag;
            }
            return PopupMenu::NoChoice;
        });
        ModPop::ProgBankMenu(QStringLiteral("  Warm Pad "), 5, 3);
        QCOMPARE(pasteBank, qint64(5));
        QCOMPARE(pasteFirst, qint64(3));

        lib.copy_Clear();
        // With nothing copied the Paste entry is left out, so the eight entries above become
        // seven.
        QCOMPARE(ModPop::progBankEntries(QStringLiteral("x")).size(), 7);

        // "Initialize " writes the blank program into the slot and sends its dump.
        PopupMenu::setRunner([](const QList<PopupEntry> &entries, const QPoint &) { return entries.last().tag; });
        loop->clearSent();
        ModPop::ProgBankMenu(QStringLiteral("Warm Pad"), 5, 3);
        QTRY_COMPARE(loop->sent().size(), 1);
        const QByteArray dump = loop->sent().first();
        QCOMPARE(dump.size(), ZUV_Zip::kProgramDumpSize);
        // The last two of these six header bytes are the bank and the slot, both counted from
        // zero: 05 and 03 for the clicked position.
        QCOMPARE(TestSupport::hex(dump.left(6)), QStringLiteral("F0 10 5A 02 05 03"));
        QVL_PROGRAM blank;
        blank.INITIALIZE();
        // Unpacking the dump and comparing it with a fresh blank program checks the whole content,
        // where the header check covers only the address.
        QCOMPARE(ZUV_Zip::UnPackData(dump), blank.Data());
        PopupMenu::setRunner({});
        LibraryHooks::resetAll();
    }

    // Off line, or an output that refuses the dump: "Initialize " and a rename of a bank slot
    // each tell why, and the slot keeps its program; the rename dialog stays for Cancel.
    void bankSlotWritesThatFailAreToldAndChangeNothing_data()
    {
        // Rows pair a cause with the words expected for it. The flag also decides whether the
        // output refuses, so just one cause is at work in each row.
        QTest::addColumn<bool>("onLine");
        QTest::addColumn<QString>("why");
        QTest::newRow("off line") << false << QStringLiteral("the RIR-5 does not answer (OFF-LINE)");
        QTest::newRow("output refuses") << true << QStringLiteral("the MIDI output did not send the program");
    }
    void bankSlotWritesThatFailAreToldAndChangeNothing()
    {
        QFETCH(bool, onLine);
        QFETCH(QString, why);
        ScriptedQuestionBox box;
        ZZZZZ::setQuestionBox(&box);
        // init has marked the instrument as answering, so the off-line row has to undo that.
        if (!onLine)
            N_o_t_e_s::reset();
        // Refusal is switched on only in the on-line row. In the off-line row the output would
        // accept a dump, so an empty record there shows that none was offered.
        loop->setSendFails(onLine);
        Declaration_Module::RA5_PROG(5, 3) = named("Warm Pad");
        // A byte copy taken before either attempt. Both the Initialize and the rename are compared
        // with it, so a partial write would be noticed as well.
        const QByteArray before = Declaration_Module::RA5_PROG(5, 3).Data();

        PopupMenu::setRunner([](const QList<PopupEntry> &entries, const QPoint &) { return entries.last().tag; });
        ModPop::ProgBankMenu(QStringLiteral("Warm Pad"), 5, 3);
        PopupMenu::setRunner({});
        QTRY_COMPARE(box.notices().size(), 1);
        QCOMPARE(Declaration_Module::RA5_PROG(5, 3).Data(), before);
        // Bank 5 and slot 3 count from zero, while the message counts from one: 5 + 1 gives U-6
        // and 3 + 1 gives 04, padded to two digits.
        QVERIFY2(box.notices().first().startsWith(QStringLiteral("U-6 04 was not written: ") + why),
                 qPrintable(box.notices().first()));

        bool stayed = false;
        // The steps have to be registered before the call that opens the dialog. That call returns
        // only after the dialog is closed, which is why the captured result can be read straight
        // after it.
        whenRenameShown([&stayed, &box](renwin &d) {
            d.EText->setText(QStringLiteral("Cold Pad"));
            QTest::mouseClick(d.PushButton2, Qt::LeftButton);
            // The failure is told once the output tells it; the dialog stays for Cancel.
            QTRY_COMPARE(box.notices().size(), 2);
            // Read while the dialog is still up; the click on Cancel that follows would hide the
            // difference between a dialog that stayed and one that closed by itself.
            stayed = d.isVisible();
            QTest::mouseClick(d.PushButton1, Qt::LeftButton);
        });
        ModPop::ProgramListMenu(9, 5, 3);
        QVERIFY(stayed);
        QCOMPARE(Declaration_Module::RA5_PROG(5, 3).Data(), before);
        // Still the two notices from Initialize and from OK: cancelling the rename adds none.
        QCOMPARE(box.notices().size(), 2);
        QVERIFY(box.notices().last().startsWith(QStringLiteral("U-6 04 was not written: ") + why));
        QVERIFY(loop->sent().isEmpty());   // the loopback records only what it took
    }

    void renameByRealKeys()
    {
        // The edit program: 25 characters keep their first 20; one edit-buffer dump goes out.
        bool escapeKeptItOpen = false;
        // These steps run while the rename dialog is open. The outcome of Escape goes into a
        // captured flag so that the test can check it once the menu command has returned.
        whenRenameShown([&escapeKeptItOpen](renwin &d) {
            QCOMPARE(d.Typex, QStringLiteral("ED"));
            QVERIFY(d.Categ->isVisible());
            QTest::keyClick(d.EText, Qt::Key_Escape);
            escapeKeptItOpen = d.isVisible();
            // Emptied first, so that the typed letters are the whole name and do not follow the
            // old one.
            d.EText->clear();
            QTest::keyClicks(d.EText, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
            // A typed "é" is refused: the field stays as it was.
            const QString before = d.EText->text();
            // Built by hand so that the key event carries the character U+00E9 as its text. It is
            // sent straight to the field, which is the place where the refusal has to happen.
            QKeyEvent accent(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
            QApplication::sendEvent(d.EText, &accent);
            QCOMPARE(d.EText->text(), before);
            QTest::keyClick(d.EText, Qt::Key_Return);
        });
        QVERIFY(Menus::choose(w, *Menus::item(w, QStringLiteral("EditRenameProgram"))));
        QVERIFY(escapeKeptItOpen);
        // A to Y are 25 letters; the first 20 end at T.
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        QTRY_COMPARE(loop->sent().size(), 1);
        QCOMPARE(loop->sent().first().size(), 4693);

        // A bank slot, OK unchanged: its dump goes out all the same.
        Declaration_Module::RA5_PROG(2, 5) = named("Slot Two Five");
        // Removes the edit-buffer dump from above, so the single message counted next is the bank
        // slot's.
        loop->clearSent();
        whenRenameShown([](renwin &d) {
            QCOMPARE(d.EText->text(), QStringLiteral("Slot Two Five"));
            QTest::mouseClick(d.PushButton2, Qt::LeftButton);
        });
        ModPop::ProgramListMenu(9, 2, 5);
        QTRY_COMPARE(loop->sent().size(), 1);
        QCOMPARE(TestSupport::hex(loop->sent().first().left(6)), QStringLiteral("F0 10 5A 02 02 05"));
        // Two bytes more than the edit-buffer dump of 4693: the header here has six bytes instead
        // of four, the extra two being bank 02 and slot 05.
        QCOMPARE(loop->sent().first().size(), 4695);
    }

    void renameDialogScreenshot()
    {
        whenRenameShown([](renwin &d) {
            QVERIFY(d.grab().save(TestSupport::outputDir() + QStringLiteral("/rename-dialog.png")));
            QCOMPARE(d.size(), QSize(renwin::kWidth, renwin::kHeight));
            // The dialog has to be closed from inside these steps, since Set_Rename below waits
            // for it.
            d.PushButton1->click();
        });
        QVL_PROGRAM p = named("Glass Bells");
        // Called directly on a local program, without a menu or a bank slot, so the check
        // afterwards reads the very object that the dialog was given.
        renwin::get().Set_Rename(p, 0, 0, QStringLiteral("SN"));
        QCOMPARE(p.trimName(), QStringLiteral("Glass Bells")); // Cancel writes nothing
    }

    void transmitPlans_data()
    {
        // The index picks a member of the item array, or is -1 for a single item. Banks count from
        // zero: 0 to 15 are the user banks, 16 to 31 the factory banks, and 4 is U-5.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("U-5") << "TransmitBankProgramBank" << 4 << 4 << 1;
        QTest::newRow("user") << "TransmitBankUserProgramBanks" << -1 << 0 << 16;
        QTest::newRow("factory") << "TransmitBankFactoryProgramBanks" << -1 << 16 << 16;
        QTest::newRow("all") << "TransmitBankAllRIR5Banks" << -1 << 0 << 32;
    }

    void transmitPlans()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(int, first);
        QFETCH(int, count);
        // Staging bank 0 as a loader may have left it: the factory plan must not replace it.
        Transmit_Support::clearAll();
        // Keeps the address of the staged bank, so the end of the test can tell the same object
        // from a new one with equal content.
        BankClass *loaded = &Transmit_Support::stage(0);
        QList<int> sources, destinations;
        auto &presenter = TransmitRun::presenter();
        // auto drops the reference, so this is a copy of the presenter and stays intact when the
        // presenter is replaced below.
        const auto saved = presenter;
        // In place of showing the run, this records its plan and closes it at once. Start is never
        // pressed, so the plan can be checked without a transfer.
        presenter = [&](TransmitRun &run) {
            sources = run.bank_Source;
            destinations = run.bank_Destin;
            run.PushClose_Action();
        };
        MenuItem *item = index < 0 ? Menus::item(w, name) : Menus::item(w, name, index);
        QVERIFY(item);
        QVERIFY(Menus::choose(w, *item));
        // Put back before the plan is compared: a failing comparison leaves the function, and the
        // lambda refers to its locals.
        presenter = saved;
        QList<int> expected;
        for (int b = first; b < first + count; ++b)
            expected << b;
        // Sources and destinations must both be the unbroken run of banks from first on: each bank
        // goes to its own place, in ascending order.
        QCOMPARE(sources, expected);
        QCOMPARE(destinations, expected);
        QVERIFY(loop->sent().isEmpty()); // nothing before Start
        // The factory plan covers banks 16 to 31 only, so bank 0 must still hold the object staged
        // at the start. The other rows with bank 0 in their range are not held to this.
        if (first == 16)
            QCOMPARE(Transmit_Support::P5_Bank[0].get(), loaded);
    }

    void theStatusStripFollowsTheOctaveKeys()
    {
        // A fixed start makes the texts predictable: from 36 the first press shows Octave 2, and
        // each further press shows one more.
        Key_Piano_Module::octave = 36;
        // Passes the status text on to the strip. The hook is global, so the end of the test
        // replaces it with one that does nothing.
        MidiHooks::statusWindow = [](const QString &text) { StatWin::showText(text); };
        QStringList shown;
        for (int press = 0; press < 3; ++press) {
            QTest::keyClick(w, Qt::Key_P);
            QVERIFY(StatWin::instance());
            shown << StatWin::instance()->Stat()->text();
            // The running timer is what takes the strip away by itself. More than half a second
            // must be left after each press, so that the text can be read.
            QVERIFY(StatWin::instance()->Timer1()->isActive());
            QCOMPARE(StatWin::instance()->Timer1()->remainingTime() > 500, true);
            // The player lets go of the key on its next release scan, which then stops.
            QTRY_VERIFY_WITH_TIMEOUT(!w->TimerNote()->isActive(), 5000);
        }
        QCOMPARE(shown, (QStringList{"Octave 2", "Octave 3", "Octave 4"}));
        // QPointer turns null when the strip is deleted, so the wait below can watch for that
        // without touching a dead object.
        QPointer<StatWin> first = StatWin::instance();
        QVERIFY(first->grab().save(TestSupport::outputDir() + QStringLiteral("/status-strip.png")));
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 3000);
        // The first strip is gone, so this key has to bring up a new one. It steps down from
        // Octave 4 to 3, which shows that the octave outlives the strip.
        QTest::keyClick(w, Qt::Key_O);
        QVERIFY(StatWin::instance());
        QCOMPARE(StatWin::instance()->Stat()->text(), QStringLiteral("Octave 3"));
        StatWin::instance()->close();
        MidiHooks::statusWindow = [](const QString &) {};
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it; without that include the test would not link.
RIR5_QTEST(EditorCommandsTest)
#include "EditorCommands_qtest.moc"
