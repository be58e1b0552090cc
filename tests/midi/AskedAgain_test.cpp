// What the editor asks the instrument is answered or asked again, over the loopback service with
// the simulated instrument (its answers lost on the way where a case says so): a request whose
// dump does not come in its time is asked again and its answer taken; one never answered is said
// once after its bound while the instrument answers otherwise, and waits for the instrument,
// unsaid, while nothing answers; a damaged answer or the OS update holding the port never ends the
// watch unsaid; a check's device inquiry lost is asked again in its time; and two identical
// inquiries are never handed over together. Time is the paced timers' clock, moved on by
// the test.
#include "MidiTestSupport.h"

#include "core/Declaration_Module.h"
#include "core/PacedTimer.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "core/ZUV_Zip.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiAsks.h"
#include "midi/MidiController.h"
#include "params/Ror_2_Module.h"
#include "siminstrument/SimInstrument.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using MidiTest::bytes;

// Named apart: the folder's test files are compiled in batches.
namespace AskedAgainKit {

const QStringList kSources = {QStringLiteral("Keys:out"), QStringLiteral("RIR5:KBD/KNOB")};
const QStringList kDestinations = {QStringLiteral("Synth:in"), QStringLiteral("RIR5:SOUND")};
const QByteArray kInquiry = bytes("F07E7F0601F7");
const QByteArray kEditRequest = bytes("F0105A06F7");
const QByteArray kGlobalsRequest = bytes("F0105A0EF7");
const QString kNotTaken = QStringLiteral("the JACK server did not take it (paused or overloaded)");

class AskedAgain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        madeBefore = Module_MIDI::makeTransport;
        Ror_2_Module::Load_P12_Parameters();
        ASSERT_TRUE(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
        MidiTest::freshMidi();
        Module_MIDI::ConnectServices();
        PacedTimer::setClock([this] { return now; });
        Services::tellUser = [this](const QString &text) { told << text; };
        SysexHooks::globalDump = [this](const QByteArray &m) { globals << m; };
        // The transport as the start makes it (its losses and returns wired as in the editor), the
        // instrument's ports taken by the search.
        Module_MIDI::makeTransport = [this] {
            loop = new LoopbackTransport;
            loop->setSources(kSources);
            loop->setDestinations(kDestinations);
            return loop;
        };
        MIDI_Module::setTransport(nullptr);
        Module_MIDI::MIDI_INITIALIZE();
        Module_MIDI::controller().searchTimer().stop();
        Module_MIDI::MIDI_SEARCH();
        ASSERT_NE(loop, nullptr);
        ASSERT_EQ(loop->outputName(), QStringLiteral("RIR5:SOUND"));
        ASSERT_EQ(loop->inputName(MidiTransport::Input::Instrument), QStringLiteral("RIR5:KBD/KNOB"));
        MidiAsks::forget(); // the search's inquiry, which nothing heard
        // The requests wait at the output until the test lets them leave (leave()).
        loop->setPacedSeam(true);
        // A message `lost` says is lost on the way; the instrument answers the others at once.
        QObject::connect(loop, &LoopbackTransport::transmitted, &sim, [this](const QByteArray &m) {
            if (!lost || !lost(m))
                sim.receive(m);
        });
        QObject::connect(&sim, &SimInstrument::transmit, loop,
                         [this](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });
        sim.setEditBuffer(SimInstrument::initialProgram(3, 7));
    }
    void TearDown() override
    {
        Module_MIDI::controller().statusTimer().stop();
        MidiAsks::forget();
        MIDI_Module::setTransport(nullptr);
        delete loop;
        Module_MIDI::makeTransport = madeBefore;
        PacedTimer::setClock({});
        Services::resetToDefaults();
        SysexHooks::resetAll();
        MidiHooks::resetAll();
        N_o_t_e_s::reset();
    }

    // The first `count` messages equal to `message` are lost on the way, and every other message
    // that `alsoLost` names.
    void loseFirst(const QByteArray &message, int count, std::function<bool(const QByteArray &)> alsoLost = {})
    {
        auto left = std::make_shared<int>(count);
        lost = [message, left, alsoLost](const QByteArray &m) {
            if (m == message && *left > 0) {
                --*left;
                return true;
            }
            return alsoLost && alsoLost(m);
        };
    }
    // The instrument answers the device inquiry: the editor is on line.
    void onLine()
    {
        ASSERT_TRUE(MIDI_Module::Poll());
        ASSERT_TRUE(N_o_t_e_s::ON_LINE);
    }
    // The requests held at the output leave (or the first fails with `cause`), then their notices.
    void leave(const QString &failWith = QString())
    {
        if (!failWith.isEmpty())
            loop->failPaced(failWith);
        while (loop->leavePaced()) {
        }
        QCoreApplication::sendPostedEvents();
    }
    // `ms` pass: what is due by then is decided.
    void pass(int ms, const QString &failWith = QString())
    {
        now += ms;
        MidiAsks::look();
        leave(failWith);
    }
    int sent(const QByteArray &m) const { return int(loop->sent().count(m)); }
    // The name of the program `data` (the edit program on screen keeps some bytes of its own).
    static QString nameOf(const QByteArray &data)
    {
        QVL_PROGRAM p;
        EXPECT_TRUE(p.SetData(data));
        return p.nameText();
    }
    static QString onScreen() { return Declaration_Module::EVL_EDIT.nameText(); }

    qint64 now = 1000000;
    std::function<MidiTransport *()> madeBefore;
    LoopbackTransport *loop = nullptr;
    SimInstrument sim;
    std::function<bool(const QByteArray &)> lost;
    QStringList told;
    QList<QByteArray> globals;
};

// The instrument on line, a request's answer lost on the way (the request or its dump: the editor
// cannot tell them apart) once or up to the bound: the request is asked again each time its answer
// has had its time (counted from when it left), never sooner, and the answer that comes is taken
// (the instrument's program on screen, its global settings handed on). Nothing is said, and nothing
// is asked again once it came.
TEST_F(AskedAgain, ARequestWhoseAnswerWasLostIsAskedAgainAndItsAnswerTaken)
{
    const struct {
        const char *what;
        int type;
        QByteArray request;
        int lostAsks;
    } cases[] = {
        {"the edit buffer, lost once", ZUV_MIDI_Module::ReqEditBuffer, kEditRequest, 1},
        {"the edit buffer, lost but for the last ask", ZUV_MIDI_Module::ReqEditBuffer, kEditRequest,
         MidiAsks::MostAsks - 1},
        {"the global settings, lost once", ZUV_MIDI_Module::ReqGlobals, kGlobalsRequest, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
        globals.clear();
        loseFirst(c.request, c.lostAsks);
        onLine();
        loop->clearSent();
        ZUV_MIDI_Module::Dump_Request(c.type, 0, 0);
        leave();
        ASSERT_EQ(sent(c.request), 1);
        pass(MidiAsks::DumpAnswerMs - 1);
        EXPECT_EQ(sent(c.request), 1) << "asked again before its answer had its time";
        pass(1);
        for (int ask = 2; ask <= c.lostAsks + 1; ++ask) {
            EXPECT_EQ(sent(c.request), ask);
            if (ask <= c.lostAsks)
                pass(MidiAsks::DumpAnswerMs);
        }
        if (c.type == ZUV_MIDI_Module::ReqEditBuffer)
            EXPECT_EQ(onScreen(), nameOf(sim.editBuffer())) << "the instrument's program is not on screen";
        else
            EXPECT_EQ(globals.size(), 1);
        EXPECT_TRUE(N_o_t_e_s::ON_LINE);
        pass(MidiAsks::MostAsks * MidiAsks::DumpAnswerMs);
        EXPECT_EQ(sent(c.request), c.lostAsks + 1) << "asked again after its answer came";
        EXPECT_EQ(MidiAsks::watched(), 0);
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('|')));
    }
}

// A request the instrument never answers while it answers the device inquiry (it is there): asked
// MostAsks times, then said once, in words that name what is missing and what the screen shows; a
// last ask the output did not take names why. With nothing answering at all (the instrument off)
// nothing is said: the editor shows it off line.
TEST_F(AskedAgain, ARequestNeverAnsweredIsSaidOnceAfterItsBoundWhileTheInstrumentAnswers)
{
    const struct {
        const char *what;
        int type;
        QByteArray request;
        bool instrumentThere;
        QString lastAskFails; // the output does not take the last ask, for this cause
        QString said;
    } cases[] = {
        {"the edit buffer", ZUV_MIDI_Module::ReqEditBuffer, kEditRequest, true, {},
         QStringLiteral("The RIR-5 answers, but did not send the program it plays though asked 4 times. "
                        "The program on screen is not the RIR-5's.")},
        {"the global settings", ZUV_MIDI_Module::ReqGlobals, kGlobalsRequest, true, {},
         QStringLiteral("The RIR-5 answers, but did not send its global settings though asked 4 times. "
                        "The global settings shown are not the RIR-5's.")},
        {"the edit buffer, its last ask not taken", ZUV_MIDI_Module::ReqEditBuffer, kEditRequest, true, kNotTaken,
         QStringLiteral("The RIR-5 was not asked for the program it plays: the JACK server did not take it "
                        "(paused or overloaded). The program on screen is not the RIR-5's.")},
        {"the edit buffer, nothing answering", ZUV_MIDI_Module::ReqEditBuffer, kEditRequest, false, {}, {}},
        {"the global settings, nothing answering", ZUV_MIDI_Module::ReqGlobals, kGlobalsRequest, false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        N_o_t_e_s::reset();
        const QByteArray request = c.request;
        const bool there = c.instrumentThere;
        lost = [request, there](const QByteArray &m) { return m == request || !there; };
        if (there)
            onLine();
        loop->clearSent();
        ZUV_MIDI_Module::Dump_Request(c.type, 0, 0);
        leave();
        for (int ask = 2; ask <= MidiAsks::MostAsks; ++ask) {
            pass(MidiAsks::DumpAnswerMs, ask == MidiAsks::MostAsks ? c.lastAskFails : QString());
            EXPECT_TRUE(told.isEmpty()) << "said before its bound, at ask " << ask;
        }
        EXPECT_EQ(sent(c.request), MidiAsks::MostAsks - (c.lastAskFails.isEmpty() ? 0 : 1));
        pass(MidiAsks::DumpAnswerMs);
        EXPECT_EQ(told, c.said.isEmpty() ? QStringList{} : QStringList{c.said});
        pass(MidiAsks::MostAsks * MidiAsks::DumpAnswerMs);
        EXPECT_EQ(sent(c.request), MidiAsks::MostAsks - (c.lastAskFails.isEmpty() ? 0 : 1)) << "asked past its bound";
        EXPECT_EQ(told.size(), c.said.isEmpty() ? 0 : 1) << "said more than once";
        MidiAsks::forget();
    }
}

// An edit-buffer request nothing answered (the instrument off, or its ports lost) waits, unsaid,
// past its bound: the first time the instrument answers, it is asked again and the instrument's
// program comes on screen, so that the editor on line shows it; unless another program came on
// screen meanwhile (played, loaded), which is never overwritten.
TEST_F(AskedAgain, AnEditBufferRequestNothingAnsweredIsAskedWhenTheInstrumentComes)
{
    const QByteArray loaded = SimInstrument::initialProgram(9, 9);
    const struct {
        const char *what;
        bool loadedMeanwhile;
    } cases[] = {{"the program on screen unchanged", false}, {"another program loaded meanwhile", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        N_o_t_e_s::reset();
        ASSERT_TRUE(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
        bool switchedOn = false;
        lost = [&](const QByteArray &) { return !switchedOn; };
        loop->clearSent();
        ZUV_MIDI_Module::Dump_Request(ZUV_MIDI_Module::ReqEditBuffer, 0, 0);
        leave();
        for (int ask = 2; ask <= MidiAsks::MostAsks + 2; ++ask)
            pass(MidiAsks::DumpAnswerMs);
        ASSERT_EQ(sent(kEditRequest), MidiAsks::MostAsks);
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('|')));
        if (c.loadedMeanwhile) {
            ASSERT_TRUE(Declaration_Module::EVL_EDIT.SetData(loaded));
        }
        switchedOn = true;
        onLine();
        pass(0);
        EXPECT_EQ(sent(kEditRequest), MidiAsks::MostAsks + (c.loadedMeanwhile ? 0 : 1));
        EXPECT_EQ(onScreen(), nameOf(c.loadedMeanwhile ? loaded : sim.editBuffer()));
        pass(MidiAsks::MostAsks * MidiAsks::DumpAnswerMs);
        EXPECT_EQ(sent(kEditRequest), MidiAsks::MostAsks + (c.loadedMeanwhile ? 0 : 1));
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('|')));
        MidiAsks::forget();
    }
}

// The program on screen sent to the instrument (a program loaded, Ctrl+T) while its edit-buffer
// request waits for its answer: the instrument holds the editor's own program now, so the request
// is not asked again, and nothing is said of it.
TEST_F(AskedAgain, AnEditBufferRequestIsNotAskedAgainOnceTheEditorSentItsOwnProgram)
{
    onLine();
    lost = [](const QByteArray &m) { return m == kEditRequest; };
    loop->clearSent();
    ZUV_MIDI_Module::Dump_Request(ZUV_MIDI_Module::ReqEditBuffer, 0, 0);
    leave();
    QVL_PROGRAM loaded;
    ASSERT_TRUE(loaded.SetData(SimInstrument::initialProgram(5, 5)));
    ASSERT_TRUE(QVL_PROGRAM::Send_Edit_Program(loaded, true, {}));
    leave();
    for (int ask = 1; ask <= MidiAsks::MostAsks + 1; ++ask)
        pass(MidiAsks::DumpAnswerMs);
    EXPECT_EQ(sent(kEditRequest), 1);
    EXPECT_EQ(onScreen(), nameOf(SimInstrument::initialProgram(5, 5)));
    EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('|')));
}

// An edit-buffer dump that comes damaged (a byte lost or one too many on the way: not the size of
// a whole one) answers nothing: the watch goes on, the request is asked again once its answer has
// had its time, and the whole dump that then comes is taken (the instrument's program on screen).
// Nothing is said. Nor does an OS update that holds the port meanwhile use up the asks: while it
// holds it no request is asked again (a send then is refused, and its failure would be said in
// the update's midst); once it lets the port go, the request is asked again in its time, its
// answer taken, and nothing is said.
TEST_F(AskedAgain, ADamagedAnswerOrAnOsUpdateHoldingThePortNeverEndsTheWatchUnsaid)
{
    const QByteArray whole = SimInstrument::editBufferDump(sim.editBuffer());
    ASSERT_EQ(whole.size(), ZUV_Zip::kEditDumpSize);
    const QByteArray end = bytes("F7");
    const struct {
        const char *what;
        QByteArray damaged; // injected as the answer to the first ask (empty: none)
        bool portHeld;      // the OS update holds the port past the request's every ask
    } cases[] = {
        {"an answer a byte short", whole.left(whole.size() - 2) + end, false},
        {"an answer a byte too long", whole.left(whole.size() - 1) + bytes("00") + end, false},
        {"the OS update holding the port", {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        MidiAsks::forget();
        ASSERT_TRUE(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
        onLine();
        loseFirst(kEditRequest, 1);
        loop->clearSent();
        ZUV_MIDI_Module::Dump_Request(ZUV_MIDI_Module::ReqEditBuffer, 0, 0);
        leave();
        ASSERT_EQ(sent(kEditRequest), 1);
        if (!c.damaged.isEmpty()) {
            ASSERT_TRUE(loop->inject(MidiTransport::Input::Instrument, c.damaged));
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(MidiAsks::watched(), 1) << "a damaged answer ended the watch";
        }
        if (c.portHeld) {
            struct Release {
                ~Release() { MIDI_Module::releasePort(); }
            } release;
            MIDI_Module::holdPort();
            for (int ask = 0; ask <= MidiAsks::MostAsks; ++ask)
                pass(MidiAsks::DumpAnswerMs);
            EXPECT_EQ(sent(kEditRequest), 1) << "asked again while the OS update held the port";
            EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('|')));
            EXPECT_EQ(MidiAsks::watched(), 1) << "the watch ended while the port was held";
        }
        pass(MidiAsks::DumpAnswerMs);
        EXPECT_EQ(sent(kEditRequest), 2) << "not asked again in its time";
        EXPECT_EQ(onScreen().toStdString(), nameOf(sim.editBuffer()).toStdString())
            << "the instrument's program is not on screen";
        pass(MidiAsks::MostAsks * MidiAsks::DumpAnswerMs);
        EXPECT_EQ(sent(kEditRequest), 2) << "asked again after its answer came";
        EXPECT_EQ(MidiAsks::watched(), 0);
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(QLatin1Char('|')));
    }
}

// A check of the instrument (a click in MIDI setup, its ports back, the Poll button) whose device
// inquiry is lost on the way (a connection still settling, a late cycle) asks again as soon as the
// answer has had its time, not at the status tick's slow repoll, until the instrument answers:
// InquiryAsks times at most, the slow repoll going on after that.
TEST_F(AskedAgain, ACheckWhoseInquiryWasLostAsksAgainInItsTime)
{
    const struct {
        const char *what;
        std::function<void()> check;
    } checks[] = {
        {"a click on the output's row in MIDI setup",
         [] { Module_MIDI::REACTIVATE_MIDI(QString(), QStringLiteral("RIR5:SOUND")); }},
        {"the ports back", [] { MIDI_RT_Module::PortsBack(); }},
        {"the Poll button", [] { MIDI_Module::Poll(); }},
    };
    const int lostCounts[] = {1, MidiAsks::InquiryAsks - 1, MidiAsks::InquiryAsks};
    for (const auto &c : checks) {
        for (const int lostInquiries : lostCounts) {
            SCOPED_TRACE(QStringLiteral("%1, %2 lost").arg(QLatin1String(c.what)).arg(lostInquiries).toStdString());
            N_o_t_e_s::reset();
            MidiAsks::forget();
            loseFirst(kInquiry, lostInquiries);
            loop->clearSent();
            c.check();
            EXPECT_EQ(sent(kInquiry), 1);
            pass(MidiAsks::InquiryAnswerMs - 1);
            EXPECT_EQ(sent(kInquiry), 1) << "asked again before the answer had its time";
            now += 1;
            for (int ask = 2; ask <= MidiAsks::InquiryAsks; ++ask) {
                MidiAsks::look();
                if (ask > lostInquiries + 1)
                    break;
                EXPECT_EQ(sent(kInquiry), ask);
                now += MidiAsks::InquiryAnswerMs;
            }
            const bool answered = lostInquiries < MidiAsks::InquiryAsks;
            EXPECT_EQ(N_o_t_e_s::ON_LINE, answered);
            pass(3 * MidiAsks::InquiryAnswerMs);
            EXPECT_EQ(sent(kInquiry), answered ? lostInquiries + 1 : MidiAsks::InquiryAsks) << "asked past the bound";
        }
    }
}

// However the asks meet (two checks at once, as the ports come back while the status tick sees the
// lists change; a check and the tick's repoll; a repoll while the output still holds the inquiry
// before it, as a paused server does), one inquiry is handed over while one is on its way. A check
// on ports chosen anew, or after the connection was lost and came back, asks anew: the one before
// went where its answer may never come back from; unless the output still holds it, which then
// leaves on the connection there is now.
TEST_F(AskedAgain, TwoIdenticalInquiriesAreNeverHandedOverTogether)
{
    lost = [](const QByteArray &) { return true; }; // nothing answers: each stays on its way
    const struct {
        const char *what;
        std::function<void()> asks;
        int inquiries;
    } cases[] = {
        {"the ports back as the tick sees the lists change",
         [] {
             MIDI_RT_Module::PortsBack();
             MIDI_Module::Poll();
         },
         1},
        {"a check and the tick's repoll",
         [] {
             MIDI_Module::Poll();
             MidiAsks::inquire(MidiAsks::Inquire::Once);
         },
         1},
        {"repolls while the output holds the one before",
         [this] {
             MidiAsks::inquire(MidiAsks::Inquire::Once);
             loop->setSendsWaiting(true);
             for (int repoll = 0; repoll < 3; ++repoll) {
                 now += 2 * MidiAsks::InquiryAnswerMs;
                 MidiAsks::inquire(MidiAsks::Inquire::Once);
                 MidiAsks::look();
             }
             // Let go at last: its answer's time begins now.
             loop->setSendsWaiting(false);
             now += MidiAsks::InquiryAnswerMs / 2;
             MidiAsks::inquire(MidiAsks::Inquire::Once);
         },
         1},
        {"a check's asks again while the output holds the one before",
         [this] {
             MIDI_Module::Poll();
             loop->setSendsWaiting(true);
             for (int look = 0; look < 3; ++look) {
                 now += MidiAsks::InquiryAnswerMs;
                 MidiAsks::look();
             }
             loop->setSendsWaiting(false);
         },
         1},
        {"a check on an input chosen anew while the output holds the one before",
         [this] {
             MIDI_Module::Poll();
             loop->setSendsWaiting(true);
             MidiAsks::connectionChanged(); // as MIDI setup's pick of an input does
             MIDI_Module::Poll();
             loop->setSendsWaiting(false);
         },
         1},
        {"a check on the output chosen anew",
         [] {
             MIDI_Module::Poll();
             Module_MIDI::REACTIVATE_MIDI(QString(), QStringLiteral("RIR5:SOUND"));
         },
         2},
        {"a check after the connection was lost and came back",
         [this] {
             MIDI_Module::Poll();
             loop->setLost(QStringLiteral("The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE."));
             QCoreApplication::sendPostedEvents();
             loop->setLost(QString());
             MIDI_Module::Poll();
         },
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MidiAsks::forget();
        now += 10 * MidiAsks::InquiryAnswerMs;
        loop->clearSent();
        c.asks();
        EXPECT_EQ(sent(kInquiry), c.inquiries);
    }
}

} // namespace AskedAgainKit
