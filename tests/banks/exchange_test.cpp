// The exchange of two bank-memory slots and the slot lists of the grid fills: which dumps go out
// in which order, what the bank memory holds afterwards, and when nothing happens at all.
#include "banks/BankPicks.h"
#include "banks/Bank_ModuleExchange.h"
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"

#include <gtest/gtest.h>

namespace {

// A whole record whose byte 300 tells which slot it came from.
QVL_PROGRAM tagged(int tag)
{
    QVL_PROGRAM p;
    p.Initialize_Zero();
    p.setByte(300, tag & 0x7F);
    p.setByte(301, tag >> 7);
    return p;
}
int tagOf(const QVL_PROGRAM &p)
{
    return p.byteAt(300) | (p.byteAt(301) << 7);
}

class ExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Services::resetToDefaults();
        SysexHooks::resetAll();
        Declaration_Module::InitBankMemory();
        for (int b = 0; b <= 32; ++b)
            for (int p = 0; p < 16; ++p)
                Declaration_Module::RA5_PROG(b, p) = tagged(b * 16 + p);
        Bank_Module::resetExchange();
        Bank_Module::armExchangeTimer() = [this] { ++timerArmed; };
        Services::sendSysex = [this](const QByteArray &m) { sent.append(m); return true; };
        Services::instrumentOnLine = [] { return true; };
        Services::updateProgramBanks = [this](int bank) { redrawn.append(bank); };
    }
    void TearDown() override
    {
        Bank_Module::armExchangeTimer() = nullptr;
        Bank_Module::resetExchange();
        Services::resetToDefaults();
        SysexHooks::resetAll();
    }
    void exchange(int a, int pa, int b, int pb)
    {
        Bank_Module::Exchange_SetSource_A(a, pa);
        Bank_Module::Exchange_SetSource_B(b, pb);
        Bank_Module::Exchange_Execute();
    }

    QList<QByteArray> sent;
    QList<int> redrawn;
    int timerArmed = 0;
};

TEST_F(ExchangeTest, SwapsTwoSlotsAndWritesTheTargetFirst)
{
    exchange(0, 3, 16, 5);
    EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(0, 3)), 16 * 16 + 5);
    EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(16, 5)), 3);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].left(6), QByteArray::fromHex("F0105A021005"));
    EXPECT_EQ(sent[1].left(6), QByteArray::fromHex("F0105A020003"));
    EXPECT_EQ(sent[0].size(), 4695);
    EXPECT_EQ(redrawn, (QList<int>{16, 0}));
    EXPECT_TRUE(Bank_Module::EXCH_ENA);
    EXPECT_EQ(timerArmed, 1);
    EXPECT_EQ(tagOf(Bank_Module::EXCH_PROG_A), 3);
    EXPECT_EQ(Bank_Module::Exch_Bn_A, -1);
    EXPECT_EQ(Bank_Module::Exch_Pr_B, -1);

    // Both numbers are back at -1: a second call does nothing.
    Bank_Module::Exchange_Execute();
    EXPECT_EQ(sent.size(), 2);
}

TEST_F(ExchangeTest, TheScratchRowIsExchangedInMemoryButNeverSent)
{
    exchange(32, 4, 2, 7);
    EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(32, 4)), 2 * 16 + 7);
    EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(2, 7)), 32 * 16 + 4);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].left(6), QByteArray::fromHex("F0105A020207"));
}

TEST_F(ExchangeTest, AWriteThatFailsStopsTheExchangeAndLeavesUnwrittenSlotsAsTheyWere)
{
    // Off line nothing goes out; otherwise the output refuses the n-th dump. A slot changes
    // only once its dump went out, and the scratch row only after the instrument's side did.
    struct Case {
        const char *name;
        bool onLine;
        int takes;             // dumps the output takes before refusing
        int a, pa, b, pb;
        int tagA, tagB;        // what slots A and B hold afterwards
        int told;
    };
    const Case cases[] = {
        {"off line", false, 2, 0, 3, 16, 5, 3, 16 * 16 + 5, 1},
        {"first refused", true, 0, 0, 3, 16, 5, 3, 16 * 16 + 5, 1},
        {"second refused", true, 1, 0, 3, 16, 5, 3, 3, 1},
        {"scratch, off line", false, 1, 32, 4, 2, 7, 32 * 16 + 4, 2 * 16 + 7, 1},
    };
    ScriptedQuestionBox box;
    ZZZZZ::setQuestionBox(&box);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        box.clear();
        int attempts = 0;
        Services::instrumentOnLine = [&c] { return c.onLine; };
        Services::sendSysex = [&](const QByteArray &) { return ++attempts <= c.takes; };
        exchange(c.a, c.pa, c.b, c.pb);
        EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(c.a, c.pa)), c.tagA);
        EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(c.b, c.pb)), c.tagB);
        EXPECT_EQ(attempts, c.onLine ? c.takes + 1 : 0);
        EXPECT_EQ(box.notices().size(), c.told);
        EXPECT_EQ(Bank_Module::Exch_Bn_A, -1);   // the drag is over either way
    }
    ZZZZZ::setQuestionBox(nullptr);
}

TEST_F(ExchangeTest, RefusedExchangesChangeAndSendNothing)
{
    struct Case { int a, pa, b, pb; bool clearsEnabled; };
    const Case cases[] = {
        {0, 3, 0, 3, true},     // a row dropped on itself
        {-1, 3, 0, 4, false},   // a standalone grid: no control index
        {0, -1, 0, 4, false},
        {33, 0, 0, 4, false},   // outside the bank memory
        {0, 2, 0, 16, false},
    };
    for (const Case &c : cases) {
        Bank_Module::EXCH_ENA = true;
        exchange(c.a, c.pa, c.b, c.pb);
        EXPECT_TRUE(sent.isEmpty()) << c.a << "," << c.pa << " / " << c.b << "," << c.pb;
        EXPECT_EQ(Bank_Module::EXCH_ENA, !c.clearsEnabled);
        // A refused exchange keeps the numbers for the next drag.
        EXPECT_EQ(Bank_Module::Exch_Bn_A, c.a);
        EXPECT_EQ(Bank_Module::Exch_Pr_B, c.pb);
    }
    EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(0, 3)), 3);
    EXPECT_EQ(timerArmed, 0);
}

TEST_F(ExchangeTest, CategoryAndArpeggiatorListsRunUserBanksFirst)
{
    Declaration_Module::RA5_PROG(31, 15).setByte(183, 1);
    Declaration_Module::RA5_PROG(0, 2).setByte(183, 1);
    Declaration_Module::RA5_PROG(3, 4).setByte(179, 20);   // out of range: read and repaired as 0
    Declaration_Module::RA5_PROG(17, 1).setByte(179, 5);
    Declaration_Module::RA5_PROG(32, 0).setByte(183, 1);   // the scratch row is never scanned

    EXPECT_EQ(BankPicks::slotsWithArp(), (QList<BankPicks::Slot>{{0, 2}, {31, 15}}));
    EXPECT_EQ(BankPicks::slotsOfCategory(5), (QList<BankPicks::Slot>{{17, 1}}));
    EXPECT_EQ(Declaration_Module::RA5_PROG(3, 4).byteAt(179), 0);   // any category fill repairs
    EXPECT_EQ(BankPicks::slotsOfCategory(0).size(), 512 - 1);
    EXPECT_TRUE(BankPicks::slotsOfCategory(9).isEmpty());
    EXPECT_EQ(BankPicks::slotsOfBank(4).at(15), (BankPicks::Slot{4, 15}));
    EXPECT_TRUE(BankPicks::slotsOfBank(33).isEmpty());
}

TEST_F(ExchangeTest, OffspringAreCopiedIntoTheScratchRowOnlyOnceGenerated)
{
    auto &kids = Declaration_Module::MW_Kid;
    for (auto &k : kids)
        k = QVL_PROGRAM();
    EXPECT_TRUE(BankPicks::copyKidsToScratch().isEmpty());
    EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(32, 0)), 32 * 16);

    for (int j = 0; j < 20; ++j)
        kids[j] = tagged(1000 + j);
    const QVL_PROGRAM heldBefore = Declaration_Module::RA5_PROG(32, 1);
    const QList<BankPicks::Slot> kidSlots = BankPicks::copyKidsToScratch();
    ASSERT_EQ(kidSlots.size(), 16);
    EXPECT_EQ(kidSlots.first(), (BankPicks::Slot{32, 0}));
    EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(32, 15)), 1015);
    EXPECT_EQ(tagOf(heldBefore), 32 * 16 + 1);   // a former holder keeps its data
    kids[0].setByte(300, 5);
    EXPECT_EQ(tagOf(Declaration_Module::RA5_PROG(32, 0)), 1000);   // copies, not shared
    for (auto &k : kids)
        k = QVL_PROGRAM();
}

} // namespace
