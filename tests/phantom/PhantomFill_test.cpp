// Filling banks from files, the bank memory and the top offspring; exporting and re-reading a
// bank; dropping dragged programs.
#include "PhantomFixture.h"

#include "library/drag_Class_Prg.h"
#include "core/ZZZZZ.h"

// Brings programs into the collection from several sources and checks the stored records, the bank
// names and what the user is asked or told. Tests start with the lists bound to the one initial
// bank, so a bank added later appears as index 1 and becomes the selected one, which the drop
// tests rely on. Dialog paths and question answers are queued before the command that uses them.
// Random records are rebuilt from their seeds, so expected bytes need no saved copy.
class PhantomFill : public PhantomFixture
{
protected:
    void SetUp() override
    {
        PhantomFixture::SetUp();
        bind();
    }
};

TEST_F(PhantomFill, TopOffspringMakeBanksOfSixteenPaddedWithTheBlankProgram)
{
    // 17 is one more than a bank holds: the second bank gets one offspring and 15 blank programs.
    Declaration_Module::TopKidsCount = 17;
    for (int i = 0; i < 17; ++i)
        Declaration_Module::TopKids[size_t(i)].SetData(randomRecord(quint32(i + 1)));
    Declaration_Module::TopKids[5] = QVL_PROGRAM(); // no record: the blank program instead
    phc().menu_LoadFromGeneticsTopOffSpring();
    // The offspring count is global, so it is reset before the first check; a failing ASSERT would
    // otherwise leave 17 for later tests.
    Declaration_Module::TopKidsCount = 0;
    QVL_PROGRAM blank;
    blank.INITIALIZE();
    ASSERT_EQ(phc().uCount, 2);
    EXPECT_EQ(phc().BANK_NAME.mid(1), QStringList({"Top Offspring 1", "Top Offspring 2"}));
    EXPECT_EQ(phc().get_prgData(1, 0), randomRecord(1));
    EXPECT_EQ(phc().get_prgData(1, 5), blank.Data());
    EXPECT_EQ(phc().get_prgData(2, 0), randomRecord(17));
    for (int s = 1; s < 16; ++s)
        EXPECT_EQ(phc().get_prgData(2, s), blank.Data());
    // The last bank made ends up selected, at its first program.
    EXPECT_EQ(bankList.ListIndex(), 2);
    EXPECT_EQ(progList.ListIndex(), 0);
}

TEST_F(PhantomFill, BankMemoryBanksAreNamedByTheirShortCaption)
{
    // Memory banks count from 0 while captions start at 1: index 3 is U-4 in the export test, 9
    // reads U-A, and 16 is F-1.
    phc().menu_LoadFromProgramBank(9);
    phc().menu_LoadFromProgramBank(16);
    EXPECT_EQ(phc().BANK_NAME.mid(1), QStringList({"RIR-5 Bank U-A", "RIR-5 Bank F-1"}));
    EXPECT_EQ(phc().get_prgData(1, 7), Declaration_Module::RA5_PROG(9, 7).Data());
    phc().ACTIVE = false;
    // With ACTIVE off the command adds nothing, so uCount keeps its 2.
    phc().menu_LoadFromProgramBank(3);
    EXPECT_EQ(phc().uCount, 2);
}

TEST_F(PhantomFill, ExportedBankReloadsIdentically)
{
    phc().add_Bank(bank(4, "Pad"), QStringLiteral("Pads"));
    const QString path = tempPath(QStringLiteral("pads.rir5_bank"));
    dialogs.push(path);
    // The 3 is the memory bank the dumps are addressed to, shown as U-4 in the suggested name; the
    // programs come from the selected bank, Pads.
    phc().menu_ExportBank(3);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().first().suggested.startsWith(QStringLiteral("Pads (U-4)")));
    EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("Save RIR-5 Program Bank"));
    const QByteArray file = readFile(path);
    ASSERT_EQ(file.size(), 75120);
    // The file is 16 dumps of 4695 bytes, 75120 in all. F0 and F7 frame each as a system exclusive
    // message, and the sixth byte is the slot number.
    for (int k = 0; k < 16; ++k) {
        const QByteArray dump = file.mid(k * 4695, 4695);
        EXPECT_EQ(dump.left(6), QByteArray::fromHex("F0105A0203") + char(k));
        EXPECT_EQ(quint8(dump.back()), 0xF7);
    }
    dialogs.push(path);
    phc().menu_LoadBankFromFromFile();
    ASSERT_EQ(phc().uCount, 2);
    EXPECT_EQ(phc().DATA.at(2), bank(4, "Pad"));
    // The name "Pads" is not kept in the exported file, so the reloaded bank is called after the
    // file.
    EXPECT_EQ(phc().BANK_NAME.at(2), QStringLiteral("pads.rir5_bank"));
    EXPECT_TRUE(box.notices().isEmpty());
}

TEST_F(PhantomFill, FilesThatHoldNoBankAreRefusedWithAMessage)
{
    const QString odd = tempPath(QStringLiteral("odd.syx"));
    QByteArray bytes(75120, '\x11');
    writeFile(odd, bytes);
    // The first has the exact length of an exported bank but no dumps inside, so size alone must
    // not be enough; the second is one byte longer than a raw bank.
    const QList<QByteArray> refused = {bytes, QByteArray(65537, 'x')};
    for (const QByteArray &b : refused) {
        box.clear();
        writeFile(odd, b);
        dialogs.push(odd);
        phc().menu_LoadBankFromFromFile();
        EXPECT_EQ(phc().uCount, 0);
        EXPECT_EQ(box.notices(), QStringList({"No RIR-5 Program Bank found in this file!"}));
    }
    // A raw bank of 65,536 bytes is taken as it is, its two-byte name replaced by its number.
    const QString raw = tempPath(QStringLiteral("ab"));
    writeFile(raw, bank(5));
    dialogs.push(raw);
    phc().menu_LoadBankFromFromFile();
    EXPECT_EQ(phc().BANK_NAME.value(1), QStringLiteral("2"));
}

TEST_F(PhantomFill, ExportOfEmptyWorkingProgramsSaysTheBankIsNotComplete)
{
    // Programs without a record cannot be exported, and this has to be noticed before a file
    // dialog opens.
    for (QVL_PROGRAM &p : phc().PHAN_P)
        p = QVL_PROGRAM();
    phc().menu_ExportBank(0);
    EXPECT_EQ(box.notices(), QStringList({"Program Bank not complete!"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PhantomFill, DropsReplaceFromTheSelectedSlotAfterTheQuestion)
{
    phc().add_Bank(bank(6, "Lead"), QStringLiteral("Leads"));
    progList.SetListIndex(15);
    Library_Class &lib = NewLibrary_Module::PLIB();
    lib.drag_Add_Programs({program(1), program(2), program(3)}, true);
    box.push(QuestionBox::No);
    phc().EXE_drag_ToPhantom(QStringLiteral("Obj_Library"));
    // Three programs from slot 15 leave room for one, so the range is clamped and both ends name
    // the same slot.
    EXPECT_EQ(box.questions().value(0), QStringLiteral("Replace: 016 Lead15...  ...016 Lead15?"));
    // A refused drop keeps the dragged programs, so the next drop can still use them.
    EXPECT_EQ(lib.DRAG_COUNT(), 3);
    box.push(QuestionBox::Ok);
    phc().EXE_drag_ToPhantom(QStringLiteral("Obj_Program"));
    EXPECT_EQ(phc().get_prgData(1, 15), randomRecord(1));
    EXPECT_EQ(lib.DRAG_COUNT(), 0);

    progList.SetListIndex(0);
    box.push(QuestionBox::Ok);
    // Here the source is program 2 of memory bank 4, not the drag buffer, which the drop before
    // has emptied.
    phc().EXE_drag_ToPhantom(QStringLiteral("Obj_Bank"), 4, 2);
    EXPECT_EQ(box.questions().value(2), QStringLiteral("Replace: 001 Lead0?"));
    EXPECT_EQ(phc().get_prgData(1, 0), Declaration_Module::RA5_PROG(4, 2).Data());

    lib.drag_Add_Programs({program(9)}, true);
    phc().EXE_drag_ToPhantom(QStringLiteral("Foreign text"));
    EXPECT_EQ(lib.DRAG_COUNT(), 1);
    progList.SetListIndex(-1);
    phc().EXE_drag_ToPhantom(QStringLiteral("Foreign text"));
    // The destination is checked before the text: without a row even foreign text brings this
    // notice, while the same text with row 0 selected brought none.
    EXPECT_EQ(box.notices(), QStringList({"Select destination."}));
}

TEST_F(PhantomFill, ControllerDropsReplaceOrExchangeOnlyForALiveDrag)
{
    phc().add_Bank(bank(7, "Keys"), QStringLiteral("Keys"));
    // The controller has to exist before DRAG_P() hands out a reference to it.
    Miscellenous::makeDragController();
    drag_Class_Prg &drag = Miscellenous::DRAG_P();

    // One program of this list dropped on row 9: the two change places.
    ASSERT_TRUE(drag.drag_row_PHAN({phc().PHAN_P[2]}, 2));
    drag.Source_B(0, 9);
    EXPECT_TRUE(phc().drop_toPhantom(drag_Class_Prg::TagPhan));
    EXPECT_EQ(phc().get_prgData(1, 9), bank(7, "Keys").mid(2 * 4096, 4096));
    EXPECT_EQ(phc().get_prgData(1, 2), bank(7, "Keys").mid(9 * 4096, 4096));
    // A finished drop ends the drag, so it cannot be applied twice.
    EXPECT_FALSE(drag.isLive());

    // Top offspring dropped from slot 14 on: asked, then slots 14 and 15 only.
    Declaration_Module::TopKidsCount = 3;
    for (int i = 0; i < 3; ++i)
        Declaration_Module::TopKids[size_t(i)].SetData(randomRecord(quint32(40 + i)));
    ASSERT_TRUE(drag.drag_row_TOPKIDS({0, 1, 2}, 0));
    progList.SetListIndex(14);
    box.push(QuestionBox::Ok);
    // Unknown text is turned down without using the queued answer or ending the drag; the next
    // drop needs both.
    EXPECT_FALSE(phc().drop_toPhantom(QStringLiteral("some foreign text")));
    EXPECT_TRUE(phc().drop_toPhantom(drag_Class_Prg::TagTop));
    Declaration_Module::TopKidsCount = 0;
    // This is the first question in the box, so the exchange above asked none. Slots 14 and 15
    // read as 15 and 16, and the third offspring has no room.
    EXPECT_EQ(box.questions().value(0), QStringLiteral("Replace: 15 Keys14...  ...16 Keys15?"));
    EXPECT_EQ(phc().get_prgData(1, 14), randomRecord(40));
    EXPECT_EQ(phc().get_prgData(1, 15), randomRecord(41));
    // The drag is over: dropping again does nothing.
    EXPECT_FALSE(phc().drop_toPhantom(drag_Class_Prg::TagTop));
}
