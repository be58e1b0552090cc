// The program model's story end to end: the editor starts, a knob turned on the instrument
// arrives and is shown without an echo, a knob turned on the panel goes out, a section is
// copied and pasted, and quitting writes the bank memory back.
#include "CoreFixture.h"

#include "core/App.h"
#include "params/RIR_5_Module.h"

#include <QFile>

using CoreWalkthrough = CoreTest;

TEST_F(CoreWalkthrough, StartEditPasteAndQuit)
{
    // Start: catalogue, blank edit program, banks filled before MIDI, header set.
    App::Event_Open();
    App::Load_Bank_Memory();
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    ASSERT_TRUE(edit.OK());
    ASSERT_TRUE(Declaration_Module::BankMemoryLoaded);

    // The instrument's resonance knob sends 300 (out of range): stored and shown as 255,
    // applied under the echo guard so nothing goes back.
    {
        Declarations::GonotGuard incoming;
        const qint64 n = Ror_2_Module::ParameterForNrpn(36);
        edit.SetParVoiceChange(int(n), 300);
    }
    EXPECT_EQ(edit.byteAt(36), 255);
    EXPECT_TRUE(nrpns.empty());

    // A panel knob: the dispatch writes the edit program and sends the NRPN.
    Services::paramChangeDispatch(95, 95, 64);
    EXPECT_EQ(edit.byteAt(95), 64);
    ASSERT_EQ(nrpns.size(), 1u);
    EXPECT_EQ(nrpns[0], std::make_pair(95, 64));

    // Copy the filter section, select another program, paste: one edit-buffer dump.
    edit.Copy_Fun_Group(4);
    const QVL_PROGRAM copied = edit;
    QVL_PROGRAM::Send_Edit_Program(Declaration_Module::RA5_PROG(20, 3), true);
    edit.Paste_Fun_Group(Extra_FunctionsModule::Copy_Group[4].Data(), 4, true, true);
    EXPECT_EQ(edit.byteAt(36), copied.byteAt(36));
    EXPECT_EQ(edit.trimName(), Declaration_Module::RA5_PROG(20, 3).trimName());
    EXPECT_EQ(sysex.size(), 2u);

    // The model switch shows the edit program's LFO values again.
    edit.setByte(58, 99);
    RIR_5_Module::Reset_Model(90);
    EXPECT_EQ(Ror_2_Module::Par(58)->xValue, 99);

    // Quit: the bank memory is written whole into the data folder.
    EXPECT_FALSE(Miscellenous::QuitApp());
    QFile store(App::path_Preferences() + QStringLiteral("RIR5_all_data.dat"));
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_EQ(store.size(), Declaration_Module::ProgAllCount);
}
