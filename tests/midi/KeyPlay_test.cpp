// Notes from the computer keyboard.
#include "MidiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using MidiTest::bytes;

namespace {

// Presses and releases keys by their text and checks the MIDI bytes that reach a loopback output,
// and the status lines. A press goes in through isShortcut, whose result says whether the key was
// taken; a release goes through PlayNoteOff. The expected bytes count on a start at octave 36 and
// velocity 100, both static state that some tests set directly.
class KeyPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loop = MidiTest::freshMidi({}, {QStringLiteral("RIR5:SOUND")});
        MidiTest::openOutput(*loop);
        MidiHooks::statusWindow = [this](const QString &t) { status << t; };
    }
    bool key(const char *text) { return Key_Piano_Module::isShortcut(QString::fromLatin1(text)); }
    void release(const char *text) { Key_Play_Module::PlayNoteOff(Key_Play_Module::keyCodeOf(QString::fromLatin1(text))); }
    std::unique_ptr<LoopbackTransport> loop;
    QStringList status;
};

} // namespace

TEST_F(KeyPlay, NoteOffIsTheNoteThatWasPlayedEvenAfterAnOctaveStep)
{
    EXPECT_TRUE(key("z"));
    EXPECT_TRUE(key("p"));
    release("z");
    release("p");
    // z plays 36 (0x24); p has moved the octave to 48 by its release, yet the note off is still
    // 36, and p sends nothing.
    EXPECT_EQ(loop->sent(), (QList<QByteArray>{bytes("902464"), bytes("802464")}));
    EXPECT_EQ(status, QStringList{QStringLiteral("Octave 2")});
    EXPECT_EQ(Key_Piano_Module::octave, 48);
    loop->clearSent();
    // The same after a channel change while the key is held.
    key("m");
    MIDI_Module::set_MIDI_cH(5);
    release("m");
    // 48 + 11 = 59 (0x3B), released on the channel it was played on.
    EXPECT_EQ(loop->sent(), (QList<QByteArray>{bytes("903B64"), bytes("803B64")}));
}

TEST_F(KeyPlay, AutoRepeatAndUnknownKeys)
{
    EXPECT_TRUE(key("x"));
    EXPECT_TRUE(key("x"));
    EXPECT_EQ(loop->sent().size(), 1);
    EXPECT_FALSE(key("Z"));
    EXPECT_FALSE(key(""));
    EXPECT_FALSE(key("q"));
    EXPECT_TRUE(key("u"));
    // A held u steps once: 100 to 95.
    EXPECT_FALSE(key("u"));
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 95);
    EXPECT_EQ(loop->sent().size(), 1);
}

TEST_F(KeyPlay, VelocityAndNoteStayInRange)
{
    Key_Piano_Module::MIDIVolume = 0;
    Key_Piano_Module::octave = 120;
    key("m");
    release("m");
    // 120 + 11 = 131 is held to 127. Velocity 0 goes out as 1, since a note on with velocity 0
    // means note off.
    EXPECT_EQ(loop->sent(), (QList<QByteArray>{bytes("907F01"), bytes("807F00")}));
    Key_Piano_Module::setVelocity(300);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 127);
    Key_Piano_Module::setVelocity(-4);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 0);
}

TEST_F(KeyPlay, OctaveAndVelocityLimits)
{
    Key_Piano_Module::octave = 0;
    key("o");
    release("o");
    Key_Piano_Module::octave = 120;
    key("p");
    release("p");
    Key_Piano_Module::MIDIVolume = 120;
    key("i");
    release("i");
    key("i");
    // The number shown is octave / 12 - 2. From 125 another step of 5 would pass 127, so the
    // velocity stays.
    EXPECT_EQ(status, (QStringList{QStringLiteral("Octave -2"), QStringLiteral("Octave 8"),
                                   QStringLiteral("Note Velocity: 125"), QStringLiteral("Note Velocity: 125")}));
}

TEST_F(KeyPlay, SpaceSilencesEveryChannelAndHeldKeysStillRelease)
{
    key("c");
    loop->clearSent();
    EXPECT_TRUE(key(" "));
    ASSERT_EQ(loop->sent().size(), 16);
    EXPECT_EQ(loop->sent().front(), bytes("B07B00"));
    EXPECT_EQ(loop->sent().back(), bytes("BF7B00"));
    Key_Play_Module::ReleaseAll();
    // The all-notes-off messages leave c recorded as held, so its own note off (36 + 4 = 0x28)
    // still follows.
    EXPECT_EQ(loop->sent().back(), bytes("802864"));
}
