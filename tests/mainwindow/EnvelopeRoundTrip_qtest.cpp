// The envelope graph in the running editor: a drag goes out to the instrument as NRPN and shows
// on the panel's knob; an NRPN from the instrument moves the graph and is not echoed.
#include "WindowFixture.h"

#include "core/Declarations.h"
#include "editor/EditACon.h"
#include "editor/EnvClass.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "params/QvLVirCont.h"
#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QFile>
#include <QMimeData>

// Drives the envelope graph, the computer keyboard and the edit area's file drop with Qt events,
// then reads the outcome from the bytes the loopback recorded, the shared edit program EVL_EDIT
// and the graph's own points. The loopback is started once before the tests and keeps its record
// between them, so each test takes a fresh window and clears the record before the step it
// measures. Results that may arrive through the event loop are polled with the QTRY macros.
class EnvelopeRoundTripTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
    }

    void draggingEnv1AttackFullyRightSends254()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        Group_Module::ArrangeEdit(2); // the envelope section in view
        EnvClass *env = w.VOC()->EdP()->EnvA();
        QVERIFY(env->isVisible());
        // Starting from 0 gives the drag a value to change. The record is cleared after this, so
        // setup traffic cannot enter the exact byte comparison.
        Declaration_Module::EVL_EDIT.SetParVoiceChange(81, 0);
        loop->clearSent();

        const QPoint start = env->handleCentre(2);
        QTest::mousePress(env, Qt::LeftButton, {}, start);
        QVERIFY(env->isDragging());
        QTest::mouseMove(env, start + QPoint(300, 0));
        QTest::mouseRelease(env, Qt::LeftButton, {}, start + QPoint(300, 0));

        // Parameter 81 is hex 51 with a high part of 0. The value goes out in 7-bit halves: 254 =
        // 1 * 128 + 126, hence 01 and 7E. Comparing the whole record also fails if the release
        // sends the value again.
        QCOMPARE(TestSupport::hex(loop->sentBytes()), QStringLiteral("B0 63 00 B0 62 51 B0 06 01 B0 26 7E"));
        QCOMPARE(Ror_2_Module::Par(81)->xValue, qint64(254));
        QCOMPARE(Ror_2_Module::Par(81)->get_Caption(), QStringLiteral("254"));
        QCOMPARE(quint8(Declaration_Module::EVL_EDIT.Data().at(81)), quint8(254));
        // The graph's x runs at half the parameter: 254 / 2 = 127.
        QCOMPARE(env->valueX(2), 127);
    }

    void incomingSustainMovesThePlateauWithoutEcho()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        Group_Module::ArrangeEdit(2);
        EnvClass *env = w.VOC()->EdP()->EnvA();
        loop->clearSent();
        // Hex 55 is parameter 85, and the halves 00 and 40 make 0 * 128 + 64 = 64.
        const QList<QByteArray> nrpn85 = {QByteArray::fromHex("B06300"), QByteArray::fromHex("B06255"),
                                          QByteArray::fromHex("B00600"), QByteArray::fromHex("B02640")};
        for (const QByteArray &m : nrpn85)
            QVERIFY(loop->inject(MidiTransport::Input::Instrument, m));
        QCOMPARE(env->valueY(3), 64);
        QCOMPARE(env->valueY(4), 64);
        // One parameter sets the height of both points; moving just one would tilt the plateau.
        QCOMPARE(env->yy(4), env->yy(3));
        QCOMPARE(quint8(Declaration_Module::EVL_EDIT.Data().at(85)), quint8(64));
        QVERIFY(loop->sent().isEmpty());
    }

    void computerKeysPlayAndReleaseNotes()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        loop->clearSent();
        QTest::keyPress(&w, Qt::Key_Z);
        QTRY_COMPARE(loop->sent().size(), 1);
        const QByteArray on = loop->sent().first();
        QCOMPARE(quint8(on.at(0)) & 0xF0, 0x90);
        // In MIDI a note-on with velocity 0 means note-off, so the status byte alone does not
        // prove that a note started.
        QVERIFY(quint8(on.at(2)) > 0);
        QVERIFY(w.TimerNote()->isActive());
        QTest::keyRelease(&w, Qt::Key_Z);
        QTRY_COMPARE(loop->sent().size(), 2);
        const QByteArray off = loop->sent().last();
        QCOMPARE(off.at(1), on.at(1)); // the note that was played
        QVERIFY((quint8(off.at(0)) & 0xF0) == 0x80 || off.at(2) == 0);
        QTRY_VERIFY(!w.TimerNote()->isActive());
    }

    void droppedProgramFileBecomesTheEditProgram()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        Group_Module::ArrangeEdit(2);
        EditACon *area = w.VOC()->EdP();
        const QString dir = TestSupport::makeTempDir(QStringLiteral("drop"));
        QByteArray program = Declaration_Module::EVL_EDIT.Data();
        // Writing detaches this copy from the edit program's bytes, so the comparisons after the
        // drop cannot pass by themselves.
        program[81] = char(100);
        program[85] = char(20);
        // Qt sends a drop only after an accepted drag enter, so the helper stops at a refusal. Its
        // result tells of the enter alone; the drop's effect is checked afterwards.
        auto drop = [area](const QString &path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropEvent(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &dropEvent);
            return true;
        };
        // Another kind of file is not taken.
        QFile other(dir + QStringLiteral("/program.txt"));
        // The bytes are the same as in the accepted file, so the refusal must come from the name.
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(program);
        other.close();
        loop->clearSent();
        QVERIFY(!drop(other.fileName()));
        QVERIFY(loop->sent().isEmpty());

        QFile file(dir + QStringLiteral("/program.rir5_prog"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(program);
        file.close();
        QVERIFY(drop(file.fileName()));
        QCOMPARE(quint8(Declaration_Module::EVL_EDIT.Data().at(81)), quint8(100));
        // Parameter 100 is halved to x 50, while parameter 85 gives y unscaled.
        QCOMPARE(area->EnvA()->valueX(2), 50);
        QCOMPARE(area->EnvA()->valueY(4), 20);
        QTRY_VERIFY(!loop->sent().isEmpty());
        QVERIFY(loop->sent().first().startsWith(QByteArray::fromHex("F0105A")));
    }
};

RIR5_QTEST(EnvelopeRoundTripTest)
#include "EnvelopeRoundTrip_qtest.moc"
