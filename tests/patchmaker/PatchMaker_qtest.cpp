// The patch maker end to end on a loopback port: a group pick changes exactly its bytes and
// says so on the status line, one dump follows 200 ms after a burst of picks, the locked values
// go out after the dump, WRITE sends a pending dump before its request, and Esc closes the
// window, which comes back fresh.
#include "mainwindow/WindowFixture.h"

#include "banks/ui/GroupPrgClass.h"
#include "editor/OLEDClass.h"
#include "midi/Key_Piano_Module.h"
#include "params/QvLVirCont.h"
#include "patchmaker/PatchAssembly.h"
#include "patchmaker/ui/PM_lock_Class.h"
#include "patchmaker/ui/PatchMaker.h"
#include "patchmaker/ui/Single_Class.h"
#include "siminstrument/SimInstrument.h"
#include "support/TestSupport.h"
#include "core/ZUV_Zip.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QLabel>

namespace {

QVL_PROGRAM filled(int value)
{
    QVL_PROGRAM p;
    p.Initialize_Zero();
    for (int i = 0; i < QVL_PROGRAM::Size; ++i)
        p.setByte(i, value);
    return p;
}

QList<int> changedBytes(const QByteArray &before, const QByteArray &after)
{
    QList<int> out;
    for (int i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            out << i;
    return out;
}

} // namespace

class PatchMakerTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    SimInstrument *sim = nullptr;

    PatchMaker &pm() { return PatchMaker::window(); }
    // What the patch maker sent (the editor's own identity requests are not kept: WindowFixture).
    QByteArray sent() const { return loop->sentBytes(); }
    static bool isOneEditDump(const QByteArray &b)
    {
        return b.size() == 4693 && b.startsWith(QByteArray::fromHex("F0105A03")) && b.endsWith(char(0xF7));
    }
    void closeWindow()
    {
        if (PatchMaker *w = PatchMaker::instance()) {
            w->TimerSend().stop();
            w->close();
        }
        QTRY_VERIFY(!PatchMaker::instance());
    }

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        sim = new SimInstrument(SimInstrument::Model::Keyboard, this);
        connect(loop, &LoopbackTransport::transmitted, sim, &SimInstrument::receive);
        Key_Piano_Module::MIDI_CH = 0;
        Declaration_Module::LIVEEDIT = true; // as after start-up
    }

    void init()
    {
        for (int b = 0; b < 32; ++b)
            for (int s = 0; s < 16; ++s)
                Declaration_Module::RA5_PROG(b, s) = filled(0);
        Declaration_Module::RA5_PROG(1, 4) = filled(0x11);
        Declaration_Module::RA5_PROG(1, 4).SetNameA(QByteArray("  Source Five "));
        Declaration_Module::EVL_EDIT = filled(0);
        pm().ShowMe();
        loop->clearSent();
    }
    void cleanup() { closeWindow(); }

    // The display is the editor's own: it moves itself from where the form built it, and each
    // activation shows the edit program's trimmed name and category, never a number. The
    // knobs' descriptors know where their knobs stand.
    void openingPlacesTheDisplayAndActivationFillsIt()
    {
        QCOMPARE(pm().OLED()->geometry(), QRect(60, 10, 240, 62));
        QCOMPARE(pm().OLED()->ScaleWN, 1.0f);
        const struct {
            Single_Class *knob;
            QPoint at;
        } knobs[] = {{pm().VOLX(), {381, 77}}, {pm().BPMX(), {577, 77}}, {pm().ARPX(), {657, 88}}};
        for (const auto &k : knobs)
            QCOMPARE(QPoint(int(k.knob->XarV()->ParentLeft), int(k.knob->XarV()->ParentTop)), k.at);
        QVERIFY(!pm().SEQX()->XarV());

        pm().OLED()->setNum(QStringLiteral("F-1 01"));
        Declaration_Module::EVL_EDIT.SetNameA(QByteArray("  Bright Lead "));
        Declaration_Module::EVL_EDIT.SetCat(3);
        Ror_2_Module::ParV[93]->xValue = 77;
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(!pm().isActiveWindow());
        QApplication::setActiveWindow(&pm());
        QTRY_VERIFY(pm().isActiveWindow());
        QCOMPARE(pm().OLED()->CurSndT, QStringLiteral("Bright Lead"));
        QCOMPARE(pm().OLED()->CurSndC, Declaration_Module::EVL_EDIT.Category());
        QVERIFY(pm().OLED()->CurSndN.isEmpty());
        QCOMPARE(pm().VOLX()->XarV()->xValue, qint64(77));
        QVERIFY(sent().isEmpty());
        QVERIFY(pm().grab().save(TestSupport::outputDir() + QStringLiteral("/patch-maker-display.png")));
    }

    // A MIXER pick: its bytes only, the status text, one dump 200 ms later.
    void groupPickAndTimedSend()
    {
        const QByteArray before = Declaration_Module::EVL_EDIT.Data();
        pm().GroupPrgA(1)->SelectItem(1, 4);
        QCOMPARE(changedBytes(before, Declaration_Module::EVL_EDIT.Data()),
                 (QList<int>{13, 14, 15, 16, 18, 19, 20, 21, 93, 94}));
        QCOMPARE(Declaration_Module::EVL_EDIT.byteAt(93), 0x11);
        QCOMPARE(pm().Stat_Caption, QStringLiteral("Replace mixer group  with parameters from  U-2 P5  Source Five"));
        QVERIFY(sent().isEmpty());
        QVERIFY(pm().TimerSend().isActive());
        QCOMPARE(pm().TimerSend().interval(), 200);
        QTRY_VERIFY(!sent().isEmpty());
        QVERIFY(isOneEditDump(sent()));
        QVERIFY(!pm().StatH()->isVisible());
        QCOMPARE(ZUV_Zip::UnPackData(sent()), Declaration_Module::EVL_EDIT.Data());
    }

    // A FILTER pick takes the cutoff's high byte with its low byte.
    void filterPickKeepsTheCutoffWhole()
    {
        QVL_PROGRAM &src = Declaration_Module::RA5_PROG(2, 0);
        src.setByte(34, 0xFF);
        src.setByte(35, 0x02);
        Declaration_Module::EVL_EDIT.setByte(34, 0x00);
        Declaration_Module::EVL_EDIT.setByte(35, 0x01);
        pm().GroupPrgA(5)->SelectItem(2, 0);
        QCOMPARE(Declaration_Module::EVL_EDIT.byteAt(34), 0xFF);
        QCOMPARE(Declaration_Module::EVL_EDIT.byteAt(35), 0x02);
    }

    // Three wheel steps in a burst: one dump, of the last program reached.
    void wheelBurstSendsOnce()
    {
        GroupPrgClass *p = pm().GroupPrgA(0);
        for (int i = 0; i < 3; ++i) {
            QWheelEvent e(QPointF(20, 10), p->mapToGlobal(QPointF(20, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(p, &e);
        }
        QCOMPARE(p->gProg, 3);
        QTRY_VERIFY(!sent().isEmpty());
        QTest::qWait(300);
        QVERIFY(isOneEditDump(sent()));
        QCOMPARE(pm().GroupPrgA(18)->gProg, 3);
        QCOMPARE(pm().GroupPrgA(19)->gProg, 0);
        QCOMPARE(pm().Stat_Caption.left(26), QStringLiteral("Replace with Voice  form: "));
    }

    // VOLX locked at the panel's 100: the dump carries the picked 40, then the NRPN puts 100 back.
    void lockedVolumeFollowsTheDump()
    {
        Declaration_Module::RA5_PROG(3, 2).setByte(93, 40);
        Ror_2_Module::ParV[93]->xValue = 100;
        QTest::mouseClick(pm().VOLX_L(), Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(pm().VOLX_L()->ON());
        pm().GroupPrgA(0)->SelectItem(3, 2);
        pm().TimerSend().stop();
        pm().TimerSend_Action();
        QTRY_VERIFY(sent().size() > 4693); // the dump leaves from the event loop, the change behind it
        const QByteArray out = sent();
        QVERIFY(isOneEditDump(out.left(4693)));
        QCOMPARE(quint8(ZUV_Zip::UnPackData(out.left(4693)).at(93)), quint8(40));
        QCOMPARE(TestSupport::hex(out.mid(4693)), QStringLiteral("B0 63 00 B0 62 5D B0 06 00 B0 26 64"));
        QCOMPARE(Declaration_Module::EVL_EDIT.byteAt(93), 100);
    }

    void tempoKnobClampsAndSends()
    {
        pm().BPMX()->Par_SetValue(0, 300, true);
        QCOMPARE(TestSupport::hex(sent()), QStringLiteral("B0 63 01 B0 62 1D B0 06 01 B0 26 7A"));
        QCOMPARE(pm().BPMX()->XarV()->get_Caption(), QStringLiteral("250 bpm"));
    }

    // WRITE with a pick pending: the dump first, then the edit-buffer request.
    void writeSendsThePendingDumpFirst()
    {
        pm().GroupPrgA(2)->SelectItem(1, 4);
        QTest::mouseClick(pm().ButF(1), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(sent().endsWith(QByteArray::fromHex("F0105A06F7")));
        const QByteArray out = sent();
        QVERIFY(isOneEditDump(out.left(4693)));
        QVERIFY(out.endsWith(QByteArray::fromHex("F0105A06F7")));
        QVERIFY(!pm().TimerSend().isActive());
    }

    // Esc closes the patch maker; the next one starts fresh.
    void escapeClosesAndReopensFresh()
    {
        pm().GroupPrgA(7)->SelectItem(1, 4);
        QTest::mouseClick(pm().ARPX_L(), Qt::LeftButton, {}, QPoint(1, 1));
        PatchMaker *first = &pm();
        QApplication::setActiveWindow(first);
        QTRY_VERIFY(first->isActiveWindow());
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!PatchMaker::instance());
        pm().ShowMe();
        for (int i = 0; i < PatchMaker::Pickers; ++i) {
            QCOMPARE(pm().GroupPrgA(i)->get_BankProg(), QStringLiteral("U-1 P1"));
            QCOMPARE(pm().GroupPrgA(i)->Group_Type, i);
        }
        for (PM_lock_Class *l : {pm().VOLX_L(), pm().BPMX_L(), pm().ARPX_L(), pm().SEQX_L()})
            QVERIFY(!l->ON());
        QVERIFY(pm().StatH()->isVisible());
        QCOMPARE(pm().StatH()->text(), QStringLiteral("Use mouse wheel and pop-up menus to set changes."));
        QCOMPARE(pm().LayerLab(17)->text(), QStringLiteral("MISCELLANEOUS"));
        QVERIFY(pm().grab().save(TestSupport::outputDir() + QStringLiteral("/patch-maker.png")));
    }
};

RIR5_QTEST(PatchMakerTest)
#include "PatchMaker_qtest.moc"
