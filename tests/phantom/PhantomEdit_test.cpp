// The collection bound to two lists: selection, renames, categories, storing the edit program,
// copy, paste, initialize, removing banks and the context menu.
#include "PhantomFixture.h"

#include "library/LibraryHooks.h"

// Runs commands on a collection of three banks, with bank 1 (Bass0 to Bass15) selected at row 3
// and bank 2 holding Pad0 to Pad15. A change of the bank row runs Select_Bank, which refills the
// program list, and a change of the program row sets phan_PROG. Tests therefore set the rows
// first, then script the answer a question or hook has to give, then run the command. Results are
// checked in the stored bytes as well as in the visible rows, since the two must stay in step.
class PhantomEdit : public PhantomFixture
{
protected:
    void SetUp() override
    {
        // The base set-up makes the new collection, ties the bank list to Select_Bank and turns
        // ACTIVE on, so it has to run before banks are added.
        PhantomFixture::SetUp();
        phc().add_Bank(bank(1, "Bass"), QStringLiteral("Basses"));
        phc().add_Bank(bank(2, "Pad"), QStringLiteral("Pads"));
        bind();
        // Bank before program: the bank change refills the program list, so row 3 is then chosen
        // among the Bass programs and means Bass3.
        bankList.SetListIndex(1);
        progList.SetListIndex(3);
    }
    QString nameAt(int bankIndex, int slot) const
    {
        // Bytes 159 to 178 of a record hold the name, padded with spaces to 20; trimming lets
        // tests compare the bare text.
        return QString::fromLatin1(phc().get_prgData(bankIndex, slot).mid(159, 20)).trimmed();
    }
};

TEST_F(PhantomEdit, BindingFillsBothListsAndFollowsTheBankSelection)
{
    ASSERT_EQ(bankList.RowCount(), 3);
    EXPECT_EQ(bankList.rows.at(0), QStringList({"1.", "INITIAL PROGRAMS", ""}));
    EXPECT_EQ(bankList.Cell(2, 1), QStringLiteral("Pads"));
    ASSERT_EQ(progList.RowCount(), 16);
    EXPECT_EQ(progList.Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(progList.Cell(3, 1), QStringLiteral("Bass3").leftJustified(20));
    // The fixture's bank() writes the slot number into byte 179, so slot 3 has category 3.
    EXPECT_EQ(progList.Cell(3, 2), Services::categoryName(3));
    bankList.SetListIndex(2);
    EXPECT_EQ(progList.Cell(3, 1).trimmed(), QStringLiteral("Pad3"));
    EXPECT_EQ(phc().phan_BANK, 2);
    // The refill must not lose the program. FakeList drops its rows before its selection, so the
    // fixture's handler sees an empty list and leaves phan_PROG at 3.
    EXPECT_EQ(phc().phan_PROG, 3);

    // A remembered bank beyond a shrunken collection: row 0, no program row.
    phc().phan_BANK = 5;
    phc().phan_PROG = -1;
    FakeList other, otherProgs;
    other.onChange = [] { FileH::PhC().Select_Bank(); };
    phc().populate(&other, &otherProgs);
    EXPECT_EQ(other.ListIndex(), 0);
    EXPECT_EQ(otherProgs.RowCount(), 16);
    EXPECT_EQ(otherProgs.ListIndex(), -1);
}

TEST_F(PhantomEdit, ListsThatGoAwayAreNoLongerBound)
{
    {
        FakeList shortLived, shortProgs;
        phc().populate(&shortLived, &shortProgs);
        EXPECT_EQ(phc().LIST_BANK, &shortLived);
    }
    // The inner scope has destroyed both lists while the collection lives on; pointers still set
    // here would lead the calls below to dead objects.
    EXPECT_EQ(phc().LIST_BANK, nullptr);
    EXPECT_EQ(phc().LIST_PROG, nullptr);
    EXPECT_FALSE(phc().assert_BP());
    phc().Update_Row(0); // nothing bound: nothing happens
    phc().add_Bank(bank(3), QStringLiteral("Unbound"));
    // uCount is the index of the last bank, so four banks give 3. The bank is stored although no
    // list shows it.
    EXPECT_EQ(phc().uCount, 3);
}

TEST_F(PhantomEdit, RenamesInPlaceStoreTwentyPrintableCharacters)
{
    // The é is dropped before the cut, not replaced: 16 characters of "A very long name", the two
    // spaces around the é, then "th" make 20.
    progList.SetCell(3, 1, QStringLiteral("A very long name é that goes on"));
    phc().EXE_renamePhantomRow(3);
    EXPECT_EQ(nameAt(1, 3), QStringLiteral("A very long name  th"));
    EXPECT_EQ(progList.Cell(3, 1), QStringLiteral("A very long name  th"));
    EXPECT_EQ(nameAt(1, 6), QStringLiteral("Bass6"));

    // A line break becomes a space, because the collection file keeps one bank name per line.
    bankList.SetCell(1, 1, QStringLiteral("Deep\nBasses"));
    phc().EXE_renamePhantomBank(1);
    EXPECT_EQ(phc().BANK_NAME.at(1), QStringLiteral("Deep Basses"));

    // The factory view keeps the collection as it is.
    phc().ACTIVE = false;
    bankList.SetCell(1, 1, QStringLiteral("Other"));
    phc().EXE_renamePhantomBank(1);
    // With ACTIVE off the rename still reaches the working program PHAN_P[5], while the stored
    // record keeps Bass5.
    progList.SetCell(5, 1, QStringLiteral("Changed"));
    phc().EXE_renamePhantomRow(5);
    EXPECT_EQ(phc().BANK_NAME.at(1), QStringLiteral("Deep Basses"));
    EXPECT_EQ(nameAt(1, 5), QStringLiteral("Bass5"));
    EXPECT_EQ(phc().PHAN_P[5].trimName(), QStringLiteral("Changed"));
}

TEST_F(PhantomEdit, CategoryFromThePopUpIsStoredAndTheRowStaysSelected)
{
    // The hook stands in for the pop-up and returns the chosen category; -1, used further down,
    // means no choice and must leave the stored 7 alone.
    LibraryHooks::popCategory = [] { return qint64(7); };
    phc().EXE_ChangeCategory();
    EXPECT_EQ(quint8(phc().get_prgData(1, 3).at(179)), 7);
    EXPECT_EQ(progList.Cell(3, 2), Services::categoryName(7));
    EXPECT_EQ(bankList.ListIndex(), 1);
    EXPECT_EQ(progList.ListIndex(), 3);
    LibraryHooks::popCategory = [] { return qint64(-1); };
    phc().EXE_ChangeCategory();
    EXPECT_EQ(quint8(phc().get_prgData(1, 3).at(179)), 7);
}

TEST_F(PhantomEdit, RangeTexts)
{
    // Slots count from 0 but the text counts from 1. Neighbours are joined by "and", wider ranges
    // by "... to", and ends outside 0 to 15 are clamped, so -3 and 40 read as 1 and 16. A reversed
    // pair keeps its order, and equal ends give a single name.
    struct Case
    {
        int a, b;
        QString text;
    };
    const QList<Case> cases = {
        {2, 3, QStringLiteral("3  Bass2 and 4  Bass3")},
        {2, 7, QStringLiteral("3  Bass2... to 8  Bass7")},
        {-3, 40, QStringLiteral("1  Bass0... to 16  Bass15")},
        {5, 2, QStringLiteral("6  Bass5... to 3  Bass2")},
        {4, 4, QStringLiteral("5  Bass4")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(phc().String_PhantomRange(c.a, c.b), c.text) << c.a << " " << c.b;
    // An empty name leaves the number and its two spaces.
    phc().PHAN_P[4].SetNameA(QByteArray());
    EXPECT_EQ(phc().String_PhantomRange(4, 4), QStringLiteral("5  "));
}

TEST_F(PhantomEdit, StoringTheEditProgramAsksOnlyBeforeReplacingAProgram)
{
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.SetData(randomRecord(77));
    const QByteArray sentName = edit.Name();

    // Answers are queued before the call that asks. A refusal must return false and leave slot 3
    // as it was.
    box.push(QuestionBox::No);
    EXPECT_FALSE(phc().EXE_AddCurrentProg(edit.nameText(), 4, true));
    EXPECT_EQ(box.questions().value(0), QStringLiteral("Replace Bass3?"));
    EXPECT_EQ(nameAt(1, 3), QStringLiteral("Bass3"));

    box.push(QuestionBox::Ok);
    EXPECT_TRUE(phc().EXE_AddCurrentProg(edit.nameText(), 4, true));
    // The name passed in is the edit program's own, so the stored record may differ from it in the
    // category byte alone.
    QByteArray expected = randomRecord(77);
    expected[179] = 4;
    EXPECT_EQ(phc().get_prgData(1, 3), expected);
    EXPECT_EQ(edit.Name(), sentName);

    // The write dialog's road: no question, a typed name cleaned and cut.
    box.clear();
    progList.SetListIndex(9);
    EXPECT_TRUE(phc().EXE_AddCurrentProg(QStringLiteral("PADSWEEPé and more text"), 1, false));
    EXPECT_TRUE(box.questions().isEmpty());
    // Reading 21 bytes takes in the name and the category behind it: "PADSWEEP" and " and more te"
    // are 8 + 12 characters, then category 1.
    EXPECT_EQ(phc().get_prgData(1, 9).mid(159, 21), QByteArray("PADSWEEP and more te\x01"));
    EXPECT_EQ(edit.Name(), QByteArray("PADSWEEP and more te"));

    progList.SetListIndex(-1);
    EXPECT_FALSE(phc().EXE_AddCurrentProg(QStringLiteral("X"), 1, false));
    EXPECT_FALSE(phc().EXE_AddCurrentProg(QStringLiteral("X"), 1, true));
    // The two refusals above give one notice between them, and the call with ACTIVE off adds none,
    // so the count stays at 1.
    EXPECT_EQ(box.notices().value(0), QStringLiteral("Select program destination."));
    phc().ACTIVE = false;
    EXPECT_FALSE(phc().EXE_AddCurrentProg(QStringLiteral("X"), 1, true));
    EXPECT_EQ(box.notices().size(), 1);
}

TEST_F(PhantomEdit, AnEditBufferForARemovedCollectionSaysNoBanks)
{
    // Each removal moves the remaining banks up, so taking row 0 three times empties the
    // collection; uCount is then -1.
    for (int i = 0; i < 3; ++i) {
        bankList.SetListIndex(0);
        phc().menu_EditClearBank();
    }
    EXPECT_EQ(phc().uCount, -1);
    EXPECT_EQ(bankList.RowCount(), 0);
    EXPECT_FALSE(phc().EXE_AddCurrentProg(QStringLiteral("X"), 0, true));
    EXPECT_EQ(box.notices().value(0), QStringLiteral("No banks avaiable!"));
}

TEST_F(PhantomEdit, CopiesStayAsCopiedWhenTheSlotIsRenamed)
{
    progList.select({3});
    phc().EXE_CopyFromPhantom();
    // Renaming after the copy shows that the buffer holds its own records rather than references
    // to the slot.
    progList.SetCell(3, 1, QStringLiteral("Renamed"));
    phc().EXE_renamePhantomRow(3);
    const Library_Class &lib = NewLibrary_Module::PLIB();
    ASSERT_EQ(lib.COPY_COUNT(), 1);
    EXPECT_EQ(lib.COPY().first().trimName(), QStringLiteral("Bass3"));
}

TEST_F(PhantomEdit, PastePastSlot15DropsTheRestAndSelectsThePastedRows)
{
    bankList.SetListIndex(2);
    progList.select({0, 1, 2, 3});
    phc().EXE_CopyFromPhantom();
    bankList.SetListIndex(1);
    // From slot 14 there is room for two of the four copied programs: Pad0 and Pad1 land in 14 and
    // 15, Pad2 and Pad3 are left out.
    progList.SetListIndex(14);
    phc().EXE_PasteToPhantom();
    EXPECT_EQ(nameAt(1, 14), QStringLiteral("Pad0"));
    EXPECT_EQ(nameAt(1, 15), QStringLiteral("Pad1"));
    EXPECT_EQ(nameAt(1, 13), QStringLiteral("Bass13"));
    EXPECT_EQ(progList.selected, QSet<int>({14, 15}));
    // Pasting does not use up the buffer; all four copies remain for another paste.
    EXPECT_EQ(NewLibrary_Module::PLIB().COPY_COUNT(), 4);
}

TEST_F(PhantomEdit, InitializeSelectsABlockFromTheFirstRow)
{
    progList.select({1, 4});
    phc().EXE_InitializePhantom();
    QVL_PROGRAM blank;
    blank.INITIALIZE();
    EXPECT_EQ(phc().get_prgData(1, 1), blank.Data());
    EXPECT_EQ(phc().get_prgData(1, 4), blank.Data());
    EXPECT_EQ(nameAt(1, 2), QStringLiteral("Bass2"));
    // Rows 1 and 4 were blanked, but the new selection is a block of the same count from the first
    // row, hence 1 and 2.
    EXPECT_EQ(progList.selected, QSet<int>({1, 2}));
}

TEST_F(PhantomEdit, RemovingTheThirdOfFiveBanksMovesTheOthersDown)
{
    phc().add_Bank(bank(3, "C"), QStringLiteral("Third"));
    phc().add_Bank(bank(4, "D"), QStringLiteral("Fourth"));
    bankList.SetListIndex(2);
    phc().menu_EditClearBank();
    EXPECT_EQ(phc().uCount, 3);
    // Names and data have to move together: "Third" and its 16 records both go from index 3 to 2,
    // and the row numbers are written anew.
    EXPECT_EQ(phc().BANK_NAME, QStringList({"INITIAL PROGRAMS", "Basses", "Third", "Fourth"}));
    EXPECT_EQ(bankList.Cell(3, 0), QStringLiteral("4."));
    EXPECT_EQ(phc().DATA.at(2), bank(3, "C"));
}

TEST_F(PhantomEdit, ContextMenuItemsFollowTheViewAndTheBuffer)
{
    const auto texts = [] {
        QStringList out;
        for (const PhantomHooks::MenuItem &i : FileH::PhC().PROG_PopmenuItems())
            out << i.text;
        return out;
    };
    // The copy buffer is still empty, so no paste item is offered.
    EXPECT_EQ(texts(), QStringList({"Add Current Program ", "Copy Bass3", "-", "Initialize Bass3"}));
    progList.select({2, 3, 4});
    EXPECT_EQ(texts(), QStringList({"Add Current Program ", "Copy: 3  Bass2... to 5  Bass4", "-",
                                    "Initialize: 3  Bass2... to 5  Bass4"}));
    phc().EXE_CopyFromPhantom();
    progList.SetListIndex(0);
    EXPECT_EQ(texts().value(2), QStringLiteral("Paste Bass2...Bass4"));
    phc().ACTIVE = false;
    EXPECT_EQ(texts(), QStringList({"Copy Bass0"}));

    // The chosen tag runs its command.
    phc().ACTIVE = true;
    // Picking the last item means Initialize, which acts on the selected row 0.
    PhantomHooks::popMenu = [](const QList<PhantomHooks::MenuItem> &items, int, int) { return items.last().tag; };
    phc().construct_PROG_Popmenu(10, 10);
    QVL_PROGRAM blank;
    blank.INITIALIZE();
    EXPECT_EQ(phc().get_prgData(1, 0), blank.Data());
}

TEST_F(PhantomEdit, SendAndEditSendsTheSelectedProgramAsEditBuffer)
{
    bool shown = false;
    PhantomHooks::showProgramEditor = [&shown] { shown = true; };
    phc().Send_and_edit();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().size(), 4693);
    // Records lie end to end in a bank, so slot 3 starts at 3 * 4096 = 12288.
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), bank(1, "Bass").mid(3 * 4096, 4096));
    EXPECT_TRUE(shown);
    // Without a selected row nothing may be sent, so the count stays at 1.
    progList.SetListIndex(-1);
    phc().Send_and_edit();
    EXPECT_EQ(sent.size(), 1);
}
