// The tool windows' shared bar and its one binding: Esc closes only the active tool window, and
// F3, Ctrl+Shift+F3 and F4 reach the instrument as the transport's NRPN bytes.
#include "MenuTestKit.h"

#include "menus/Menu_Generic.h"
#include "menus/ui/ToolWindowMenus.h"
#include "midi/MidiTestSupport.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "core/Declaration_Module.h"
#include "editor/PanelWiring.h"
#include "support/QtTestMain.h"

using namespace MenuTestKit;

namespace {

// Four control changes on MIDI channel 1: the parameter number's high and low 7 bits under 0x63
// and 0x62, then the value's under 0x06 and 0x26. For 4198, 4198 / 128 = 32 (0x20) and 4198 % 128
// = 102 (0x66), so nrpn(4198, 0) gives B06320 B06266 B00600 B02600.
QByteArray nrpn(int number, int value)
{
    QByteArray m;
    for (auto [cc, data] : {std::pair{0x63, number / 128}, std::pair{0x62, number % 128}, std::pair{0x06, value / 128},
                            std::pair{0x26, value % 128}})
        m.append(char(0xB0)).append(char(cc)).append(char(data));
    return m;
}

} // namespace

class ToolWindowMenusTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackTransport> loop;
    // Two windows, so that a test can tell what reaches the active one from what reaches both.
    std::unique_ptr<QMainWindow> tool, other;

private slots:
    void initTestCase()
    {
        Ror_2_Module::Load_P12_Parameters();
        Declaration_Module::EVL_EDIT.INITIALIZE();
        PanelWiring::install(); // a descriptor's change goes out through the panel's dispatch
    }

    void init()
    {
        loop = MidiTest::freshMidi({}, {QStringLiteral("RIR-5 In")});
        MidiTest::openOutput(*loop);
        Module_MIDI::ConnectServices();
        tool = std::make_unique<QMainWindow>();
        other = std::make_unique<QMainWindow>();
        ToolWindowMenus::install(tool.get());
        ToolWindowMenus::install(other.get());
        other->show();
        // Activated last, so each test starts with tool, not other, as the active window.
        QVERIFY(activate(*tool));
    }

    void cleanup()
    {
        tool.reset();
        other.reset();
        // Detached before loop is freed, so MIDI_Module is not left pointing at a destroyed
        // transport.
        MIDI_Module::setTransport(nullptr);
        loop.reset();
    }

    void everyToolWindowShowsTheSameBarWithItsCommandsLive()
    {
        QCOMPARE(Menus::menuBar(tool.get()), &Menu_Generic::Menu_Generic());
        // Compares QAction pointers: both windows must hold the very same actions, not
        // look-alikes.
        QCOMPARE(tool->menuBar()->actions(), other->menuBar()->actions());
        QCOMPARE(titles(tool->menuBar()), (QStringList{"&File", "Sequencer"}));
        QMenu *seq = Menus::menu(*Menus::item(tool.get(), QStringLiteral("SequencerMenu")));
        QCOMPARE(texts(seq), (QStringList{"Sequencer Play", "Sequencer Record", "-", "Arp On/Off"}));
        for (QWidget *w : {static_cast<QWidget *>(tool.get()), static_cast<QWidget *>(other.get())}) {
            QVERIFY(activate(*w));
            for (QAction *a : seq->actions())
                QCOMPARE(a->isEnabled(), !a->isSeparator());
            QVERIFY(actionOf(w, QStringLiteral("FileExit"))->isEnabled());
            QCOMPARE(actionOf(w, QStringLiteral("SequencerSequencerRecord"))->shortcut(),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3));
        }
    }

    void f3StartsAndStopsTheSequencer()
    {
        QTest::keyClick(tool.get(), Qt::Key_F3);
        QCOMPARE(loop->sentBytes(), QByteArray::fromHex("B06320B06266B00600B02601"));
        // Dropped so that the second comparison sees only the second press, whose last byte is 00
        // (stop) where the first sent 01 (start).
        loop->clearSent();
        QTest::keyClick(tool.get(), Qt::Key_F3);
        QCOMPARE(loop->sentBytes(), QByteArray::fromHex("B06320B06266B00600B02600"));
        QCOMPARE(MIDI_Module::Value_SeqPlay, 0);
    }

    void recordWhilePlayingStopsPlayFirst()
    {
        QTest::keyClick(tool.get(), Qt::Key_F3);
        loop->clearSent();
        QTest::keyClick(tool.get(), Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
        // 0x67 is one above 0x66, so record is parameter 4199. Play's stop has to come first in
        // the byte stream.
        QCOMPARE(loop->sentBytes(), nrpn(4198, 0) + QByteArray::fromHex("B06320B06267B00600B02601"));
        QCOMPARE(MIDI_Module::Value_SeqRec, 1);
    }

    void f4StopsTheSequencerBeforeSwitchingTheArpeggiator()
    {
        const int arpOn = 183;
        const int before = int(Ror_2_Module::ParV[arpOn]->xValue);
        QTest::keyClick(tool.get(), Qt::Key_F3);
        loop->clearSent();
        QTest::keyClick(tool.get(), Qt::Key_F4);
        const int number = int(Ror_2_Module::ParV[arpOn]->NRPN);
        // The arpeggiator's value is flipped: 1 is expected if it was 0, otherwise 0.
        QCOMPARE(loop->sentBytes(), nrpn(4198, 0) + nrpn(number, before == 0 ? 1 : 0));
        // The parameters are loaded once for the whole class, so the switched value would carry
        // over into later tests.
        Ror_2_Module::ParV[arpOn]->setValue(before, false);
    }

    void escClosesOnlyTheActiveToolWindow()
    {
        QTest::keyClick(tool.get(), Qt::Key_Escape);
        // Retried while events are processed, since the window need not be hidden by the time
        // keyClick returns.
        QTRY_VERIFY(!tool->isVisible());
        QVERIFY(other->isVisible());
        QVERIFY(loop->sent().isEmpty());
    }
};

RIR5_QTEST(ToolWindowMenusTest)
#include "ToolWindowMenus_qtest.moc"
