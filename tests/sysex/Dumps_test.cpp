// The dumps of a whole bank (the program dumps themselves are tested with the program model).
#include "SysexFixture.h"

#include "sysex/ZUV_Format.h"

using Dumps = SysexFixture;

// Writes into the instrument's memory (the senders live in core; their notices need the question box).
TEST_F(Dumps, WriteProgramStoresOnlyWhatTheOutputTookWhileTheInstrumentAnswers)
{
    // Off line nothing goes out; an output that refuses the dump leaves the slot as it was.
    const struct {
        const char *name;
        bool onLine, outputTakes;
        ZZZZZ::WriteResult result;
        int sent;
        bool stored;
    } cases[] = {
        {"written", true, true, ZZZZZ::WriteResult::Written, 1, true},
        {"off line", false, true, ZZZZZ::WriteResult::OffLine, 0, false},
        {"output refuses", true, false, ZZZZZ::WriteResult::NotSent, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Declaration_Module::InitBankMemory();
        sent.clear();
        QList<int> redrawn;
        Services::updateProgramBanks = [&](int bank) { redrawn.append(bank); };
        onLine = c.onLine;
        outputTakes = c.outputTakes;
        const QByteArray before = Declaration_Module::RA5_PROG(6, 9).Data();
        const QVL_PROGRAM p = program(7);
        EXPECT_EQ(ZZZZZ::Send_Write_Program(p, 6, 9, true), c.result);
        EXPECT_EQ(sent.size(), c.sent);
        EXPECT_EQ(Declaration_Module::RA5_PROG(6, 9).Data(), c.stored ? p.Data() : before);
        EXPECT_EQ(redrawn, c.stored ? QList<int>{6} : QList<int>{});
        EXPECT_TRUE(box.notices().isEmpty());   // this one only reports; Write_Program tells
    }
}

// The MIDI layer knows what kept a dump back (a JACK server that took nothing from the output):
// the notice and the status line name it, instead of sending the musician to the MIDI set-up.
TEST_F(Dumps, AWriteTheOutputDidNotSendNamesWhatKeptItBack)
{
    outputTakes = false;
    Services::sendFailureCause = [] { return QStringLiteral("the JACK server did not take it (paused or overloaded)"); };
    EXPECT_FALSE(ZZZZZ::Write_Program(program(15), 2, 4, true));
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_EQ(box.notices()[0].toStdString(), "U-3 05 was not written: the JACK server did not take it (paused or "
                                              "overloaded). The slot keeps what it had.");
    EXPECT_EQ(ZZZZZ::writeFailure(ZZZZZ::WriteResult::NotSent, 2, 4, true).toStdString(),
              "Stopped at U-3 05: the JACK server did not take it (paused or overloaded)");
}

TEST_F(Dumps, WriteProgramsStopsAtTheFirstFailureAndSaysSoInPlainWords)
{
    // Three programs for U-2 04..06; the output refuses the second dump.
    int taken = 0;
    Services::sendSysex = [&](const QByteArray &m) {
        sent.append(m);
        return ++taken != 2;
    };
    const QByteArray keep5 = Declaration_Module::RA5_PROG(1, 4).Data();
    const QByteArray keep6 = Declaration_Module::RA5_PROG(1, 5).Data();
    const int written = ZZZZZ::Write_Programs({{program(11), 1, 3}, {program(12), 1, 4}, {program(13), 1, 5}}, true);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(sent.size(), 2);   // the third never went out
    EXPECT_EQ(Declaration_Module::RA5_PROG(1, 3).Data(), program(11).Data());
    EXPECT_EQ(Declaration_Module::RA5_PROG(1, 4).Data(), keep5);
    EXPECT_EQ(Declaration_Module::RA5_PROG(1, 5).Data(), keep6);
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_EQ(box.notices()[0], "U-2 05 was not written: the MIDI output did not send the program. The slot keeps "
                                "what it had. The program before it was written. The program after it was not sent.");

    // Off line: not one byte, one message.
    box.clear();
    sent.clear();
    onLine = false;
    EXPECT_FALSE(ZZZZZ::Write_Program(program(14), 0, 6, true));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(box.notices(), QStringList{"U-1 07 was not written: the RIR-5 does not answer (OFF-LINE), so nothing "
                                         "was sent. Check the MIDI connection and try again."});
}

TEST_F(Dumps, BankListFreshAndAppended)
{
    EXPECT_EQ(ZUV_Format::Format_Program_Bank(3, true), 16);
    ASSERT_EQ(ZUV_Format::Q_BANK_Q.size(), 16);
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(ZUV_Format::Q_BANK_Q[n].size(), 4695);
        EXPECT_EQ(ZUV_Format::Q_BANK_Q[n].mid(3, 3), QByteArray::fromHex("0203") + char(n));
    }
    ZUV_Format::Format_Program_Bank(3, false);
    EXPECT_EQ(ZUV_Format::Q_BANK_Q.size(), 32);
    ZUV_Format::Format_Program_Bank(4, true);
    EXPECT_EQ(ZUV_Format::Q_BANK_Q.size(), 16);
}
