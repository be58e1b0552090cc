// The RtMidi service without a MIDI server: no client, nothing listed, nothing sent, no crash;
// and the display names it builds from RtMidi's port names.
#include "midi/RtMidiTransport.h"

#include <QtGlobal>
#include <gtest/gtest.h>

TEST(RtMidiTransportTest, WithoutAServerTheEditorRunsOffLine)
{
    const QByteArray saved = qgetenv("JACK_DEFAULT_SERVER");
    qputenv("JACK_DEFAULT_SERVER", "rir5-no-such-server");
    qputenv("JACK_NO_START_SERVER", "1");
    {
        RtMidiTransport t(QStringLiteral("Rir5OfflineTest"), RtMidiTransport::Backend::Jack);
        EXPECT_FALSE(t.hasClient());
        EXPECT_TRUE(t.sources().isEmpty());
        EXPECT_TRUE(t.destinations().isEmpty());
        EXPECT_FALSE(t.openOutputAt(0));
        EXPECT_FALSE(t.openInput(MidiTransport::Input::Instrument, QStringLiteral("RIR5:KBD/KNOB")));
        EXPECT_FALSE(t.send(QByteArray::fromHex("F07E7F0601F7")));
        EXPECT_EQ(t.sourceCount(), 0);
        t.shutdown();
        EXPECT_FALSE(t.restart());
    }
    if (saved.isEmpty())
        qunsetenv("JACK_DEFAULT_SERVER");
    else
        qputenv("JACK_DEFAULT_SERVER", saved);
}

TEST(RtMidiTransportTest, DisplayNamesDropWhatChangesBetweenRuns)
{
    const std::pair<const char *, const char *> cases[] = {
        {"RIR5:SOUND", "RIR5:SOUND"},
        {"RIR5-01:KBD/KNOB", "RIR5:KBD/KNOB"},
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"a2j:Port (capture): x", "a2j:Port (capture): x"},
        {"nocolon", "nocolon:"},
    };
    for (auto [rt, shown] : cases)
        EXPECT_EQ(RtMidiTransport::displayName(QString::fromLatin1(rt)), QString::fromLatin1(shown)) << rt;
    EXPECT_EQ(RtMidiTransport::clientPart(QStringLiteral("RIR5:SOUND")), QStringLiteral("RIR5"));
}
