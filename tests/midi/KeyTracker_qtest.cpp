// Computer-keyboard notes with real key events: the note off is the note that was played.
#include "midi/Key_Piano_Module.h"
#include "midi/Key_Play_Module.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/ui/KeyTracker.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest>

namespace {

// A window whose key-down handler passes keys to note play, as the editor's windows do.
class NoteWindow : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!Key_Piano_Module::isShortcut(e->text()))
            QWidget::keyPressEvent(e);
    }
};

} // namespace

class KeyTrackerTest : public QObject
{
    Q_OBJECT

private slots:
    void holdingZPressingPAndReleasingZEndsTheNotePlayed()
    {
        LoopbackTransport loop;
        loop.setDestinations({QStringLiteral("RIR5:SOUND")});
        loop.destinations();
        loop.openOutputAt(0);
        MIDI_Module::setTransport(&loop);
        Key_Piano_Module::octave = 36;
        Key_Piano_Module::MIDIVolume = 100;
        KeyTracker::install();
        NoteWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyPress(&w, Qt::Key_Z, Qt::NoModifier);
        QTest::keyPress(&w, Qt::Key_P, Qt::NoModifier);
        QTest::keyRelease(&w, Qt::Key_Z, Qt::NoModifier);
        QTest::keyRelease(&w, Qt::Key_P, Qt::NoModifier);
        QCOMPARE(loop.sent(), (QList<QByteArray>{QByteArray::fromHex("902464"), QByteArray::fromHex("802464")}));
        // Losing the focus releases held keys.
        QTest::keyPress(&w, Qt::Key_X, Qt::NoModifier);
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(loop.sent().back(), QByteArray::fromHex("803264"));
        MIDI_Module::setTransport(nullptr);
    }
};

RIR5_QTEST(KeyTrackerTest)
#include "KeyTracker_qtest.moc"
