// Program and edit-buffer dumps: their bytes and the two senders.
#include "CoreFixture.h"

#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"

// Fixture for the dump tests: each starts with bank memory filled, so slots can be compared before
// and after a send. Outgoing messages are counted and read back through the inherited sysex list.
class ProgramDumps : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        Declaration_Module::InitBankMemory();
    }
    static QVL_PROGRAM randomProgram(quint32 seed)
    {
        // SetData refuses any length but 4096 and its result is not checked here. A record of
        // another size would leave the program missing, and the size checks in the tests would
        // then fail.
        QVL_PROGRAM p;
        p.SetData(TestSupport::randomRecord(seed));
        return p;
    }
};

TEST_F(ProgramDumps, ProgramAndEditDumpCarryTheSamePackedBytes)
{
    const QVL_PROGRAM p = randomProgram(1);
    const QByteArray dump = ZZZZZ::Format_T5_PROGRAM(p, 16, 0);
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit(p);
    ASSERT_EQ(dump.size(), 4695);
    ASSERT_EQ(edit.size(), 4693);
    // The fifth and sixth bytes are bank and slot: bank 16 appears as hex 10, slot 0 as 00. The
    // edit dump has no such pair, so it is two bytes shorter: 4 + 4688 + 1 = 4693 against 6 + 4688
    // + 1 = 4695.
    EXPECT_EQ(dump.left(6), QByteArray::fromHex("F0105A021000"));
    EXPECT_EQ(edit.left(4), QByteArray::fromHex("F0105A03"));
    EXPECT_EQ(uchar(dump.back()), 0xF7);
    EXPECT_EQ(uchar(edit.back()), 0xF7);
    EXPECT_EQ(edit.mid(4, 4688), dump.mid(6, 4688));
    EXPECT_EQ(ZUV_Zip::UnPackData(dump), p.Data());
    EXPECT_EQ(ZUV_Zip::UnPackData(edit), p.Data());
}

TEST_F(ProgramDumps, NoShortDumpIsEverBuilt)
{
    // A record that is not whole, and slots outside the banks, give no message at all.
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM_Data(QByteArray(5, '\0'), 0, 0).isEmpty());
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM_Edit_Data(QByteArray(4095, '\0')).isEmpty());
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM_Edit(QVL_PROGRAM()).isEmpty());
    const QVL_PROGRAM p = randomProgram(2);
    // Banks run 0 to 31 and slots 0 to 15, so 32 and 16 are the first values past each end.
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM(p, 32, 0).isEmpty());
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM(p, 0, 16).isEmpty());
    EXPECT_TRUE(ZZZZZ::Format_T5_PROGRAM(p, -1, 0).isEmpty());
    ZZZZZ::Send_Edit_Program(QVL_PROGRAM(), true);
    EXPECT_TRUE(sysex.empty());
}

TEST_F(ProgramDumps, WriteProgramStoresACopyThenSends)
{
    int redrawn = -1;
    Services::updateProgramBanks = [&](int bank) { redrawn = bank; };
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.SetData(TestSupport::randomRecord(3));
    ZZZZZ::Send_Write_Program(edit, 2, 5, true);
    ASSERT_EQ(sysex.size(), 1);
    EXPECT_EQ(sysex[0], ZZZZZ::Format_T5_PROGRAM(edit, 2, 5));
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, sysex[0]);
    EXPECT_EQ(redrawn, 2);
    EXPECT_EQ(Declaration_Module::RA5_PROG(2, 5).Data(), edit.Data());
    // The slot keeps its own bytes when the edit program changes afterwards.
    edit.setByte(10, edit.byteAt(10) ^ 0x55);
    // XOR with 0x55 changes the byte whatever random value it held, so equal data here could only
    // mean that slot and edit program share storage.
    EXPECT_NE(Declaration_Module::RA5_PROG(2, 5).Data(), edit.Data());

    // A factory slot is written like any other.
    ZZZZZ::Send_Write_Program(edit, 31, 15, false);
    // The last argument is false this time, yet the program is still stored and a second message
    // still goes out.
    EXPECT_EQ(sysex.size(), 2);
    EXPECT_EQ(Declaration_Module::RA5_PROG(31, 15).Data(), edit.Data());
}

TEST_F(ProgramDumps, WriteProgramOutsideTheBanksChangesNothing)
{
    bool redrawn = false;
    Services::updateProgramBanks = [&](int) { redrawn = true; };
    const QByteArray before = Declaration_Module::RA5_PROG(0, 0).Data();
    for (auto slot : {std::pair{32, 0}, std::pair{0, 16}, std::pair{-1, 3}}) {
        ZZZZZ::Send_Write_Program(randomProgram(4), slot.first, slot.second, true);
    }
    EXPECT_TRUE(sysex.empty());
    EXPECT_FALSE(redrawn);
    // If out-of-range numbers wrapped round, (32, 0) and (0, 16) would both land on slot (0, 0),
    // which is why this slot is the one compared.
    EXPECT_EQ(Declaration_Module::RA5_PROG(0, 0).Data(), before);
}

TEST_F(ProgramDumps, EditProgramSendWithAndWithoutShow)
{
    const QByteArray before = Declaration_Module::EVL_EDIT.Data();
    const QVL_PROGRAM p = randomProgram(5);
    ZZZZZ::Send_Edit_Program(p, false);
    ASSERT_EQ(sysex.size(), 1);
    EXPECT_EQ(sysex[0].size(), 4693);
    // With false the message goes out but the edit program keeps its bytes; with true, below, the
    // sent program also becomes the edit program.
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), before);

    ZZZZZ::Send_Edit_Program(p, true);
    ASSERT_EQ(sysex.size(), 2);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), p.Data());
    EXPECT_EQ(ZUV_Zip::UnPackData(sysex[1]), p.Data());
}
