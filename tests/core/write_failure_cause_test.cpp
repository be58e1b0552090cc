// A write into the instrument that did not happen after the connection went away names what went,
// as the loss's notice did (Services::offLineCause), in the write window's notice and in a
// transfer window's stop line alike; with no loss behind it, the words stay those of an
// instrument that does not answer or an output that did not send.
#include "CoreFixture.h"

#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "sysex/ScriptedQuestionBox.h"

using ZZZZZ::WriteResult;

class WriteFailureCause : public CoreTest
{
protected:
    void TearDown() override
    {
        ZZZZZ::setQuestionBox(nullptr);
        Services::resetToDefaults();
        CoreTest::TearDown();
    }
};

TEST_F(WriteFailureCause, AWriteStoppedByALossNamesWhatWent)
{
    const QString gone = QStringLiteral("the MIDI port RIR5:SOUND has gone");
    const QString notTaken = QStringLiteral("the JACK server did not take it (paused or overloaded)");
    const struct {
        const char *what;
        WriteResult result;
        QString loss;  // Services::offLineCause
        QString cause; // what the output said of the dump
        bool brief;
        QString words;
    } cases[] = {
        {"off line after the port went, the window's notice", WriteResult::OffLine, gone, {}, false,
         QStringLiteral("U-1 06 was not written: the MIDI port RIR5:SOUND has gone. The slot keeps what it had.")},
        {"off line after the port went, a stop line", WriteResult::OffLine, gone, {}, true,
         QStringLiteral("Stopped at U-1 06: the MIDI port RIR5:SOUND has gone")},
        {"not sent as the port went", WriteResult::NotSent, gone, QStringLiteral("the MIDI output was closed"), true,
         QStringLiteral("Stopped at U-1 06: the MIDI port RIR5:SOUND has gone")},
        {"off line, no loss", WriteResult::OffLine, {}, {}, true,
         QStringLiteral("Stopped at U-1 06: the RIR-5 does not answer (OFF-LINE)")},
        {"not sent, no loss", WriteResult::NotSent, {}, notTaken, false,
         QStringLiteral("U-1 06 was not written: the JACK server did not take it (paused or overloaded). The slot keeps "
                        "what it had.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Services::offLineCause = [loss = c.loss] { return loss; };
        EXPECT_EQ(ZZZZZ::writeFailure(c.result, 0, 5, c.brief, c.cause), c.words);
    }
}

// The write window's Write (Ctrl+W's window) after the instrument's port went: the editor is off
// line, nothing is sent, and the notice names the port that went rather than an instrument that
// does not answer.
TEST_F(WriteFailureCause, TheWriteWindowsNoticeAfterThePortWentNamesThePort)
{
    ScriptedQuestionBox box;
    ZZZZZ::setQuestionBox(&box);
    int sent = 0;
    Services::sendSysex = [&sent](const QByteArray &) {
        ++sent;
        return true;
    };
    Services::instrumentOnLine = [] { return false; };
    Services::offLineCause = [] { return QStringLiteral("the MIDI port RIR5:SOUND has gone"); };
    QVL_PROGRAM p;
    p.INITIALIZE();
    EXPECT_FALSE(ZZZZZ::Write_Program(p, 0, 5, false));
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_EQ(box.notices().first(),
              QStringLiteral("U-1 06 was not written: the MIDI port RIR5:SOUND has gone. The slot keeps what it had."));
}
