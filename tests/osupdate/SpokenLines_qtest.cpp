// Speech mode hears the OS update window's two lines: both, in the order they were set, when the
// JACK server ran late (the cause, then what may have happened), and the stop's cause and how many
// bytes went when the output refuses a packet.
#include "ManualClock.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiTestSupport.h"
#include "osupdate/ui/M_UP.h"
#include "speech/SpeechRecorder.h"
#include "widgets/StatusLine.h"
#include "widgets/WidgetHooks.h"
#include "support/QtTestMain.h"

#include <QtTest>

class SpokenLinesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackTransport> loop;
    ManualClock *clock = nullptr;

private slots:
    void init()
    {
        loop = MidiTest::freshMidi({QStringLiteral("RIR5:KBD/KNOB")}, {QStringLiteral("RIR5:SOUND")});
        MidiTest::openOutput(*loop);
        MIDI_Module::MIDI_OUT_STRING = QStringLiteral("RIR5:SOUND");
        M_UP::clockMaker = [this] {
            auto c = std::make_unique<ManualClock>();
            clock = c.get();
            return std::unique_ptr<OsUpdateClock>(std::move(c));
        };
        // Speech mode on, wired as the editor wires it: each new status line text to TalkNow.
        SpeechRecorder::install(true);
        WidgetHooks::statusSaid = [](const QString &text) { Module_V_I_M::TalkNow(text); };
    }
    void cleanup()
    {
        WidgetHooks::statusSaid = [](const QString &) {};
        Module_V_I_M::reset();
    }

    void whatStopsOrSpoilsTheUpdateIsHeard_data()
    {
        QTest::addColumn<bool>("late"); // the server runs late; else the output refuses a packet
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("ran late") << true
                                  << QStringList{QStringLiteral("The JACK server ran late: run the update again."),
                                                 QStringLiteral("A piece of the update may have been cut on its way (a JACK xrun).")};
        QTest::newRow("refused") << false << QStringList{QStringLiteral("Update stopped: the MIDI output did not take the data.")};
    }
    void whatStopsOrSpoilsTheUpdateIsHeard()
    {
        QFETCH(bool, late);
        QFETCH(QStringList, heard);
        QByteArray file(1, char(0xF0));
        for (int i = 1; i < 99; ++i)
            file.append(char((i * 5) & 0x7F));
        file.append(char(0xF7));
        QObject::connect(loop.get(), &LoopbackTransport::transmitted, this, [this, late] {
            if (loop->sent().size() != 10)
                return;
            if (late)
                loop->runLate();
            else
                loop->setSendFails(true);
        });
        M_UP up(QList<QByteArray>{file});
        up.show();
        QTest::keyClick(&up, Qt::Key_Return);
        clock->advance(500 + 34 + 1000);
        // Speech takes each line from the event loop a short delay after it was set: wait until
        // the lines (and, on a stop, the bar's count after them) are there, however late a loaded
        // machine runs that delay.
        const qsizetype expected = heard.size() + (late ? 0 : 1);
        QTRY_VERIFY_WITH_TIMEOUT(SpeechRecorder::texts().indexOf(heard.first()) >= 0
                                     && SpeechRecorder::texts().size()
                                            >= SpeechRecorder::texts().indexOf(heard.first()) + expected,
                                 5000);
        QCOMPARE(up.Stat()->text(), heard.first());
        // Every line, in the order it was set, with nothing between them.
        const qsizetype at = SpeechRecorder::texts().indexOf(heard.first());
        QVERIFY2(at >= 0, qPrintable(SpeechRecorder::texts().join(QLatin1Char('|'))));
        QCOMPARE(SpeechRecorder::texts().mid(at, heard.size()), heard);
        // A stop is heard with how far the update went, as the bar shows it.
        if (!late) {
            QVERIFY(up.progressText().startsWith(QStringLiteral("Stopped after ")));
            QCOMPARE(SpeechRecorder::texts().value(at + 1), up.progressText());
        }
    }
};

RIR5_QTEST(SpokenLinesTest)
#include "SpokenLines_qtest.moc"
