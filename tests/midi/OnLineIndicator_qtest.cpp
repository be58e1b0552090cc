// The online indicator follows the online state at once: the instrument's answer turns it to
// "ON-LINE", the connection's loss (the service stopped) to "OFF-LINE", and the instrument's
// answer after the connection is back to "ON-LINE" again, without anything else having to repaint
// it. Checked on what the screen shows (the window as last put on screen, not painted anew).
#include "MidiTestSupport.h"
#include "core/Services.h"
#include "midi/MidiController.h"
#include "midi/ui/OnLineClass.h"
#include "siminstrument/SimInstrument.h"
#include "support/QtTestMain.h"

#include <QScreen>
#include <QtTest>

class OnLineIndicatorTest : public QObject
{
    Q_OBJECT

private:
    // What the screen shows of the window.
    static QImage onScreen(QWidget &window)
    {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The window as it paints with the online flag `on`.
    static QImage painted(QWidget &window, bool on)
    {
        const bool was = N_o_t_e_s::ON_LINE;
        N_o_t_e_s::ON_LINE = on;
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        N_o_t_e_s::ON_LINE = was;
        return image;
    }

private slots:
    void followsTheAnswerALossAndTheReturn()
    {
        const auto unused = MidiTest::freshMidi();
        MIDI_Module::setTransport(nullptr);
        QObject owner;
        auto *loop = new LoopbackTransport(&owner);
        loop->setSources({QStringLiteral("RIR5:KBD/KNOB")});
        loop->setDestinations({QStringLiteral("RIR5:SOUND")});
        const auto madeBefore = Module_MIDI::makeTransport;
        Module_MIDI::makeTransport = [loop] { return loop; };
        Module_MIDI::ConnectServices();
        Module_MIDI::readSettings = [] {
            MIDI_Module::MIDI_IN_STRING = QStringLiteral("RIR5:KBD/KNOB");
            MIDI_Module::MIDI_OUT_STRING = QStringLiteral("RIR5:SOUND");
        };
        QStringList told;
        Services::tellUser = [&](const QString &text) { told << text; };
        SimInstrument sim;
        QObject::connect(loop, &LoopbackTransport::transmitted, &sim, &SimInstrument::receive);
        QObject::connect(&sim, &SimInstrument::transmit, loop,
                         [loop](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });

        // The indicator on a dark ground, as on the top frame.
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette dark = window.palette();
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        window.setPalette(dark);
        window.resize(60, 20);
        auto *indicator = new OnLineClass(&window);
        indicator->setGeometry(3, 4, 48, 12);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage on = painted(window, true);
        const QImage off = painted(window, false);
        QVERIFY(on != off);
        QTRY_COMPARE(onScreen(window), off);

        Module_MIDI::MIDI_INITIALIZE();
        Module_MIDI::controller().searchTimer().stop();
        QCOMPARE(loop->outputName(), QStringLiteral("RIR5:SOUND"));
        MIDI_Module::Poll(); // the identity request, which the instrument answers
        QVERIFY(N_o_t_e_s::ON_LINE);
        QTRY_COMPARE_WITH_TIMEOUT(onScreen(window), on, 2000);

        const QString why = QStringLiteral("The JACK server has stopped: the RIR-5 is OFF-LINE and nothing more is sent.");
        loop->setLost(why); // told from the event loop, as the real transports tell it
        QTRY_VERIFY(!N_o_t_e_s::ON_LINE);
        QTRY_COMPARE_WITH_TIMEOUT(onScreen(window), off, 2000);
        QCOMPARE(told, QStringList{why});

        // Back: the status tick asks for the instrument again until it answers.
        loop->setLost(QString());
        QVERIFY(Module_MIDI::controller().statusTimer().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(N_o_t_e_s::ON_LINE, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(onScreen(window), on, 2000);

        MIDI_Module::setTransport(nullptr);
        Module_MIDI::makeTransport = madeBefore;
        Services::tellUser = [](const QString &) {};
    }
};

RIR5_QTEST(OnLineIndicatorTest)
#include "OnLineIndicator_qtest.moc"
