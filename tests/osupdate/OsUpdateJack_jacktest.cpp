// The OS update over the real MIDI path: a JACK server, the editor's JACK transport and the
// simulated instrument. The update goes out in pieces on the run's own precise timer, and the
// instrument's input joins them back into its messages, which must arrive whole, byte for byte.
// A 20 KB image takes about 7 s in 3-byte pieces; the longer file goes to an interface whose
// name begins with "pr", which takes 12-byte pieces. When the output stops taking pieces half-way
// the transmit window stops there and says so.
#include "midi/MidiTestSupport.h"
#include "midi/JackTransport.h"
#include "osupdate/OsUpdateRun.h"
#include "osupdate/ui/M_UP.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackProbe.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

constexpr int kConnectGuardMs = 15000; // against a hang only
constexpr int kSendGuardMs = 60000;

// A message of an update: F0 7D <number>, data bytes, F7.
QByteArray updateMessage(int length, int number)
{
    QByteArray m(length, '\0');
    m[0] = char(0xF0);
    m[1] = char(0x7D);
    m[2] = char(number);
    for (int i = 3; i < length - 1; ++i)
        m[i] = char((i * 13 + number * 7 + (i >> 7)) & 0x7F);
    m[length - 1] = char(0xF7);
    return m;
}

// Runs the event loop until `done` holds; a generous guard against a hang only. The loop sleeps
// between events only, so the run's millisecond timers fire on time (QTest's waits sleep 10 ms
// between rounds, which would stretch every pause between pieces).
bool waitFor(const std::function<bool()> &done, int guardMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

bool sending(const OsUpdateRun &run)
{
    return run.state() == OsUpdateRun::State::Armed || run.state() == OsUpdateRun::State::Sending;
}

} // namespace

class OsUpdateJack : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimMidiPorts> ports;
    std::unique_ptr<JackTransport> editor;
    std::unique_ptr<LoopbackTransport> loop;

    // Puts the simulated instrument on ports of the client `client` and the editor's transport
    // on them, as the MIDI layer's output.
    void connectTo(const QString &client)
    {
        instrument = std::make_unique<SimInstrument>();
        ports = std::make_unique<SimMidiPorts>(instrument.get(), client);
        QVERIFY2(ports->isOpen(), qPrintable(ports->error()));
        const QString sound = client + QStringLiteral(":SOUND");
        const QString knob = client + QStringLiteral(":KBD/KNOB");
        editor = std::make_unique<JackTransport>(QStringLiteral("Rir5OsJack") + client);
        QVERIFY2(editor->hasClient(), qPrintable(editor->lastError()));
        QTRY_VERIFY_WITH_TIMEOUT(editor->sources().contains(knob, Qt::CaseInsensitive)
                                     && editor->destinations().contains(sound, Qt::CaseInsensitive),
                                 kConnectGuardMs);
        QVERIFY(editor->openInput(MidiTransport::Input::Instrument, knob));
        QVERIFY(editor->openOutput(sound));
        QVERIFY2(JackProbe::waitUntilAnswering(*editor), "the instrument never answered the device inquiry");
        QVERIFY(editor->takesSysexPieces());
        loop = MidiTest::freshMidi();
        MIDI_Module::setTransport(editor.get());
        MIDI_Module::MIDI_OUT_STRING = editor->outputName();
        instrument->clearReceived();
    }

    // Sends `messages` as one update and waits until the instrument holds as many messages.
    void update(const QList<QByteArray> &messages)
    {
        TimerClock clock;
        OsUpdateRun run(messages, clock);
        run.start();
        QVERIFY(waitFor([&] { return !sending(run); }, kSendGuardMs));
        QCOMPARE(run.state(), OsUpdateRun::State::Pausing);
        QCOMPARE(run.bytesSent(), messages.join().size());
        QVERIFY(waitFor([&] { return instrument->received().size() >= messages.size(); }, 5000));
        run.abort();
    }

private slots:
    void initTestCase()
    {
        const QString problem = JackProbe::serverProblem();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void cleanup()
    {
        MIDI_Module::setTransport(nullptr);
        editor.reset();
        ports.reset();
        instrument.reset();
    }

    void aMessageLargerThanTheOutputsBufferArrivesWholeInThreeBytePieces()
    {
        connectTo(QStringLiteral("RIR5"));
        if (QTest::currentTestFailed())
            return;
        const QByteArray image = updateMessage(20003, 1);
        update({image});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(instrument->received().size(), 1);
        QCOMPARE(instrument->received().first().size(), image.size());
        QVERIFY2(instrument->received().first() == image, "the message arrived changed");
    }

    void aFileOfThreeMessagesArrivesWholeInTwelveBytePieces()
    {
        connectTo(QStringLiteral("ProSim"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(MIDI_Module::sender().osPlan({updateMessage(100, 3)}).front().length, 12);
        const QList<QByteArray> file = {updateMessage(16000, 1), updateMessage(17000, 2), updateMessage(100, 3)};
        update(file);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(instrument->received().size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(instrument->received().at(i).size(), file.at(i).size());
            QVERIFY2(instrument->received().at(i) == file.at(i), qPrintable(QStringLiteral("message %1 arrived changed").arg(i)));
        }
    }

    // The output goes away after 6,000 bytes (an interface unplugged): the transport takes no
    // more pieces, the window stops the update there, says why and how far it came, never shows
    // it as sent, and the instrument holds nothing of it.
    void anOutputThatStopsTakingPiecesStopsTheUpdateInTheWindow()
    {
        connectTo(QStringLiteral("RIR5"));
        if (QTest::currentTestFailed())
            return;
        M_UP::clockMaker = [] { return std::unique_ptr<OsUpdateClock>(std::make_unique<TimerClock>()); };
        const QByteArray image = updateMessage(20003, 2);
        M_UP up(QList<QByteArray>{image});
        QStringList shown;
        QObject::connect(&up.run(), &OsUpdateRun::progress, &up, [&] {
            shown << up.progressText();
            if (up.run().bytesSent() >= 6000 && !editor->outputName().isEmpty())
                editor->closeOutput();
        });
        QObject::connect(&up.run(), &OsUpdateRun::stateChanged, &up, [&] { shown << up.progressText(); });
        up.show();
        QTest::keyClick(&up, Qt::Key_Return);
        QVERIFY(waitFor([&] { return !sending(up.run()); }, kSendGuardMs));
        QCOMPARE(up.run().state(), OsUpdateRun::State::Failed);
        QCOMPARE(up.Stat()->text(), QStringLiteral("Update stopped: no MIDI output is open."));
        QCOMPARE(up.progressText(), QStringLiteral("Stopped after 6000 of 20003 bytes"));
        QVERIFY(!MIDI_Module::portHeld());
        for (const QString &text : shown)
            QVERIFY2(!text.startsWith(QStringLiteral("Sent.")) && text != QStringLiteral("Done"), qPrintable(text));
        QVERIFY(up.PushButton1()->isVisible());
        QCOMPARE(up.PushButton1()->text(), QStringLiteral("Close"));
        // Whatever left before the output closed has arrived by now; none of it is a message.
        waitFor([] { return false; }, 200);
        QVERIFY(instrument->received().isEmpty());
        QTest::mouseClick(up.PushButton1(), Qt::LeftButton);
        QVERIFY(!up.isVisible());
    }
};

QTEST_MAIN(OsUpdateJack)
#include "OsUpdateJack_jacktest.moc"
