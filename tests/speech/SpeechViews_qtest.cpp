// The speech views in the running main window, offscreen, with real keys, speech on and a
// recorder for the engine: the program view and its lists end to end down to the NRPN bytes,
// the global settings end to end (the channel setting moving the channel the next message uses,
// the settings not sent in speech mode), the switches between the views with their menu bars,
// a newly shown program, a transfer window's status line spoken whole, and the speech switch on
// its hidden item's shortcut.
#include "SpeechRecorder.h"
#include "midi/Module_MIDI.h"
#include "midi/MidiController.h"
#include "mainwindow/WindowFixture.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "globals/ui/GLB_PAR_Class.h"
#include "globals/ui/GLB_VAL_Class.h"
#include "globals/ui/Glob_Con.h"
#include "globals/ui/GlobalsUi.h"
#include "menus/MenuItem.h"
#include "menus/Menu_Glob.h"
#include "menus/Menu_V_Edit.h"
#include "menus/ui/Menus.h"
#include "midi/Key_Piano_Module.h"
#include "params/Global_Module.h"
#include "params/QvLVirCont.h"
#include "prefs/Preferences_Module.h"
#include "speech/ui/LIST_GRP_Class.h"
#include "speech/ui/SpeechParLists.h"
#include "speech/ui/SpeechLook.h"
#include "speech/ui/SpeechPickLists.h"
#include "speech/ui/SpeechUi.h"
#include "speech/ui/SpeechValLists.h"
#include "speech/ui/VButton_Class.h"
#include "speech/ui/VEDIT_Class.h"
#include "speech/ui/VBANK_class.h"
#include "support/TestSupport.h"
#include "widgets/StatusLine.h"
#include "support/QtTestMain.h"

#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>

namespace {

QList<qint64> viewItemsOf(const SpeechParList &list)
{
    QList<qint64> items;
    for (int r = 0; r < list.ListCount(); ++r)
        items << list.List_to_Par(r);
    return items;
}

void pressOn(QWidget *target, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(target, key);
}

// The width a row's text has in a shown list before the item view cuts it with "…": the
// viewport (inside the frame, beside a shown scroll bar), less the rows' padding of the speech
// look and the margins the style keeps on each side of an item's text.
int textRoom(const SpeechListBox &list)
{
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return list.viewport()->width() - 2 * SpeechLook::RowPadding - 2 * margin;
}

// The height a text takes when the list lays it out over its room: -1 when a line of it is
// still wider than the room (a word too long to wrap), so that it would be cut.
qreal wrappedHeight(const SpeechListBox &list, const QString &text)
{
    const int room = textRoom(list);
    QTextLayout layout(text, list.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        fits = fits && line.naturalTextWidth() <= room;
        height += line.height();
    }
    layout.endLayout();
    return fits ? height : -1;
}

// Texts that would be cut in the list (empty when none), each with its width and room: a text
// cut across (a word wider than the room), or a row's own text taller than its row.
QStringList cut(const SpeechListBox &list, const QStringList &texts, int row = -1)
{
    QStringList out;
    const QFontMetricsF metrics(list.font());
    for (const QString &t : texts) {
        const qreal height = wrappedHeight(list, t);
        if (height < 0)
            out << QStringLiteral("%1 \"%2\" (%3 > %4 px)").arg(list.objectName(), t).arg(metrics.horizontalAdvance(t)).arg(textRoom(list));
    }
    if (row >= 0) {
        const QRect r = list.visualItemRect(list.item(row));
        const qreal need = wrappedHeight(list, list.Cell(row));
        if (need > r.height() - SpeechLook::RowTextInset)
            out << QStringLiteral("%1 row %2 \"%3\" (%4 px high in a %5 px row)").arg(list.objectName()).arg(row).arg(list.Cell(row)).arg(need).arg(r.height());
    }
    return out;
}

// A list's own rows, each against its row.
QStringList cutRows(const SpeechListBox &list)
{
    QStringList out;
    for (int r = 0; r < list.ListCount(); ++r)
        out << cut(list, {list.Cell(r)}, r);
    return out;
}

// Every value text a parameter row can show, after its label.
QStringList programRowTexts(qint64 n)
{
    const QvLVirCont &d = *Ror_2_Module::ParV[size_t(n)];
    QStringList t;
    for (qint64 v = d.Min; v <= d.Max; ++v)
        t << d.get_Label() + QLatin1Char(' ') + d.captionFor(v);
    return t;
}

QStringList globalRowTexts(qint64 g)
{
    const VirMainCont &c = *Global_Module::MprV[size_t(g)];
    QStringList t;
    for (qint64 v = c.Min; v <= c.Max; ++v)
        t << QStringLiteral("(%1) ").arg(g) + c.Caption + QLatin1Char(' ') + Global_Module::MainValDes(c.xIndex, v);
    return t;
}

} // namespace

class SpeechViews : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;

    QString sent() const { return TestSupport::hex(loop->sentBytes()); }
    VEDIT_Class *view() const { return qobject_cast<VEDIT_Class *>(w->V_EDIT()); }
    Glob_Con *globals() const { return qobject_cast<Glob_Con *>(w->GlbC()); }
    // Waits until no utterance is pending: the speech timer has fired (or was never armed).
    void speechSettled() const
    {
        QVERIFY(QTest::qWaitFor([this] { return !w->SpeakTmr()->isActive(); }, 5000));
    }
    // The text the engine was last given, once the speech timer has fired.
    QString lastSpoken() const
    {
        speechSettled();
        return SpeechRecorder::said().isEmpty() ? QString() : SpeechRecorder::said().back().text;
    }
    QWidget *focused() const { return QApplication::focusWidget(); }

    void saveShot(QWidget *widget, const QString &name)
    {
        const QString path = TestSupport::outputDir() + QLatin1Char('/') + name;
        QVERIFY(widget->grab().save(path));
    }

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        GlobalsUi::install();
        SpeechUi::install();
    }

    void init()
    {
        SpeechRecorder::install(true);
        Key_Piano_Module::MIDI_CH = 0;
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1;
        Declaration_Module::EVL_EDIT.INITIALIZE();
        w = &WindowFixture::freshWindow();
        P3_FunctionsModule::GlbNoShow = 1; // the notice on leaving the globals has its own test
        w->setContentSize(1254, 800);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_COMPARE(w->content()->size(), QSize(1254, 800));
        // No instrument answers here: the status line's tick would say "Status Off line" every
        // half second, and on a slow machine that falls between a key and what the test hears.
        Module_MIDI::controller().statusTimer().stop();
        loop->clearSent();
    }

    void cleanup() { Module_V_I_M::SpeechON = false; }

    void programViewEndToEnd()
    {
        QVERIFY(view());
        Ror_2_Module::ParV[13]->setValue(0, false);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);

        QCOMPARE(view()->geometry(), QRect(QPoint(0, 0), w->content()->size()));
        QVERIFY(view()->isVisible());
        QCOMPARE(focused(), view()->GRP_LIST());
        QCOMPARE(view()->GRP_LIST()->ListIndex(), 1);
        QCOMPARE(viewItemsOf(*view()->PAR_LIST()), (QList<qint64>{13, 14, 15, 16, 18, 19, 20, 21, 93, 94}));
        QCOMPARE(Menus::menuBar(w), &Menu_V_Edit::Menu_V_Edit());
        QCOMPARE(lastSpoken(), QStringLiteral("Group MIXER"));
        saveShot(w, QStringLiteral("speech-program-view.png"));

        pressOn(focused(), Qt::Key_Right);
        QCOMPARE(focused(), view()->PAR_LIST());
        pressOn(focused(), Qt::Key_Down);
        pressOn(focused(), Qt::Key_Right);
        QCOMPARE(focused(), view()->VAL_LIST());
        QVERIFY(view()->VAL_LIST()->isVisible());
        QCOMPARE(sent(), QString());
        pressOn(focused(), Qt::Key_Down);
        QCOMPARE(sent(), QStringLiteral("B0 63 00 B0 62 0D B0 06 00 B0 26 01"));
        QCOMPARE(int(quint8(Declaration_Module::EVL_EDIT.Data().at(13))), 1);
        QCOMPARE(view()->PAR_LIST()->Cell(0), Module_V_I_M::get_Param_LV(13));
        saveShot(w, QStringLiteral("speech-program-values.png"));

        pressOn(focused(), Qt::Key_Left);
        QCOMPARE(focused(), view()->PAR_LIST());
        QVERIFY(!view()->VAL_LIST()->isVisible());
        pressOn(focused(), Qt::Key_Left);
        QCOMPARE(focused(), view()->GRP_LIST());

        // Help on "h" only; other letters go to the note player and stop in the view.
        speechSettled();
        SpeechRecorder::said().clear();
        QTest::keyClick(focused(), 'H');
        QCOMPARE(lastSpoken(), QString());
        QTest::keyClick(focused(), 'h');
        QCOMPARE(lastSpoken(), view()->GRP_LIST()->helpText());

        // Tab: group list, parameter list, the button (the value list is hidden).
        pressOn(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), view()->PAR_LIST());
        pressOn(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), view()->PushBanks());
        QCOMPARE(lastSpoken(), QStringLiteral("PROGRAM BANKS"));

        // Every switch to the view selects the first group again.
        view()->GRP_LIST()->setListIndex(0);
        QCOMPARE(view()->PAR_LIST()->ListCount(), 189);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        QCOMPARE(view()->GRP_LIST()->ListIndex(), 1);
    }

    // A program shown in speech mode rebuilds the parameter rows from its values.
    void newProgramRefreshesTheParameterList()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        const QString before = view()->PAR_LIST()->Cell(4);
        QByteArray data = Declaration_Module::EVL_EDIT.Data();
        data[18] = char(Ror_2_Module::ParV[18]->xValue == 50 ? 60 : 50);
        QVERIFY(Declaration_Module::EVL_EDIT.SetData(data));
        Declaration_Module::EVL_EDIT.Display_Sound();
        QCOMPARE(view()->PAR_LIST()->Cell(4), Module_V_I_M::get_Param_LV(18));
        QVERIFY(view()->PAR_LIST()->Cell(4) != before);
    }

    void globalsEndToEnd()
    {
        Global_Module::MprV[2]->xValue = 0;
        Global_Module::MprV[10]->xValue = 0;
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals);
        Glob_Con *pane = globals();
        QCOMPARE(pane->geometry(), QRect(QPoint(0, 0), w->content()->size()));
        QVERIFY(!view()->isVisible());
        QCOMPARE(focused(), pane->PAR_LIST());
        QCOMPARE(pane->PAR_LIST()->ListIndex(), -1);
        QCOMPARE(Menus::menuBar(w), &Menu_Glob::Menu_Glob());
        QCOMPARE(lastSpoken(), QStringLiteral("Global Parameter List "));

        pressOn(focused(), Qt::Key_Down, 3);
        QCOMPARE(pane->PAR_LIST()->ListIndex(), 2);
        pressOn(focused(), Qt::Key_Right);
        QCOMPARE(focused(), pane->VAL_LIST());
        QCOMPARE(pane->VAL_LIST()->ListCount(), 17);
        QCOMPARE(pane->VAL_LIST()->ListIndex(), 0);
        QCOMPARE(sent(), QString());
        pressOn(focused(), Qt::Key_Down, 5);
        QString expected;
        const char *channels[] = {"B0", "B0", "B1", "B2", "B3"};
        for (int v = 1; v <= 5; ++v)
            expected += QStringLiteral("%1 63 20 %1 62 02 %1 06 00 %1 26 0%2 ").arg(QLatin1String(channels[v - 1])).arg(v);
        QCOMPARE(sent(), expected.trimmed());
        QCOMPARE(lastSpoken(), QStringLiteral("Channel 5"));
        QCOMPARE(pane->PAR_LIST()->Cell(2), QStringLiteral("(2) MIDI Channel: Channel 5"));
        saveShot(w, QStringLiteral("speech-globals-view.png"));

        // "MIDI SysEx On" is not sent in speech mode, but shows the choice.
        loop->clearSent();
        pressOn(focused(), Qt::Key_Left);
        QCOMPARE(focused(), pane->PAR_LIST());
        QVERIFY(pane->VAL_LIST()->isVisible());
        pressOn(focused(), Qt::Key_Down, 7);
        QCOMPARE(pane->PAR_LIST()->List_to_Par(pane->PAR_LIST()->ListIndex()), qint64(10));
        pressOn(focused(), Qt::Key_Right);
        QCOMPARE(pane->VAL_LIST()->ListCount(), 2);
        const QImage before = pane->render();
        pressOn(focused(), Qt::Key_Down);
        QCOMPARE(Global_Module::MprV[10]->xValue, qint64(1));
        QCOMPARE(lastSpoken(), QStringLiteral("ON"));
        QCOMPARE(sent(), QString());
        QVERIFY(pane->render() != before);

        // The next panel change goes out on the channel the last choice set.
        Ror_2_Module::ParV[13]->setValue(0, true);
        QCOMPARE(sent(), QStringLiteral("B4 63 00 B4 62 0D B4 06 00 B4 26 00"));

        // Left from the list reaches the button; outside speech mode the pane is the drawn one.
        pressOn(pane->PAR_LIST(), Qt::Key_Left);
        QCOMPARE(focused(), pane->PushBanks());
        Module_V_I_M::SpeechON = false;
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals);
        QVERIFY(!pane->PAR_LIST()->isVisible());
        QVERIFY(!pane->PushBanks()->isVisible());
    }

    void bankViewAndBackByTheButton()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        view()->PushBanks()->setFocus();
        QTest::keyClick(view()->PushBanks(), Qt::Key_Return);
        QCOMPARE(P3_FunctionsModule::Display_Type(), P3_FunctionsModule::kTypeBanks);
        QVERIFY(w->V_BANK()->isVisible());
        QCOMPARE(w->V_BANK()->geometry(), QRect(QPoint(0, 0), w->content()->size()));
        QVERIFY(!view()->isVisible());
        QVERIFY(!globals()->isVisible());
    }

    // No text is cut: every row of every speech list, with any value it can read, fits its
    // column at the width the layouts give, in the font the list draws with (12 px, 14 px in the
    // global settings: the design's points are pixels). Each list is measured shown and focused,
    // with its frame and scroll bar as the user sees them.
    void everyRowFitsItsColumn()
    {
        QStringList tooWide;
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        LIST_GRP_Class &groups = *view()->GRP_LIST();
        LIST_PAR_Class &params = *view()->PAR_LIST();
        LIST_VAL_Class &values = *view()->VAL_LIST();
        QCOMPARE(params.font().pixelSize(), 12);
        QCOMPARE(view()->PushBanks()->font().pixelSize(), 12);
        QCOMPARE(params.width(), 171);
        groups.setFocus();
        QTRY_COMPARE(focused(), &groups);
        tooWide << cutRows(groups);
        groups.setListIndex(0);
        QCOMPARE(params.ListCount(), 189);
        params.setFocus();
        QTRY_COMPARE(focused(), &params);
        for (int r = 0; r < params.ListCount(); ++r)
            tooWide << cut(params, programRowTexts(params.List_to_Par(r)));
        tooWide << cutRows(params);
        // A row whose value grows from the wire takes the lines it needs.
        int modRow = 0;
        while (modRow < params.ListCount()
               && !params.Cell(modRow).startsWith(QStringLiteral("MOD 16 DESTINATION ")))
            ++modRow;
        QVERIFY(modRow < params.ListCount());
        const qint64 mod = params.List_to_Par(modRow);
        const QvLVirCont &d = *Ror_2_Module::ParV[size_t(mod)];
        qint64 widest = d.Min;
        for (qint64 v = d.Min; v <= d.Max; ++v)
            if (d.captionFor(v).size() > d.captionFor(widest).size())
                widest = v;
        Declaration_Module::EVL_EDIT.SetParVoiceChange(int(mod), int(widest));
        QCOMPARE(params.Cell(modRow), programRowTexts(mod).at(int(widest - d.Min)));
        tooWide << cutRows(params);
        params.scrollToItem(params.item(modRow));
        saveShot(w, QStringLiteral("speech-program-all.png"));
        for (qint64 n = 1; n <= LIST_PAR_Class::LastListed; ++n) {
            values.Show(n);
            QTRY_COMPARE(focused(), &values);
            tooWide << cutRows(values);
        }

        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals);
        GLB_PAR_Class &globalsList = *globals()->PAR_LIST();
        GLB_VAL_Class &globalValues = *globals()->VAL_LIST();
        QCOMPARE(globalsList.font().pixelSize(), 14);
        QCOMPARE(globalValues.font().pixelSize(), 14);
        QTRY_COMPARE(focused(), &globalsList);
        saveShot(w, QStringLiteral("speech-globals-rows.png"));
        for (int r = 0; r < globalsList.ListCount(); ++r)
            tooWide << cut(globalsList, globalRowTexts(globalsList.List_to_Par(r)));
        tooWide << cutRows(globalsList);
        for (int r = 0; r < globalsList.ListCount(); ++r) {
            globalValues.Show(globalsList.List_to_Par(r));
            QTRY_COMPARE(focused(), &globalValues);
            tooWide << cutRows(globalValues);
        }

        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        Bank_V_Select &banks = *w->V_BANK()->BankSel_List();
        QCOMPARE(banks.font().pixelSize(), 12);
        QTRY_COMPARE(focused(), &banks);
        tooWide << cutRows(banks);
        QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QLatin1Char('\n'))));
    }

    // Quick value changes in the value list: those handled in one moment say only the latest
    // value; a steady run of keys, quicker than the speech timer, is spoken as it goes (the
    // timer is armed once a moment, not put off by every key) and ends on its latest value.
    void quickValueChangesSayTheLatest()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        pressOn(focused(), Qt::Key_Right);
        // The first parameter of the group with a wide range.
        QvLVirCont *param = nullptr;
        for (int row = 0; row < view()->PAR_LIST()->ListCount() && !param; ++row) {
            pressOn(focused(), Qt::Key_Down);
            QvLVirCont *d = Ror_2_Module::ParV[size_t(view()->PAR_LIST()->selectedItem())].get();
            if (d->Max - d->Min >= 60)
                param = d;
        }
        QVERIFY(param);
        param->setValue(param->Min, false);
        pressOn(focused(), Qt::Key_Right);
        QCOMPARE(focused(), view()->VAL_LIST());
        speechSettled();
        SpeechRecorder::said().clear();

        pressOn(focused(), Qt::Key_Down, 10);
        speechSettled();
        QCOMPARE(param->xValue, param->Min + 10);
        QCOMPARE(SpeechRecorder::texts(), QStringList{param->get_Caption()});
        QCOMPARE(SpeechRecorder::said().front().control, static_cast<const void *>(view()->VAL_LIST()));

        SpeechRecorder::said().clear();
        qsizetype spokenDuringTheRun = 0;
        for (int i = 0; i < 40; ++i) {
            pressOn(focused(), Qt::Key_Up);
            QTest::qWait(3);
            spokenDuringTheRun = SpeechRecorder::said().size();
        }
        QVERIFY2(spokenDuringTheRun >= 2, qPrintable(QString::number(spokenDuringTheRun)));
        speechSettled();
        QCOMPARE(param->xValue, param->Min);
        QCOMPARE(SpeechRecorder::said().back().text, param->get_Caption());
    }

    // A notice answered (as the voice's loss is told) and the window losing and getting back the
    // focus leave the keys with the speech view that had them: in the program view's parameter
    // list, the bank list and the global settings' list, each key the system sends to the window
    // afterwards moves that list and is spoken.
    void keysReachTheViewAfterANoticeAndAFocusChange()
    {
        const auto tellUser = Services::tellUser;
        // The notice as the editor opens it (a message box over the main window), answered with
        // Return once it has the keys.
        Services::tellUser = [this](const QString &text) {
            QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, w);
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, &box, [&box] {
                if (box.isActiveWindow() && box.windowHandle())
                    QTest::keyClick(box.windowHandle(), Qt::Key_Return);
            });
            answer.start(10);
            box.exec();
        };
        QWidget other;
        other.setWindowTitle(QStringLiteral("another program"));
        other.resize(200, 100);

        struct View
        {
            const char *name;
            int type;
            bool intoParameters;
        };
        const View views[] = {{"program view's parameters", P3_FunctionsModule::kTypeEditor, true},
                              {"bank view", P3_FunctionsModule::kTypeBanks, false},
                              {"global settings", P3_FunctionsModule::kTypeGlobals, false}};
        int keys = 0, heard = 0;
        QStringList missed;
        for (const View &v : views) {
            P3_FunctionsModule::OrganizeEdit(v.type);
            if (v.intoParameters)
                pressOn(focused(), Qt::Key_Right);
            auto *list = qobject_cast<SpeechListBox *>(focused());
            QVERIFY2(list, v.name);
            list->setListIndex(2);
            for (int round = 0; round < 10; ++round) {
                const bool notice = round % 2 == 0;
                if (notice) {
                    Services::tellUser(QStringLiteral("Speech cannot be heard: the sound server could not be reached."));
                } else {
                    other.show();
                    other.activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(&other));
                    other.hide();
                }
                // The window system gives the window the focus back (as a desktop's window manager
                // does once the box closes; this platform leaves that to the program).
                if (!w->isActiveWindow())
                    w->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(w));
                speechSettled();
                SpeechRecorder::said().clear();
                const int from = list->ListIndex();
                QTest::keyClick(w->windowHandle(), round % 4 < 2 ? Qt::Key_Down : Qt::Key_Up);
                ++keys;
                const QString spoken = lastSpoken();
                const int to = list->ListIndex();
                // The list's new row, spoken as that list's.
                if (to != from && !spoken.isEmpty() && SpeechRecorder::said().back().control == list)
                    ++heard;
                else
                    missed << QStringLiteral("%1, after %2 %3: the keys at %4, row %5 to %6, spoken \"%7\"")
                                  .arg(QLatin1String(v.name), notice ? QStringLiteral("notice") : QStringLiteral("focus change"))
                                  .arg(round)
                                  .arg(focused() ? focused()->metaObject()->className() : "nothing")
                                  .arg(from)
                                  .arg(to)
                                  .arg(spoken);
            }
        }
        Services::tellUser = tellUser;
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("%1 of %2 keys heard:\n").arg(heard).arg(keys) + missed.join(QLatin1Char('\n'))));
    }

    // A transfer window's status line in speech mode: each new text is spoken whole, however
    // long; with speech mode off nothing is.
    void aStatusLineIsSpokenWhole()
    {
        QWidget window;
        window.setFixedSize(300, 40);
        StatusLine line(QString(), QRect(0, 0, 300, 20), &window);
        const QString stopped = QStringLiteral("Stopped at U-1 01: the MIDI client of the stopped JACK server did not close: "
                                               "the JACK library is stuck in it. Restart the editor to reach a JACK server again");
        line.setText(stopped);
        QCOMPARE(lastSpoken(), stopped);
        Module_V_I_M::SpeechON = false;
        SpeechRecorder::said().clear();
        line.setText(QStringLiteral("Stopped at U-1 02: the JACK server has stopped"));
        speechSettled();
        QVERIFY(SpeechRecorder::said().isEmpty());
    }

    // The speech switch lives on its hidden item's shortcut.
    void shortcutTogglesSpeech()
    {
        Module_V_I_M::SpeechON = false;
        MenuItem *item = w->OptionsSpeechEnable();
        QVERIFY(item);
        QVERIFY(!item->Visible());
        QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
        QVERIFY(Module_V_I_M::SpeechON);
        QVERIFY(item->Checked());
        QCOMPARE(SpeechRecorder::silenced(), 0);
        QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
        QVERIFY(!Module_V_I_M::SpeechON);
        QVERIFY(!item->Visible());
        // Turned off, the voice falls silent at once.
        QCOMPARE(SpeechRecorder::silenced(), 1);
    }
};

RIR5_QTEST(SpeechViews)
#include "SpeechViews_qtest.moc"
