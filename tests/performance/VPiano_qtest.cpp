// The "V-Piano" window, played with real mouse and key events and checked at the bytes that
// reach the loopback port: keys, wheels, the shared slider of channel, velocity and octave, the
// notes shown from the instrument, and the window's life (hidden on close, reopened by "Piano").
#include "editor/PanelHooks.h"
#include "globals/GlobalStore.h"
#include "midi/MidiTestSupport.h"
#include "performance/ui/GrandPiano_Class.h"
#include "performance/ui/ParameterP.h"
#include "performance/ui/PerformanceUi.h"
#include "performance/ui/VPiano.h"
#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

namespace {

// Where the slider draws its thumb, in the slider's coordinates.
QRect thumbRect(const QSlider *s)
{
    // QSlider::initStyleOption is protected, so the style option is filled by hand from the
    // slider's public state. The result is only right while these fields match what the slider
    // itself uses for drawing.
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.tickPosition = s->tickPosition();
    opt.tickInterval = s->tickInterval();
    // This is the rule for a horizontal slider, the kind passed here: the direction flips when
    // exactly one of inverted appearance and right-to-left layout applies.
    opt.upsideDown = s->invertedAppearance() != (s->layoutDirection() == Qt::RightToLeft);
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}

// Centre of key k's white area (or its black key in the black band).
QPoint keyAt(qint64 key, bool black = false)
{
    // An octave is 126 pixels wide, seven white keys of 18. Key 14 is octave 1, key 2 within it,
    // so its white centre is 126 + 27 = 153. The zeros in the tables stand at keys of the other
    // colour, so the flag must match the key. Height 30 lies in the black band, 80 below it.
    const int octave = int(key / 12);
    static const int whiteCentre[12] = {9, 0, 27, 0, 45, 63, 0, 81, 0, 99, 0, 117};
    static const int blackCentre[12] = {0, 16, 0, 37, 0, 0, 70, 0, 89, 0, 109, 0};
    const int k = int(key % 12);
    return black ? QPoint(octave * 126 + blackCentre[k], 30) : QPoint(octave * 126 + whiteCentre[k], 80);
}

} // namespace

// All slots share the one V-Piano window and loopback port that initTestCase() sets up, so init()
// puts channel, velocity, octave and width back before each. Mouse and key events go in at the
// widgets and are checked as bytes at the port; in the other direction, injected bytes are checked
// in KON, the piano's table of lit keys.
class VPianoTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackTransport> loop;
    // Borrowed from VPiano::instance(); the tests never delete it.
    VPiano *w = nullptr;

    QString sent() const { return TestSupport::hex(loop->sentBytes()); }
    GrandPiano_Class *piano() const { return w->GrandP(); }

private slots:
    void initTestCase()
    {
        loop = MidiTest::freshMidi({QStringLiteral("RIR-5 Out")}, {QStringLiteral("RIR-5 In")});
        MidiTest::openOutput(*loop);
        loop->sources();
        QVERIFY(loop->openInputAt(MidiTransport::Input::Instrument, 0));
        PanelHooks::editorsListMenu = [](const QString &) {};
        PerformanceUi::install();
        // Installing the hooks must not make the window; only the command below does.
        QVERIFY(!VPiano::exists());
        // The panel's "Piano" command opens the window the first time.
        PanelHooks::editorsListMenu(QStringLiteral("Piano"));
        QVERIFY(VPiano::exists());
        w = VPiano::instance();
        QVERIFY(w->isVisible());
        QVERIFY(Key_Piano_Module::VPiano_Win);
        QCOMPARE(w->windowTitle(), QStringLiteral("V-Piano"));
        QCOMPARE(w->size(), QSize(VPiano::DesignWidth, VPiano::FixedHeight));
        // The label shows Transp in octaves: 36 / 12 = 3.
        QCOMPARE(w->LabOct()->text(), QStringLiteral(" Oct + 3"));
    }

    void init()
    {
        // MIDI_CH counts from 0, so this is channel 1 and notes start with status 90.
        Key_Piano_Module::MIDI_CH = 0;
        Key_Piano_Module::MIDIVolume = 100;
        // Transp is added to the key index to get the note: key 0 plays note 36, hex 24.
        w->Transp = 36;
        w->resize(VPiano::DesignWidth, VPiano::FixedHeight);
        loop->clearSent();
    }

    void hitZones_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("key");
        // The rows sit in pairs on either side of a border. C sharp covers x 10 to 21 down to y
        // 62; one pixel lower the white key has its full width, so the same x gives C.
        QTest::newRow("C sharp begins left of its picture") << 10 << 62 << 1;
        QTest::newRow("white band below it") << 10 << 63 << 0;
        QTest::newRow("left of C sharp") << 9 << 10 << 0;
        QTest::newRow("C sharp right edge") << 21 << 10 << 1;
        QTest::newRow("D after it") << 22 << 10 << 2;
        QTest::newRow("between black keys") << 50 << 10 << 4;
        QTest::newRow("F below the gap") << 60 << 10 << 5;
        QTest::newRow("B at the octave's end") << 125 << 40 << 11;
        QTest::newRow("next C") << 126 << 40 << 12;
        // 809 is 6 * 126 + 53: octave 6, and 53 / 18 gives the third white key, E, so 6 * 12 + 4 =
        // 76.
        QTest::newRow("last key at 810") << 809 << 10 << 76;
    }

    void hitZones()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, key);
        QCOMPARE(piano()->PianoZone(x, y), qint64(key));
    }

    void leftmostKeyPlaysAndReleases()
    {
        QTest::mousePress(piano(), Qt::LeftButton, {}, QPoint(5, 80));
        // Note-on for note 36 (24) with velocity 100 (64). The release below is a note-off with
        // velocity 0.
        QCOMPARE(sent(), QStringLiteral("90 24 64"));
        QCOMPARE(w->Stat()->text(), QStringLiteral("Play Chn: 1 Key: C3 Vel: 100"));
        QVERIFY(piano()->KON[0]);
        QTest::mouseRelease(piano(), Qt::LeftButton, {}, QPoint(5, 80));
        QCOMPARE(sent(), QStringLiteral("90 24 64 80 24 00"));
        QVERIFY(!piano()->KON[0]);
        QVERIFY(w->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/vpiano.png")));
    }

    void dragKeepsEveryKeyUntilTheRelease()
    {
        QTest::mousePress(piano(), Qt::LeftButton, {}, keyAt(0));
        QTest::mouseMove(piano(), keyAt(2));
        QTest::mouseMove(piano(), keyAt(1, true));
        QTest::mouseMove(piano(), keyAt(1, true) + QPoint(0, 50)); // same x: nothing
        QTest::mouseMove(piano(), QPoint(keyAt(2).x(), 200));     // off the keyboard: nothing
        QVERIFY(piano()->KON[0] && piano()->KON[1] && piano()->KON[2]);
        QImage held = w->grab().toImage();
        QVERIFY(held.save(TestSupport::outputDir() + QStringLiteral("/vpiano-held.png")));
        // The button goes up below the keyboard, and still every key held by the drag must be let
        // go.
        QTest::mouseRelease(piano(), Qt::LeftButton, {}, QPoint(keyAt(2).x(), 200));
        // The note-ons come in the order played, C, D, C sharp; the note-offs come in ascending
        // key order.
        QCOMPARE(sent(), QStringLiteral("90 24 64 90 26 64 90 25 64 80 24 00 80 25 00 80 26 00"));
    }

    // A key lit by the instrument is drawn released by the next mouse release, but the mouse
    // did not play it, so its note is not cut.
    void incomingNotesLightKeysAndAreNotCutByTheMouse()
    {
        // 3C is note 60, and 60 - 36 lights key 24.
        loop->inject(MidiTransport::Input::Instrument, QByteArray::fromHex("903C40"));
        QVERIFY(piano()->KON[24]);
        loop->inject(MidiTransport::Input::Instrument, QByteArray::fromHex("913E40")); // other channel
        QVERIFY(!piano()->KON[26]);
        loop->clearSent();
        QTest::mouseClick(piano(), Qt::LeftButton, {}, keyAt(0));
        // Only the clicked key's own note-on and note-off go out, with no note-off for note 60.
        QCOMPARE(sent(), QStringLiteral("90 24 64 80 24 00"));
        QVERIFY(!piano()->KON[24]);
        // With Transp 72, note 60 would be key -12, left of the keyboard. It must light nothing,
        // and not be folded onto some other key.
        w->Transp = 72;
        loop->inject(MidiTransport::Input::Instrument, QByteArray::fromHex("903C40"));
        QVERIFY(!piano()->KON[24] && !piano()->KON[0]);
    }

    void noteOffFollowsItsNoteOnsChannel()
    {
        QTest::mousePress(piano(), Qt::LeftButton, {}, keyAt(0));
        Key_Piano_Module::MIDI_CH = 5; // the global settings move the channel meanwhile
        QTest::mouseRelease(piano(), Qt::LeftButton, {}, keyAt(0));
        // The note-off keeps status 80 although MIDI_CH is now 5. On the new channel the
        // instrument would go on sounding the old note.
        QCOMPARE(sent(), QStringLiteral("90 24 64 80 24 00"));
        // The channel chosen in the MIDI setup window: sent on the old channel, then used.
        Key_Piano_Module::MIDI_CH = 0;
        loop->clearSent();
        Global_Module::SetMidiChan(16);
        // The setup counts channels from 1, so 16 goes out as hex 10. The notes after it use the
        // zero-based channel 15, hence 9F and 8F.
        QCOMPARE(sent(), QStringLiteral("B0 63 20 B0 62 02 B0 06 00 B0 26 10"));
        loop->clearSent();
        QTest::mouseClick(piano(), Qt::LeftButton, {}, keyAt(0));
        QCOMPARE(sent(), QStringLiteral("9F 24 64 8F 24 00"));
    }

    void wheels()
    {
        ParameterP *pitch = w->WheelC11();
        QCOMPARE(pitch->Value, qint64(64));
        QCOMPARE(pitch->size(), QSize(18, 90));
        QTest::mousePress(pitch, Qt::LeftButton, {}, QPoint(9, 50));
        // Pressing alone moves nothing, even away from the thumb's centre.
        QCOMPARE(sent(), QString());
        // The wheel follows the pointer's height, not the distance dragged. The expected values
        // fit 127 - int((y - 10) * 127 / 70): y 10 gives 127, and y 45 gives 127 - 63 = 64.
        QTest::mouseMove(pitch, QPoint(9, 10));
        QTest::mouseMove(pitch, QPoint(9, 45));
        QTest::mouseMove(pitch, QPoint(8, 45)); // same value: nothing more
        QCOMPARE(w->Stat()->text(), QStringLiteral("Pitch: 64"));
        QTest::mouseRelease(pitch, Qt::LeftButton, {}, QPoint(9, 45));
        // The third message comes from the release, which returns the pitch wheel to 64 and sends
        // it even though the value is already 64.
        QCOMPARE(sent(), QStringLiteral("E0 00 7F E0 00 40 E0 00 40"));
        QCOMPARE(pitch->Value, qint64(64));

        // The worked example of the wheel: only 71 values are reachable by dragging.
        ParameterP *mod = w->ModC11();
        loop->clearSent();
        QTest::mousePress(mod, Qt::LeftButton, {}, QPoint(9, 80));
        // By the same formula 11 gives 126, 46 gives 62, 79 gives 2 and 80 gives 0. 200 is held at
        // the lower end and gives 0 again, so five moves send only four messages.
        const int ys[] = {11, 46, 79, 80, 200};
        for (int y : ys)
            QTest::mouseMove(mod, QPoint(9, y));
        QTest::mouseRelease(mod, Qt::LeftButton, {}, QPoint(9, 200));
        QCOMPARE(sent(), QStringLiteral("B0 01 7E B0 01 3E B0 01 02 B0 01 00"));
        QCOMPARE(mod->Value, qint64(0)); // the modulation wheel stays where it was let go
        QCOMPARE(w->Stat()->text(), QStringLiteral("Modul: 0"));

        // A slot no taller than its thumb has no travel: no division by zero, every drag is Max.
        ParameterP flat(ParameterP::KindModulation, 0, 127);
        // The height of 20 leaves no room for the thumb to move, which is why Range must come out
        // as 0.
        flat.setFixedSize(18, 20);
        flat.SetMinMax(0, 127);
        QCOMPARE(flat.Range, 0.0f);
        QCOMPARE(flat.thumbTop(), 0.0f);
        QSignalSpy changed(&flat, &ParameterP::ValueChanged);
        flat.show();
        QTest::mousePress(&flat, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(&flat, QPoint(5, 15));
        QCOMPARE(flat.Value, qint64(127));
        // The press emits nothing; the single signal belongs to the move.
        QCOMPARE(changed.count(), 1);
    }

    void sharedSliderEditsChannelVelocityAndOctave()
    {
        // One slider serves three labels: a click on a label shows it with that label's range and
        // value, and leaving it hides it again.
        QSlider *s = w->Slid();
        QVERIFY(!s->isVisible());
        QTest::mouseClick(w->MIDIbox(), Qt::LeftButton);
        QVERIFY(s->isVisible());
        // The slider works on the zero-based channel, 0 to 15; the label adds one, so nine steps
        // from 0 give MIDI_CH 9 and "Chn. 10".
        QCOMPARE(s->maximum(), 15);
        QCOMPARE(s->value(), 0);
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(s, Qt::Key_Right);
        QCOMPARE(w->MIDIbox()->text(), QStringLiteral("Chn. 10"));
        QCOMPARE(Key_Piano_Module::MIDI_CH, 9);
        // The event is sent by hand, since no real pointer moves off the slider in the test.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(s, &leave);
        QVERIFY(!s->isVisible());

        QTest::mouseClick(w->LabVol(), Qt::LeftButton);
        QCOMPARE(s->value(), 100);
        // Home goes to the slider's minimum. That must not be 0, because MIDI treats a note-on
        // with velocity 0 as a note-off.
        QTest::keyClick(s, Qt::Key_Home);
        QCOMPARE(Key_Piano_Module::MIDIVolume, 1); // a note keeps a velocity of at least 1
        QCOMPARE(w->LabVol()->text(), QStringLiteral("Vel.1"));

        QTest::mouseClick(w->LabOct(), Qt::LeftButton);
        // The octave runs from 0 to 6, and each step moves Transp by 12, up to 72.
        QCOMPARE(s->maximum(), 6);
        QCOMPARE(s->value(), 3);
        QTest::keyClick(s, Qt::Key_Home);
        QCOMPARE(w->LabOct()->text(), QStringLiteral(" Oct + 0"));
        loop->clearSent();
        QTest::mouseClick(piano(), Qt::LeftButton, {}, keyAt(0));
        // The settings made above still hold: channel 10 gives 99 and 89, velocity 1 gives 01, and
        // octave 0 makes the first key note 0.
        QCOMPARE(sent(), QStringLiteral("99 00 01 89 00 00"));
        QTest::keyClick(s, Qt::Key_End);
        QCOMPARE(w->Transp, qint64(72));
        loop->clearSent();
        // Key 56 with Transp 72 would be note 128, one above MIDI's highest, 127. Sent as it is,
        // hex 80 would be read as a status byte.
        QTest::mouseClick(piano(), Qt::LeftButton, {}, keyAt(56, true));
        QCOMPARE(sent(), QString()); // note 128 does not exist
        // Hides the slider, so that later tests do not start with it open.
        QApplication::sendEvent(s, &leave);
    }

    // The velocity slider lies whole inside the window at every width, and its last value is
    // reached by dragging the thumb to the window's right edge, where it is then drawn.
    void velocitySliderWithinTheWindow_data()
    {
        QTest::addColumn<int>("width");
        // The cast makes the value's type match the column's declared int, which QtTest requires
        // of each row.
        QTest::newRow("narrowest") << int(VPiano::MinWidth);
        QTest::newRow("design") << int(VPiano::DesignWidth);
        QTest::newRow("1200") << 1200;
        QTest::newRow("widest") << int(VPiano::MaxWidth);
    }

    void velocitySliderWithinTheWindow()
    {
        QFETCH(int, width);
        w->resize(width, VPiano::FixedHeight);
        // The window system may apply a resize late, so this waits for the width before any
        // position is read.
        QTRY_COMPARE(w->width(), width);
        QSlider *s = w->Slid();
        QTest::mouseClick(w->LabVol(), Qt::LeftButton);
        QVERIFY(s->isVisible());
        QCOMPARE(s->value(), 100);
        const QString where = QStringLiteral("slider at %1..%2 in a window %3 wide")
                                  .arg(s->x()).arg(s->geometry().right()).arg(w->width());
        // The drag starts at the middle of the drawn thumb, because a press on the groove would
        // not take hold of it.
        const QPoint grip = thumbRect(s).center();
        // Only x comes from the window, its last pixel converted to the slider's coordinates; y
        // stays at the thumb's height.
        const QPoint edge(s->mapFrom(w, QPoint(w->width() - 1, 0)).x(), grip.y());
        QTest::mousePress(s, Qt::LeftButton, {}, grip);
        QTest::mouseMove(s, edge);
        QTest::mouseRelease(s, Qt::LeftButton, {}, edge);
        // Reaching 127 at the window's last pixel shows that the end of the slider's travel is not
        // cut off. The message carries the geometry, so a failure at one width can be understood
        // from the log.
        QVERIFY2(Key_Piano_Module::MIDIVolume == 127,
                 qPrintable(QStringLiteral("velocity %1 at the window's edge, %2").arg(Key_Piano_Module::MIDIVolume).arg(where)));
        QCOMPARE(w->LabVol()->text(), QStringLiteral("Vel.127"));
        QVERIFY2(w->rect().contains(s->geometry()), qPrintable(where));
        // thumbRect answers in the slider's coordinates, so the slider's position is added before
        // comparing with the window.
        QVERIFY(w->rect().contains(thumbRect(s).translated(s->pos())));
        QVERIFY(w->grab().toImage().save(TestSupport::outputDir()
                                         + QStringLiteral("/vpiano-velocity-%1.png").arg(width)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(s, &leave);
        QVERIFY(!s->isVisible());
    }

    void resizeCloseAndReopen()
    {
        w->resize(1200, VPiano::FixedHeight);
        // The keyboard takes up the extra width, while the labels keep their distance of 70 pixels
        // from the right edge: 1200 - 70 = 1130.
        QTRY_COMPARE(piano()->width(), 1054);
        QCOMPARE(w->MIDIbox()->x(), 1130);
        QCOMPARE(w->LabOct()->x(), 1130);
        QCOMPARE(w->Slid()->geometry().right(), w->LabOct()->geometry().right());
        QVERIFY(w->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/vpiano-1200.png")));

        // Typed keys stop at the window.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
        QApplication::sendEvent(w, &key);
        // An accepted key event is not passed on to a parent widget.
        QVERIFY(key.isAccepted());

        // A value other than the 36 set by init(), so that the check after reopening shows the
        // octave was kept.
        w->Transp = 24;
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(VPiano::exists());
        // Hex 30 is note 48, and 48 - 24 is key 24. It arrives while the window is hidden, so KON
        // must be kept up to date without the window being visible.
        loop->inject(MidiTransport::Input::Instrument, QByteArray::fromHex("903040"));
        PanelHooks::editorsListMenu(QStringLiteral("Piano"));
        QCOMPARE(VPiano::instance(), w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->Transp, qint64(24));
        QVERIFY(piano()->KON[24]); // notes that came while hidden are shown
    }
};

RIR5_QTEST(VPianoTest)
#include "VPiano_qtest.moc"
