// The single SysEx sends of the window (Ctrl+T's edit program, a program written into a slot, the
// bank-receive run's request) go the paced messages' way, held by the loopback's paced seam: the
// call hands the message over and returns before the transport tells it left; what follows the
// send (the told result, the stored slot, the time-out that awaits the answer) follows only the
// notice; a message that could not leave is told with its cause and nothing follows it.
#include "MidiTestSupport.h"

#include "core/Declaration_Module.h"
#include "core/QuestionBox.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "sysex/BankReceiveRun.h"
#include "sysex/ScriptedQuestionBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kCause = QStringLiteral("the JACK server did not take it (paused or overloaded)");

// Runs the event loop until `done`, 2 s at most.
bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

QVL_PROGRAM named(const char *name)
{
    QVL_PROGRAM p;
    p.Initialize_Zero();
    p.SetNameA(QByteArray(name));
    return p;
}

// One single send as the window makes it, and what follows it.
struct Single {
    virtual ~Single() = default;
    virtual void send() = 0;
    // What follows the send once it left (told left, the slot stored, the answer awaited).
    virtual bool followed() const = 0;
    // The cause of a failure as the send tells it to the user; empty when nothing was told.
    virtual QString toldFailure() const = 0;
};

// Ctrl+T: the edit program to the instrument's edit buffer (ModPop's "Send").
struct EditProgram : Single {
    std::shared_ptr<int> told = std::make_shared<int>(0); // 1 left, -1 not
    std::shared_ptr<QString> cause = std::make_shared<QString>();
    void send() override
    {
        Declaration_Module::EVL_EDIT = named("Sent with Ctrl+T");
        auto t = told;
        auto c = cause;
        EXPECT_TRUE(ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, true, [t, c](bool left, const QString &why) {
            *t = left ? 1 : -1;
            *c = why;
        }));
    }
    bool followed() const override { return *told == 1; }
    QString toldFailure() const override { return *told == -1 ? *cause : QString(); }
};

// A program written into slot U-4 08 (the write window's OK, a rename).
struct ProgramWrite : Single {
    ScriptedQuestionBox &box;
    explicit ProgramWrite(ScriptedQuestionBox &b) : box(b) {}
    void send() override
    {
        Declaration_Module::RA5_PROG(3, 7) = named("Before");
        EXPECT_TRUE(ZZZZZ::Write_Program(named("Written"), 3, 7, true));
    }
    bool followed() const override { return Declaration_Module::RA5_PROG(3, 7).nameText().startsWith("Written"); }
    QString toldFailure() const override { return box.notices().join(QLatin1Char('\n')); }
};

// The bank-receive run's first request (MIDI › Receive Bank › U-3).
struct BankRequest : Single {
    mutable BankReceiveRun run;
    void send() override { run.ShowREC(2); }
    bool followed() const override { return run.timeoutTimer().isActive(); }
    QString toldFailure() const override { return run.status().startsWith("Stopped") ? run.status() : QString(); }
};

class SingleSends : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loop = MidiTest::freshMidi({}, {QStringLiteral("RIR-5 In")});
        MidiTest::openOutput(*loop);
        Module_MIDI::ConnectServices();
        Services::instrumentOnLine = [] { return true; };
        ZZZZZ::setQuestionBox(&box);
        loop->setPacedSeam(true);
    }
    void TearDown() override
    {
        ZZZZZ::setQuestionBox(nullptr);
        MIDI_Module::setTransport(nullptr);
        Services::resetToDefaults();
    }
    std::unique_ptr<Single> make(int which)
    {
        switch (which) {
        case 0:
            return std::make_unique<EditProgram>();
        case 1:
            return std::make_unique<ProgramWrite>(box);
        default:
            return std::make_unique<BankRequest>();
        }
    }

    std::unique_ptr<LoopbackTransport> loop;
    ScriptedQuestionBox box;
};

const char *const kNames[] = {"Ctrl+T", "a program write", "a bank request"};

} // namespace

TEST_F(SingleSends, EachIsHandedOverAndWhatFollowsItWaitsForTheNoticeThatItLeft)
{
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(kNames[which]);
        loop->clearSent();
        box.clear();
        std::unique_ptr<Single> s = make(which);
        s->send();
        // The call has returned: the message is with the transport, not yet left.
        ASSERT_EQ(loop->pacedHeld().size(), 1) << "not handed over as a paced message";
        EXPECT_EQ(loop->pacedHeld().first().pauseMs, 0);
        EXPECT_TRUE(loop->sent().isEmpty());
        QCoreApplication::processEvents();
        EXPECT_FALSE(s->followed()) << "followed before the transport told it left";
        ASSERT_TRUE(loop->leavePaced());
        EXPECT_TRUE(runUntil([&] { return s->followed(); })) << "nothing followed the notice";
        EXPECT_EQ(loop->sent().size(), 1);
        EXPECT_TRUE(s->toldFailure().isEmpty()) << qPrintable(s->toldFailure());
    }
}

TEST_F(SingleSends, OneThatCannotLeaveIsToldWithItsCauseAndNothingFollowsIt)
{
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(kNames[which]);
        box.clear();
        std::unique_ptr<Single> s = make(which);
        s->send();
        ASSERT_EQ(loop->pacedHeld().size(), 1);
        ASSERT_TRUE(loop->failPaced(kCause));
        EXPECT_TRUE(runUntil([&] { return !s->toldFailure().isEmpty(); })) << "the failure was not told";
        EXPECT_TRUE(s->toldFailure().contains(kCause)) << qPrintable(s->toldFailure());
        EXPECT_FALSE(s->followed());
        if (which == 1) {
            EXPECT_TRUE(s->toldFailure().startsWith(QStringLiteral("U-4 08 was not written: ")))
                << qPrintable(s->toldFailure());
        }
    }
}

// The quit ends the single sends before any store is written: a write the output had begun to
// send is stored, one still held never leaves and is not stored, the next write of its run is
// never sent, and nothing is said while the editor quits (no notice comes later either).
TEST_F(SingleSends, TheQuitStoresAWriteThatLeftAndSendsNothingMore)
{
    const struct {
        const char *what;
        bool underWay;
    } cases[] = {{"a write under way", true}, {"a write held", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loop->clearSent();
        box.clear();
        Declaration_Module::RA5_PROG(3, 7) = named("Before");
        Declaration_Module::RA5_PROG(3, 8) = named("Before");
        ZZZZZ::Write_Programs({ZZZZZ::SlotWrite{named("Written"), 3, 7}, ZZZZZ::SlotWrite{named("Next"), 3, 8}}, true,
                              {});
        ASSERT_EQ(loop->pacedHeld().size(), 1);
        if (c.underWay)
            loop->beginLeavingPaced();
        MIDI_Module::endSinglesForQuit();
        EXPECT_EQ(Declaration_Module::RA5_PROG(3, 7).nameText().startsWith("Written"), c.underWay)
            << "the slot is not what the instrument got";
        EXPECT_TRUE(Declaration_Module::RA5_PROG(3, 8).nameText().startsWith("Before")) << "the run went on";
        EXPECT_TRUE(loop->pacedHeld().isEmpty());
        for (int i = 0; i < 20; ++i) // what the event loop still had
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(loop->sent().size(), c.underWay ? 1 : 0);
        EXPECT_TRUE(box.notices().isEmpty()) << qPrintable(box.notices().join(QLatin1Char('\n')));
        EXPECT_TRUE(Declaration_Module::RA5_PROG(3, 8).nameText().startsWith("Before")) << "the run went on later";
    }
}

namespace {

// What the output sent, each message by what it is: "k" a knob step (its last control change),
// "T" Ctrl+T's edit buffer, "W" a program written into a slot.
QString sentInOrder(const LoopbackTransport &loop)
{
    QStringList kinds;
    for (const QByteArray &m : loop.sent()) {
        if (m.size() == 3 && quint8(m.at(0)) == 0xB0 && m.at(1) == 0x26)
            kinds << QStringLiteral("k");
        else if (m.startsWith(QByteArray::fromHex("F0105A03")))
            kinds << QStringLiteral("T");
        else if (m.startsWith(QByteArray::fromHex("F0105A02")))
            kinds << QStringLiteral("W");
    }
    return kinds.join(QLatin1Char(' '));
}

} // namespace

// Knob steps, Ctrl+T and Ctrl+W writes made one after another reach the output in the order they
// were made, however the output lets the singles leave: a single handed over after a knob that
// waits behind an earlier single waits behind that knob too.
TEST_F(SingleSends, EachKeepsItsPlaceAmongTheKnobStepsAroundIt)
{
    const struct {
        const char *what;
        const char *made; // k a knob step, T Ctrl+T, W a Ctrl+W write, L the oldest single held leaves
        const char *sent;
    } rows[] = {
        {"Ctrl+T, a knob, Ctrl+T", "T k T L L", "T k T"},
        {"a knob, Ctrl+T, a knob, a write", "k T k W L L", "k T k W"},
        {"Ctrl+T, a write, a knob", "T W k L L", "T W k"},
        {"a write, two knobs, Ctrl+T, a knob", "W k k T k L L", "W k k T k"},
    };
    int value = 1;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        loop->clearSent();
        box.clear();
        std::vector<std::unique_ptr<Single>> made;
        for (const char c : std::string(r.made)) {
            switch (c) {
            case 'k':
                MIDI_Module::Send_NRPN(20, value++);
                break;
            case 'T':
                made.push_back(make(0));
                made.back()->send();
                break;
            case 'W':
                made.push_back(make(1));
                made.back()->send();
                break;
            case 'L':
                ASSERT_TRUE(loop->leavePaced()) << "nothing held to leave";
                break;
            default:
                break;
            }
        }
        runUntil([&] { return loop->pacedHeld().isEmpty() && MIDI_Module::singlesOut() == 0; });
        EXPECT_EQ(sentInOrder(*loop).toStdString(), std::string(r.sent));
    }
}

// A knob step held behind Ctrl+T that the output then refuses at its turn is not dropped without a
// word: its loss is said once (the output's own cause where it gives one).
TEST_F(SingleSends, AKnobHeldBehindASingleThatCannotGoIsSaid)
{
    QStringList said;
    QObject::connect(loop.get(), &MidiTransport::outputLost, loop.get(), [&](const QString &why) { said << why; });
    std::unique_ptr<Single> s = make(0);
    s->send();
    MIDI_Module::Send_NRPN(20, 1);
    MIDI_Module::Send_NRPN(20, 2);
    ASSERT_EQ(loop->pacedHeld().size(), 1);
    EXPECT_TRUE(loop->sent().isEmpty()) << "the knob went before Ctrl+T";
    loop->setSendFails(true); // the output takes nothing from now on: Ctrl+T fails, the knobs after it too
    ASSERT_TRUE(loop->leavePaced());
    EXPECT_TRUE(runUntil([&] { return !said.isEmpty(); })) << "the knobs' loss was not said";
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(said, QStringList{QStringLiteral(
                        "Some MIDI messages (knob moves, notes) were not sent: the MIDI output did not take them.")});
    EXPECT_FALSE(s->followed()) << "Ctrl+T taken as sent";
    loop->setSendFails(false);
}
