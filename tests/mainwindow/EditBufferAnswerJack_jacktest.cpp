// The main window against a simulated instrument that answers late, over a JACK server: the
// window comes to the front again (another window had the focus), asks for the edit buffer 100 ms
// later, and the musician turns knobs with the wheel 0-1,500 ms after the activation, while the
// answer is on its way. Once every answer has come, the screen must show what the instrument
// holds, round after round. Each round is told on the log (its answer's delay, the steps' moments,
// the bytes that differ); RIR5_EDIT_ANSWER_ROUNDS sets how many rounds run (20 by default).
#include "KnobNotch.h"
#include "WindowFixture.h"

#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "params/QvLVirCont.h"
#include "prefs/Preferences_Module.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackProbe.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {
const QString kSound = QStringLiteral("rir5:sound");
const QString kKnob = QStringLiteral("rir5:kbd/knob");
const QByteArray kEditBufferRequest = QByteArray::fromHex("F0105A06F7");
constexpr int kGuardMs = 15000;                 // against a hang only
constexpr int kStepWindowMs = 1500;             // the knob steps come this long after the activation
constexpr int kSettleMs = 400;                  // the last answer and its NRPNs taken (a -p 4096 period is 85 ms)
constexpr int kLateMs[] = {400, 900, 1400, 1900, 2400}; // the answer's delay, round by round
constexpr int kKnobs[] = {36, 40};              // single-byte knobs: resonance, key amount
constexpr int kStepsPerRound = 2;
constexpr int kDefaultRounds = 20;
} // namespace

class EditBufferAnswerJackTest : public QObject
{
    Q_OBJECT

    // Where the screen and the instrument differ: the record's bytes, and the knobs turned.
    static QStringList differences(const SimInstrument &instrument)
    {
        QStringList out;
        const QByteArray screen = Declaration_Module::EVL_EDIT.Data();
        const QByteArray held = instrument.editBuffer();
        for (int i = 0; i < std::min(screen.size(), held.size()); ++i) {
            if (screen.at(i) != held.at(i))
                out << QStringLiteral("byte %1 screen %2 instrument %3").arg(i).arg(quint8(screen.at(i))).arg(quint8(held.at(i)));
        }
        for (int n : kKnobs) {
            if (Ror_2_Module::Par(n)->xValue != quint8(held.at(n)))
                out << QStringLiteral("knob %1 shows %2").arg(n).arg(Ror_2_Module::Par(n)->xValue);
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        const QString problem = JackProbe::serverProblem();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void knobStepsWhileTheAnswerIsLateStayOnScreen()
    {
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        QVERIFY2(ports.isOpen(), qPrintable(ports.error()));
        int answers = 0;
        connect(&instrument, &SimInstrument::transmit, this, [&answers](const QByteArray &m) {
            if (m.size() > 4 && quint8(m.at(3)) == 0x03)
                ++answers;
        });

        WindowFixture::prepareModel();
        // The instrument plays the blank program: every value in range, nothing the editor repairs.
        QVERIFY(instrument.setEditBuffer(Declaration_Module::EVL_EDIT.Data()));
        Module_MIDI::ConnectServices();
        Preferences_Module::ConnectServices();
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1;
        auto *editor = new JackTransport(QStringLiteral("Rir5EditAnswerJack"));
        Module_MIDI::makeTransport = [editor] { return editor; };
        QVERIFY(Module_MIDI::Initialize_MIDI());
        QTRY_VERIFY_WITH_TIMEOUT(editor->sources().contains(kKnob, Qt::CaseInsensitive)
                                     && editor->destinations().contains(kSound, Qt::CaseInsensitive),
                                 kGuardMs);
        QVERIFY(editor->openInput(MidiTransport::Input::Instrument, kKnob));
        QVERIFY(editor->openOutput(kSound));
        QVERIFY2(JackProbe::waitUntilAnswering(*editor), "the instrument never answered the device inquiry");

        delete EditX::instance();
        P3_FunctionsModule::resetState();
        EditX::hooks().showSplash = [](EditX::Window &w) { QTimer::singleShot(0, &w, [&w] { w.introClosed(); }); };
        EditX::Window &w = EditX::EditX();
        w.show();
        QWidget other;
        other.resize(200, 100);
        other.show();
        // The intro's request answered: the screen starts as the instrument.
        QTRY_VERIFY_WITH_TIMEOUT(answers >= 1, kGuardMs);
        QTest::qWait(kSettleMs);
        QVERIFY2(differences(instrument).isEmpty(), qPrintable(differences(instrument).join(QStringLiteral("; "))));

        // The window's first activation asks nothing (the intro asked): it is had before the rounds.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::qWait(kSettleMs);
        QTRY_VERIFY_WITH_TIMEOUT(answers >= instrument.received().count(kEditBufferRequest)
                                     && differences(instrument).isEmpty(),
                                 kGuardMs);

        const int rounds = qEnvironmentVariableIsSet("RIR5_EDIT_ANSWER_ROUNDS")
            ? qEnvironmentVariableIntValue("RIR5_EDIT_ANSWER_ROUNDS") : kDefaultRounds;
        QRandomGenerator random(20261218);
        int differing = 0;
        for (int round = 0; round < rounds; ++round) {
            const int late = kLateMs[round % std::size(kLateMs)];
            instrument.setAnswer(SimInstrument::Answer::Late, late);
            std::vector<int> at;
            for (int i = 0; i < kStepsPerRound; ++i)
                at.push_back(random.bounded(kStepWindowMs + 1));
            std::sort(at.begin(), at.end());

            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            const qsizetype asked = instrument.received().count(kEditBufferRequest);
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QElapsedTimer sinceActive;
            sinceActive.start();
            QStringList steps;
            for (int i = 0; i < kStepsPerRound; ++i) {
                while (sinceActive.elapsed() < at[i])
                    QTest::qWait(int(std::min<qint64>(5, at[i] - sinceActive.elapsed())));
                const int knob = kKnobs[random.bounded(int(std::size(kKnobs)))];
                steps << QStringLiteral("%1 ms knob %2").arg(sinceActive.elapsed()).arg(knob);
                QVERIFY(KnobNotch::turn(knob));
            }
            // Every request of the round answered (a late one may be asked again), then settled.
            QTRY_VERIFY_WITH_TIMEOUT(instrument.received().count(kEditBufferRequest) > asked, kGuardMs);
            QTRY_VERIFY_WITH_TIMEOUT(answers >= instrument.received().count(kEditBufferRequest)
                                         && sinceActive.elapsed() > late + 2 * kSettleMs,
                                     kGuardMs);
            QTest::qWait(kSettleMs);
            QTRY_VERIFY_WITH_TIMEOUT(answers >= instrument.received().count(kEditBufferRequest), kGuardMs);
            const QStringList differ = differences(instrument);
            if (!differ.isEmpty())
                ++differing;
            qInfo("round %d: answer %d ms late, steps at %s: %s", round, late, qPrintable(steps.join(QStringLiteral(", "))),
                  differ.isEmpty() ? "screen as the instrument" : qPrintable(differ.join(QStringLiteral("; "))));
        }
        qInfo("rounds where the screen and the instrument differ: %d of %d", differing, rounds);
        QCOMPARE(differing, 0);
        delete EditX::instance();
    }
};

QTEST_MAIN(EditBufferAnswerJackTest)
#include "EditBufferAnswerJack_jacktest.moc"
