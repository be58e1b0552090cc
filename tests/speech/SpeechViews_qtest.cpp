// The speech views in the running main window, offscreen, with real keys, speech on and a
// recorder for the engine: the program view and its lists end to end down to the NRPN bytes,
// the global settings end to end (the channel setting moving the channel the next message uses,
// the settings not sent in speech mode), the switches between the views with their menu bars,
// a newly shown program, and the speech switch on its hidden item's shortcut.
#include "SpeechRecorder.h"
#include "mainwindow/WindowFixture.h"

#include "core/Declaration_Module.h"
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
#include "speech/ui/SpeechUi.h"
#include "speech/ui/SpeechValLists.h"
#include "speech/ui/VButton_Class.h"
#include "speech/ui/VEDIT_Class.h"
#include "speech/ui/VBANK_class.h"
#include "support/TestSupport.h"

namespace {

QList<qint64> itemsOf(const SpeechParList &list)
{
    QList<qint64> items;
    for (int r = 0; r < list.ListCount(); ++r)
        items << list.List_to_Par(r);
    return items;
}

void press(QWidget *target, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(target, key);
}

} // namespace

class SpeechViews : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;

    QString sent() const { return TestSupport::hex(loop->sentBytes()); }
    VEDIT_Class *view() const { return qobject_cast<VEDIT_Class *>(w->V_EDIT()); }
    Glob_Con *globals() const { return Glob_Con::instance(); }
    // The text the engine was last given, once the speech timer has fired.
    QString lastSpoken() const
    {
        QTest::qWait(40);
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
        QCOMPARE(itemsOf(*view()->PAR_LIST()), (QList<qint64>{13, 14, 15, 16, 18, 19, 20, 21, 93, 94}));
        QCOMPARE(Menus::menuBar(w), &Menu_V_Edit::Menu_V_Edit());
        QCOMPARE(lastSpoken(), QStringLiteral("Group MIXER"));
        saveShot(w, QStringLiteral("speech-program-view.png"));

        press(focused(), Qt::Key_Right);
        QCOMPARE(focused(), view()->PAR_LIST());
        press(focused(), Qt::Key_Down);
        press(focused(), Qt::Key_Right);
        QCOMPARE(focused(), view()->VAL_LIST());
        QVERIFY(view()->VAL_LIST()->isVisible());
        QCOMPARE(sent(), QString());
        press(focused(), Qt::Key_Down);
        QCOMPARE(sent(), QStringLiteral("B0 63 00 B0 62 0D B0 06 00 B0 26 01"));
        QCOMPARE(int(quint8(Declaration_Module::EVL_EDIT.Data().at(13))), 1);
        QCOMPARE(view()->PAR_LIST()->Cell(0), Module_V_I_M::get_Param_LV(13));
        saveShot(w, QStringLiteral("speech-program-values.png"));

        press(focused(), Qt::Key_Left);
        QCOMPARE(focused(), view()->PAR_LIST());
        QVERIFY(!view()->VAL_LIST()->isVisible());
        press(focused(), Qt::Key_Left);
        QCOMPARE(focused(), view()->GRP_LIST());

        // Help on "h" only; other letters go to the note player and stop in the view.
        QTest::qWait(40);
        SpeechRecorder::said().clear();
        QTest::keyClick(focused(), 'H');
        QCOMPARE(lastSpoken(), QString());
        QTest::keyClick(focused(), 'h');
        QCOMPARE(lastSpoken(), view()->GRP_LIST()->helpText());

        // Tab: group list, parameter list, the button (the value list is hidden).
        press(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), view()->PAR_LIST());
        press(focused(), Qt::Key_Tab);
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

        press(focused(), Qt::Key_Down, 3);
        QCOMPARE(pane->PAR_LIST()->ListIndex(), 2);
        press(focused(), Qt::Key_Right);
        QCOMPARE(focused(), pane->VAL_LIST());
        QCOMPARE(pane->VAL_LIST()->ListCount(), 17);
        QCOMPARE(pane->VAL_LIST()->ListIndex(), 0);
        QCOMPARE(sent(), QString());
        press(focused(), Qt::Key_Down, 5);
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
        press(focused(), Qt::Key_Left);
        QCOMPARE(focused(), pane->PAR_LIST());
        QVERIFY(pane->VAL_LIST()->isVisible());
        press(focused(), Qt::Key_Down, 7);
        QCOMPARE(pane->PAR_LIST()->List_to_Par(pane->PAR_LIST()->ListIndex()), qint64(10));
        press(focused(), Qt::Key_Right);
        QCOMPARE(pane->VAL_LIST()->ListCount(), 2);
        const QImage before = pane->render();
        press(focused(), Qt::Key_Down);
        QCOMPARE(Global_Module::MprV[10]->xValue, qint64(1));
        QCOMPARE(lastSpoken(), QStringLiteral("ON"));
        QCOMPARE(sent(), QString());
        QVERIFY(pane->render() != before);

        // The next panel change goes out on the channel the last choice set.
        Ror_2_Module::ParV[13]->setValue(0, true);
        QCOMPARE(sent(), QStringLiteral("B4 63 00 B4 62 0D B4 06 00 B4 26 00"));

        // Left from the list reaches the button; outside speech mode the pane is the drawn one.
        press(pane->PAR_LIST(), Qt::Key_Left);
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
        QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
        QVERIFY(!Module_V_I_M::SpeechON);
        QVERIFY(!item->Visible());
    }
};

QTEST_MAIN(SpeechViews)
#include "SpeechViews_qtest.moc"
