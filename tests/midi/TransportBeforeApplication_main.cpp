// The start makes the MIDI transport before the application object, so that its clients open
// while the rest starts. Its own executable: every other test runs with an application made
// first. The transport must then join the application as that is made: owned by it, and
// letting its clients go when the event loop ends.
#include "midi/MIDI_Module.h"
#include "midi/MidiPortLayer.h"
#include "midi/Module_MIDI.h"
#include "midi/RtMidiTransport.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Clients that only count themselves.
class CountedClient : public MidiPortClient
{
public:
    explicit CountedClient(std::atomic<int> &live) : m_live(live) { ++m_live; }
    ~CountedClient() override { --m_live; }
    unsigned int portCount() override { return 0; }
    std::string portName(unsigned int) override { return {}; }
    bool openPort(unsigned int, const char *, RtMidiPorts::Status &) override { return false; }
    bool isPortOpen() const override { return false; }
    void closePort() override {}
    bool send(const QByteArray &, RtMidiPorts::Status &) override { return false; }

private:
    std::atomic<int> &m_live;
};

class CountedLayer : public MidiPortLayer
{
public:
    explicit CountedLayer(std::atomic<int> &live, bool refuse = false) : m_live(live), m_refuse(refuse) {}
    std::unique_ptr<MidiPortClient> newInput(const std::string &, RtMidiPorts::Status &status,
                                             RtMidiPorts::MessageCallback, void *) override
    {
        if (m_refuse)
            status.fail(QStringLiteral("MidiInAlsa::initialize: error creating ALSA sequencer client object."));
        return std::make_unique<CountedClient>(m_live);
    }
    MidiTransport::Service service() const override { return MidiTransport::Service::Alsa; }
    std::unique_ptr<MidiPortClient> newOutput(const std::string &, RtMidiPorts::Status &) override
    {
        return std::make_unique<CountedClient>(m_live);
    }

private:
    std::atomic<int> &m_live;
    bool m_refuse;
};

} // namespace

TEST(TransportBeforeApplication, JoinsTheApplicationAsItIsMadeAndLetsItsClientsGoAtTheLoopsEnd)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    std::atomic<int> live{0};
    Module_MIDI::makeTransport = [&live] {
        return new RtMidiTransport(QStringLiteral("Rir5BeforeApp"), std::make_unique<CountedLayer>(live), nullptr,
                                   RtMidiTransport::Opening::InBackground);
    };
    Module_MIDI::StartTransport();
    MidiTransport *t = MIDI_Module::transport();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), nullptr);

    int argc = 1;
    char name[] = "transport_before_application";
    char *argv[] = {name, nullptr};
    {
        QCoreApplication app(argc, argv);
        EXPECT_EQ(t->parent(), &app);
        EXPECT_TRUE(t->hasClient());
        EXPECT_EQ(live, 2);
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
        app.exec();
        // The clients close on a thread of their own once the loop has ended.
        for (int i = 0; i < 5000 && live != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(live, 0) << "the event loop's end did not let the clients go";
    }
    // Gone with the application that owned it.
    EXPECT_EQ(MIDI_Module::transport(), nullptr);
}

// A service that refuses at once: the opening thread is done, and has posted its news, before
// the application exists. The news arrives all the same once the application runs.
TEST(TransportBeforeApplication, AFailureBeforeTheApplicationIsStillToldOnceItRuns)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    std::atomic<int> live{0};
    auto *t = new RtMidiTransport(QStringLiteral("Rir5BeforeApp"), std::make_unique<CountedLayer>(live, true), nullptr,
                                  RtMidiTransport::Opening::InBackground);
    int opened = 0;
    QObject::connect(t, &MidiTransport::opened, t, [&opened] { ++opened; });
    // Long enough for the opening thread to fail and post.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    int argc = 1;
    char name[] = "transport_before_application";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(t->hasClient());
    EXPECT_EQ(t->clientFailure(),
              QStringLiteral("The ALSA sequencer (/dev/snd/seq) refused a client: error creating ALSA sequencer client object."));
    EXPECT_EQ(live, 0);
    delete t;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
