// The instrument's answer to an edit-buffer request crossing the musician's knob steps. The
// instrument makes its answer as the request reaches it and applies what came after the request
// only after that, so the answer holds the values from before those steps: a step made after the
// request left stays on screen (and goes out again), every other parameter comes from the answer.
// Each row plays the instrument by hand on a loopback port (what it holds, the answers it has
// made and owes) while real wheel turns step the main window's knobs; in the end the screen must
// show what the instrument holds.
#include "KnobNotch.h"
#include "WindowFixture.h"

#include "core/PacedTimer.h"
#include "core/ZZZZZ.h"
#include "midi/LoopbackTransport.h"
#include "midi/MidiAsks.h"
#include "params/QvLVirCont.h"
#include "prefs/Preferences_Module.h"
#include "support/QtTestMain.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"

#include <deque>

namespace {

constexpr int kCutoff = 34;        // two bytes: 34 low, 35 high
constexpr int kCutoffHigh = 35;
constexpr int kCutoffStart = 255; // a step up changes both bytes
constexpr int kResonance = 36;
constexpr int kSection = 4;        // both on the filter section
constexpr int kOwnValue = 9;       // a value the instrument's own knob sets
constexpr quint8 kOtherProgram = 77;

QList<QByteArray> nrpnMessages(int number, int value)
{
    return {QByteArray::fromHex("B063") + char(number / 128), QByteArray::fromHex("B062") + char(number % 128),
            QByteArray::fromHex("B006") + char(value / 128), QByteArray::fromHex("B026") + char(value % 128)};
}

} // namespace

class EditBufferAnswerTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    // The paced timers' clock runs on, moved forward where a row lets time go by.
    QElapsedTimer steady;
    qint64 skipped = 0;
    // The instrument: what its edit buffer holds, and the answers it made and has not sent yet.
    QByteArray instrument;
    std::deque<QByteArray> owed;

    void instrumentTakes(int number, int value)
    {
        if (number == kCutoff) {
            instrument[kCutoff] = char(value % 256);
            instrument[kCutoffHigh] = char(value / 256);
        } else {
            instrument[number] = char(value);
        }
    }

    // One wheel notch on the knob of `number`: the value the editor sent, or -1 when none went out.
    int step(int number)
    {
        loop->clearSent();
        if (!KnobNotch::turn(number))
            return -1;
        const QList<QByteArray> sent = loop->sent();
        if (sent.size() < 4)
            return -1;
        const QList<QByteArray> last = sent.mid(sent.size() - 4);
        const int value = 128 * quint8(last[2].at(2)) + quint8(last[3].at(2));
        return last == nrpnMessages(number, value) ? value : -1;
    }

    // The program on screen with the two knobs elsewhere.
    static QByteArray otherProgram()
    {
        QByteArray record = Declaration_Module::EVL_EDIT.Data();
        record[kResonance] = char(kOtherProgram);
        record[kCutoff] = char(kOtherProgram);
        return record;
    }

    void sendDump(const QByteArray &record)
    {
        QVERIFY(loop->inject(MidiTransport::Input::Instrument, ZZZZZ::Format_T5_PROGRAM_Edit_Data(record)));
    }

    // One token of a row:
    //   r      the editor asks for the edit buffer; the instrument makes its answer now
    //   s<n>   a wheel notch on the knob of parameter n; the instrument takes it
    //   k<n>   the instrument's own knob sets n (the NRPN comes to the editor)
    //   a      the oldest answer owed arrives
    //   x      the oldest answer owed is lost on its way
    //   q      the MIDI layer asks again, its answer late; the instrument makes one more answer
    //   t      the time an answer may take goes by
    //   p      a program chosen on the instrument: a new edit buffer, its dump sent unasked
    //   e      the editor sends a program into the edit buffer (one chosen in the editor)
    void play(const QString &token)
    {
        const QChar what = token.at(0);
        const int number = token.mid(1).toInt();
        if (what == u'r') {
            QVERIFY(!ZUV_MIDI_Module::Dump_Request(ZUV_MIDI_Module::ReqEditBuffer, 0, 0).isEmpty());
            QVERIFY(WindowFixture::singleSendsTold());
            owed.push_back(instrument);
        } else if (what == u's') {
            const int value = step(number);
            QVERIFY2(value >= 0, qPrintable(token));
            instrumentTakes(number, value);
        } else if (what == u'k') {
            instrumentTakes(number, kOwnValue);
            for (const QByteArray &m : nrpnMessages(number, kOwnValue))
                QVERIFY(loop->inject(MidiTransport::Input::Instrument, m));
        } else if (what == u'a') {
            QVERIFY(!owed.empty());
            const QByteArray answer = owed.front();
            owed.pop_front();
            sendDump(answer);
        } else if (what == u'x') {
            QVERIFY(!owed.empty());
            owed.pop_front();
        } else if (what == u'q') {
            skipped += MidiAsks::DumpAnswerMs + 1;
            const int before = loop->sent().count(QByteArray::fromHex("F0105A06F7"));
            MidiAsks::look();
            QVERIFY(WindowFixture::singleSendsTold());
            QCOMPARE(loop->sent().count(QByteArray::fromHex("F0105A06F7")), before + 1);
            owed.push_back(instrument);
        } else if (what == u't') {
            skipped += ZUV_MIDI_Module::EditAnswerWaitMs + 1;
        } else if (what == u'p') {
            instrument = otherProgram();
            sendDump(instrument);
        } else if (what == u'e') {
            QVL_PROGRAM chosen;
            QVERIFY(chosen.SetData(otherProgram()));
            QVERIFY(ZZZZZ::Send_Edit_Program(chosen, true));
            QVERIFY(WindowFixture::singleSendsTold());
            instrument = chosen.Data();
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown token ") + token));
        }
    }

    void startRow()
    {
        MidiAsks::forget();
        ZUV_MIDI_Module::forgetEditBufferRequests();
        PacedTimer::setClock([this] { return steady.elapsed() + skipped; });
        Declaration_Module::EVL_EDIT.INITIALIZE();
        Declaration_Module::EVL_EDIT.set_CutOff(kCutoffStart);
        Declaration_Module::EVL_EDIT.Display_Sound();
        instrument = Declaration_Module::EVL_EDIT.Data();
        owed.clear();
        loop->clearSent();
    }

private slots:
    void initTestCase()
    {
        steady.start();
        skipped = PacedTimer::now(); // never back in time for a timer started on the steady clock
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        WindowFixture::freshWindow();
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1; // a notch toward the user: up
        QVERIFY(Section_Class::section(kSection));
    }

    void cleanup()
    {
        PacedTimer::setClock({});
        MidiAsks::forget();
        ZUV_MIDI_Module::forgetEditBufferRequests();
    }

    void screenEndsAsTheInstrument_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("a step before the request: the answer wins") << "s36 k36 r a";
        QTest::newRow("a step after the request is kept") << "r s36 a";
        QTest::newRow("a step after the answer is kept") << "r a s36";
        QTest::newRow("a two-byte parameter after the request, both bytes kept") << "r s34 s34 a";
        QTest::newRow("two requests in flight, a step after each") << "r s36 r s34 a a";
        QTest::newRow("two requests in flight, the instrument's own knob between") << "s34 r s36 k34 r a a";
        QTest::newRow("asked again, the step after both asks") << "r q s36 a a";
        QTest::newRow("asked again, the step between the asks") << "r s36 q a a";
        QTest::newRow("a dump no request waits for is taken whole") << "s36 p";
        QTest::newRow("a request never answered keeps nothing for a later dump") << "r s36 t p";
        QTest::newRow("the next request's answer after one lost") << "r s36 x t r s34 a";
        QTest::newRow("a program sent after the request stays, with the step after it") << "r e s34 a";
        QTest::newRow("a program sent between two requests") << "r s36 r e a a";
    }

    void screenEndsAsTheInstrument()
    {
        QFETCH(QString, script);
        startRow();
        for (const QString &token : script.split(u' ')) {
            play(token);
            if (QTest::currentTestFailed())
                return;
        }
        const QByteArray &screen = Declaration_Module::EVL_EDIT.Data();
        for (int i = 0; i < instrument.size(); ++i)
            QVERIFY2(screen.at(i) == instrument.at(i),
                     qPrintable(QStringLiteral("byte %1: screen %2, instrument %3")
                                    .arg(i).arg(quint8(screen.at(i))).arg(quint8(instrument.at(i)))));
        // The knobs show it too.
        QCOMPARE(Ror_2_Module::Par(kResonance)->xValue, qint64(quint8(instrument.at(kResonance))));
        QCOMPARE(Ror_2_Module::Par(kCutoff)->xValue,
                 qint64(quint8(instrument.at(kCutoff)) + 256 * quint8(instrument.at(kCutoffHigh))));
    }

    // What the answer is asked for takes it with the steps put back: here the copy into the
    // library's buffer ("Copy Edit Buffer"), as a write or a save would take it.
    void followUpTakesTheStepsPutBack()
    {
        startRow();
        const auto wired = SysexHooks::copyToLibraryBuffer;
        QByteArray copied;
        SysexHooks::copyToLibraryBuffer = [&copied](const QByteArray &record) { copied = record; };
        ZUV_MIDI_Module::req_DUMP_toCOPY();
        QVERIFY(WindowFixture::singleSendsTold());
        owed.push_back(instrument);
        play(QStringLiteral("s36"));
        play(QStringLiteral("a"));
        SysexHooks::copyToLibraryBuffer = wired;
        QCOMPARE(copied, instrument);
    }

    // What an answer would have undone goes out again after it (values are absolute: the
    // instrument holds it already); an answer that undoes nothing sends nothing.
    void keptStepsGoOutAgainAfterTheAnswer()
    {
        startRow();
        play(QStringLiteral("r"));
        play(QStringLiteral("s36"));
        const int value = quint8(instrument.at(kResonance));
        loop->clearSent();
        play(QStringLiteral("a"));
        QCOMPARE(WindowFixture::sentOnceTold(loop), nrpnMessages(kResonance, value).join());

        play(QStringLiteral("r"));
        loop->clearSent();
        play(QStringLiteral("a"));
        QCOMPARE(WindowFixture::sentOnceTold(loop), QByteArray());
    }
};

RIR5_QTEST(EditBufferAnswerTest)
#include "EditBufferAnswer_qtest.moc"
