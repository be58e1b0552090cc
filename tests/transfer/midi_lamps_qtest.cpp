// The MIDI lamps driven by the MIDI layer over the loopback port: a knob's NRPN paints OUT
// yellow-green until its timer fires; clock and SysEx continuation packets never light IN.
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/MidiTestSupport.h"
#include "support/TestSupport.h"
#include "transfer/ui/MIDIIndicator.h"
#include "support/QtTestMain.h"

#include <QtTest>

// Sends and injects MIDI over a loopback transport and checks the lamp widget's state, timers and
// painted pixels. One widget serves the whole run, while each test gets its own loopback and
// hooks, which lead from the MIDI layer to the lamp triggers. Lamp state therefore carries over
// between tests, and a test that needs a lamp dark has to let its timer fire first.
class MidiLampsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackTransport> loop;
    // Owned by host as its child widget, so it is not deleted here.
    MIDIIndicator *lamps = nullptr;
    QWidget host;
    int outRedraws = 0;

    QColor painted(MIDIIndicator::Lamp lamp)
    {
        // Lamps sit 16 pixels apart, so the lamp with value 2 is sampled at x 35, y 5.
        const QImage face = lamps->grab().toImage();
        return face.pixelColor(lamp * 16 + 3, 2 + 3);
    }

private slots:
    void initTestCase()
    {
        host.resize(80, 20);
        host.setStyleSheet(QStringLiteral("background: black"));
        lamps = new MIDIIndicator(&host);
        lamps->move(7, 1);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    void init()
    {
        loop = MidiTest::freshMidi({QStringLiteral("RIR-5 Out")}, {QStringLiteral("RIR-5 In")});
        MidiTest::openOutput(*loop);
        loop->sources();
        QVERIFY(loop->openInputAt(MidiTransport::Input::Instrument, 0));
        MidiHooks::outputLamp = [this] { lamps->Trigger_OUT(); };
        MidiHooks::inputLamp = [this] { lamps->Trigger_IN(); };
    }
    void cleanup()
    {
        // The module must let go of the loopback before the next init() replaces it, which
        // destroys the old one.
        MIDI_Module::setTransport(nullptr);
        MidiHooks::resetAll();
    }

    void aKnobTurnLightsOutUntilItsTimerFires()
    {
        QCOMPARE(painted(MIDIIndicator::Out), QColor(70, 53, 15));   // dark before any traffic
        QVERIFY(MIDI_Module::Send_NRPN(20, 64));
        QCOMPARE(loop->sent().size(), 4);
        QVERIFY(lamps->M_OUT());
        QVERIFY(!lamps->M_IN());
        // Checked before start(0) below, which overwrites the timer's interval.
        QCOMPARE(lamps->lampTimer(MIDIIndicator::Out).interval(), 500);
        QVERIFY(lamps->lampTimer(MIDIIndicator::Out).isActive());
        // No event loop has run since the send, so the timer cannot have put the lamp out yet.
        QCOMPARE(painted(MIDIIndicator::Out), QColor(186, 220, 69));
        QCOMPARE(painted(MIDIIndicator::Kbd), QColor(70, 53, 15));
        lamps->grab().save(TestSupport::outputDir() + QStringLiteral("/midi_lamps.png"));
        lamps->lampTimer(MIDIIndicator::Out).start(0);   // let it fire now rather than wait
        QTRY_VERIFY(!lamps->M_OUT());
        QCOMPARE(painted(MIDIIndicator::Out), QColor(70, 53, 15));

        // A failed send leaves the lamp as it was.
        loop->setSendFails(true);
        MIDI_Module::Send_NRPN(20, 65);
        QVERIFY(!lamps->M_OUT());
    }

    void onlyMessagesFromTheInstrumentLightIn()
    {
        struct Case { const char *packet; bool lights; };
        const Case cases[] = {
            {"F8", false}, {"FA", false}, {"FC", false},      // clock, start, stop
            {"0102", false}, {"0304F7", false},              // SysEx continuations
            {"F0105A06F7", true}, {"B00740", true}, {"903C40", true},
        };
        for (const Case &c : cases) {
            // Puts out what the previous case lit; otherwise B00740 would pass on the light left
            // by F0105A06F7.
            lamps->lampTimer(MIDIIndicator::In).start(0);
            QTRY_VERIFY(!lamps->M_IN());
            loop->inject(MidiTransport::Input::Instrument, QByteArray::fromHex(c.packet));
            // Read straight after inject(), with no event loop turn between, so the input hook has
            // to run inside that call.
            QVERIFY2(lamps->M_IN() == c.lights, c.packet);
        }
    }
};

RIR5_QTEST(MidiLampsTest)
#include "midi_lamps_qtest.moc"
