// The OS update over the real MIDI path: a JACK server, the editor's RtMidi transport and the
// simulated instrument. The update goes out in pieces on the run's own precise timer, and the
// instrument's input joins them back into its messages, which must arrive whole, byte for byte.
// A 20 KB image takes about 7 s in 3-byte pieces; the longer file goes to an interface whose
// name begins with "pr", which takes 12-byte pieces.
#include "midi/MidiTestSupport.h"
#include "midi/RtMidiTransport.h"
#include "osupdate/OsUpdateRun.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackProbe.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs the event loop until `done` holds; a generous guard against a hang only. The loop sleeps
// between events, so the run's millisecond timers fire on time.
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

class OsUpdateJack : public ::testing::Test
{
protected:
    // Puts the simulated instrument on ports of the client `client` and the editor's transport
    // on them, as the MIDI layer's output.
    void connect(const QString &client)
    {
        ASSERT_FALSE(qEnvironmentVariable("RIR5_JACK_SERVER").isEmpty())
            << "RIR5_JACK_SERVER is not set: these tests need the JACK server the test script starts";
        const QString problem = JackProbe::dumpEventProblem();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        ports = std::make_unique<SimMidiPorts>(&instrument, client);
        ASSERT_TRUE(ports->isOpen()) << qPrintable(ports->error());
        const QString sound = client + QStringLiteral(":SOUND");
        const QString knob = client + QStringLiteral(":KBD/KNOB");
        editor = std::make_unique<RtMidiTransport>(QStringLiteral("Rir5OsJack") + client);
        ASSERT_TRUE(editor->hasClient()) << qPrintable(editor->lastError());
        ASSERT_TRUE(waitFor([&] {
            return editor->sources().contains(knob, Qt::CaseInsensitive)
                && editor->destinations().contains(sound, Qt::CaseInsensitive);
        }, 15000));
        ASSERT_TRUE(editor->openInput(MidiTransport::Input::Instrument, knob));
        ASSERT_TRUE(editor->openOutput(sound));
        ASSERT_TRUE(JackProbe::waitUntilAnswering(*editor)) << "the instrument never answered the device inquiry";
        ASSERT_TRUE(editor->takesSysexPieces());
        loop = MidiTest::freshMidi();
        MIDI_Module::setTransport(editor.get());
        MIDI_Module::MIDI_OUT_STRING = editor->outputName();
        instrument.clearReceived();
    }

    // Sends `messages` as one update and waits until the instrument holds as many messages.
    void update(const QList<QByteArray> &messages)
    {
        OsUpdateRun run(messages, clock);
        run.start();
        EXPECT_TRUE(waitFor([&] { return run.state() != OsUpdateRun::State::Armed
                                      && run.state() != OsUpdateRun::State::Sending; }, 60000));
        EXPECT_EQ(run.state(), OsUpdateRun::State::Pausing);
        EXPECT_EQ(run.bytesSent(), messages.join().size());
        EXPECT_TRUE(waitFor([&] { return instrument.received().size() >= messages.size(); }, 5000));
        run.abort();
    }

    void TearDown() override
    {
        MIDI_Module::setTransport(nullptr);
    }

    SimInstrument instrument;
    std::unique_ptr<SimMidiPorts> ports;
    std::unique_ptr<RtMidiTransport> editor;
    std::unique_ptr<LoopbackTransport> loop;
    TimerClock clock;
};

} // namespace

TEST_F(OsUpdateJack, AMessageLargerThanTheOutputsBufferArrivesWholeInThreeBytePieces)
{
    ASSERT_NO_FATAL_FAILURE(connect(QStringLiteral("RIR5")));
    const QByteArray image = updateMessage(20003, 1);
    update({image});
    ASSERT_EQ(instrument.received().size(), 1);
    EXPECT_EQ(instrument.received().first().size(), image.size());
    EXPECT_TRUE(instrument.received().first() == image) << "the message arrived changed";
}

TEST_F(OsUpdateJack, AFileOfThreeMessagesArrivesWholeInTwelveBytePieces)
{
    ASSERT_NO_FATAL_FAILURE(connect(QStringLiteral("ProSim")));
    ASSERT_EQ(MIDI_Module::sender().osPlan({updateMessage(100, 3)}).front().length, 12);
    const QList<QByteArray> file = {updateMessage(16000, 1), updateMessage(17000, 2), updateMessage(100, 3)};
    update(file);
    ASSERT_EQ(instrument.received().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(instrument.received().at(i).size(), file.at(i).size()) << i;
        EXPECT_TRUE(instrument.received().at(i) == file.at(i)) << "message " << i << " arrived changed";
    }
}
