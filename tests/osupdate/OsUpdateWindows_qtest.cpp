// The OS update's two windows with real keys and clicks: the chooser refuses what is not SysEx
// or is the instrument's own data and hands a good file to the transmit window, which sends it
// on a hand-driven clock through the loopback port and closes itself, or stops and says so when
// the output refuses a packet; Return starts, Escape presses nothing.
#include "ManualClock.h"
#include "midi/MidiTestSupport.h"
#include "osupdate/ui/ADOSUP.h"
#include "osupdate/ui/M_UP.h"
#include "siminstrument/SimInstrument.h"
#include "sysex/FileDialogs.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZZZZZ.h"
#include "support/TestSupport.h"
#include "support/WholeText.h"
#include "widgets/WidgetHooks.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

QByteArray update100()
{
    QByteArray m(1, char(0xF0));
    for (int i = 1; i < 99; ++i)
        m.append(char((i * 5) & 0x7F));
    m.append(char(0xF7));
    return m;
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    static const QString dir = TestSupport::makeTempDir(QStringLiteral("osupdate"));
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

template <typename T>
T *topModal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

// Runs `step` inside the next modal loop that opens.
void insideNextModal(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

void saveShot(QWidget *w, const QString &name)
{
    w->grab().save(TestSupport::outputDir() + QLatin1Char('/') + name);
}

} // namespace

class OsUpdateWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackTransport> loop;
    ScriptedFileDialogs dialogs;
    ScriptedQuestionBox questions;
    ManualClock *clock = nullptr;

private slots:
    void init()
    {
        loop = MidiTest::freshMidi({QStringLiteral("RIR5:KBD/KNOB")}, {QStringLiteral("RIR5:SOUND")});
        MidiTest::openOutput(*loop);
        MIDI_Module::MIDI_OUT_STRING = QStringLiteral("RIR5:SOUND");
        dialogs.clear();
        questions.clear();
        FileDialogsHost::set(&dialogs);
        ZZZZZ::setQuestionBox(&questions);
        M_UP::clockMaker = [this] {
            auto c = std::make_unique<ManualClock>();
            clock = c.get();
            return std::unique_ptr<OsUpdateClock>(std::move(c));
        };
    }

    void cleanup()
    {
        FileDialogsHost::set(nullptr);
        ZZZZZ::setQuestionBox(nullptr);
    }

    void goodFileIsSentWholeAndTheWindowClosesItself()
    {
        const QByteArray file = update100();
        dialogs.push(writeFile(QStringLiteral("good.syx"), file));
        QString status;
        bool cancelHidden = false, startEnabled = true;
        QByteArray before500, at500, atEnd;
        qint64 closedAt = -1;
        bool escapeKeptItOpen = false;
        insideNextModal([&] {
            ADOSUP *chooser = topModal<ADOSUP>();
            if (!chooser)
                return;
            saveShot(chooser, QStringLiteral("osupdate-chooser.png"));
            insideNextModal([&] {
                M_UP *up = topModal<M_UP>();
                if (!up)
                    return;
                saveShot(up, QStringLiteral("osupdate-transmit-ready.png"));
                QTest::keyClick(up->StartCom(), Qt::Key_Escape);
                escapeKeptItOpen = up->isVisible() && up->Stat()->text() == QLatin1String("---");
                QTest::keyClick(up->StartCom(), Qt::Key_Return);
                status = up->Stat()->text();
                cancelHidden = up->PushButton1()->isHidden();
                startEnabled = up->StartCom()->isEnabled();
                clock->advance(499);
                before500 = loop->sentBytes();
                clock->advance(1);
                at500 = loop->sentBytes();
                clock->advance(10000);
                saveShot(up, QStringLiteral("osupdate-transmit-pausing.png"));
                // A close asked for during the pause waits for its end.
                up->close();
                const bool stayed = up->isVisible();
                while (up->isVisible() && clock->now() < 60000)
                    clock->advance(1);
                closedAt = stayed ? clock->now() : -1;
                atEnd = loop->sentBytes();
            });
            QTest::mouseClick(chooser->PushBut(ADOSUP::FileButton), Qt::LeftButton);
        });
        OsUpdater::show(nullptr);
        QVERIFY(escapeKeptItOpen);
        QCOMPARE(status, QStringLiteral("Transmitting OS... DO NOT TURN OFF POWER! "));
        QVERIFY(cancelHidden);
        QVERIFY(!startEnabled);
        QVERIFY(before500.isEmpty());
        // The first 3-byte piece at 500 ms, the rest 1 ms apart.
        QCOMPARE(at500, file.left(3));
        QCOMPARE(atEnd, file);
        QCOMPARE(MIDI_Module::SYSEXSTR, file);
        // The close asked for during the pause took effect when the pause ended.
        QCOMPARE(closedAt, 500 + 34 + 30000);
        QVERIFY(!topModal<QWidget>());
    }

    void untouchedTransmitWindowClosesByItselfAfterTheFollowUp()
    {
        M_UP up(QList<QByteArray>{update100()});
        up.show();
        QTest::mouseClick(up.StartCom(), Qt::LeftButton);
        clock->advance(40533);
        QVERIFY(up.isVisible());
        clock->advance(1);
        QVERIFY(!up.isVisible());
        QCOMPARE(loop->sentBytes(), update100());
    }

    void closingBeforeTheSendSendsNothing_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("Cancel before Start") << false;
        QTest::newRow("close box within 500 ms of Start") << true;
    }
    void closingBeforeTheSendSendsNothing()
    {
        QFETCH(bool, started);
        M_UP up(QList<QByteArray>{update100()});
        up.show();
        if (started) {
            QTest::keyClick(&up, Qt::Key_Return);
            clock->advance(499);
            up.close();
        } else {
            QTest::mouseClick(up.PushButton1(), Qt::LeftButton);
        }
        QVERIFY(!up.isVisible());
        clock->advance(60000);
        QVERIFY(loop->sent().isEmpty());
        QVERIFY(!MIDI_Module::portHeld());
    }

    void badFilesAreRefusedAndTheChooserStays_data()
    {
        const QString notSysex = QStringLiteral("This file is not a valid SysEx file. Nothing was sent.");
        const QString data = QStringLiteral(
            "This file holds RIR-5 data (programs, settings or play lists), not an OS update. Nothing was sent.");
        QByteArray bank;
        for (int p = 0; p < 16; ++p)
            bank += SimInstrument::programDump(0, p, SimInstrument::initialProgram(0, p));
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("one byte") << QByteArray(1, char(0xF0)) << QStringList{notSysex};
        QTest::newRow("byte 90 inside a message") << QByteArray::fromHex("F0105A903C40F7") << QStringList{notSysex};
        QTest::newRow("truncated") << QByteArray::fromHex("F0105A7F0001") << QStringList{notSysex};
        QTest::newRow("a bank of 16 program dumps") << bank << QStringList{data};
        QTest::newRow("globals and play lists")
            << SimInstrument().globalDump() + SimInstrument().playListDump() << QStringList{data};
        QTest::newRow("empty") << QByteArray() << QStringList{QStringLiteral("This file is empty. Nothing was sent.")};
    }
    void badFilesAreRefusedAndTheChooserStays()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, notices);
        MIDI_Module::SYSEXSTR = "earlier";
        dialogs.push(writeFile(QStringLiteral("bad.syx"), file));
        dialogs.push(QString()); // the second try is cancelled
        bool stayedAfterBad = false, stayedAfterCancel = false, keysPressedNothing = false;
        insideNextModal([&] {
            ADOSUP *chooser = topModal<ADOSUP>();
            if (!chooser)
                return;
            QTest::mouseClick(chooser->PushBut(ADOSUP::FileButton), Qt::LeftButton);
            stayedAfterBad = chooser->isVisible() && !topModal<M_UP>();
            QTest::mouseClick(chooser->PushBut(ADOSUP::FileButton), Qt::LeftButton);
            stayedAfterCancel = chooser->isVisible();
            chooser->PushBut(ADOSUP::FileButton)->setFocus();
            QTest::keyClick(chooser->PushBut(ADOSUP::FileButton), Qt::Key_Return);
            QTest::keyClick(chooser->PushBut(ADOSUP::FileButton), Qt::Key_Escape);
            keysPressedNothing = chooser->isVisible() && dialogs.shown().size() == 2;
            QTest::mouseClick(chooser->PushButton1(), Qt::LeftButton);
        });
        OsUpdater::show(nullptr);
        QVERIFY(stayedAfterBad);
        QVERIFY(stayedAfterCancel);
        QVERIFY(keysPressedNothing);
        QCOMPARE(questions.notices(), notices);
        QCOMPARE(MIDI_Module::SYSEXSTR, QByteArray("earlier"));
        QVERIFY(loop->sent().isEmpty());
        QCOMPARE(dialogs.shown().value(0).filter.contains(QStringLiteral("syx")), true);
    }

    void withoutAnOutputTheWindowSaysSoAndCanBeClosed()
    {
        loop->closeOutput();
        M_UP up(QList<QByteArray>{update100()});
        up.show();
        QTest::keyClick(&up, Qt::Key_Return);
        clock->advance(500);
        QCOMPARE(up.Stat()->text(), QStringLiteral("Update stopped: no MIDI output is open."));
        QCOMPARE(up.progressText(), QStringLiteral("Stopped after 0 of 100 bytes"));
        QVERIFY(up.PushButton1()->isVisible());
        QTest::mouseClick(up.PushButton1(), Qt::LeftButton);
        QVERIFY(!up.isVisible());
    }

    // The output stops taking packets half-way: the update stops there, says how much went and
    // never claims it was sent; nothing more goes out and Close ends the window.
    void aPacketTheOutputRefusesStopsTheUpdateAndSaysHowFarItCame()
    {
        const QByteArray file = update100();
        QObject::connect(loop.get(), &LoopbackTransport::transmitted, [this] {
            if (loop->sent().size() == 10)
                loop->setSendFails(true);
        });
        M_UP up(QList<QByteArray>{file});
        QStringList shown;
        QObject::connect(&up.run(), &OsUpdateRun::progress, [&] { shown << up.progressText(); });
        QObject::connect(&up.run(), &OsUpdateRun::stateChanged, [&] { shown << up.progressText(); });
        up.show();
        QTest::keyClick(&up, Qt::Key_Return);
        clock->advance(500 + 10);
        QCOMPARE(up.run().state(), OsUpdateRun::State::Failed);
        QCOMPARE(up.Stat()->text(), QStringLiteral("Update stopped: the MIDI output did not take the data."));
        QCOMPARE(up.progressText(), QStringLiteral("Stopped after 30 of 100 bytes"));
        QVERIFY(up.PushButton1()->isVisible());
        QCOMPARE(up.PushButton1()->text(), QStringLiteral("Close"));
        saveShot(&up, QStringLiteral("osupdate-transmit-stopped.png"));
        clock->advance(60000);
        QVERIFY(up.isVisible());
        QCOMPARE(loop->sentBytes(), file.left(30));
        for (const QString &text : shown)
            QVERIFY2(!text.startsWith(QStringLiteral("Sent.")) && text != QStringLiteral("Done"), qPrintable(text));
        QVERIFY(!MIDI_Module::portHeld());
        QTest::mouseClick(up.PushButton1(), Qt::LeftButton);
        QVERIFY(!up.isVisible());
    }

    // The JACK server ran late while the update went: the window says a piece may have been cut
    // and that the update must be run again, nothing is sent again, and it stays after the pause
    // with Close instead of closing itself.
    void anUpdateTheServerRanLateUnderSaysSoAndStays()
    {
        const QByteArray file = update100();
        QObject::connect(loop.get(), &LoopbackTransport::transmitted, [this] {
            if (loop->sent().size() == 10)
                loop->runLate();
        });
        M_UP up(QList<QByteArray>{file});
        up.show();
        QTest::keyClick(&up, Qt::Key_Return);
        clock->advance(500 + 34 + 1000);
        QCOMPARE(up.run().state(), OsUpdateRun::State::Pausing);
        QCOMPARE(up.Stat()->text(), QStringLiteral("The JACK server ran late: run the update again."));
        QCOMPARE(up.Stat11()->text(), QStringLiteral("A piece of the update may have been cut on its way (a JACK xrun)."));
        clock->advance(60000);
        QVERIFY(up.isVisible());
        QCOMPARE(up.progressText(), QStringLiteral("Sent: a piece may have been cut"));
        QCOMPARE(loop->sentBytes(), file);
        QVERIFY(!MIDI_Module::portHeld());
        QVERIFY(up.PushButton1()->isVisible());
        QCOMPARE(up.PushButton1()->text(), QStringLiteral("Close"));
        saveShot(&up, QStringLiteral("osupdate-transmit-ranlate.png"));
        QTest::mouseClick(up.PushButton1(), Qt::LeftButton);
        QVERIFY(!up.isVisible());
    }

    // Every text of the transmit window stands whole in it as laid out: the status line, the note
    // under it and the progress line on its bar, in each state that says something of its own,
    // with a file of a million bytes where the progress line counts them.
    void everyTextStandsWhole_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("bytes");
        QTest::newRow("sending") << QStringLiteral("sending") << 100;
        QTest::newRow("no output") << QStringLiteral("no output") << 1048576;
        QTest::newRow("output refuses") << QStringLiteral("output refuses") << 1048576;
        QTest::newRow("ran late") << QStringLiteral("ran late") << 100;
    }
    void everyTextStandsWhole()
    {
        QFETCH(QString, state);
        QFETCH(int, bytes);
        QByteArray file(bytes, char(0x11));
        file[0] = char(0xF0);
        file[bytes - 1] = char(0xF7);
        if (state == QLatin1String("no output"))
            loop->closeOutput();
        QObject::connect(loop.get(), &LoopbackTransport::transmitted, [this, state] {
            if (loop->sent().size() == 10 && state == QLatin1String("output refuses"))
                loop->setSendFails(true);
            if (loop->sent().size() == 10 && state == QLatin1String("ran late"))
                loop->runLate();
        });
        M_UP up(QList<QByteArray>{file});
        QStringList said;
        WidgetHooks::statusSaid = [&said](const QString &text) { said << text; };
        up.show();
        QTest::keyClick(&up, Qt::Key_Return);
        clock->advance(state == QLatin1String("ran late") ? 60000 : 510);
        WidgetHooks::statusSaid = [](const QString &) {};
        QVERIFY2(said.contains(up.Stat()->text()), qPrintable(said.join(QLatin1Char('|'))));
        QStringList faults{WholeText::fault(*up.Stat()), WholeText::fault(*up.Stat11()), WholeText::fault(*up.Stat1()),
                           WholeText::fault(up, up.progressBar(), up.progressText(), Qt::AlignCenter)};
        if (up.Stat()->geometry().intersects(up.progressBar()))
            faults << QStringLiteral("the status line runs into the progress bar");
        saveShot(&up, QStringLiteral("osupdate-transmit-%1.png").arg(state).replace(QLatin1Char(' '), QLatin1Char('-')));
        for (const QString &fault : faults)
            QVERIFY2(fault.isEmpty(), qPrintable(state + QStringLiteral(": ") + fault));
        QVERIFY2(!up.progressText().isEmpty(), qPrintable(state));
        if (up.PushButton1()->isVisible())
            QTest::mouseClick(up.PushButton1(), Qt::LeftButton);
    }
};

RIR5_QTEST(OsUpdateWindows)
#include "OsUpdateWindows_qtest.moc"
