// A close of the main window at any moment of the start: the splash's timers are driven step by
// step while the quit's question is open, and the question stays in front, is answered once, and
// Yes ends the program.
#include "AppWiring.h"
#include "support/TestSupport.h"
#include "mainwindow/WindowFixture.h"

#include "core/Miscellenous.h"
#include "phantom/FileH.h"
#include "prefs/ui/IntroCon.h"
#include "support/QtTestMain.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// One tick of a splash timer, as its time-out gives it.
void tick(QTimer *timer)
{
    QMetaObject::invokeMethod(timer, "timeout");
}

} // namespace

class SplashCloseTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;

private slots:
    void initTestCase()
    {
        // The stores this test reads and writes: in a folder of its own, not the shared test home,
        // where another test may just have left a damaged store (whose message would wait here).
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("splash-close")).toLocal8Bit());
        AppWiring::connectAll();
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        // The quit writes the phantom banks too: the collection the start makes.
        FileH::makePhC();
    }

    void aCloseAtEachStepOfTheSplashAsksOnceAndQuitsOnYes_data()
    {
        QTest::addColumn<int>("ticksBefore");
        // Before the first tick, after each of the six, and once the splash has closed.
        for (int t = 0; t <= IntroCon::EndTick + 1; ++t)
            QTest::addRow("after %d ticks", t) << t;
        QTest::addRow("after the splash closed") << -1;
    }

    void aCloseAtEachStepOfTheSplashAsksOnceAndQuitsOnYes()
    {
        QFETCH(int, ticksBefore);
        Miscellenous::QUITED = false;
        EditX::Window &w = WindowFixture::freshWindow();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QList<int> exits;
        EditX::hooks().exitApplication = [&exits](int code) { exits << code; };
        auto *intro = qobject_cast<IntroCon *>(w.IntroPanel());
        QVERIFY(intro);
        intro->g3 = 0;
        Splach_Support::ShowSplash();
        // The test gives the ticks itself.
        intro->TimerStart()->stop();
        const int total = IntroCon::EndTick + 1;
        const int before = ticksBefore < 0 ? total : ticksBefore;
        for (int t = 0; t < before; ++t)
            tick(intro->TimerStart());
        if (ticksBefore < 0)
            QTRY_VERIFY_WITH_TIMEOUT(!intro->isVisible() && !intro->TimerClose()->isActive(), 10000);

        QStringList asked;
        bool inFront = true;
        QString why;
        // While the question is open: the rest of the splash runs to its end, and the question
        // is still the window in front; then Yes.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                why = QStringLiteral("no question");
                return;
            }
            asked << box->text();
            box->setProperty("noted", true);
            intro->TimerStart()->stop();
            for (int t = before; t < total; ++t)
                tick(intro->TimerStart());
            if (!QTest::qWaitFor([&] { return !intro->TimerClose()->isActive() && !w.Timer1()->isActive(); }, 10000))
                why = QStringLiteral("the splash did not end");
            if (!QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 2000)) {
                inFront = false;
                why = QStringLiteral("the active window is %1").arg(QApplication::activeWindow()
                                                                          ? QApplication::activeWindow()->metaObject()->className()
                                                                          : "none");
            }
            if (!box->isVisible())
                inFront = false;
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        // A further question (there should be none) is noted and answered, so the test ends.
        QTimer further;
        connect(&further, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && !asked.isEmpty() && box->property("noted").isNull()) {
                box->setProperty("noted", true);
                asked << box->text();
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
            }
        });
        further.start(20);
        w.close();
        further.stop();
        QVERIFY2(inFront && why.isEmpty(), qPrintable(why));
        QCOMPARE(asked, QStringList{QStringLiteral("Are you sure you want to exit?")});
        QCOMPARE(exits, QList<int>{0});
        QVERIFY(Miscellenous::QUITED);
        EditX::hooks().exitApplication = nullptr;
    }
};

RIR5_QTEST(SplashCloseTest)
#include "SplashClose_qtest.moc"
