// The global settings' speech-mode lists in a test host: the rows of the settings of group 77,
// their spoken focus and selection, and the value lists' texts, which send nothing.
#include "mainwindow/WindowFixture.h"
#include "speech/SpeechRecorder.h"

#include "globals/ui/GLB_PAR_Class.h"
#include "globals/ui/GLB_VAL_Class.h"
#include "globals/ui/GlobalsUi.h"
#include "params/Global_Module.h"
#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QHBoxLayout>

// Builds the parameter list and the value list inside a bare, active host window and reads back
// their rows, the last spoken text and the bytes on the loopback port. The port is opened once for
// the class, while each test gets a new host and an emptied send log. The lists find their data
// through the shared parameter table, so no main window is needed.
class GlobalSpeechLists : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    QWidget *host = nullptr; // takes the focus first, so the lists gain it only when asked

    QString sent() const { return TestSupport::hex(loop->sentBytes()); }

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        GlobalsUi::install();
    }

    void init()
    {
        SpeechRecorder::install(true);
        host = new QWidget;
        host->setFocusPolicy(Qt::StrongFocus);
        new QHBoxLayout(host);
        host->resize(500, 300);
        host->show();
        QApplication::setActiveWindow(host);
        QVERIFY(QTest::qWaitForWindowActive(host));
        host->setFocus();
        loop->clearSent();
    }

    void cleanup()
    {
        delete host;
        host = nullptr;
    }

    void globalListRowsAndValueTexts()
    {
        // Both lists live on the stack, so they are destroyed and leave their parent before
        // cleanup() deletes the host.
        GLB_PAR_Class globals(host);
        GLB_VAL_Class values(host);
        host->layout()->addWidget(&globals);
        host->layout()->addWidget(&values);
        // A child added to a host already on screen stays hidden until shown, and a hidden widget
        // cannot take the focus.
        globals.show();
        Global_Module::MprV[2]->xValue = 0;
        globals.Load_ALL();
        QCOMPARE(globals.ListCount(), 27);
        QVERIFY(globals.Cell(7).startsWith(QStringLiteral("(8) MIDI Param Recv")));
        QCOMPARE(globals.Cell(2), QStringLiteral("(2) MIDI Channel: All Channels"));
        // With no row for global 7, rows from there on run one behind: row 7 is global 8.
        QCOMPARE(globals.List_to_Par(7), qint64(8));
        globals.set_Main_val(7); // global 7 has no row: nothing changes
        QCOMPARE(globals.Cell(7).left(4), QStringLiteral("(8) "));

        globals.setFocus();
        QCOMPARE(Module_V_I_M::Speaktext, QStringLiteral("Global Parameter List "));
        globals.setListIndex(2);
        QCOMPARE(Module_V_I_M::Speaktext, QStringLiteral("MIDI Channel: Equal All Channels"));
        // Focus must leave first, since setFocus() on the focused list raises no new focus event.
        globals.clearFocus();
        globals.setFocus();
        QCOMPARE(Module_V_I_M::Speaktext, QStringLiteral("Global Parameter List  (2) MIDI Channel: All Channels"));

        values.Show(24);
        QCOMPARE(values.ListCount(), 65);
        QCOMPARE(values.Cell(0), QStringLiteral("1. Equal Temperam."));
        QCOMPARE(values.Cell(64), QStringLiteral("65. Young-T WellTmp"));
        values.Show(0);
        // Coarse runs 0..24, shown as -12..12.
        QCOMPARE(values.ListCount(), 25);
        QCOMPARE(values.Cell(0), QStringLiteral("-12"));
        QCOMPARE(sent(), QString());
    }
};

RIR5_QTEST(GlobalSpeechLists)
#include "GlobalSpeechLists_qtest.moc"
