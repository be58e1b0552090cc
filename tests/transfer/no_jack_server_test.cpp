// A bank sent where no JACK server was ever there: the editor's transport over JACK has no client
// and never had one.
#include "TransferFixture.h"

#include "midi/JackTransport.h"

#include <QCoreApplication>

using NoJackServer = TransferFixture;

// Its first dump is not sent: the run stops there and says plainly that no server runs (never that
// a server stopped, since none ever ran, nor that a program was written), and the bank memory keeps
// what it had.
TEST_F(NoJackServer, ABankSentWhereNoServerEverRanStopsAtItsFirstProgramSayingNoneRuns)
{
    const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
    qputenv("JACK_DEFAULT_SERVER", "rir5-never-started-" + QByteArray::number(QCoreApplication::applicationPid()));
    qunsetenv(MidiTransport::JackAdviceVariable);
    JackTransport jack(QStringLiteral("Rir5NoServerSend"));
    qputenv("JACK_DEFAULT_SERVER", server);
    ASSERT_FALSE(jack.hasClient());
    MIDI_Module::setTransport(&jack);
    const QList<QByteArray> before = stageTaggedBankForU5();
    Transmit_Support::P5_Bank[2]->Send_Bank(4, false);
    MIDI_Module::setTransport(nullptr);
    EXPECT_TRUE(stoppedByFailure);
    ASSERT_FALSE(statuses.isEmpty());
    // The words of a machine with an ALSA sequencer, and of one without.
    const QStringList plain = {QStringLiteral("Stopped at U-5 01: no JACK server is running"),
                               QStringLiteral("Stopped at U-5 01: no ALSA sequencer (/dev/snd/seq) and no JACK server running")};
    EXPECT_TRUE(plain.contains(statuses.back())) << qPrintable(statuses.join(QLatin1Char('|')));
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(Declaration_Module::RA5_PROG(4, p).Data(), before.at(p)) << "U-5 " << p + 1 << " stored";
}
