// The bank-receive run against a small in-process instrument that answers program requests
// through the event loop, and stops answering when told to.
#include "SysexFixture.h"

#include "support/SlowPacingClock.h"
#include "sysex/BankReceiveRun.h"

#include <QEventLoop>
#include <QTimer>

namespace {

class FakeInstrument
{
public:
    int answerUntil = 1 << 30; // requests after this many are not answered
    int answered = 0;
    QList<QByteArray> requests;

    void receive(const QByteArray &m)
    {
        if (m.size() != 7 || uchar(m[3]) != 0x05)
            return;
        requests.append(m);
        if (answered >= answerUntil)
            return;
        ++answered;
        const int bank = m[4];
        const int prog = m[5];
        QByteArray record(4096, char(bank * 16 + prog));
        for (int i = 159; i < 179; ++i)
            record[i] = ' ';
        record[159] = 'P';
        record[160] = char('A' + prog);
        const QByteArray dump = ZZZZZ::Format_T5_PROGRAM_Data(record, bank, prog);
        QTimer::singleShot(0, [dump] { Program_Module::MIDIExclRec(dump); });
    }
};

// Runs the event loop until `done` holds (or a generous safety limit passes).
template <typename Pred> bool spinUntil(Pred done, int limitMs = 20000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(2);
    limit.start(limitMs);
    loop.exec();
    return done();
}

} // namespace

class BankReceive : public SysexFixture
{
protected:
    void SetUp() override
    {
        SysexFixture::SetUp();
        Services::sendSysex = [this](const QByteArray &m) {
            sent.append(m);
            instrument.receive(m);
            return true;
        };
        Services::updateProgramBanks = [this](int b) { redrawn.append(b); };
        Declaration_Module::TimeIntRP = 0;
        run.setPause(1);
    }
    FakeInstrument instrument;
    BankReceiveRun run;
    QList<int> redrawn;
};

TEST_F(BankReceive, OneUserBankRequestsSixteenProgramsAndCloses)
{
    const QByteArray edit = Declaration_Module::EVL_EDIT.Data();
    bool closed = false;
    QObject::connect(&run, &BankReceiveRun::closed, [&] { closed = true; });
    run.ShowREC(1); // "Program Bank U-2"
    EXPECT_EQ(run.heading(), QStringLiteral("Receive Program Bank USER 2"));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0], QByteArray::fromHex("F0105A050100F7"));
    ASSERT_TRUE(spinUntil([&] { return closed; }));
    ASSERT_EQ(instrument.requests.size(), 16);
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(instrument.requests[p], QByteArray::fromHex("F0105A0501") + char(p) + char(0xF7));
    EXPECT_EQ(redrawn, QList<int>{1});
    EXPECT_EQ(run.progress(), 16);
    EXPECT_EQ(run.status(), QStringLiteral("Receiving Program U-2 : 16 PP"));
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(run.type(), 0);
    EXPECT_EQ(Declaration_Module::RA5_PROG(1, 7).byteAt(0), 1 * 16 + 7);
    // The edit program and the current numbers stay as they were during a run.
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), edit);
    EXPECT_EQ(Program_Module::Cur_SBn, 0);
    EXPECT_FALSE(run.pauseTimer().isActive());
    EXPECT_FALSE(run.timeoutTimer().isActive());
}

TEST_F(BankReceive, SilenceAsksAgainAndOkResendsTheSameRequest)
{
    instrument.answerUntil = 5; // programs 0..4 arrive, the request for 5 goes unanswered
    box.push(QuestionBox::Ok);
    box.push(QuestionBox::Cancel);
    run.ShowREC(1);
    ASSERT_TRUE(spinUntil([&] { return box.questions().size() >= 2; }));
    EXPECT_EQ(box.questions()[0], QStringLiteral("Data not received or received incomplete - request again?"));
    ASSERT_EQ(instrument.requests.size(), 7); // 0..5, then 5 again after OK
    EXPECT_EQ(instrument.requests[5], QByteArray::fromHex("F0105A050105F7"));
    EXPECT_EQ(instrument.requests[6], instrument.requests[5]);
    // Cancel halts the run with the window open and nothing pending.
    EXPECT_TRUE(run.isOpen());
    EXPECT_TRUE(Program_Module::Receive_ON);
    EXPECT_FALSE(run.timeoutTimer().isActive());
    EXPECT_FALSE(run.pauseTimer().isActive());
}

TEST_F(BankReceive, FirstRequestIsWatchedToo)
{
    instrument.answerUntil = 0;
    box.push(QuestionBox::Cancel);
    run.ShowREC(16);
    EXPECT_TRUE(run.timeoutTimer().isActive());
    ASSERT_TRUE(spinUntil([&] { return !box.questions().isEmpty(); }));
    EXPECT_EQ(instrument.requests.size(), 1);
}

TEST_F(BankReceive, StartDuringARunStopsPendingTimers)
{
    run.ShowREC(2);
    run.Fire_Req(5, 2, 9); // as after a stored program: the pause is pending
    EXPECT_TRUE(run.pauseTimer().isActive());
    instrument.answerUntil = 0;
    sent.clear();
    run.REC_Action();
    EXPECT_FALSE(run.pauseTimer().isActive());
    EXPECT_TRUE(run.timeoutTimer().isActive());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], QByteArray::fromHex("F0105A050200F7"));
    run.Event_Close();
}

TEST_F(BankReceive, RunsOfSeveralBanksChainAndEnd)
{
    // Drive the chain directly with stored programs: the next request comes from the dump's bank.
    struct Case { qint64 type; int bank; int prog; int nextBank; int nextProg; bool closes; };
    const Case cases[] = {
        {5, 5, 14, 5, 15, false},  {5, 5, 15, -1, -1, true},
        {33, 14, 15, 15, 0, false}, {33, 15, 15, -1, -1, true},
        {55, 15, 15, 16, 0, false}, {55, 31, 15, -1, -1, true},
        {44, 16, 15, 17, 0, false}, {44, 31, 15, -1, -1, true},
        {-3, 0, 15, -1, -1, true},
    };
    instrument.answerUntil = 0;
    for (const Case &c : cases) {
        run.ShowREC(c.type);
        bool closed = false;
        auto conn = QObject::connect(&run, &BankReceiveRun::closed, [&] { closed = true; });
        run.programStored(c.bank, c.prog, QStringLiteral("X"));
        EXPECT_EQ(closed, c.closes) << c.type << " " << c.bank << " " << c.prog;
        if (!c.closes) {
            EXPECT_EQ(run.pendingBank(), c.nextBank);
            EXPECT_EQ(run.pendingProgram(), c.nextProg);
            run.Event_Close();
        }
        QObject::disconnect(conn);
    }
}

TEST_F(BankReceive, HeadingsStatusAndPause)
{
    instrument.answerUntil = 0;
    const struct { qint64 type; const char *heading; const char *status; } cases[] = {
        {16, "Receive Program Bank FACTORY 1", "Requesting Program Bank FACTORY 1"},
        {33, "Receive Program User Banks", "Requesting User Program Banks "},
        {44, "Receive Program Factory Banks", "Requesting Factory Program Banks "},
        {55, "Receive Program RIR-5 Banks", "Requesting RIR-5 Program Banks "},
    };
    for (const auto &c : cases) {
        run.ShowREC(c.type);
        EXPECT_EQ(run.heading(), QString::fromLatin1(c.heading));
        EXPECT_EQ(run.status(), QString::fromLatin1(c.status));
        EXPECT_EQ(run.progressMax(), 16);
        run.Event_Close();
    }
    // A current bank of 40: heading unchanged, nothing requested.
    sent.clear();
    run.ShowREC(40);
    EXPECT_EQ(run.status(), QStringLiteral("Check MIDI Communication"));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(Program_Module::Receive_ON);
    run.Event_Close();

    run.setPause(1);
    EXPECT_EQ(run.pauseText(), QStringLiteral("10 mS"));
    EXPECT_EQ(run.pauseTimer().interval(), 11);
    run.setPause(100);
    EXPECT_EQ(run.pauseText(), QStringLiteral("1000 mS"));
    EXPECT_EQ(run.pauseTimer().interval(), 1001);
    EXPECT_EQ(Declaration_Module::TimeIntRP, 100);
    // A new window shows the remembered pause.
    BankReceiveRun again;
    again.Event_Activate();
    EXPECT_EQ(again.pause(), 100);
    EXPECT_EQ(again.pauseTimer().interval(), 1001);
}

TEST_F(BankReceive, NoRequestGoesOutBeforeThePauseHasPassed)
{
    // The pause protects a slow instrument: a timer that fires a few milliseconds early (as a
    // coarse one may) asks again too soon. On a clock that runs slow every wake-up is early.
    SlowPacingClock clock;
    QList<qint64> at;
    Services::sendSysex = [&](const QByteArray &m) {
        at.append(clock.now());
        instrument.receive(m);
        return true;
    };
    run.setPause(10);
    const int pauseMs = run.pauseTimer().interval();
    bool closed = false;
    QObject::connect(&run, &BankReceiveRun::closed, [&] { closed = true; });
    run.ShowREC(2);
    ASSERT_TRUE(spinUntil([&] { return closed; }));
    ASSERT_EQ(at.size(), 16);
    for (int i = 1; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], pauseMs) << "request " << i;
}

TEST_F(BankReceive, DumpAfterCloseTakesTheNormalPath)
{
    run.ShowREC(3);
    run.Event_Close();
    const QVL_PROGRAM p = program(33);
    Program_Module::MIDIExclRec(ZZZZZ::Format_T5_PROGRAM(p, 3, 2));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), p.Data());
    EXPECT_EQ(Program_Module::Cur_SBn, 3);
}

namespace {
// Answers OK, but a late dump arrives while the question is open.
class LateDumpBox : public QuestionBox
{
public:
    BankReceiveRun *run = nullptr;
    int asked = 0;
    int ask(const QString &, bool, bool, bool) override
    {
        ++asked;
        run->programStored(run->pendingBank(), run->pendingProgram(), QStringLiteral("late"));
        return Ok;
    }
    void notify(const QString &) override {}
};
} // namespace

TEST_F(BankReceive, LateDumpDuringTheQuestionIsNotAskedForAgain)
{
    LateDumpBox late;
    late.run = &run;
    ZZZZZ::setQuestionBox(&late);
    instrument.answerUntil = 0;
    run.ShowREC(6);
    sent.clear();
    run.TimerREC_Action();
    EXPECT_EQ(late.asked, 1);
    EXPECT_TRUE(sent.isEmpty());              // program 0 is not requested twice
    EXPECT_TRUE(run.pauseTimer().isActive()); // the run goes on with program 1
    EXPECT_EQ(run.pendingProgram(), 1);
    run.Event_Close();
    ZZZZZ::setQuestionBox(&box);
}
