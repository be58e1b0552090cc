// The File, Edit and MIDI commands of the main window's menu bar, chosen through the real menus:
// what reaches the instrument and what happens to the edit program.
#include "WindowFixture.h"

#include "core/Extra_FunctionsModule.h"
#include "core/Services.h"
#include "midi/LoopbackTransport.h"
#include "midi/Module_MIDI.h"
#include "support/TestSupport.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "sysex/ui/M_REC.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

QMenu *menuNamed(QWidget *parent, const QString &title)
{
    for (QMenu *m : parent->findChildren<QMenu *>()) {
        if (m->title() == title)
            return m;
    }
    return nullptr;
}

QAction *itemNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QStringList texts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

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

    void menusStandInTheirOrder()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QStringList titles;
        for (QAction *a : w.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles.mid(0, 3), (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("MIDI")}));
        QMenu *midi = menuNamed(w.menuBar(), QStringLiteral("MIDI"));
        QVERIFY(midi);
        QCOMPARE(texts(midi),
                 (QStringList{QStringLiteral("MIDI Setup"), QStringLiteral("-"), QStringLiteral("Receive Current Program"),
                              QStringLiteral("Transmit Current Program"), QStringLiteral("-"), QStringLiteral("Receive Bank"),
                              QStringLiteral("-"), QStringLiteral("Debug Window")}));
        QMenu *receive = menuNamed(midi, QStringLiteral("Receive Bank"));
        QVERIFY(receive);
        const QStringList banks = texts(receive);
        QCOMPARE(banks.size(), 20);
        QCOMPARE(banks.at(4), QStringLiteral("Program Bank U-1"));
        QCOMPARE(banks.at(13), QStringLiteral("Program Bank U-A"));
        QCOMPARE(banks.at(19), QStringLiteral("Program Bank U-G"));
    }

    void receiveBankU2AsksForItsFirstProgram()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        loop->clearSent();
        QMenu *receive = menuNamed(menuNamed(w.menuBar(), QStringLiteral("MIDI")), QStringLiteral("Receive Bank"));
        itemNamed(receive, QStringLiteral("Program Bank U-2"))->trigger();
        QPointer<M_REC> window = M_REC::instance();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->SType->text(), QStringLiteral("Receive Program Bank USER 2"));
        QVERIFY(!loop->sent().isEmpty());
        QCOMPARE(TestSupport::hex(loop->sent().first()), QStringLiteral("F0 10 5A 05 01 00 F7"));
        window->close();
        QTRY_VERIFY(window.isNull());
        ZUV_MIDI_Module::clearFollowUps();
    }

    void currentProgramGoesOutAndIsAskedFor()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QMenu *midi = menuNamed(w.menuBar(), QStringLiteral("MIDI"));
        loop->clearSent();
        itemNamed(midi, QStringLiteral("Transmit Current Program"))->trigger();
        QCOMPARE(loop->sent().size(), 1);
        QCOMPARE(loop->sent().first().size(), 4693);
        QCOMPARE(TestSupport::hex(loop->sent().first().left(4)), QStringLiteral("F0 10 5A 03"));

        // Asking for the edit buffer sends the bare request.
        itemNamed(midi, QStringLiteral("Receive Current Program"))->trigger();
        QVERIFY(!loop->sent().isEmpty());
        QCOMPARE(TestSupport::hex(loop->sent().last()), QStringLiteral("F0 10 5A 06 F7"));
        ZUV_MIDI_Module::clearFollowUps();
    }

    void initializeProgramShowsAndSendsTheBlankProgram()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        edit.SetParVoiceChange(95, 99);
        QVL_PROGRAM blank;
        blank.INITIALIZE();
        QVERIFY(edit.Data() != blank.Data());
        loop->clearSent();
        itemNamed(menuNamed(w.menuBar(), QStringLiteral("Edit")), QStringLiteral("Initialize Program"))->trigger();
        QCOMPARE(edit.Data(), blank.Data());
        QCOMPARE(Ror_2_Module::Par(95)->xValue, qint64(blank.byteAt(95)));
        QCOMPARE(loop->sent().size(), 1);
        QCOMPARE(loop->sent().first().size(), 4693);
    }

    void copyArpThenPasteArpTakesTheArpeggiatorBack()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QMenu *edit = menuNamed(w.menuBar(), QStringLiteral("Edit"));
        QVL_PROGRAM &program = Declaration_Module::EVL_EDIT;
        // An arpeggiator parameter of the catalogue (panel section 15).
        qint64 arp = -1;
        for (qint64 n = 0; n < 4096 && arp < 0; ++n) {
            const QvLVirCont *d = Ror_2_Module::Par(n);
            if (d && d->Section == 15 && d->Max > d->Min)
                arp = n;
        }
        QVERIFY(arp >= 0);
        const QvLVirCont &d = *Ror_2_Module::Par(arp);
        program.SetParVoiceChange(arp, d.Min);
        itemNamed(edit, QStringLiteral("Copy Arp"))->trigger();
        QVERIFY(Extra_FunctionsModule::Copy_OK_GRP[15]);
        QCOMPARE(Extra_FunctionsModule::Copy_Group[15].Data(), program.Data());

        program.SetParVoiceChange(arp, d.Max);
        loop->clearSent();
        itemNamed(edit, QStringLiteral("Paste Arp"))->trigger();
        QCOMPARE(qint64(program.byteAt(arp)), d.Min);
        QCOMPARE(Ror_2_Module::Par(arp)->xValue, d.Min);
        QVERIFY(!loop->sent().isEmpty());
    }

    void voiceAndArpeggiatorItemsStepTheirSwitch_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("effect") << "Voice" << "EFFECT" << 42 << 0 << 1;
        QTest::newRow("reverb") << "Voice" << "REVERB" << 50 << 1 << 0;
        QTest::newRow("osc 1") << "Voice" << "OSC 1" << 13 << 0 << 1;
        QTest::newRow("noise") << "Voice" << "NOISE" << 19 << 0 << 1;
        QTest::newRow("bandpass") << "Voice" << "BANDPASS" << 37 << 0 << 1;
        QTest::newRow("unison") << "Voice" << "UNISON" << 97 << 1 << 0;
        QTest::newRow("portamento is glide on") << "Voice" << "PORTAMENTO" << 31 << 0 << 1;
        QTest::newRow("clock divide wraps") << "Sequencer" << "Clock Divide" << 158 << 7 << 0;
        QTest::newRow("arp octave") << "Sequencer" << "Arp Octave" << 185 << 1 << 2;
        QTest::newRow("arp repeat wraps") << "Sequencer" << "Arp Repeat" << 186 << 3 << 0;
        QTest::newRow("arp mode") << "Sequencer" << "Arp Mode" << 184 << 2 << 3;
        QTest::newRow("arp relatch") << "Sequencer" << "Arp Relatch" << 187 << 0 << 1;
    }

    void voiceAndArpeggiatorItemsStepTheirSwitch()
    {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(int, parameter);
        QFETCH(int, from);
        QFETCH(int, to);
        EditX::Window &w = WindowFixture::freshWindow();
        QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        edit.SetParVoiceChange(parameter, from);
        Ror_2_Module::Par(parameter)->setValue(from, false);
        loop->clearSent();
        QAction *action = itemNamed(menuNamed(w.menuBar(), menu), item);
        QVERIFY(action);
        action->trigger();
        QCOMPARE(int(edit.byteAt(parameter)), to);
        // The change goes out as the NRPN of that parameter.
        const QByteArray nrpn = QByteArray::fromHex("B063") + char(parameter >> 7) + QByteArray::fromHex("B062")
                                + char(parameter & 0x7F) + QByteArray::fromHex("B006") + char(to >> 7)
                                + QByteArray::fromHex("B026") + char(to & 0x7F);
        QVERIFY2(loop->sentBytes().contains(nrpn), qPrintable(TestSupport::hex(loop->sentBytes())));
    }

    void copyAndPasteSequencer()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QMenu *seq = menuNamed(w.menuBar(), QStringLiteral("Sequencer"));
        QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        edit.SetParVoiceChange(95, 10);
        const quint8 step = edit.byteAt(270);
        itemNamed(seq, QStringLiteral("Copy Sequencer"))->trigger();
        edit.setByte(270, quint8(step + 5));
        edit.SetParVoiceChange(95, 20);
        loop->clearSent();
        itemNamed(seq, QStringLiteral("Paste Sequencer"))->trigger();
        // The sequencer bytes come back; the voice stays as it is now; the program is sent.
        QCOMPARE(edit.byteAt(270), step);
        QCOMPARE(int(edit.byteAt(95)), 20);
        QCOMPARE(loop->sent().size(), 1);
        QCOMPARE(loop->sent().first().size(), 4693);
    }
};

QTEST_MAIN(MainWindowCommandsTest)
#include "MainWindowCommands_qtest.moc"
