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
};

QTEST_MAIN(MainWindowCommandsTest)
#include "MainWindowCommands_qtest.moc"
