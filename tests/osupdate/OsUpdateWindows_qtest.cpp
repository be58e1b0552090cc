// The OS update's two windows with real keys and clicks: the chooser refuses what is not SysEx
// and hands a good file to the transmit window, which sends it on a hand-driven clock through
// the loopback port and closes itself; Return starts, Escape presses nothing.
#include "ManualClock.h"
#include "midi/MidiTestSupport.h"
#include "osupdate/ui/ADOSUP.h"
#include "osupdate/ui/M_UP.h"
#include "sysex/FileDialogs.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/ZZZZZ.h"
#include "support/TestSupport.h"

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
        QCOMPARE(at500, file);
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
        QCOMPARE(loop->sent().size(), 1);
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
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("one byte") << QByteArray(1, char(0xF0));
        QTest::newRow("byte 90 inside a message") << QByteArray::fromHex("F0105A903C40F7");
        QTest::newRow("truncated") << QByteArray::fromHex("F0105A7F0001");
        QTest::newRow("empty") << QByteArray();
    }
    void badFilesAreRefusedAndTheChooserStays()
    {
        QFETCH(QByteArray, file);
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
        QCOMPARE(questions.notices(), QStringList{QStringLiteral("This file is not a valid SysEx file.")});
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
        QVERIFY(up.Stat()->text().contains(QStringLiteral("no MIDI output")));
        QVERIFY(up.PushButton1()->isVisible());
        QTest::mouseClick(up.PushButton1(), Qt::LeftButton);
        QVERIFY(!up.isVisible());
    }
};

QTEST_MAIN(OsUpdateWindows)
#include "OsUpdateWindows_qtest.moc"
