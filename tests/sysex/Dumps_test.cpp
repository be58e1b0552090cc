// Program and edit-buffer dumps: their bytes, the two senders, and the bank list.
#include "SysexFixture.h"

#include "sysex/ZUV_Format.h"
#include "core/ZUV_Zip.h"

using Dumps = SysexFixture;

TEST_F(Dumps, ProgramAndEditDumpCarryTheSamePackedBytes)
{
    const QVL_PROGRAM p = program(1);
    const QByteArray dump = ZZZZZ::Format_T5_PROGRAM(p, 16, 0);
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit(p);
    ASSERT_EQ(dump.size(), 4695);
    ASSERT_EQ(edit.size(), 4693);
    EXPECT_EQ(dump.left(6), QByteArray::fromHex("F0105A021000"));
    EXPECT_EQ(edit.left(4), QByteArray::fromHex("F0105A03"));
    EXPECT_EQ(uchar(dump.back()), 0xF7);
    EXPECT_EQ(uchar(edit.back()), 0xF7);
    EXPECT_EQ(edit.mid(4, 4688), dump.mid(6, 4688));
    EXPECT_EQ(ZUV_Zip::UnPackData(dump), p.Data());
    EXPECT_EQ(ZUV_Zip::UnPackData(edit), p.Data());
}

TEST_F(Dumps, NoShortDumpIsEverBuilt)
{
    // A record that is not whole, and slots outside the banks, give no message at all.
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM_Data(QByteArray(5, '\0'), 0, 0).isEmpty());
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM_Edit_Data(QByteArray(4095, '\0')).isEmpty());
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM_Edit(QVL_PROGRAM()).isEmpty());
    const QVL_PROGRAM p = program(2);
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM(p, 32, 0).isEmpty());
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM(p, 0, 16).isEmpty());
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM(p, -1, 0).isEmpty());
    ZZZZZ::Send_Edit_Program(QVL_PROGRAM(), true);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(Dumps, WriteProgramStoresACopyThenSends)
{
    int redrawn = -1;
    SysexHooks::updateProgramBanks = [&](int bank) { redrawn = bank; };
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.SetData(randomRecord(3));
    ZZZZZ::Send_Write_Program(edit, 2, 5, true);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], ZZZZZ::Format_T5_PROGRAM(edit, 2, 5));
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, sent[0]);
    EXPECT_EQ(redrawn, 2);
    EXPECT_EQ(Declaration_Module::RA5_PROG(2, 5).Data(), edit.Data());
    // The slot keeps its own bytes when the edit program changes afterwards.
    edit.setByte(10, edit.byteAt(10) ^ 0x55);
    EXPECT_NE(Declaration_Module::RA5_PROG(2, 5).Data(), edit.Data());

    // A factory slot is written like any other.
    ZZZZZ::Send_Write_Program(edit, 31, 15, false);
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(Declaration_Module::RA5_PROG(31, 15).Data(), edit.Data());
}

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
        SysexHooks::updateProgramBanks = [&](int bank) { redrawn.append(bank); };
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

TEST_F(Dumps, WriteProgramOutsideTheBanksChangesNothing)
{
    bool redrawn = false;
    SysexHooks::updateProgramBanks = [&](int) { redrawn = true; };
    const QByteArray before = Declaration_Module::RA5_PROG(0, 0).Data();
    for (auto slot : {std::pair{32, 0}, std::pair{0, 16}, std::pair{-1, 3}}) {
        ZZZZZ::Send_Write_Program(program(4), slot.first, slot.second, true);
    }
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(redrawn);
    EXPECT_EQ(Declaration_Module::RA5_PROG(0, 0).Data(), before);
}

TEST_F(Dumps, EditProgramSendWithAndWithoutShow)
{
    const QByteArray before = Declaration_Module::EVL_EDIT.Data();
    const QVL_PROGRAM p = program(5);
    ZZZZZ::Send_Edit_Program(p, false);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].size(), 4693);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), before);

    ZZZZZ::Send_Edit_Program(p, true);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), p.Data());
    EXPECT_EQ(ZUV_Zip::UnPackData(sent[1]), p.Data());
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
