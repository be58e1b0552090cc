// The one change dispatch and the rules a control's change passes before it goes out, and the
// command codes of the panel's buttons.
#include "PanelTestRig.h"

#include "editor/P3_FunctionsModule.h"
#include "editor/QvLOtherContView.h"
#include "editor/QvLVirContGesture.h"
#include "editor/SectionMenu.h"
#include "midi/MidiHooks.h"

#include <gtest/gtest.h>

using namespace PanelTestRig;

namespace {

// Fixture for the dispatch tests. The edit buffer, controls and MIDI port are shared static state,
// so SetUp resets the rig before each test. The tests then set a value with receive() or
// setByte(), make one change, and compare the edit byte, the control's value and the exact list of
// messages at the port.
class Dispatch : public ::testing::Test
{
protected:
    void SetUp() override { reset(1.0f); }
    static QvLVirCont &par(qint64 n) { return *Ror_2_Module::Par(n); }
};

} // namespace

TEST_F(Dispatch, StoresAndSendsUnlessReceivedDataIsApplied)
{
    ModuleNew::SendParamChange(ModuleNew::CallValue, 95, 0, 95, 64, true);
    EXPECT_EQ(editByte(95), 64);
    EXPECT_EQ(par(95).xValue, 64);
    EXPECT_EQ(ModuleNew::CurParNo, 5);
    EXPECT_EQ(sent(), nrpn(95, 64));
    // Emptied so that the later isEmpty() check sees just what the guarded change sends.
    port()->clearSent();
    {
        // The guard marks received data as being applied for as long as it lives. The change to 70
        // must happen inside this scope: it is still stored, but not sent back out.
        Declarations::GonotGuard guard;
        ModuleNew::SendParamChange(ModuleNew::CallValue, 95, 0, 95, 70, true);
    }
    EXPECT_EQ(editByte(95), 70);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Dispatch, PopupChoiceIsClampedAndDismissalChangesNothing)
{
    // A popup result of -1 stands for a dismissed menu. The 12 passed as the value argument must
    // then not be stored either, so byte 43 stays 0.
    ModuleNew::setValuePopup([](qint64, qint64, qint64) { return qint64(-1); });
    ModuleNew::SendParamChange(ModuleNew::CallPopup, 43, 400, 43, 12, true);
    EXPECT_EQ(editByte(43), 0);
    EXPECT_TRUE(sent().isEmpty());
    // The chosen value counts, not the value argument; beyond the range it is clamped.
    ModuleNew::setValuePopup([](qint64, qint64, qint64) { return qint64(7); });
    ModuleNew::SendParamChange(ModuleNew::CallPopup, 43, 400, 43, 12, true);
    EXPECT_EQ(editByte(43), 7);
    ModuleNew::setValuePopup([](qint64, qint64, qint64) { return qint64(300); });
    ModuleNew::SendParamChange(ModuleNew::CallPopup, 43, 400, 43, 0, true);
    // 300 is cut to 12, the upper end of parameter 43.
    EXPECT_EQ(editByte(43), 12);
    // The port was not cleared after the choice of 7, whose change takes up the first four
    // messages, so the comparison starts behind them.
    EXPECT_EQ(sent().mid(4), nrpn(43, 12));
}

TEST_F(Dispatch, SequencerBytesAreSentNotStoredAndCodesAreNoParameters)
{
    // The old byte is kept for comparison because dispatch sends a sequencer byte without writing
    // it to the edit buffer.
    const int before = editByte(300);
    ModuleNew::SendParamChange(ModuleNew::CallValue, 300, 0, 300, 60, true);
    EXPECT_EQ(editByte(300), before);
    EXPECT_EQ(sent(), nrpn(300, 60));
    port()->clearSent();
    // Codes that belong to no parameter, including a negative one, must produce no message.
    for (qint64 code : {5555, 7774, 7775, 9999, 10003, 4096, -1})
        ModuleNew::SendParamChange(ModuleNew::CallValue, code, 0, code, 1, true);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Dispatch, SequencerFlagBytesDoNotClearEachOther)
{
    // 228 and 230 are rest and tie flags of different tracks: setting one leaves the other.
    Declaration_Module::EVL_EDIT.setByte(230, 1);
    Declaration_Module::EVL_EDIT.setByte(228, 1);
    ModuleNew::SendParamChange(ModuleNew::CallValue, 228, 0, 228, 1, true);
    ModuleNew::SendParamChange(ModuleNew::CallValue, 230, 0, 230, 1, true);
    EXPECT_EQ(editByte(230), 1);
    EXPECT_EQ(editByte(228), 1);
    // The full list is compared, so an extra message that switched the other flag to 0 would fail
    // here.
    EXPECT_EQ(sent(), nrpn(228, 1) + nrpn(230, 1));
}

TEST_F(Dispatch, ValueSetWithSendingIsClamped)
{
    // The clamp comes before storing and sending: 200 becomes 127 in the edit byte and in the
    // message alike.
    par(95).setValue(200, true);
    EXPECT_EQ(editByte(95), 127);
    EXPECT_EQ(sent(), nrpn(95, 127));
    port()->clearSent();
    par(95).setValue(-5, false);
    EXPECT_EQ(par(95).xValue, 0);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Dispatch, ChangeEqualToTheValueOrPastTheEndIsDropped)
{
    receive(95, 127);
    QvLVirCont &c = par(95);
    // Send_Change takes the wanted value from chValue. 140 is first cut to 127, which equals the
    // value already held, so the change is dropped without a message.
    c.chValue = 140;
    QvLVirContGesture::Send_Change(c);
    EXPECT_EQ(c.chValue, 127);
    EXPECT_TRUE(sent().isEmpty());
    // Wheel at either end of a button's range does nothing.
    receive(42, 1);
    QvLVirContGesture::MouseWheel(par(42), 1);
    EXPECT_TRUE(sent().isEmpty());
    // From 1 a step up would leave the range 0 to 1 and is ignored, while a step down to 0 is
    // taken.
    QvLVirContGesture::MouseWheel(par(42), -1);
    EXPECT_EQ(editByte(42), 0);
}

TEST_F(Dispatch, WaveSwitchesOfBothOscillators)
{
    struct Case { int changed; int others[2]; };
    // Switches 7, 9 and 11 form one group and 8, 10 and 12 the other. Each switch takes a turn as
    // the one being changed.
    const Case cases[] = {{7, {9, 11}}, {9, {7, 11}}, {11, {9, 7}}, {8, {10, 12}}, {10, {8, 12}}, {12, {10, 8}}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.changed);
        receive(k.changed, 1);
        receive(k.others[0], 0);
        receive(k.others[1], 0);
        // With both others off, switching this one off would leave its group with no wave, so
        // value 0 is blocked. Value 1 is allowed, and 0 becomes allowed once another switch of the
        // group is on.
        EXPECT_TRUE(QvLVirContGesture::isBlocked(par(k.changed), 0));
        EXPECT_FALSE(QvLVirContGesture::isBlocked(par(k.changed), 1));
        receive(k.others[1], 1);
        EXPECT_FALSE(QvLVirContGesture::isBlocked(par(k.changed), 0));
    }
    // A parameter outside the two groups may go to 0 freely.
    EXPECT_FALSE(QvLVirContGesture::isBlocked(par(95), 0));
}

TEST_F(Dispatch, KeySplitWithTheOtherSwitchOffTouchesNothingElse)
{
    receive(181, 0);
    QvLVirCont &low = par(180);
    low.chValue = 1;
    QvLVirContGesture::Send_Change(low);
    EXPECT_EQ(sent(), nrpn(180, 1));
    // And 181 turns 180 off first.
    port()->clearSent();
    QvLVirCont &high = par(181);
    high.chValue = 1;
    QvLVirContGesture::Send_Change(high);
    // 180 is still on from the first half, so its off message has to come before the on message of
    // 181. With 181 off at the start, the first half sent a single change.
    EXPECT_EQ(sent(), nrpn(180, 0) + nrpn(181, 1));
    EXPECT_EQ(editByte(180), 0);
}

// Each case presses at (30, 30), drags once by (dx, dy) and compares the stored value. Moving up
// raises the value, and results stop at the range's ends.
TEST_F(Dispatch, VerticalDragArithmetic)
{
    struct Case { int number; int start; int dy; int dx; int mode; int expected; };
    // 0..127 one step a pixel; 0..255 about 1.43; 0..1023 five; a knob below 15 one per 15.
    const Case cases[] = {{95, 64, -20, 0, 1, 84},  {95, 64, 200, 0, 1, 0},   {95, 64, 10, 10, 2, 64},
                          {56, 100, -1, 0, 1, 101}, {56, 100, 1, 0, 1, 98},   {34, 700, -1, 0, 1, 705},
                          {158, 5, -14, 0, 1, 5},   {158, 5, -15, 0, 1, 6},   {158, 5, 1, 0, 1, 4},
                          {158, 5, 16, 0, 1, 3},    {95, 64, -20, 0, 7, 64}};
    for (const Case &k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 from %2 by %3").arg(k.number).arg(k.start).arg(k.dy).toStdString());
        receive(k.number, k.start);
        Preferences_Module::Pref_Control[Preferences_Module::KnobMotionIndex] = k.mode;
        QvLVirCont &c = par(k.number);
        ASSERT_TRUE(QvLVirContGesture::MouseDown(c, 30, 30));
        QvLVirContGesture::MouseDrag(c, 30 + k.dx, 30 + k.dy);
        QvLVirContGesture::MouseUp(c, 0, 0);
        // Parameter 34 runs to 1023, more than one byte holds, so it is read through get_CutOff().
        EXPECT_EQ(k.number == 34 ? Declaration_Module::EVL_EDIT.get_CutOff() : editByte(k.number), k.expected);
    }
}

TEST_F(Dispatch, CircularDragNeverJumpsAcrossTheGap)
{
    // Motion mode 0 makes the knob follow the pointer's angle around its centre instead of the
    // distance dragged.
    Preferences_Module::Pref_Control[Preferences_Module::KnobMotionIndex] = 0;
    QvLVirCont &c = par(95); // 0..127, 82 wide: centre 41
    receive(95, 50);
    c.chValue = 50;
    ASSERT_TRUE(QvLVirContGesture::MouseDown(c, 41, 10));
    // Straight up is the middle of the range: half of 127 is 63.5, stored as 63.
    QvLVirContGesture::MouseDrag(c, 41, 0); // straight up
    EXPECT_EQ(editByte(95), 63);
    // At the centre itself there is no angle to take a value from.
    QvLVirContGesture::MouseDrag(c, 41, 41); // the centre keeps the value
    EXPECT_EQ(editByte(95), 63);
    QvLVirContGesture::MouseDrag(c, 45, 80); // just right of the bottom: the top end
    QvLVirContGesture::MouseDrag(c, 41, 80);
    EXPECT_EQ(editByte(95), 127);
    // Straight left mirrors straight right, which gives 102 below, so it would mean a value near
    // 25. Taking it would make the knob leap from 127 over the gap at the bottom.
    QvLVirContGesture::MouseDrag(c, 0, 41); // at the top end, a turn into the lower half is ignored
    EXPECT_EQ(editByte(95), 127);
    QvLVirContGesture::MouseDrag(c, 80, 41); // back in the upper half it follows again
    EXPECT_EQ(editByte(95), 102);
    QvLVirContGesture::MouseUp(c, 0, 0);
}

TEST_F(Dispatch, MasterVolumeKnob)
{
    QvLOtherCont &volume = *Ror_2_Module::VolCntr;
    volume.Scale_Me(1.0f);
    volume.setValue(100, false);
    ASSERT_TRUE(QvLOtherContView::MouseDown(volume, 30, 30));
    // One step a pixel: 10 down from the press turns 100 into 90. The message is MIDI control
    // change 7, channel volume, on the first channel.
    QvLOtherContView::MouseDrag(volume, 30, 40);
    EXPECT_EQ(sent().value(0), bytes({0xB0, 0x07, 90}));
    QvLOtherContView::MouseDrag(volume, 30, 20);
    EXPECT_EQ(sent().value(1), bytes({0xB0, 0x07, 110}));
    QvLOtherContView::MouseUp(volume, 0, 0);
    // The knob shows what the MIDI side sets back.
    EXPECT_EQ(volume.xValue, 110);
    port()->clearSent();
    volume.setValue(127, false);
    // Already at 127, so a wheel step up changes nothing and sends nothing.
    QvLOtherContView::MouseWheel(volume, 1);
    EXPECT_TRUE(sent().isEmpty());
    volume.setValue(200, false);
    EXPECT_EQ(volume.xValue, 127);
    EXPECT_EQ(QvLOtherContView::GetValueK(volume, volume.xValue), 54);
    EXPECT_EQ(volume.xCaption, QStringLiteral("127"));
}

TEST_F(Dispatch, VolumeFromTheInstrumentMovesTheKnobWithoutSending)
{
    port()->clearSent();
    MIDI_Module::Send_Volume(0, 77, false);
    EXPECT_EQ(Ror_2_Module::VolCntr->xValue, 77);
    EXPECT_EQ(Ror_2_Module::VolCntr->xCaption, QStringLiteral("77"));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Dispatch, PlayButtonStartsTheSequencer)
{
    QvLOtherCont &play = *Ror_2_Module::SeqPlayCntr;
    play.setValue(0, false);
    // False means that no drag starts: the press itself switches 0 to 1 and sends it, unlike on a
    // knob, where MouseDown returns true.
    EXPECT_FALSE(QvLOtherContView::MouseDown(play, 5, 5));
    EXPECT_EQ(MIDI_Module::Value_SeqPlay, 1);
    EXPECT_EQ(play.xValue, 1);
    EXPECT_EQ(sent(), nrpn(4198, 1));
}

TEST_F(Dispatch, CommandCodes)
{
    QStringList editorCommands;
    QList<int> access;
    int midiSetups = 0;
    int sequencers = 0;
    PanelHooks::editorsListMenu = [&](const QString &name) { editorCommands << name; };
    PanelHooks::accessPRO = [&](int code, int, int) { access << code; };
    MidiHooks::showMidiSetup = [&] { ++midiSetups; };
    // The sequencer window and the view switch are the editor's own: counted where they start.
    // (The edit area's last-changed command, 776, is followed in Arrange_qtest.)
    P3_FunctionsModule::Hooks &work = P3_FunctionsModule::hooks();
    // Kept to be put back at the end, since the replacement refers to a local counter that is gone
    // once the test returns.
    const auto showSequencer = work.showSequencer;
    work.showSequencer = [&](int) { ++sequencers; };
    P3_FunctionsModule::Organize_Edit(0);
    // The codes run in one go and the recorded lists are compared whole and in order, so a handler
    // called for a wrong code, or twice, shows up. 12345 is a code that none of the counted
    // handlers may react to.
    for (qint64 code : {71, 70, 800, 104, 503, 106, 1061, 505, 76, 200, 508, 99, 67, 1005, 1021, 510, 776, 12345})
        ModuleNew::SendCommandMessage(0, code, 0, 0);
    EXPECT_EQ(editorCommands, (QStringList{"Receive", "Send", "Write", "Global", "Piano", "Banks"}));
    EXPECT_EQ(access, (QList<int>{800, 503, 505, 508}));
    EXPECT_EQ(midiSetups, 1);
    EXPECT_EQ(sequencers, 1);
    // Code 1005 arranged position 5 in the program editor's view.
    EXPECT_EQ(Ror_2_Module::DispIndex, 5);
    EXPECT_EQ(P3_FunctionsModule::Display_Type(), 2);
    work.showSequencer = showSequencer;
    ModuleNew::SendChangeMessage(1, 30, 5, 5);
    MidiHooks::resetAll();
}

TEST_F(Dispatch, GroupMenuCopyPasteReset)
{
    // Copy the filter section, load another program, paste: only that section comes back.
    receive(36, 77);
    receive(95, 11);
    // Section 4 holds parameter 36 but not 95, so the paste has to bring back 77 and leave 95 at
    // the newer 22.
    SectionMenu::runChoice(4, SectionMenu::kTagCopy);
    receive(36, 5);
    receive(95, 22);
    port()->clearSent();
    SectionMenu::runChoice(4, SectionMenu::kTagPaste);
    EXPECT_EQ(editByte(36), 77);
    EXPECT_EQ(editByte(95), 22);
    // Stops the test here if nothing was sent, because last() must not be called on an empty list.
    ASSERT_FALSE(sent().isEmpty());
    // F0 opens a MIDI system exclusive message, so a paste does not end with a single parameter
    // change as a knob does.
    EXPECT_EQ(sent().last().left(4), bytes({0xF0, 0x10, 0x5A, 0x03}));
    // Paste where nothing was copied does nothing.
    port()->clearSent();
    receive(52, 33);
    // Copies are kept by section: the filter copy made above must not be used for section 11.
    SectionMenu::runChoice(11, SectionMenu::kTagPaste);
    EXPECT_EQ(editByte(52), 33);
    EXPECT_TRUE(sent().isEmpty());
    // Reset takes the section from the bank memory's current program.
    Program_Module::Cur_SBn = 2;
    Program_Module::Cur_SPr = 7;
    Declaration_Module::RA5_PROG(2, 7).setByte(52, 44);
    SectionMenu::runChoice(11, SectionMenu::kTagReset);
    EXPECT_EQ(editByte(52), 44);
    EXPECT_EQ(editByte(36), 77);
    // The bank memory outlives the test, so the changed program is initialised again for the tests
    // that follow.
    Declaration_Module::RA5_PROG(2, 7).INITIALIZE();
}

TEST_F(Dispatch, SequencerSectionMenuWorksOnTheSequencerBytes)
{
    constexpr int kStepNote = 270;
    port()->clearSent();
    // Has to run before the copy below, and relies on no earlier copy of section 18 being left.
    SectionMenu::runChoice(18, SectionMenu::kTagPaste); // nothing copied yet
    EXPECT_TRUE(sent().isEmpty());
    Declaration_Module::EVL_EDIT.setByte(kStepNote, 61);
    SectionMenu::runChoice(18, SectionMenu::kTagCopy);
    Declaration_Module::EVL_EDIT.setByte(kStepNote, 62);
    // Unlike a single change through SendParamChange, paste and reset do write sequencer bytes to
    // the edit buffer.
    SectionMenu::runChoice(18, SectionMenu::kTagPaste);
    EXPECT_EQ(editByte(kStepNote), 61);
    // Reset reads the current program, so this relies on bank 0, program 0 being current after the
    // fixture's reset.
    Declaration_Module::RA5_PROG(0, 0).setByte(kStepNote, 63);
    SectionMenu::runChoice(18, SectionMenu::kTagReset);
    EXPECT_EQ(editByte(kStepNote), 63);
    Declaration_Module::RA5_PROG(0, 0).INITIALIZE();
}

TEST_F(Dispatch, MenuEntriesNameTheGroup)
{
    const QList<PopupEntry> reverb = SectionMenu::entries(11);
    // An assertion that stops the test, since the lines below index four entries.
    ASSERT_EQ(reverb.size(), 4);
    EXPECT_EQ(reverb[0].text, QStringLiteral("Copy REVERB"));
    EXPECT_EQ(reverb[1].text, QStringLiteral("Paste REVERB"));
    EXPECT_EQ(reverb[2].text, QStringLiteral("-"));
    EXPECT_EQ(reverb[3].text, QStringLiteral("Reset REVERB"));
    EXPECT_EQ(reverb[3].tag, SectionMenu::kTagReset);
    // Section 9 offers no menu, which shows as an empty list.
    EXPECT_TRUE(SectionMenu::entries(9).isEmpty());
}
