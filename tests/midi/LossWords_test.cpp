// What a loss of the instrument's ports says, by the rules every transport shares (MidiTransport):
// whatever order the service tells its ports cut and gone in, a loss of the output names the port
// the editor writes to; and a connected output that cannot send because the instrument input
// still waits for a unit that went says which input to choose.
#include "MidiTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <utility>
#include <gtest/gtest.h>
#include <vector>

// Named apart: the folder's test files are compiled in batches.
namespace LossWordsKit {

// The loopback with the shared rules of the chosen ports' states driven by the test, as a
// service's notices drive them (JackTransport's look at its record).
class PortStates : public LoopbackTransport
{
public:
    using LoopbackTransport::LoopbackTransport;
    enum class Step { CutOutput, CutInput, OutputGone, InputGone };
    void connectBoth(const QString &out, const QString &in)
    {
        chooseConnected(Port::Output, out);
        chooseConnected(Port::Instrument, in);
    }
    // One look that finds the ports as `steps` say (the cut's words wait a moment, as over JACK).
    void look(const std::vector<Step> &steps)
    {
        for (const Step s : steps) {
            switch (s) {
            case Step::CutOutput: portCutOff(Port::Output, kCutSayMs); break;
            case Step::CutInput: portCutOff(Port::Instrument, kCutSayMs); break;
            case Step::OutputGone: portWentAway(Port::Output); break;
            case Step::InputGone: portWentAway(Port::Instrument); break;
            }
        }
    }
    void chooseOutput(const QString &out) { chooseConnected(Port::Output, out); }
    // The output connected again at the next look (a cut mended).
    void mendOutput()
    {
        portConnectedAgain(Port::Output);
        refreshLost();
    }
    static constexpr int kCutSayMs = 100;
    // The output counted `u` (notes played, released, other messages) that reached no one, and
    // its notice comes.
    void wroteUnreached(const Unreached &u)
    {
        m_counted += u;
        outputUnreached();
    }

protected:
    Unreached takeUnreached() override { return std::exchange(m_counted, Unreached{}); }

private:
    Unreached m_counted;
};

void turnFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}


// The instrument switched off: JACK tells its ports' connections cut, then its ports gone, and the
// window may look between any two notices. However the looks fall, when the output went the loss
// names the output's port ("RIR5:SOUND has gone"), which every send and stop then says; the input
// alone going names the input.
TEST(LossWords, TheOutputsLossIsTheOneSaidWhateverOrderThePortsGoIn)
{
    using S = PortStates::Step;
    const QString soundGone = QStringLiteral("The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE and nothing more is sent.");
    const QString knobGone =
        QStringLiteral("The MIDI port RIR5:KBD/KNOB has gone: the RIR-5 is OFF-LINE and nothing more is sent.");
    const struct {
        const char *what;
        std::vector<std::vector<S>> looks;
        QString words;
    } cases[] = {
        {"both cut in one look, both gone in the next", {{S::CutOutput, S::CutInput}, {S::OutputGone, S::InputGone}}, soundGone},
        {"both gone in one look", {{S::OutputGone, S::InputGone}}, soundGone},
        {"the input cut first, then the output cut and both gone",
         {{S::CutInput}, {S::CutOutput}, {S::OutputGone, S::InputGone}},
         soundGone},
        {"the input cut and gone first, then the output gone", {{S::CutInput}, {S::InputGone}, {S::OutputGone}}, soundGone},
        {"the input alone gone", {{S::CutInput}, {S::InputGone}}, knobGone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PortStates t;
        QStringList said;
        QObject::connect(&t, &MidiTransport::connectionLost, &t, [&](const QString &why) { said << why; });
        t.connectBoth(QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5:KBD/KNOB"));
        for (const auto &look : c.looks)
            t.look(look);
        EXPECT_EQ(t.lostWhy(), c.words);
        // Said once its moment has passed, as what it turned out to be.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(t.lossUnsaid() || said == QStringList{c.words}) << qPrintable(said.join(QLatin1Char('|')));
    }
}

// The unit RIR5 went (both its ports) while its twin RIR5-01 is there, and the OUT row of RIR5-01
// was clicked while the IN list still waits for RIR5:KBD/KNOB: nothing can be sent (the loss stands
// for the input), and the words say why and which input to choose; with no input of the output's
// unit listed, they say to choose the instrument's input.
TEST(LossWords, AnOutputOnATwinWhileTheInputWaitsForTheUnitThatWentSaysWhichInputToChoose)
{
    const struct {
        const char *what;
        QStringList sources;
        QString words;
    } cases[] = {
        {"the twin's input listed",
         {QStringLiteral("Keys:out"), QStringLiteral("RIR5-01:KBD/KNOB")},
         QStringLiteral("the MIDI input still waits for RIR5:KBD/KNOB; choose RIR5-01's input in MIDI setup")},
        {"no input of the twin listed",
         {QStringLiteral("Keys:out")},
         QStringLiteral("the MIDI input still waits for RIR5:KBD/KNOB; choose the instrument's input in MIDI setup")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PortStates t;
        t.connectBoth(QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5:KBD/KNOB"));
        EXPECT_TRUE(t.inputWaitCause(c.sources).isEmpty()) << "nothing lost yet";
        t.look({PortStates::Step::OutputGone, PortStates::Step::InputGone});
        EXPECT_TRUE(t.inputWaitCause(c.sources).isEmpty()) << "the output itself is lost";
        t.chooseOutput(QStringLiteral("RIR5-01:SOUND")); // the OUT row clicked
        ASSERT_TRUE(t.isLost());
        EXPECT_EQ(t.inputWaitCause(c.sources), c.words);
    }
}

// A cut mended before its words were said (JACK says a cut a moment after it took it): knob steps
// the output refused meanwhile, or held behind Ctrl+T and taken by the cut, are not lost without a
// word; the loss is said for them once, as what it was. A cut said already says it as its own; one
// that took nothing the musician made (the editor's own inquiry refused) says nothing more.
TEST(LossWords, KnobStepsACutTookAreSaidOnceEvenWhenItIsMendedBeforeItsWords)
{
    const QString taken = QStringLiteral(
        "Some MIDI messages (knob moves, notes) were not sent: the MIDI port RIR5:SOUND was disconnected.");
    const struct {
        const char *what;
        const char *before; // T Ctrl+T (held by the seam), k a knob step
        const char *during; // k a knob step, q the device inquiry
        int mendAfterMs;
        QStringList outputLost;
        int connectionLost;
    } cases[] = {
        {"two knob steps refused, the cut mended at once", "", "kk", 0, {taken}, 0},
        {"a knob step held behind Ctrl+T, the cut mended at once", "Tk", "", 0, {taken}, 0},
        {"the cut said before it was mended", "Tk", "k", 2 * PortStates::kCutSayMs, {}, 1},
        {"only the editor's inquiry refused", "", "q", 0, {}, 0},
        {"nothing taken", "", "", 0, {}, 0},
    };
    const QByteArray knob = QByteArray::fromHex("B02605");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PortStates t;
        t.setDestinations({QStringLiteral("RIR5:SOUND")});
        t.destinations();
        ASSERT_TRUE(t.openOutputAt(0));
        t.setPacedSeam(true);
        QStringList said;
        int lost = 0;
        QObject::connect(&t, &MidiTransport::outputLost, &t, [&](const QString &why) { said << why; });
        QObject::connect(&t, &MidiTransport::connectionLost, &t, [&] { ++lost; });
        t.connectBoth(QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5:KBD/KNOB"));
        for (const char *k = c.before; *k != '\0'; ++k) {
            if (*k == 'T')
                t.sendPaced(QByteArray::fromHex("F0105A0300F7"), 0);
            else
                EXPECT_TRUE(t.send(knob)) << "held behind Ctrl+T";
        }
        EXPECT_TRUE(t.sent().isEmpty());
        t.look({PortStates::Step::CutOutput});
        for (const char *k = c.during; *k != '\0'; ++k) {
            const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");
            EXPECT_FALSE(*k == 'q' ? t.sendFree(inquiry) : t.send(knob)) << "taken during the cut";
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < c.mendAfterMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        t.mendOutput();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(said, c.outputLost);
        EXPECT_EQ(lost, c.connectionLost);
        EXPECT_TRUE(t.sent().isEmpty()) << "a knob step the cut took was sent after all";
    }
}

// Notes the output wrote as its port was cut, before the editor took the cut (they reached no
// one and are never written again), are said once: in the cut's own line while its words are still
// to come, whichever notice comes first; in the line of a cut mended before its words, with what
// the cut took from the output's order; on their own when no cut is said at all. Counted after the
// words of the loss that stands (a note still queued as the port went, written by a later cycle),
// they join those words (the notice that shows them grows), never a notice of their own. A listener
// connected to the output had them: they did not reach the RIR-5, but did not reach nothing.
// Nothing counted, nothing said; never said twice.
TEST(LossWords, NotesThatReachedNoOneAreSaidOnceWithTheCutTheyBelongTo)
{
    const QString cut = QStringLiteral("The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.");
    const QString gone = QStringLiteral("The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE and nothing more is sent.");
    const QString held = QStringLiteral(
        "Some MIDI messages (knob moves, notes) were not sent: the MIDI port RIR5:SOUND was disconnected.");
    const struct {
        const char *what;
        const char *steps; // c the output cut, g gone, m mended, k a knob step refused, w a moment
                           // passes; the output's count: n of 5 notes, o of 2 other messages, r of a
                           // release, l of 5 notes a listener had
        QStringList connectionLost;
        QStringList outputLost;
        QStringList joined = {}; // the line said, grown by what joined it (lossWordsGrew)
    } cases[] = {
        {"counted, then the cut taken", "ncw", {cut + QStringLiteral(" 5 notes played meanwhile reached nothing.")}, {}},
        {"the cut taken, then counted in two notices", "cnow",
         {cut + QStringLiteral(" 5 notes played and 2 other MIDI messages sent meanwhile reached nothing.")}, {}},
        {"a note released", "cr",
         {cut + QStringLiteral(" 1 note released meanwhile reached nothing and may still sound.")}, {}},
        {"a cut mended before its words", "cnm",
         {}, {QStringLiteral("The MIDI port RIR5:SOUND was disconnected: 5 notes played meanwhile reached nothing.")}},
        {"a cut mended before its words, a knob step refused meanwhile", "cknm",
         {}, {held + QStringLiteral(" 5 notes played meanwhile reached nothing.")}},
        {"no cut said at all", "nrw",
         {}, {QStringLiteral("The MIDI port RIR5:SOUND was not connected for a moment: 5 notes played meanwhile reached "
                             "nothing. 1 note released meanwhile reached nothing and may still sound.")}},
        {"other messages alone, in two notices", "oow",
         {}, {QStringLiteral("The MIDI port RIR5:SOUND was not connected for a moment: 4 MIDI messages sent meanwhile "
                             "reached nothing.")}},
        {"counted after the cut's words", "cwo",
         {cut}, {}, {cut + QStringLiteral(" 2 MIDI messages sent meanwhile reached nothing.")}},
        {"the port gone, said at once, a release counted after", "gr",
         {gone}, {}, {gone + QStringLiteral(" 1 note released meanwhile reached nothing and may still sound.")}},
        {"the port gone, counted with its words and after them", "ngwo",
         {gone + QStringLiteral(" 5 notes played meanwhile reached nothing.")}, {},
         {gone + QStringLiteral(" 5 notes played meanwhile reached nothing. 2 MIDI messages sent meanwhile reached "
                                "nothing.")}},
        {"a listener had them, with the cut", "lcw",
         {cut + QStringLiteral(" 5 notes played meanwhile did not reach the RIR-5.")}, {}},
        {"a listener had some, and a release", "lnrw",
         {}, {QStringLiteral("The MIDI port RIR5:SOUND was not connected for a moment: 10 notes played meanwhile did not "
                             "reach the RIR-5. 1 note released meanwhile did not reach the RIR-5 and may still sound.")}},
        {"a listener had them, counted after the cut's words", "cwl",
         {cut}, {}, {cut + QStringLiteral(" 5 notes played meanwhile did not reach the RIR-5.")}},
        {"nothing counted", "cw", {cut}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PortStates t;
        t.setDestinations({QStringLiteral("RIR5:SOUND")});
        t.destinations();
        ASSERT_TRUE(t.openOutputAt(0));
        QStringList lost;
        QStringList output;
        QStringList joined;
        QObject::connect(&t, &MidiTransport::connectionLost, &t, [&](const QString &why) { lost << why; });
        QObject::connect(&t, &MidiTransport::outputLost, &t, [&](const QString &why) { output << why; });
        // As the open box of the line said grows: its words, then each that joins them.
        QObject::connect(&t, &MidiTransport::lossWordsGrew, &t, [&](const QString &said, const QString &more) {
            if (joined.isEmpty())
                joined << said;
            EXPECT_TRUE(joined.back().startsWith(said)) << "joins a line never said: " << qPrintable(said);
            joined.back() += QLatin1Char(' ') + more;
        });
        t.connectBoth(QStringLiteral("RIR5:SOUND"), QStringLiteral("RIR5:KBD/KNOB"));
        for (const char *step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
            case 'c': t.look({PortStates::Step::CutOutput}); break;
            case 'g':
                t.look({PortStates::Step::OutputGone});
                QCoreApplication::sendPostedEvents(); // said at once
                break;
            case 'm': t.mendOutput(); break;
            case 'k': EXPECT_FALSE(t.send(QByteArray::fromHex("B02605"))); break;
            case 'w': turnFor(PortStates::kCutSayMs + MidiTransport::UnreachedSayMs + 20); break;
            case 'n': t.wroteUnreached({5, 0, 0}); break;
            case 'o': t.wroteUnreached({0, 0, 2}); break;
            case 'r': t.wroteUnreached({0, 1, 0}); break;
            case 'l': t.wroteUnreached({5, 0, 0, true}); break;
            }
        }
        const qsizetype lines = c.connectionLost.size() + c.outputLost.size() + c.joined.size();
        QElapsedTimer guard;
        guard.start();
        while (lost.size() + output.size() + joined.size() < lines && guard.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Nothing more counted: nothing more said.
        t.wroteUnreached({});
        turnFor(MidiTransport::UnreachedSayMs + 50);
        EXPECT_EQ(lost, c.connectionLost);
        EXPECT_EQ(output, c.outputLost);
        EXPECT_EQ(joined, c.joined);
    }
}

} // namespace LossWordsKit
