// Speech-mode rows against the graphic panes, in the fully wired main window (offscreen), with
// the simulated instrument on a loopback port, real keys and a recorder in place of the speech
// engine. One table of the ways a value changes (dumps, the wire, edits, a channel change, a
// bank receive): after each, every row of the speech lists reads what the graphic pane shows
// for that value, and what is spoken for the focused row is that text.
#include "AppWiring.h"
#include "SpeechRecorder.h"
#include "mainwindow/WindowFixture.h"

#include "core/Program_Module.h"
#include "editor/Section_Class.h"
#include "globals/ui/GLB_PAR_Class.h"
#include "globals/ui/GLB_VAL_Class.h"
#include "globals/ui/Glob_Con.h"
#include "library/Library_Class.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/ui/MIDI_IO.h"
#include "mainwindow/TopFrame.h"
#include "params/Global_Module.h"
#include "params/QvLVirCont.h"
#include "prefs/Preferences_Module.h"
#include "siminstrument/SimInstrument.h"
#include "speech/ui/LIST_GRP_Class.h"
#include "speech/ui/SpeechParLists.h"
#include "speech/ui/SpeechPickLists.h"
#include "speech/ui/SpeechValLists.h"
#include "speech/ui/VBANK_class.h"
#include "speech/ui/VButton_Class.h"
#include "speech/ui/VEDIT_Class.h"
#include "support/TestSupport.h"
#include "sysex/ui/M_REC.h"
#include "widgets/MChannelClass.h"
#include "widgets/PopupMenu.h"
#include "widgets/QvLBut.h"
#include "support/PaintSpy.h"
#include "support/QtTestMain.h"

#include <QPointer>
#include <functional>

namespace {

constexpr qint64 kCoarse = 0;
constexpr qint64 kFine = 1;
constexpr qint64 kMidiChannel = 2;
constexpr qint64 kMixerParam = 13;   // first row of "MIXER"
constexpr qint64 kPanelParam = 95;   // a knob of panel section 5
constexpr int kGlobalNrpnBase = 4096;

// What the graphic editor draws under a parameter's control, after its name.
QString programPaneRow(qint64 n)
{
    const QvLVirCont &d = *Ror_2_Module::ParV[size_t(n)];
    return d.get_Label() + QLatin1Char(' ') + d.captionFor(d.xValue);
}

QString programPaneSpoken(qint64 n)
{
    const QvLVirCont &d = *Ror_2_Module::ParV[size_t(n)];
    return d.get_Label() + QStringLiteral(" Equal ") + d.captionFor(d.xValue);
}

// What the global-settings pane shows for a setting: its number, name and the value text it drew.
QString globalPaneRow(qint64 g)
{
    const VirMainCont &c = *Global_Module::MprV[size_t(g)];
    return QStringLiteral("(%1) ").arg(g) + c.Caption + QLatin1Char(' ') + c.xCaption;
}

QString globalPaneSpoken(qint64 g)
{
    const VirMainCont &c = *Global_Module::MprV[size_t(g)];
    return c.Caption + QStringLiteral(" Equal ") + c.xCaption;
}

void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers mods = {})
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(QApplication::focusWidget(), key, mods);
}

void wheel(QWidget *w, const QPoint &at, int angleY)
{
    QTest::mouseMove(w, at + QPoint(1, 1));
    QTest::mouseMove(w, at);
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

QPoint centreOf(const ControlRect &c)
{
    return QPoint(int(c.Left + c.Width / 2), int(c.Top + c.Height / 2));
}

// Another value of parameter n than the one it has.
int nextValue(qint64 n)
{
    const QvLVirCont &d = *Ror_2_Module::ParV[size_t(n)];
    return int(d.xValue >= d.Max ? d.Min : d.xValue + 1);
}

// A program as the instrument holds it, with the given parameters set.
QByteArray programWith(const QByteArray &base, std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray data = base;
    for (auto [n, v] : bytes)
        data[n] = char(v);
    return data;
}

} // namespace

class SpeechRowsFollow : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    SimInstrument *sim = nullptr;
    EditX::Window *w = nullptr;

    VEDIT_Class *view() const { return qobject_cast<VEDIT_Class *>(w->V_EDIT()); }
    Glob_Con *pane() const { return qobject_cast<Glob_Con *>(w->GlbC()); }
    QWidget *focused() const { return QApplication::focusWidget(); }

    // Waits until no utterance is pending: the speech timer has fired (or was never armed).
    void speechSettled() const
    {
        QVERIFY(QTest::qWaitFor([this] { return !w->SpeakTmr()->isActive(); }, 5000));
    }
    // The text the engine was last given, once the speech timer has fired.
    QString lastSpoken() const
    {
        // The pending text has been handed on (or dropped as a repeat) once it is the last spoken.
        speechSettled();
        // A text still pending after that shows in the caller's comparison.
        static_cast<void>(QTest::qWaitFor([] { return Module_V_I_M::Speaktext == Module_V_I_M::Texttospeech; }, 1000));
        return SpeechRecorder::said().isEmpty() ? QString() : SpeechRecorder::said().back().text;
    }

    void toggleSpeech() { QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier); }

    // Speech mode on and the view of that display type shown. The toggle itself switches no
    // view: the views follow at the next switch, so one is made from another view.
    void showSpeechView(int type)
    {
        if (!Module_V_I_M::SpeechON)
            toggleSpeech();
        QVERIFY(Module_V_I_M::SpeechON);
        if (P3_FunctionsModule::Display_Type() == type)
            P3_FunctionsModule::OrganizeEdit(type == P3_FunctionsModule::kTypeBanks ? P3_FunctionsModule::kTypeEditor
                                                                                    : P3_FunctionsModule::kTypeBanks);
        if (type == P3_FunctionsModule::kTypeGlobals)
            QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);
        else
            P3_FunctionsModule::OrganizeEdit(type);
        QCOMPARE(P3_FunctionsModule::Display_Type(), type);
    }

    // Speech on, the program view, "All" chosen and the focus on the parameter row of n.
    void focusProgramRow(qint64 n)
    {
        showSpeechView(P3_FunctionsModule::kTypeEditor);
        QVERIFY(view()->isVisible());
        view()->GRP_LIST()->setFocus();
        QTRY_COMPARE(focused(), view()->GRP_LIST());
        press(Qt::Key_Home);
        QCOMPARE(view()->GRP_LIST()->ListIndex(), 0);
        press(Qt::Key_Right);
        QCOMPARE(focused(), view()->PAR_LIST());
        selectRow(*view()->PAR_LIST(), n);
    }

    // Speech on, the globals view and the focus on the row of global g.
    void focusGlobalRow(qint64 g)
    {
        showSpeechView(P3_FunctionsModule::kTypeGlobals);
        QVERIFY(pane()->PAR_LIST()->isVisible());
        pane()->PAR_LIST()->setFocus();
        QTRY_COMPARE(focused(), pane()->PAR_LIST());
        selectRow(*pane()->PAR_LIST(), g);
    }

    // Moves the selection with the arrows, as a user does, onto the row of item n.
    static void selectRow(SpeechParList &list, qint64 n)
    {
        const qint64 target = list.Par_to_List(n);
        QVERIFY(target >= 0 && target < list.ListCount() && list.List_to_Par(target) == n);
        if (list.ListIndex() < 0)
            press(Qt::Key_Down);
        while (list.ListIndex() < target)
            press(Qt::Key_Down);
        while (list.ListIndex() > target)
            press(Qt::Key_Up);
    }

    // Every row of the list reads what the pane shows for its item.
    static void compareRows(const SpeechParList &list, const std::function<QString(qint64)> &pane)
    {
        QVERIFY(list.ListCount() > 0);
        for (int r = 0; r < list.ListCount(); ++r) {
            const qint64 n = list.List_to_Par(r);
            if (list.Cell(r) != pane(n))
                QFAIL(qPrintable(QStringLiteral("row %1 (item %2) reads \"%3\", the pane shows \"%4\"")
                                     .arg(r).arg(n).arg(list.Cell(r), pane(n))));
        }
    }

    // What is spoken for the focused row: on a move onto it, and when the list gains the focus.
    void compareSpokenProgramRow(qint64 n)
    {
        SpeechParList &list = *view()->PAR_LIST();
        speechSettled();
        SpeechRecorder::said().clear();
        // Off the row and back, each move heard (a text is not said twice in a row).
        press(Qt::Key_Down);
        lastSpoken();
        press(Qt::Key_Up);
        QCOMPARE(list.List_to_Par(list.ListIndex()), n);
        QCOMPARE(lastSpoken(), programPaneSpoken(n));
        press(Qt::Key_Left);
        press(Qt::Key_Right);
        QCOMPARE(focused(), &list);
        QCOMPARE(lastSpoken(), QStringLiteral("Parameter List  ") + programPaneRow(n));
    }

    void compareSpokenGlobalRow(qint64 g)
    {
        SpeechParList &list = *pane()->PAR_LIST();
        speechSettled();
        SpeechRecorder::said().clear();
        press(Qt::Key_Down);
        lastSpoken();
        press(Qt::Key_Up);
        QCOMPARE(list.List_to_Par(list.ListIndex()), g);
        QCOMPARE(lastSpoken(), globalPaneSpoken(g));
        // Into its value list and back: the current value is the one selected there.
        press(Qt::Key_Right);
        QCOMPARE(focused(), pane()->VAL_LIST());
        QCOMPARE(pane()->VAL_LIST()->Cell(pane()->VAL_LIST()->ListIndex()), Global_Module::MprV[size_t(g)]->xCaption);
        press(Qt::Key_Left);
        QCOMPARE(focused(), &list);
        QCOMPARE(lastSpoken(), QStringLiteral("Global Parameter List  ") + globalPaneRow(g));
    }

private slots:
    void initTestCase()
    {
        // The start reads every store: in a folder of this test's own, not the shared test home,
        // where another test may just have left a damaged store (whose message would wait here).
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("speech-rows")).toLocal8Bit());
        AppWiring::connectAll();
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        sim = new SimInstrument(SimInstrument::Model::Keyboard, this);
        connect(loop, &LoopbackTransport::transmitted, sim, &SimInstrument::receive);
        connect(sim, &SimInstrument::transmit, this,
                [this](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });
        w = &WindowFixture::freshWindow();
        w->Event_Open();
        w->setContentSize(1254, 800);
        QTRY_COMPARE(w->content()->size(), QSize(1254, 800));
    }

    void init()
    {
        sim->setAnswer(SimInstrument::Answer::Normal);
        SpeechRecorder::install(false);
        // As in the application, speech waits on the main window's timer (the reset gave it the
        // module's own), so a test can wait until nothing is left to say.
        Module_V_I_M::hooks().armSpeakTimer = [this] { w->SpeakTmr()->start(); };
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1;
        P3_FunctionsModule::GlbNoShow = 1; // the notice on leaving the globals has its own test
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // What the activation moves about afterwards (the focus) settles before the case starts.
        QTest::qWait(20);
    }

    // Speech mode off again from the program view, whose bar carries the switch's shortcut.
    void cleanup()
    {
        PopupMenu::setRunner(nullptr);
        if (!Module_V_I_M::SpeechON)
            return;
        showSpeechView(P3_FunctionsModule::kTypeEditor);
        toggleSpeech();
        QVERIFY(!Module_V_I_M::SpeechON);
    }

    // The case found by hand: the settings arrive while speech mode is off; switched on and
    // shown, the list reads them, and its value list opens on the same value.
    void globalsReceivedBeforeSpeechModeAreRead()
    {
        sim->setGlobal(int(kCoarse), 12);
        sim->setGlobal(int(kFine), 50);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        QvLBut *globals = TopFrame::instance()->BUTG();
        QTest::mouseClick(globals, Qt::LeftButton, {}, globals->rect().center());
        QTRY_COMPARE(Global_Module::MprV[kCoarse]->xCaption, QStringLiteral("0"));
        QCOMPARE(Global_Module::MprV[kFine]->xCaption, QStringLiteral("0"));
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        // The instrument answers no further request: what the list reads is what arrived.
        sim->setAnswer(SimInstrument::Answer::Silent);

        toggleSpeech();
        QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(pane()->PAR_LIST()->isVisible());
        QCOMPARE(pane()->PAR_LIST()->Cell(int(pane()->PAR_LIST()->Par_to_List(kCoarse))),
                 QStringLiteral("(0) Coarse 0"));
        QCOMPARE(pane()->PAR_LIST()->Cell(int(pane()->PAR_LIST()->Par_to_List(kFine))), QStringLiteral("(1) Fine 0"));
        compareRows(*pane()->PAR_LIST(), globalPaneRow);
        pane()->PAR_LIST()->setFocus();
        QTRY_COMPARE(focused(), pane()->PAR_LIST());
        selectRow(*pane()->PAR_LIST(), kCoarse);
        press(Qt::Key_Right);
        QCOMPARE(pane()->VAL_LIST()->Cell(pane()->VAL_LIST()->ListIndex()), QStringLiteral("0"));
    }

    void rowsFollowEveryChange_data()
    {
        QTest::addColumn<QString>("event");
        for (const char *e : {"program: edit-buffer dump", "program: program dump", "program: NRPN from the wire",
                              "program: panel edit before speech mode", "program: wheel in the list",
                              "globals: dump", "globals: NRPN from the wire", "globals: edit on the pane",
                              "globals: channel from the MIDI setup window", "globals: value list choice"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }

    void rowsFollowEveryChange()
    {
        QFETCH(QString, event);
        const bool program = event.startsWith(QStringLiteral("program"));
        const qint64 focusedItem = program ? kMixerParam : kFine;
        if (event == QStringLiteral("program: panel edit before speech mode")) {
            // Shown once in speech mode, then the panel turned while speech mode is off.
            focusProgramRow(kPanelParam);
            toggleSpeech();
            P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
            P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
            const QvLVirCont &d = *Ror_2_Module::ParV[kPanelParam];
            Section_Class *section = Section_Class::section(d.Section);
            QVERIFY(section && section->QWidget::isVisible());
            const qint64 before = d.xValue;
            wheel(section, centreOf(d), d.xValue > d.Min ? 120 : -120);
            QVERIFY(d.xValue != before);
            focusProgramRow(kPanelParam);
            compareRows(*view()->PAR_LIST(), programPaneRow);
            compareSpokenProgramRow(kPanelParam);
            return;
        }
        if (program)
            focusProgramRow(focusedItem);
        else
            focusGlobalRow(focusedItem);
        SpeechParList &list = program ? static_cast<SpeechParList &>(*view()->PAR_LIST())
                                      : static_cast<SpeechParList &>(*pane()->PAR_LIST());
        // From here on only the event itself brings values: no request is answered.
        sim->setAnswer(SimInstrument::Answer::Silent);
        TestSupport::PaintSpy paints(list.viewport());
        const QString before = list.Cell(int(list.Par_to_List(focusedItem)));

        if (event == QStringLiteral("program: edit-buffer dump")) {
            const QByteArray data = programWith(sim->editBuffer(), {{int(kMixerParam), nextValue(kMixerParam)}});
            sim->setEditBuffer(data);
            QVERIFY(loop->inject(MidiTransport::Input::Instrument, SimInstrument::editBufferDump(data)));
            // A program shown in speech mode fills the list anew; the user picks the row again.
            selectRow(list, focusedItem);
        } else if (event == QStringLiteral("program: program dump")) {
            const QByteArray data = programWith(sim->program(0, 2), {{int(kMixerParam), nextValue(kMixerParam)}});
            QVERIFY(loop->inject(MidiTransport::Input::Instrument, SimInstrument::programDump(0, 2, data)));
            selectRow(list, focusedItem);
        } else if (event == QStringLiteral("program: NRPN from the wire")) {
            const QvLVirCont &d = *Ror_2_Module::ParV[kMixerParam];
            sim->turnKnob(int(d.NRPN), int(d.xValue == d.Max ? d.Min : d.Max));
        } else if (event == QStringLiteral("program: wheel in the list")) {
            const QvLVirCont &d = *Ror_2_Module::ParV[kMixerParam];
            QWheelEvent turn(QPointF(10, 10), QPointF(list.viewport()->mapToGlobal(QPoint(10, 10))), QPoint(),
                             QPoint(0, d.xValue > d.Min ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(list.viewport(), &turn);
        } else if (event == QStringLiteral("globals: dump")) {
            sim->setGlobal(int(kFine), (sim->global(int(kFine)) + 17) % 101);
            QVERIFY(loop->inject(MidiTransport::Input::Instrument, sim->globalDump()));
            // The list is filled anew and the focus stays: the user picks the row again.
            selectRow(list, focusedItem);
        } else if (event == QStringLiteral("globals: NRPN from the wire")) {
            const VirMainCont &c = *Global_Module::MprV[kFine];
            sim->turnKnob(kGlobalNrpnBase + int(kFine), int(c.xValue == c.Max ? c.Min : c.Max));
        } else if (event == QStringLiteral("globals: edit on the pane")) {
            wheel(pane(), centreOf(*Global_Module::MprV[kFine]), Global_Module::MprV[kFine]->xValue > 0 ? 120 : -120);
            list.setFocus();
            QTRY_COMPARE(focused(), &list);
        } else if (event == QStringLiteral("globals: channel from the MIDI setup window")) {
            MIDI_IO::Show_MIDI_Setup();
            QVERIFY(MIDI_IO::exists());
            PopupMenu::setRunner([](const QList<PopupEntry> &entries, const QPoint &) { return entries.at(7).tag; });
            MChannelClass *channel = MIDI_IO::instance()->MChannel();
            QTest::mouseClick(channel, Qt::LeftButton, {}, channel->rect().center());
            QCOMPARE(Key_Piano_Module::MIDI_CH, 6);
            MIDI_IO::instance()->close();
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            // The main window takes the focus itself when it is activated: back to the list.
            QTest::qWait(20);
            list.setFocus();
            QTRY_COMPARE(focused(), &list);
        } else if (event == QStringLiteral("globals: value list choice")) {
            selectRow(list, kMidiChannel);
            press(Qt::Key_Right);
            press(Qt::Key_Down, 2);
            press(Qt::Key_Left);
            selectRow(list, focusedItem);
        }

        // The rows read the panes, and were painted again after the change.
        if (program)
            compareRows(list, programPaneRow);
        else
            compareRows(list, globalPaneRow);
        QTRY_VERIFY(paints.paints > 0);
        if (!event.contains(QStringLiteral("channel")) && !event.contains(QStringLiteral("value list")))
            QVERIFY2(list.Cell(int(list.Par_to_List(focusedItem))) != before, "the event changed nothing");
        if (program)
            compareSpokenProgramRow(focusedItem);
        else
            compareSpokenGlobalRow(focusedItem);
    }

    // A bank received from the instrument: the bank view's program list reads the new names.
    void bankReceiveShowsInTheBankView()
    {
        showSpeechView(P3_FunctionsModule::kTypeBanks);
        VBANK_class *bank = w->V_BANK();
        QVERIFY(bank->isVisible());
        const int b = int(Program_Module::Cur_SBn);
        QByteArray renamed = sim->program(b, 4);
        renamed.replace(159, 20, QByteArray("Fresh From The Wire "));
        QVERIFY(sim->setProgram(b, 4, renamed));
        TestSupport::PaintSpy paints(bank->PrgGrid()->viewport());
        // The receive window closes itself when its run ends.
        QPointer<M_REC> receive = M_REC::ShowREC(b);
        QVERIFY(receive);
        QTRY_COMPARE(Declaration_Module::RA5_PROG(b, 4).nameText(), QStringLiteral("Fresh From The Wire "));
        QTRY_COMPARE(Declaration_Module::RA5_PROG(b, 15).Data(), sim->program(b, 15));
        QTRY_VERIFY(paints.paints > 0);
        if (receive)
            receive->close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Down onto the program: the name spoken is the received one.
        bank->PrgGrid()->setFocus();
        QTRY_COMPARE(focused(), bank->PrgGrid());
        bank->PrgGrid()->setListindex(3);
        press(Qt::Key_Down);
        QCOMPARE(bank->PrgGrid()->listIndex(), 4);
        press(Qt::Key_Right);
        QCOMPARE(focused(), bank->PushEdit());
        QCOMPARE(lastSpoken(), QStringLiteral("Edit Fresh From The Wire "));
        QVERIFY(bank->grab().save(TestSupport::outputDir() + QStringLiteral("/speech-bank-received.png")));
    }

    // A category renamed in the library: the category list reads the new name.
    void categoryRenameShowsInTheCategoryList()
    {
        Cat_V_Select *list = w->V_BANK()->CatSel_List();
        Library_Class &lib = NewLibrary_Module::PLIB();
        const QString old = lib.Cat_Label[3];
        lib.Cat_Label[3] = QStringLiteral("Sub Bass");
        QCOMPARE(list->Cell(3), QStringLiteral("Sub Bass"));
        lib.Cat_Label[3] = old;
        QCOMPARE(list->Cell(3), old);
    }
};

RIR5_QTEST(SpeechRowsFollow)
#include "SpeechRowsFollow_qtest.moc"
