// The commands of the main window's menu bar, chosen by item name through the real menus:
// what reaches the instrument and what happens to the edit program.
#include "WindowFixture.h"

#include "core/Extra_FunctionsModule.h"
#include "core/Services.h"
#include "menus/ui/Menus.h"
#include "midi/LoopbackTransport.h"
#include "midi/Module_MIDI.h"
#include "support/TestSupport.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "sysex/ui/M_REC.h"
#include "support/QtTestMain.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// Chooses the item of that name (and Index) in the bar the window shows, as a click does.
bool choose(EditX::Window &w, const QString &name, int index = -1)
{
    // A window that does not become active ends the call with false before the item is looked up.
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        return false;
    // Members of a menu array share one name and differ by Index; the default of -1 looks the item
    // up by name alone.
    MenuItem *item = index < 0 ? Menus::item(&w, name) : Menus::item(&w, name, index);
    QAction *action = item ? Menus::action(*item) : nullptr;
    // Qt ignores trigger() on a disabled action, so returning false here makes the caller fail at
    // the choice itself and not at a later, less telling comparison.
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

} // namespace

// Each test takes a fresh window, puts known values into the shared edit program where it needs
// them, clears the loopback's record and chooses an item through choose(). It then compares the
// program, the knobs or the recorded messages. The edit program and the loopback are shared by the
// tests, so a test must set the values it relies on and not count on those left by an earlier one.
class MainWindowCommandsTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
    }

    void receiveBankU2AsksForItsFirstProgram()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        loop->clearSent();
        // Index counts from 0, so 1 is the bank titled USER 2, and the same 1 appears as the bank
        // byte in the request expected below.
        QVERIFY(choose(w, QStringLiteral("ReceiveBankProgramBank"), 1));
        QPointer<M_REC> window = M_REC::instance();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->SType->text(), QStringLiteral("Receive Program Bank USER 2"));
        // The record is searched, not compared whole, so other messages may stand beside the
        // request.
        QTRY_VERIFY(loop->sent().contains(QByteArray::fromHex("F0105A050100F7")));
        window->close();
        // The QPointer turns null once the window object is destroyed, so this waits for its
        // deletion and not merely for it to be hidden.
        QTRY_VERIFY(window.isNull());
        // No reply was injected for the request, so its follow-up is cleared before the next test.
        ZUV_MIDI_Module::clearFollowUps();
    }

    void currentProgramGoesOutAndIsAskedFor()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        loop->clearSent();
        QVERIFY(choose(w, QStringLiteral("MIDITransmitCurrentProgram")));
        // The window's own first request may still be on its way: the dump is the last out.
        QTRY_VERIFY(!loop->sent().isEmpty() && loop->sent().last().size() == 4693);
        QCOMPARE(TestSupport::hex(loop->sent().last().left(4)), QStringLiteral("F0 10 5A 03"));

        // Asking for the edit buffer sends the bare request.
        QVERIFY(choose(w, QStringLiteral("MIDIReceiveCurrentProgram")));
        // The dump is still in the record, so the last entry is polled until the five-byte request
        // has taken its place.
        QTRY_COMPARE(TestSupport::hex(loop->sent().last()), QStringLiteral("F0 10 5A 06 F7"));
        ZUV_MIDI_Module::clearFollowUps();
    }

    void initializeProgramShowsAndSendsTheBlankProgram()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        // Makes the edit program differ from the blank one; otherwise the comparison after the
        // command would pass even if it did nothing.
        edit.SetParVoiceChange(95, 99);
        QVL_PROGRAM blank;
        blank.INITIALIZE();
        QVERIFY(edit.Data() != blank.Data());
        loop->clearSent();
        QVERIFY(choose(w, QStringLiteral("EditInitializeProgram")));
        QCOMPARE(edit.Data(), blank.Data());
        QCOMPARE(Ror_2_Module::Par(95)->xValue, qint64(blank.byteAt(95)));
        // A single message of 4693 bytes shows that the program leaves as one dump, not as a
        // change for each parameter.
        QTRY_COMPARE(loop->sent().size(), 1);
        QTRY_COMPARE(loop->sent().first().size(), 4693);
    }

    void copyArpThenPasteArpTakesTheArpeggiatorBack()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QVL_PROGRAM &program = Declaration_Module::EVL_EDIT;
        // An arpeggiator parameter of the catalogue (panel section 15).
        qint64 arp = -1;
        // Takes the first match. Numbers without a parameter give null and are skipped, and Max
        // must exceed Min because the test needs two different values.
        for (qint64 n = 0; n < 4096 && arp < 0; ++n) {
            const QvLVirCont *d = Ror_2_Module::Par(n);
            if (d && d->Section == 15 && d->Max > d->Min)
                arp = n;
        }
        QVERIFY(arp >= 0);
        const QvLVirCont &d = *Ror_2_Module::Par(arp);
        program.SetParVoiceChange(arp, d.Min);
        QVERIFY(choose(w, QStringLiteral("EditCopyArp")));
        QVERIFY(Extra_FunctionsModule::Copy_OK_GRP[15]);
        QCOMPARE(Extra_FunctionsModule::Copy_Group[15].Data(), program.Data());

        // The copy holds Min, so moving the program to Max makes the paste visible: the byte and
        // the knob must both return to Min.
        program.SetParVoiceChange(arp, d.Max);
        loop->clearSent();
        QVERIFY(choose(w, QStringLiteral("EditPasteArp")));
        QCOMPARE(qint64(program.byteAt(arp)), d.Min);
        QCOMPARE(Ror_2_Module::Par(arp)->xValue, d.Min);
        QVERIFY(!loop->sent().isEmpty());
    }

    // Qt Test calls this function first and then runs the test of the same name once for each row.
    // The rows hold more than on/off switches: arp octave steps from 1 to 2, while clock divide at
    // 7 and arp repeat at 3 wrap to 0.
    void voiceAndArpeggiatorItemsStepTheirSwitch_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("effect") << "VoiceEffect" << 42 << 0 << 1;
        QTest::newRow("reverb") << "VoiceReverb" << 50 << 1 << 0;
        QTest::newRow("osc 1") << "VoiceOSC1" << 13 << 0 << 1;
        QTest::newRow("noise") << "VoiceNoise" << 19 << 0 << 1;
        QTest::newRow("bandpass") << "VoiceBANDPASS" << 37 << 0 << 1;
        QTest::newRow("unison") << "VoiceUnison" << 97 << 1 << 0;
        QTest::newRow("portamento is glide on") << "VoicePortamento" << 31 << 0 << 1;
        QTest::newRow("clock divide wraps") << "SequencerClockDivide" << 158 << 7 << 0;
        QTest::newRow("arp octave") << "SequencerArpOctave" << 185 << 1 << 2;
        QTest::newRow("arp repeat wraps") << "SequencerArpRepeat" << 186 << 3 << 0;
        QTest::newRow("arp mode") << "SequencerArpMode" << 184 << 2 << 3;
        QTest::newRow("arp relatch") << "SequencerArpRelatch" << 187 << 0 << 1;
    }

    void voiceAndArpeggiatorItemsStepTheirSwitch()
    {
        QFETCH(QString, item);
        QFETCH(int, parameter);
        QFETCH(int, from);
        QFETCH(int, to);
        EditX::Window &w = WindowFixture::freshWindow();
        QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        // The stored byte and the knob start from the same value, so the step begins at the row's
        // "from" whichever of them the command reads.
        edit.SetParVoiceChange(parameter, from);
        Ror_2_Module::Par(parameter)->setValue(from, false);
        loop->clearSent();
        QVERIFY(choose(w, item));
        QCOMPARE(int(edit.byteAt(parameter)), to);
        // The change goes out as the NRPN of that parameter.
        const QByteArray nrpn = QByteArray::fromHex("B063") + char(parameter >> 7) + QByteArray::fromHex("B062")
                                + char(parameter & 0x7F) + QByteArray::fromHex("B006") + char(to >> 7)
                                + QByteArray::fromHex("B026") + char(to & 0x7F);
        // For clock divide, 158 = 1 * 128 + 30 and the new value is 0, which gives B0 63 01 B0 62
        // 1E B0 06 00 B0 26 00.
        QTRY_VERIFY2(loop->sentBytes().contains(nrpn), qPrintable(TestSupport::hex(loop->sentBytes())));
    }

    void copyAndPasteSequencer()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        // The copy is taken while this voice byte is 10. It becomes 20 before the paste, so a
        // paste that brought back the whole program would show 10.
        edit.SetParVoiceChange(95, 10);
        const quint8 step = edit.byteAt(270);
        QVERIFY(choose(w, QStringLiteral("EditCopySequencer")));
        // The cast wraps at 256, so the byte differs from the copied one even near the top: 255 +
        // 5 becomes 4.
        edit.setByte(270, quint8(step + 5));
        edit.SetParVoiceChange(95, 20);
        loop->clearSent();
        QVERIFY(choose(w, QStringLiteral("EditPasteSequencer")));
        // The sequencer bytes come back; the voice stays as it is now; the program is sent.
        QCOMPARE(edit.byteAt(270), step);
        QCOMPARE(int(edit.byteAt(95)), 20);
        QTRY_COMPARE(loop->sent().size(), 1);
        QTRY_COMPARE(loop->sent().first().size(), 4693);
    }
};

RIR5_QTEST(MainWindowCommandsTest)
#include "MainWindowCommands_qtest.moc"
