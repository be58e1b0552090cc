// The speech bank view's bar on the running main window, worked with real keys while speech
// mode is on: the bank switch installs it, its keys act on the current bank (a factory bank
// too) without touching its captions, Global Settings and Exit Globals swap it with the globals
// bar, the speech switch hides its item, and Quit asks the main window's question once.
#include "WindowFixture.h"

#include "core/Miscellenous.h"
#include "core/Program_Module.h"
#include "speech/ui/VBANK_class.h"
#include "core/Services.h"
#include "menus/ui/Menus.h"
#include "midi/LoopbackTransport.h"
#include "support/TestSupport.h"
#include "sysex/ui/M_REC.h"
#include "support/QtTestMain.h"

#include <QLabel>
#include <QMenuBar>
#include <QPointer>

namespace {

bool g_speech = true;

QStringList barTitles(EditX::Window &w)
{
    QStringList out;
    for (QAction *a : w.menuBar()->actions())
        out << a->text();
    return out;
}

const QStringList kBankBar{"&File", "&Bank", "&Librarian", "&MIDI", "&Sequencer", "Sound &Generators", "&Options",
                           "&Help"};

} // namespace

class SpeechBankBarTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        w = &WindowFixture::freshWindow();
        g_speech = true;
        Services::speechOn = [] { return g_speech; };
        EditX::hooks().speechOn = [] { return g_speech; };
        EditX::hooks().toggleSpeech = [] { g_speech = !g_speech; };
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
    }

    void theBankSwitchInstallsTheBar()
    {
        QCOMPARE(barTitles(*w), kBankBar);
        QVERIFY(w->V_BANK()->isVisible());
        MenuItem *speech = w->OptionsSpeechEnable();
        QVERIFY(speech && speech->Visible() && !speech->Checked());
        // Asking for the banks again sets nothing.
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        QCOMPARE(barTitles(*w), kBankBar);
    }

    void receiveActsOnTheCurrentFactoryBankAndKeepsTheCaptions()
    {
        Program_Module::Cur_SBn = 20;
        loop->clearSent();
        QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
        QPointer<M_REC> rec = M_REC::instance();
        QVERIFY(rec && rec->isVisible());
        QCOMPARE(rec->SType->text(), QStringLiteral("Receive Program Bank FACTORY 5"));
        QTRY_VERIFY(!loop->sent().isEmpty());
        QCOMPARE(TestSupport::hex(loop->sent().first()), QStringLiteral("F0 10 5A 05 14 00 F7"));
        rec->close();
        Program_Module::Cur_SBn = 0;
        QCOMPARE(Menus::item(w, QStringLiteral("MIDI_ReceiveUserBank"))->Text(), QStringLiteral("Receive User Bank"));
        QCOMPARE(Menus::item(w, QStringLiteral("Bank_LoadUserBank"))->Text(), QStringLiteral("Load User Bank Data"));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void globalSettingsAndExitGlobalsSwapTheBars()
    {
        QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(w->GlbC()->isVisible());
        QVERIFY(!w->V_BANK()->isVisible());
        QCOMPARE(barTitles(*w), QStringList{"&File"});
        QVERIFY(Menus::item(w, QStringLiteral("FileExitGlobals")));
        QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(w->V_BANK()->isVisible());
        QCOMPARE(barTitles(*w), kBankBar);
    }

    void theSpeechSwitchHidesItsItemAndMarksSpeechMode()
    {
        MenuItem *speech = w->OptionsSpeechEnable();
        QVERIFY(speech);
        QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
        QVERIFY(!g_speech);
        QVERIFY(!speech->Visible() && !speech->Checked());
        // Hidden, its shortcut still works.
        QTest::keyClick(w, Qt::Key_Slash, Qt::ControlModifier);
        QVERIFY(g_speech);
        QVERIFY(!speech->Visible() && speech->Checked());
        // The view and the bar stay.
        QVERIFY(w->V_BANK()->isVisible());
        QCOMPARE(barTitles(*w), kBankBar);
        // Leave the shared bar as built.
        speech->setVisible(true);
        speech->setChecked(false);
    }

    void quitAsksTheMainWindowsQuestionOnce()
    {
        QStringList questions;
        Services::askYesNo = [&questions](const QString &text) {
            questions << text;
            return false;
        };
        MenuItem *quit = Menus::item(w, QStringLiteral("File_Quit"));
        QVERIFY(quit);
        Menus::action(*quit)->trigger();
        QCOMPARE(questions, QStringList{QStringLiteral("Are you sure you want to exit?")});
        QVERIFY(w->isVisible());
        QVERIFY(w->V_BANK()->isVisible());
        QCOMPARE(barTitles(*w), kBankBar);
        Miscellenous::MIDI_DIS = false;
    }

    void cleanupTestCase()
    {
        Services::speechOn = [] { return false; };
    }
};

RIR5_QTEST(SpeechBankBarTest)
#include "SpeechBankBar_qtest.moc"
