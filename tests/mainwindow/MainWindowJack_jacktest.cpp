// The main window against the simulated instrument over a JACK server: when the intro closes,
// exactly one edit-buffer request goes out, and the panel then shows the instrument's buffer.
#include "WindowFixture.h"

#include "editor/EditACon.h"
#include "editor/EnvClass.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "midi/RtMidiTransport.h"
#include "params/QvLVirCont.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"

namespace {
const QString kSound = QStringLiteral("rir5:sound");
const QString kKnob = QStringLiteral("rir5:kbd/knob");
const QByteArray kEditBufferRequest = QByteArray::fromHex("F0105A06F7");
constexpr int kGuardMs = 15000; // against a hang only
} // namespace

class MainWindowJackTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("RIR5_JACK_SERVER").isEmpty(),
                 "RIR5_JACK_SERVER is not set: this test needs the JACK server the test script starts");
    }

    void introEndsInOneRequestAndThePanelShowsTheAnswer()
    {
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        QVERIFY2(ports.isOpen(), qPrintable(ports.error()));
        QByteArray buffer = instrument.editBuffer();
        QCOMPARE(buffer.size(), 4096);
        buffer[81] = char(200);
        buffer[85] = char(33);
        QVERIFY(instrument.setEditBuffer(buffer));

        WindowFixture::prepareModel();
        Module_MIDI::ConnectServices();
        auto *editor = new RtMidiTransport(QStringLiteral("Rir5MainWindowJack"));
        Module_MIDI::makeTransport = [editor] { return editor; };
        QVERIFY(Module_MIDI::Initialize_MIDI());
        QTRY_VERIFY_WITH_TIMEOUT(editor->sources().contains(kKnob, Qt::CaseInsensitive)
                                     && editor->destinations().contains(kSound, Qt::CaseInsensitive),
                                 kGuardMs);
        QVERIFY(editor->openInput(MidiTransport::Input::Instrument, kKnob));
        QVERIFY(editor->openOutput(kSound));

        // The real window with its real request path; the intro closes as soon as it shows.
        delete EditX::instance();
        P3_FunctionsModule::resetState();
        EditX::hooks().showSplash = [](EditX::Window &w) { QTimer::singleShot(0, &w, [&w] { w.introClosed(); }); };
        instrument.clearReceived();
        EditX::Window &w = EditX::EditX();
        w.show();

        QTRY_COMPARE_WITH_TIMEOUT(quint8(Declaration_Module::EVL_EDIT.Data().at(81)), quint8(200), kGuardMs);
        QTest::qWait(300); // let a second request, if any, arrive
        QCOMPARE(instrument.received().count(kEditBufferRequest), qsizetype(1));
        QCOMPARE(Ror_2_Module::Par(81)->xValue, qint64(200));
        EnvClass *env = w.VOC()->EdP()->EnvA();
        QCOMPARE(env->valueX(2), 100);
        QCOMPARE(env->valueY(3), 33);
        delete EditX::instance();
    }
};

QTEST_MAIN(MainWindowJackTest)
#include "MainWindowJack_jacktest.moc"
