// Section copy and paste through the clipboard, the sequencer clipboard, the arpeggiator
// copy and paste, and the patch maker's group and whole-voice assembly.
#include "CoreFixture.h"

#include <set>

using CoreGroupCopy = CoreTest;

namespace {

// Builds the expected bytes from the parameter table, where numbers without a parameter give null
// and are skipped. The high bytes 35 and 39 are added by hand, because cutoff and filter state are
// described by their low byte.
std::set<int> sectionBytes(int section)
{
    std::set<int> bytes;
    for (int n = 0; n < 4096; ++n)
        if (const QvLVirCont *d = Ror_2_Module::Par(n); d && d->Section == section)
            bytes.insert(n);
    if (bytes.count(34))
        bytes.insert(35);
    if (bytes.count(38))
        bytes.insert(39);
    return bytes;
}

// What a value becomes when it passes through its parameter's control.
int clamped(int n, int v)
{
    // Needs a number that has a parameter, since the table entry is used without a null check.
    return int(Ror_2_Module::Par(n)->clampToRange(v));
}

} // namespace

// The edit program is overwritten between copy and paste, so each pasted value must come from the
// clipboard, and bytes outside the section must still be those of the second pattern.
TEST_F(CoreGroupCopy, SectionFourPasteTakesExactlyThatSectionAndSendsOneDump)
{
    const QVL_PROGRAM a = patterned(11);
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.CopyFrom(a);
    edit.Copy_Fun_Group(4);
    const QVL_PROGRAM b = patterned(40);
    edit.CopyFrom(b);

    const std::set<int> section = sectionBytes(4);
    // Written out in full so that a mistake in the helper or the table cannot quietly change what
    // the rest of the test expects.
    EXPECT_EQ(section, (std::set<int>{13, 14, 15, 16, 17, 18, 19, 20, 21, 34, 35, 36, 37, 38, 39}));
    ASSERT_TRUE(Extra_FunctionsModule::Copy_OK_GRP[4]);
    edit.Paste_Fun_Group(Extra_FunctionsModule::Copy_Group[4].Data(), 4, true, true);

    // Each value lands within its parameter's range; cutoff and filter state as whole values.
    auto pasted = [&a](int n) {
        // For a high byte, steps back to the low byte that carries the parameter's range.
        const int low = (n == 35 || n == 39) ? n - 1 : n;
        const QvLVirCont *d = Ror_2_Module::Par(low);
        // Joins the two bytes, so the limit works on the full value; other bytes are taken alone.
        const int whole = low == 34 || low == 38 ? a.byteAt(low) + 256 * a.byteAt(low + 1) : a.byteAt(n);
        // A parameter whose maximum is not above its minimum has no usable range, and its value
        // passes unlimited.
        const int kept = d->Max > d->Min ? clamped(low, whole) : whole;
        // Splits a joined value again: 1000 gives 232 for the low byte and 3 for the high byte.
        return low == 34 || low == 38 ? (n == low ? kept % 256 : kept / 256) : kept;
    };
    int limited = 0;
    for (int n = 0; n < 4096; ++n) {
        EXPECT_EQ(edit.byteAt(n), section.count(n) ? pasted(n) : b.byteAt(n)) << n;
        limited += section.count(n) && pasted(n) != a.byteAt(n);
    }
    EXPECT_GT(limited, 0); // the pattern holds values some switches refuse
    ASSERT_EQ(sysex.size(), 1u);
    EXPECT_EQ(sysex[0].size(), 4693);
    // F0 is the MIDI start byte of a system exclusive message.
    EXPECT_EQ(sysex[0].left(4), QByteArray::fromHex("F0105A03"));
    EXPECT_TRUE(nrpns.empty()); // the record path sends nothing one by one
}

// Section 7 covers parameters 75 to 88, one message each in ascending order. The messages carry
// the limited value, so the synth and the edit program agree.
TEST_F(CoreGroupCopy, ControlPathClampsAndSendsEachParameterBeforeTheDump)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    QVL_PROGRAM source = patterned(2);
    // Out of range on purpose: it must arrive as 127, both in the program and in the message sent.
    source.setByte(85, 200); // envelope 1 sustain, range 0..127
    edit.Paste_Fun_Group(source.Data(), 7, true, true);

    for (int n = 75; n <= 88; ++n) {
        // 85 is checked on its own below, against a fixed number instead of the helper.
        if (n != 85) {
            EXPECT_EQ(edit.byteAt(n), clamped(n, source.byteAt(n))) << n;
        }
    }
    EXPECT_EQ(edit.byteAt(77), 1); // a switch: the pattern's 29 arrives as its maximum 1
    EXPECT_EQ(edit.byteAt(85), 127);
    ASSERT_EQ(nrpns.size(), 14u);
    EXPECT_EQ(nrpns.front(), std::make_pair(75, clamped(75, source.byteAt(75))));
    // Parameter 85 is the eleventh from 75, hence index 10.
    EXPECT_EQ(nrpns[10], std::make_pair(85, 127));
    EXPECT_EQ(sysex.size(), 1u);
}

// A section with no parameters changes no byte, but the paste still repaints and sends one dump.
// Three sections therefore give three of each.
TEST_F(CoreGroupCopy, SectionsWithoutParametersStillShowAndSend)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    int shows = 0;
    Services::repaintEditArea = [&] { ++shows; };
    const QByteArray before = edit.Data();
    for (int section : {3, 5, 20}) {
        edit.Paste_Fun_Group(patterned(section).Data(), section, true, true);
        EXPECT_EQ(edit.Data(), before) << section;
    }
    EXPECT_EQ(sysex.size(), 3u);
    EXPECT_EQ(shows, 3);

    // No source, or a damaged one: nothing at all happens.
    edit.Paste_Fun_Group(QByteArray(), 4, true, true);
    edit.Paste_Fun_Group(QByteArray(100, 'x'), 4, true, true);
    EXPECT_EQ(sysex.size(), 3u);
}

// Section 18 is kept in SEQ_COPY and not in the group clipboard. Its flag is set while its
// Copy_Group entry stays invalid, so code must not judge by that entry whether there is something
// to paste.
TEST_F(CoreGroupCopy, SequencerClipboardHoldsACopy)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    const QVL_PROGRAM a = patterned(21);
    edit.CopyFrom(a);
    edit.Copy_Fun_Group(18);
    EXPECT_TRUE(Extra_FunctionsModule::Copy_OK_GRP[18]);
    EXPECT_FALSE(Extra_FunctionsModule::Copy_Group[18].OK());
    edit.setByte(300, 1); // later changes do not reach the clipboard
    EXPECT_EQ(Declaration_Module::SEQ_COPY.byteAt(300), a.byteAt(300));

    const QVL_PROGRAM b = patterned(50);
    edit.CopyFrom(b);
    edit.Paste_Fun_Group(patterned(99).Data(), 18, false, false); // the given source is ignored
    // The sequencer part starts at byte 189. Everything before it, the switch at 188 included,
    // stays with the target.
    EXPECT_EQ(edit.Data().left(189), b.Data().left(189));
    EXPECT_EQ(edit.Data().mid(189), a.Data().mid(189));
    EXPECT_EQ(sysex.size(), 1u);
}

// With all three flags off, only the bytes from 189 on are copied and nothing is sent. With all
// on, byte 188 is switched on, byte 183 is switched off and one dump goes out.
TEST_F(CoreGroupCopy, SequencerPasteFlags)
{
    QVL_PROGRAM target = patterned(1);
    // Set to 0 first, so that a paste which switched it on would be noticed.
    target.setByte(188, 0);
    const QVL_PROGRAM source = patterned(7);
    target.Paste_Sequencer(source, false, false, false);
    EXPECT_EQ(target.byteAt(188), 0);
    EXPECT_EQ(target.Data().mid(189), source.Data().mid(189));
    EXPECT_TRUE(sysex.empty());

    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.setByte(183, 1);
    edit.Paste_Sequencer(source, true, true, true);
    EXPECT_EQ(edit.byteAt(188), 1);
    EXPECT_EQ(edit.byteAt(183), 0);
    ASSERT_EQ(sysex.size(), 1u);
    QVL_PROGRAM sent;
    // Decoding the dump shows that byte 188 was set before the dump was built; setting it
    // afterwards would leave the synth with the old value.
    ASSERT_TRUE(sent.setSysexDat(sysex[0]));
    EXPECT_EQ(sent.byteAt(188), 1);
}

TEST_F(CoreGroupCopy, PasteArpTakesWhatCopyArpCopied)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    const QByteArray before = edit.Data();
    // Depends on the arpeggiator clipboard being empty when the test starts; the paste must then
    // neither change nor send anything.
    edit.Paste_Arp(true, true); // nothing copied yet
    EXPECT_EQ(edit.Data(), before);
    EXPECT_TRUE(sysex.empty());

    QVL_PROGRAM arp = blank();
    arp.setByte(183, 1);
    arp.setByte(184, 3);
    arp.setByte(185, 2);
    arp.setByte(186, 1);
    arp.setByte(187, 1);
    // Copies from a separate program, not the edit program, so the clipboard has to take the
    // values of the object it is called on.
    arp.Copy_Fun_Group(15);
    edit.Paste_Arp(true, true);
    for (int n = 183; n <= 187; ++n)
        EXPECT_EQ(edit.byteAt(n), arp.byteAt(n)) << n;
    EXPECT_EQ(sysex.size(), 1u);
}

TEST_F(CoreGroupCopy, SecondCopyReplacesTheFirst)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.CopyFrom(patterned(3));
    edit.Copy_Fun_Group(11);
    const QVL_PROGRAM second = patterned(30);
    edit.CopyFrom(second);
    edit.Copy_Fun_Group(11);
    // A third pattern goes in before the paste, so the values found afterwards can come neither
    // from the first copy nor from what was already in the program.
    edit.CopyFrom(patterned(60));
    edit.Paste_Fun_Group(Extra_FunctionsModule::Copy_Group[11].Data(), 11, true, true);
    for (int n = 50; n <= 56; ++n)
        EXPECT_EQ(edit.byteAt(n), clamped(n, second.byteAt(n))) << n;
}

// These groups are numbered apart from the copy sections: group 5 is bytes 34 to 40, while section
// 4 also holds 13 to 21 and stops at 39. The bytes are taken as they are, with no limiting, and an
// empty group changes nothing.
TEST_F(CoreGroupCopy, PatchMakerGroupsFollowTheCatalogue)
{
    const QVL_PROGRAM source = patterned(13);
    struct Case { int group; std::set<int> bytes; };
    const Case cases[] = {
        {5, {34, 35, 36, 37, 38, 39, 40}},
        {6, {89, 90}},
        {3, {2, 4, 6, 8, 10, 12, 17, 25, 28}},
        {0, {}},
    };
    for (const Case &c : cases) {
        QVL_PROGRAM target = patterned(70);
        const QVL_PROGRAM before = target;
        target.PM_Fun_SetGroup(c.group, source);
        for (int n = 0; n < 4096; ++n)
            EXPECT_EQ(target.byteAt(n), c.bytes.count(n) ? source.byteAt(n) : before.byteAt(n))
                << "group " << c.group << " byte " << n;
    }
}

// Copies everything except bytes 159 to 179, unlimited, so assembling a voice does not rename the
// target. Nothing is sent.
TEST_F(CoreGroupCopy, WholeVoiceKeepsNameAndCategory)
{
    const QVL_PROGRAM source = patterned(15);
    QVL_PROGRAM target = patterned(77);
    const QVL_PROGRAM before = target;
    target.PM_Fun_SetLayer(source);
    for (int n = 0; n < 4096; ++n)
        EXPECT_EQ(target.byteAt(n), (n >= 159 && n <= 179) ? before.byteAt(n) : source.byteAt(n)) << n;
    EXPECT_TRUE(sysex.empty());
}
