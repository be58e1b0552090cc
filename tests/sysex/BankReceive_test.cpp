// The bank-receive run against a small in-process instrument that answers program requests
// through the event loop, and stops answering when told to.
#include "SysexFixture.h"

#include "support/SlowPacingClock.h"
#include "sysex/BankReceiveRun.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstring>
#include <new>

namespace {

class FakeInstrument
{
public:
    int answerUntil = 1 << 30; // requests after this many are not answered
    int answered = 0;
    // The first answers to the requests for these programs come this late (past the time-out).
    QList<int> lateFor;
    int lateMs = 0;
    QList<QByteArray> requests;

    static QByteArray record(int bank, int prog)
    {
        QByteArray r(4096, char(bank * 16 + prog));
        for (int i = 159; i < 179; ++i)
            r[i] = ' ';
        r[159] = 'P';
        r[160] = char('A' + prog);
        return r;
    }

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
        const QByteArray dump = ZZZZZ::Format_T5_PROGRAM_Data(record(bank, prog), bank, prog);
        // Late once: a request asked again is answered at once.
        QTimer::singleShot(lateFor.removeOne(prog) ? lateMs : 0, [dump] { Program_Module::MIDIExclRec(dump); });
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
        run.Fire_Req(ZUV_MIDI_Module::ReqProgram, c.bank, c.prog); // the case's slot is the one asked for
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

// The time-out's question belongs to its run. The box holds each question open, its event loop
// running as the dialog's does, until it is answered or closed.
class BankReceiveQuestion : public BankReceive
{
protected:
    void SetUp() override
    {
        BankReceive::SetUp();
        box.hold(true);
    }
    // Runs the event loop until `done` holds or the limit passes; then, so that the loop can end,
    // every question still open is answered Cancel (a question left open is a fault the test
    // names on its own).
    bool spin(const std::function<bool()> &done, int limitMs = 15000)
    {
        QEventLoop loop;
        QTimer poll;
        QElapsedTimer since;
        since.start();
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!done() && since.elapsed() < limitMs)
                return;
            poll.stop();
            while (box.answerOpen(QuestionBox::Cancel)) {
            }
            loop.quit();
        });
        poll.start(2);
        loop.exec();
        return done();
    }
    void wait(int ms)
    {
        spin([] { return false; }, ms);
    }
    // Runs `step` from inside the event loop of the question once it is open.
    void atTheQuestion(const std::function<void()> &step)
    {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [this, poll, step] {
            if (box.openCount() == 0)
                return;
            poll->stop();
            poll->deleteLater();
            step();
        });
        poll->start(5);
    }
    static constexpr int kLateMs = 1500; // past the 1200 ms time-out
    const QString question = QStringLiteral("Data not received or received incomplete - request again?");
};

TEST_F(BankReceiveQuestion, LateAnswersCloseTheirQuestionAndNeverStackOne)
{
    // Programs 2 and 3 answer late: each time-out asks once, the answer closes the question and
    // the run goes on; no request is repeated and every program is stored.
    instrument.lateFor = {2, 3};
    instrument.lateMs = kLateMs;
    bool closed = false;
    QObject::connect(&run, &BankReceiveRun::closed, [&] { closed = true; });
    run.ShowREC(4);
    EXPECT_TRUE(spin([&] { return closed; }));
    EXPECT_EQ(box.mostOpenAtOnce(), 1);
    EXPECT_EQ(box.questions(), QStringList({question, question}));
    EXPECT_EQ(box.closedUnanswered(), 2);
    EXPECT_EQ(instrument.requests.size(), 16);
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(Declaration_Module::RA5_PROG(4, p).Data(), FakeInstrument::record(4, p)) << "program " << p;
}

TEST_F(BankReceiveQuestion, OkThenTheFirstAnswerLateAsksNothingTwice)
{
    // OK asks again and that answer comes at once; the first answer to the same request comes
    // while the run is further on and moves nothing: each program is asked for once, 5 twice.
    run.setPause(10); // about 100 ms a program: the late answer finds the run under way
    instrument.lateFor = {5};
    instrument.lateMs = kLateMs + 300;
    atTheQuestion([this] { box.answerOpen(QuestionBox::Ok); });
    bool closed = false;
    QObject::connect(&run, &BankReceiveRun::closed, [&] { closed = true; });
    run.ShowREC(3);
    EXPECT_TRUE(spin([&] { return closed; }));
    wait(300);
    ASSERT_EQ(instrument.requests.size(), 17);
    EXPECT_EQ(instrument.requests[6], instrument.requests[5]);
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(Declaration_Module::RA5_PROG(3, p).Data(), FakeInstrument::record(3, p)) << "program " << p;
    EXPECT_EQ(box.mostOpenAtOnce(), 1);
}

TEST_F(BankReceiveQuestion, TheQuestionEndsWithItsRun)
{
    // The run ended (its Close, its window's destruction) while its question is open: the
    // question closes with it, and nothing is asked of the instrument after.
    enum End { Closed, Destroyed };
    for (const End end : {Closed, Destroyed}) {
        SCOPED_TRACE(end == Closed ? "closed" : "destroyed");
        box.clear();
        auto *receive = new BankReceiveRun;
        instrument.answerUntil = instrument.answered + 3; // programs 0..2, then silence
        const qsizetype before = sent.size();
        qsizetype atEnd = -1;
        int openAfterEnd = -1;
        atTheQuestion([&] {
            atEnd = sent.size();
            if (end == Closed)
                receive->Event_Close();
            else
                delete receive;
            // Closed, not yet unwound: the question's loop ends once this step returns.
            QTimer::singleShot(0, [&] { openAfterEnd = box.openCount(); });
        });
        receive->ShowREC(7);
        spin([&] { return openAfterEnd >= 0; });
        EXPECT_EQ(openAfterEnd, 0) << "the question outlived its run";
        EXPECT_EQ(box.closedUnanswered(), 1);
        EXPECT_EQ(atEnd - before, 4); // programs 0..3 asked for
        wait(1300);                   // a time-out's worth: nothing more goes out
        EXPECT_EQ(sent.size(), atEnd);
        EXPECT_FALSE(Program_Module::Receive_ON);
        if (end == Closed)
            delete receive;
    }
}

namespace {
// A box that cannot close its questions: while one is open the run ends (or goes), and then
// the question is answered OK, as a musician's Return after the window closed.
class AnswerAfterTheEndBox : public QuestionBox
{
public:
    std::function<void()> whileOpen;
    int ask(const QString &, bool, bool, bool) override
    {
        whileOpen();
        return Ok;
    }
    void notify(const QString &) override {}
};
} // namespace

TEST_F(BankReceiveQuestion, AnOkAfterTheRunEndedAsksNothing)
{
    // The run lives in memory of the test's own: when it goes, that memory is filled with other
    // bytes at once, as a freed block taken again would be, so acting on it afterwards crashes.
    alignas(BankReceiveRun) unsigned char place[sizeof(BankReceiveRun)];
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "closed");
        AnswerAfterTheEndBox late;
        ZZZZZ::setQuestionBox(&late);
        auto *receive = new (place) BankReceiveRun;
        late.whileOpen = [&] {
            if (!destroyed) {
                receive->Event_Close();
                return;
            }
            receive->~BankReceiveRun();
            std::memset(place, 0xA5, sizeof place);
        };
        instrument.answerUntil = 0;
        receive->ShowREC(8);
        sent.clear();
        receive->TimerREC_Action();
        EXPECT_TRUE(sent.isEmpty()) << "a request after the run ended";
        if (!destroyed)
            receive->~BankReceiveRun();
        ZZZZZ::setQuestionBox(&box);
    }
}

TEST_F(BankReceiveQuestion, TheQuitClosesTheQuestionThenStoresWhatArrived)
{
    // Five programs arrive, then the instrument is silent and the question opens; the quit (every
    // quit writes its stores through WriteStores) closes it as Cancel before the bank store is
    // written, and that store holds the five programs received.
    instrument.answerUntil = 5;
    int closedAtStore = -1;
    QByteArray stored;
    Services::saveAllData = [&] {
        closedAtStore = box.closedUnanswered();
        stored = Declaration_Module::AllBankBytes();
        return true;
    };
    int openAfterQuit = -1;
    atTheQuestion([&] {
        Miscellenous::WriteStores();
        QTimer::singleShot(0, [&] { openAfterQuit = box.openCount(); });
    });
    run.ShowREC(9);
    spin([&] { return openAfterQuit >= 0; });
    EXPECT_EQ(openAfterQuit, 0) << "the question stayed open after the quit";
    EXPECT_EQ(closedAtStore, 1) << "the bank store was written behind the open question";
    const qsizetype first = qsizetype(9) * 16 * 4096;
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(stored.mid(first + p * 4096, 4096), FakeInstrument::record(9, p)) << "program " << p;
    // Closed as Cancel: the request is not repeated.
    const qsizetype atQuit = sent.size();
    wait(300);
    EXPECT_EQ(sent.size(), atQuit);
    run.Event_Close();
}
