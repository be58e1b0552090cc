// Step access of the sequence model: what is read from the edit program's sequencer bytes, and
// that every write stores its byte and leaves at once as its parameter's NRPN.
#include "SequencerFixture.h"

#include <gtest/gtest.h>

using namespace SequencerFixture;
using PanelTestRig::nrpn;
using PanelTestRig::sent;

namespace {

// The model and the edit program are shared statics, so without the reset before each test, bytes
// poked by one test would still be there in the next.
class SequenceModel : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
};

// Joins the messages of several parameter writes in list order, so comparing the result with
// sent() checks the order and number of writes as well as their values.
QList<QByteArray> nrpns(std::initializer_list<std::pair<int, int>> list)
{
    QList<QByteArray> all;
    for (const auto &[n, v] : list)
        all += nrpn(n, v);
    return all;
}

} // namespace

TEST_F(SequenceModel, ReadsNotesVelocitiesAndFlagsFromTheirBytes)
{
    // Flags are packed eight steps to a byte, eight bytes to a track, with rests from byte 190 and
    // ties from byte 230. Track 1 therefore starts its ties at 238, and the rest of (4, 63) is at
    // 190 + 32 + 7 = 229, bit 7.
    poke(230, 0x01); // tie bit of track 0, step 0
    poke(238, 0x01); // tie bit of track 1, step 0
    poke(229, 0x80); // rest bit of track 4, step 63
    poke(270 + 64 * 2 + 7, 200);
    poke(590 + 64 * 4 + 63, 0x85);
    EXPECT_EQ(seq().get_TIE(0, 0), 0) << "the first step of track 0 never reads as tied";
    EXPECT_EQ(seq().get_TIE(1, 0), 1);
    EXPECT_EQ(seq().get_REST(4, 63), 1);
    EXPECT_EQ(seq().get_REST(4, 62), 0);
    EXPECT_EQ(seq().get_NOTE(2, 7), 72) << "bit 7 of a note byte is dropped";
    EXPECT_EQ(seq().get_VEL(4, 63), 5);
}

TEST_F(SequenceModel, FlagWritesSendTheWholeFlagsByte)
{
    // Step 13 of track 2 is bit 5 of byte 230 + 16 + 1 = 247. The bits already set there belong to
    // steps 8 and 10 and must survive: 0x05 | 0x20 = 0x25, and clearing the tie gives 0x05 again.
    poke(247, 0x05);
    seq().set_TIE(2, 13, 1);
    EXPECT_EQ(byteAt(247), 0x25);
    EXPECT_EQ(sent(), nrpn(247, 0x25)); // B0 63 01, B0 62 77, B0 06 00, B0 26 25
    PanelTestRig::port()->clearSent();
    seq().set_TIE(2, 13, 0);
    EXPECT_EQ(byteAt(247), 0x05);
    EXPECT_EQ(sent(), nrpn(247, 0x05));

    // Comparing the whole program, not just one byte, also catches a write that lands on a
    // neighbouring byte.
    const QByteArray before = Declaration_Module::EVL_EDIT.Data();
    seq().set_REST(4, 63, 1);
    QByteArray expected = before;
    expected[229] = char(quint8(before.at(229)) | 0x80);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), expected) << "only bit 7 of byte 229 changes";
}

TEST_F(SequenceModel, NoteAndVelocityWritesStoreAndSend)
{
    // The bytes are 270 + 64 * 3 + 10 = 472 and 590 + 64 * 3 + 10 = 792. The parameter number is
    // split into seven-bit halves: 472 = 3 * 128 + 88, hence 0x03 and 0x58 below.
    seq().set_NOTE(3, 10, 60);
    seq().set_VEL(3, 10, 90);
    EXPECT_EQ(byteAt(472), 60);
    EXPECT_EQ(byteAt(792), 90);
    EXPECT_EQ(sent(), nrpns({{472, 60}, {792, 90}}));
    EXPECT_EQ(sent().first(), PanelTestRig::bytes({0xB0, 0x63, 0x03}));
    EXPECT_EQ(sent().at(1), PanelTestRig::bytes({0xB0, 0x62, 0x58}));
}

TEST_F(SequenceModel, WritesWhileReceivingStoreButSendNothing)
{
    // The guard must stay in scope for both writes, as it is what marks them as received data.
    Declarations::GonotGuard guard;
    seq().set_NOTE(0, 0, 48);
    seq().set_TIE(1, 1, 1);
    EXPECT_EQ(byteAt(270), 48);
    EXPECT_EQ(byteAt(238) & 0x02, 0x02);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(SequenceModel, AddressesOutsideTheTracksChangeAndSendNothing)
{
    struct Case { qint64 track, step; };
    // Unchecked address arithmetic would hit other tracks' data: the note of (0, 64) falls on byte
    // 334, step 0 of track 1, and that of (7, 63) on byte 781, a velocity of track 2.
    const Case cases[] = {{5, 0}, {-1, 3}, {0, 64}, {2, -1}, {4, 100}, {7, 63}};
    for (const Case &c : cases) {
        const QByteArray before = Declaration_Module::EVL_EDIT.Data();
        seq().set_NOTE(c.track, c.step, 60);
        seq().set_VEL(c.track, c.step, 90);
        seq().set_TIE(c.track, c.step, 1);
        seq().set_REST(c.track, c.step, 1);
        seq().Note_xCreate(c.track, c.step, 61);
        seq().Note_xDelete(c.track, c.step);
        EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), before) << c.track << "," << c.step;
        EXPECT_TRUE(sent().isEmpty()) << c.track << "," << c.step;
        EXPECT_EQ(seq().get_NOTE(c.track, c.step), 0);
        EXPECT_EQ(seq().get_VEL(c.track, c.step), 0);
        EXPECT_EQ(seq().get_TIE(c.track, c.step), 0);
        EXPECT_EQ(seq().get_REST(c.track, c.step), 0);
    }
}

TEST_F(SequenceModel, LengthReadsClampedAndIsSentAsStepCount)
{
    struct Case { int byte; qint64 last; };
    // The byte holds a step count while SequencerLen() gives the index of the last step, so 16
    // reads as 15. Bytes 0 and 200 are held to the range 0 to 63.
    for (const Case &c : {Case{16, 15}, Case{1, 0}, Case{64, 63}, Case{0, 0}, Case{200, 63}}) {
        setLength(c.byte);
        EXPECT_EQ(seq().SequencerLen(), c.last) << "length byte " << c.byte;
    }
    setLength(16);
    putNote(1, 15, 60, 80);
    putNote(1, 16, 60, 80);
    putNote(1, 14, 60, 0);
    EXPECT_TRUE(seq().is_Note(1, 15));
    EXPECT_FALSE(seq().is_Note(1, 16)) << "past the last step";
    EXPECT_FALSE(seq().is_Note(1, 14)) << "velocity 0";

    // The argument is a last step index, so 63 is stored and sent as 64.
    seq().Send_Sequencer_Length(63);
    EXPECT_EQ(byteAt(189), 64);
    EXPECT_EQ(sent(), nrpn(189, 64));
    seq().Send_Sequencer_Length(90);
    EXPECT_EQ(byteAt(189), 64) << "the byte never holds a length the instrument does not know";
}

TEST_F(SequenceModel, TiedRunsAreMeasuredFromTheirRoot)
{
    for (int s : {61, 62, 63})
        seq().set_TIE(3, s, 1);
    // The length counts the tied steps after the root, without the root itself: 61, 62 and 63 give
    // 3.
    EXPECT_EQ(seq().get_NoteLength(3, 60), 3);
    EXPECT_EQ(seq().get_NoteLength(3, 63), 0);

    seq().set_TIE(3, 2, 0);
    seq().set_TIE(3, 3, 1);
    seq().set_TIE(3, 4, 1);
    // The search looks at the steps before the given one: 4 and 3 are tied, 2 is not, so 2 is the
    // root. From step 0 there is nothing before it, hence -1.
    EXPECT_EQ(seq().find_TieRoot(3, 5), 2);
    EXPECT_EQ(seq().find_TieRoot(3, 0), -1);
    for (int s = 0; s < 64; ++s)
        seq().set_TIE(1, s, 1);
    EXPECT_EQ(seq().find_TieRoot(1, 10), -1) << "step -1 reads as not tied";
}

TEST_F(SequenceModel, CreatingAndDeletingNotesKeepTheTieAndSendInOrder)
{
    seq().set_TIE(2, 9, 1);
    seq().set_REST(2, 9, 1);
    PanelTestRig::port()->clearSent();
    const int restByte = 190 + 16 + 1;
    seq().Note_xCreate(2, 9, 64);
    EXPECT_EQ(seq().get_NOTE(2, 9), 64);
    EXPECT_EQ(seq().get_VEL(2, 9), 100);
    EXPECT_EQ(seq().get_REST(2, 9), 0);
    EXPECT_EQ(seq().get_TIE(2, 9), 1);
    // The velocity leaves once: note, velocity 100, the rest flags.
    EXPECT_EQ(sent(), nrpns({{270 + 128 + 9, 64}, {590 + 128 + 9, 100}, {restByte, byteAt(restByte)}}));

    seq().Note_xDelete(2, 9);
    EXPECT_EQ(seq().get_REST(2, 9), 1);
    EXPECT_EQ(seq().get_VEL(2, 9), 0);
    EXPECT_EQ(seq().get_NOTE(2, 9), 0);
    EXPECT_EQ(seq().get_TIE(2, 9), 1);
}
