// The "X-Y Pad" window: opened by "Pad", hidden by the close box and by Exit, the pad file read
// once when the window is made and written by the quit only when it was made; a write the
// quit cannot make is named with the other stores and leaves the old file whole.
#include "core/App.h"
#include "core/Declaration_Module.h"
#include "core/Miscellenous.h"
#include "core/Services.h"
#include "editor/Group_Module.h"
#include "mainwindow/ModPop.h"
#include "menus/ui/Menus.h"
#include "params/Ror_2_Module.h"
#include "performance/PadRecord.h"
#include "performance/ui/MousePad.h"
#include "performance/ui/PadControl.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZZZZZ.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString padPath()
{
    return App::path_Preferences() + QStringLiteral("soundPadT.prfn");
}

void writePadFile(const QByteArray &bytes)
{
    QDir().mkpath(App::path_Preferences());
    QFile f(padPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readPadFile()
{
    QFile f(padPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Quits with "yes" and, when a store fails, "no" to quitting anyway; returns the failure text.
QString quit(bool &cancelled)
{
    QString failure;
    int asked = 0;
    Services::askYesNo = [&](const QString &q) {
        if (++asked == 2)
            failure = q;
        return asked == 1;
    };
    cancelled = Miscellenous::QuitApp();
    Miscellenous::QUITED = false;
    return failure;
}

} // namespace

class MousePadTest : public QObject
{
    Q_OBJECT

    ScriptedQuestionBox box{QuestionBox::Ok};

    static qint64 factoryLast() { return MousePad::instance()->PadC()->PadPC().PST_Factory_Size; }

private slots:
    void initTestCase()
    {
        Group_Module::set_Group_LTWH();
        Ror_2_Module::Load_P12_Parameters();
        Declaration_Module::EVL_EDIT.INITIALIZE();
        ZZZZZ::setQuestionBox(&box);
        // As the application wires them.
        ModPop::hooks().showPad = [] { MousePad::openFromCommand(); };
    }

    void init()
    {
        Services::resetToDefaults();
        Services::saveXYPad = [] { return MousePad::saveIfCreated(); };
        Services::saveAllData = [] { return true; };
        QFile::remove(padPath());
    }

    void cleanup() { MousePad::discard(); }

    void cleanupTestCase() { ZZZZZ::setQuestionBox(nullptr); }

    void neverOpenedLeavesThePadFileUntouched()
    {
        writePadFile("an earlier run's pad");
        bool cancelled = true;
        QCOMPARE(quit(cancelled), QString());
        QVERIFY(!cancelled);
        QVERIFY(!MousePad::exists());
        QCOMPARE(readPadFile(), QByteArray("an earlier run's pad"));
    }

    void storedPadIsAddedOnceAndWrittenBackAtQuit()
    {
        writePadFile(padRecord("Stored", "0002", "0003", "0004", "0005") + QByteArray(150, '\x33'));
        QVERIFY(!Declaration_Module::MousePad_ON);
        ModPop::EditorsListMenu(QStringLiteral("Pad"));
        QVERIFY(MousePad::exists());
        MousePad *w = MousePad::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(Declaration_Module::MousePad_ON);
        QCOMPARE(w->windowTitle(), QStringLiteral("X-Y Pad"));
        PadControl *pad = w->PadC();
        const qint64 presets = pad->PadPC().Size();
        QCOMPARE(presets, factoryLast() + 1);
        QCOMPARE(pad->Presets()->Caption, QStringLiteral("Stored"));
        QCOMPARE(w->GF_PADSET.size(), 250);
        QCOMPARE(w->GF_PADSET.mid(100), QByteArray(150, '\0')); // only the first record is taken
        QVERIFY(w->grab().save(TestSupport::outputDir() + QStringLiteral("/xypad-window.png")));

        // The close box hides; Exit too; "Pad" shows the same window without reading the file again.
        w->close();
        QVERIFY(!w->isVisible());
        ModPop::EditorsListMenu(QStringLiteral("Pad"));
        QCOMPARE(MousePad::instance(), w);
        QVERIFY(w->isVisible());
        QVERIFY(Menus::item(w, QStringLiteral("FileExit")));
        QVERIFY(Menus::choose(w, *Menus::item(w, QStringLiteral("FileExit"))));
        QVERIFY(!w->isVisible());
        ModPop::EditorsListMenu(QStringLiteral("Pad"));
        QCOMPARE(pad->PadPC().Size(), presets);

        pad->Set_Preset(1); // the user picks another pad; the quit keeps it
        w->hide();
        bool cancelled = true;
        QCOMPARE(quit(cancelled), QString());
        QVERIFY(!cancelled);
        const QByteArray file = readPadFile();
        QCOMPARE(file.size(), 100);
        QCOMPARE(file, pad->SavePad());
    }

    // A pad file cut short is not loaded, and kept as ".bad" so that the quit's write loses
    // nothing; the user is told once.
    void shortPadFileIsKeptAsideAndNotLoaded()
    {
        QStringList told;
        Services::tellUser = [&told](const QString &t) { told << t; };
        const QByteArray cut = padRecord("Stored", "0002", "0003", "0004", "0005").left(99);
        writePadFile(cut);
        MousePad::openFromCommand();
        PadControl *pad = MousePad::instance()->PadC();
        QCOMPARE(pad->PadPC().Size(), factoryLast());
        QCOMPARE(pad->Presets()->Caption, QStringLiteral("Effect"));
        QFile bad(padPath() + QStringLiteral(".bad"));
        QVERIFY(bad.open(QIODevice::ReadOnly));
        QCOMPARE(bad.readAll(), cut);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("soundPadT.prfn.bad")), qPrintable(told.first()));
        Services::tellUser = [](const QString &) {};
    }

    void keysGoToTheNotePlayer()
    {
        MousePad::openFromCommand();
        MousePad *w = MousePad::instance();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
        QApplication::sendEvent(w, &key);
        QVERIFY(key.isAccepted()); // taken whether or not it plays a note
    }

    // As root a read-only folder does not stop a write, so the quit runs in a child process
    // that gives up its privileges first.
    void failedWriteIsNamedAndTheOldFileSurvives()
    {
        const QByteArray earlier = padRecord("Earlier run", "0002", "0003", "0004", "0005");
        writePadFile(earlier);
        MousePad::openFromCommand();
        // A pad the user changed: the quit has something new to write (a file that already
        // holds the very bytes is not written again).
        MousePad::instance()->PadC()->Set_Preset(1);
        QVERIFY(MousePad::instance()->PadC()->SavePad() != earlier);
        const QString folder = App::path_Preferences();
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(10);
            bool cancelled = false;
            const QString failure = quit(cancelled);
            int code = 0;
            if (!cancelled)
                code |= 1;
            if (!failure.contains(QStringLiteral("X-Y pad (soundPadT.prfn)")) || !failure.contains(QStringLiteral("Quit anyway?")))
                code |= 2;
            ::_exit(code);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(readPadFile(), earlier);
    }
};

RIR5_QTEST(MousePadTest)
#include "MousePad_qtest.moc"
