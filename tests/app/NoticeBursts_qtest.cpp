// One box for a burst of one event, in the running editor, offscreen, with real keys: while a
// notice says an event, the same event told again joins that box (counted, with its latest
// words) instead of opening a box over it; the telling that joined returns once the box is
// answered, as its opener does; an event told after the answer opens a box of its own. Both of
// the editor's notice boxes (Services::tellUser's and ZZZZZ::Notice's) keep one list.
#include "AppWiring.h"
#include "mainwindow/WindowFixture.h"

#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "midi/N_o_t_e_s.h"
#include "phantom/FileH.h"
#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

class NoticeBurstsTest : public QObject
{
    Q_OBJECT

    // Each box as it shows: its text then, and the largest number up at once.
    struct Shown {
        QStringList texts;
        int mostAtOnce = 0;
    };

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;
    std::unique_ptr<QObject> scope; // the watches of one test: none outlives it
    Shown shown;

    static QList<QMessageBox *> visibleBoxes()
    {
        QList<QMessageBox *> boxes;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                boxes << box;
        }
        return boxes;
    }

    // Answers every box up, the top one first; the top one's text.
    static QString answerAll()
    {
        QString top;
        while (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (top.isEmpty())
                top = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
        return top;
    }

    // Runs `step` from the event loop that runs once `ready` holds (a box's own among them).
    void whenReady(std::function<bool()> ready, std::function<void()> step)
    {
        auto *watch = new QTimer(scope.get());
        QObject::connect(watch, &QTimer::timeout, watch, [watch, ready = std::move(ready), step = std::move(step)] {
            if (!ready())
                return;
            watch->stop();
            step();
        });
        watch->start(5);
    }

    // Records each box as it shows (each box shows once).
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched)) {
            shown.texts << static_cast<QMessageBox *>(watched)->text();
            shown.mostAtOnce = std::max(shown.mostAtOnce, int(visibleBoxes().size()));
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("app-notice-bursts")).toLocal8Bit());
        AppWiring::connectAll();
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        FileH::makePhC();
        w = &WindowFixture::freshWindow();
        w->Event_Open();
    }

    void init()
    {
        scope = std::make_unique<QObject>();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        loop->clearSent();
        shown = {};
        qApp->installEventFilter(this);
    }

    void cleanup()
    {
        qApp->removeEventFilter(this);
        scope.reset();
        loop->setLost(QString());
        N_o_t_e_s::reset();
        QTRY_COMPARE(visibleBoxes().size(), qsizetype(0));
    }

    // The instrument's port goes and comes again 20 times, 10 ms apart, while the first loss's
    // box is open: that one box says it, counted; Return answers it and none is left. The port
    // going once more after the answer opens a box of its own.
    void aBurstOfOneLossOpensOneBoxThatCountsIt()
    {
        const QString lost = QStringLiteral("The MIDI port RIR-5 In has gone: the RIR-5 is OFF-LINE and nothing more is sent.");
        int flaps = 0;
        QString answered;
        auto *flap = new QTimer(scope.get());
        connect(flap, &QTimer::timeout, this, [&] {
            // Gone at each even tick, back at each odd one.
            if (flaps % 2 == 0)
                loop->setLost(lost);
            else
                loop->setLost(QString());
            if (++flaps == 40)
                flap->stop();
        });
        whenReady([&] { return flaps == 40 && !visibleBoxes().isEmpty(); }, [&] {
            QTest::qWait(50); // any box still to come comes meanwhile
            // The counted box, for a reviewer to look at.
            if (QWidget *top = QApplication::activeModalWidget())
                top->grab().save(TestSupport::outputDir() + QStringLiteral("/notice_burst_counted.png"));
            answered = answerAll();
        });
        flap->start(5);
        QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 10000);
        QTRY_COMPARE(visibleBoxes().size(), qsizetype(0));
        QCOMPARE(shown.texts.size(), qsizetype(1));
        QCOMPARE(shown.mostAtOnce, 1);
        QCOMPARE(answered, lost + QStringLiteral(" (20 times)"));

        // Told after the answer: a box of its own, its words as they are.
        QString later;
        whenReady([] { return !visibleBoxes().isEmpty(); }, [&] {
            later = visibleBoxes().constFirst()->text();
            QTest::keyClick(visibleBoxes().constFirst(), Qt::Key_Return);
        });
        loop->setLost(lost);
        QTRY_COMPARE(later, lost);
        QCOMPARE(shown.texts.size(), qsizetype(2));
    }

    // Ctrl+T pressed three times while the instrument's port is gone (each failure told as the
    // output tells it, after the keys): one "The program was not sent" box, counted, and nothing
    // of the program went out.
    void ctrlTPressedThriceWhileThePortIsGoneSaysItOnce()
    {
        const QString lost = QStringLiteral("The MIDI port RIR-5 In has gone: the RIR-5 is OFF-LINE and nothing more is sent.");
        // The loss's own box said and answered first.
        whenReady([] { return !visibleBoxes().isEmpty(); },
                  [] { QTest::keyClick(visibleBoxes().constFirst(), Qt::Key_Return); });
        loop->setLost(lost);
        QTRY_COMPARE(shown.texts.size(), qsizetype(1));
        QTRY_COMPARE(visibleBoxes().size(), qsizetype(0));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        loop->clearSent();

        QString answered;
        whenReady([] { return !visibleBoxes().isEmpty(); }, [&] {
            QTest::qWait(100); // any box still to come comes meanwhile
            answered = answerAll();
        });
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 10000);
        QTRY_COMPARE(visibleBoxes().size(), qsizetype(0));
        QCOMPARE(shown.texts.size(), qsizetype(2));
        QCOMPARE(shown.mostAtOnce, 1);
        QVERIFY2(answered.startsWith(QStringLiteral("The program was not sent: ")), qPrintable(answered));
        QVERIFY2(answered.endsWith(QStringLiteral(" (3 times)")), qPrintable(answered));
        QCOMPARE(loop->sent(), QList<QByteArray>());
    }

    // Tellings while the first one's box is open, through either notice box: those of its event
    // join it (the box shows the latest words and the count), any other opens a box of its own;
    // each telling returns once its box is answered, so what follows a joined telling still comes
    // after the answer.
    void theSameEventJoinsTheOpenBox_data()
    {
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("boxes"); // the text of each box as it is answered, the last opened first
        const QString sent = QStringLiteral("The program was not sent: ");
        const QString gone = QStringLiteral("The MIDI port %1 has gone: the RIR-5 is OFF-LINE and nothing more is sent.");
        QTest::newRow("the same words") << QStringList{sent + QStringLiteral("no MIDI output is open."),
                                                       sent + QStringLiteral("no MIDI output is open."),
                                                       sent + QStringLiteral("no MIDI output is open.")}
                                        << QStringList{sent + QStringLiteral("no MIDI output is open. (3 times)")};
        QTest::newRow("the same event, its cause now")
            << QStringList{sent + QStringLiteral("no MIDI output is open."), sent + QStringLiteral("the JACK server stopped.")}
            << QStringList{sent + QStringLiteral("the JACK server stopped. (2 times)")};
        QTest::newRow("two ports") << QStringList{gone.arg(QStringLiteral("RIR5:SOUND")), gone.arg(QStringLiteral("RIR5-01:SOUND")),
                                                  gone.arg(QStringLiteral("RIR5:SOUND"))}
                                   << QStringList{gone.arg(QStringLiteral("RIR5-01:SOUND")),
                                                  gone.arg(QStringLiteral("RIR5:SOUND")) + QStringLiteral(" (2 times)")};
        QTest::newRow("no event named, other words")
            << QStringList{QStringLiteral("Couldn't create a MIDI Client...\nNo JACK server is running."),
                           QStringLiteral("Couldn't create a MIDI Client...\nThe JACK server does not answer.")}
            << QStringList{QStringLiteral("Couldn't create a MIDI Client...\nThe JACK server does not answer."),
                           QStringLiteral("Couldn't create a MIDI Client...\nNo JACK server is running.")};
    }
    void theSameEventJoinsTheOpenBox()
    {
        QFETCH(QStringList, told);
        QFETCH(QStringList, boxes);
        QStringList order; // each telling's return, and each answer, as they come
        QStringList answered;
        // Told one after the other, each from the event loop running then (the box open before it).
        for (int i = 0; i < told.size(); ++i) {
            QTimer::singleShot(20 * (i + 1), scope.get(), [&, i] {
                // Every second one through ZZZZZ::Notice's box, the others through Services::tellUser's.
                if (i % 2 == 0)
                    Services::tellUser(told.at(i));
                else
                    ZZZZZ::Notice(told.at(i));
                order << QStringLiteral("returned %1").arg(i);
            });
        }
        // Once every telling was made, the top box is answered, one at a time.
        auto *answer = new QTimer(scope.get());
        connect(answer, &QTimer::timeout, this, [&] {
            QMessageBox *top = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!top)
                return;
            answered << top->text();
            order << QStringLiteral("answered %1").arg(answered.size() - 1);
            QTest::keyClick(top, Qt::Key_Return);
        });
        answer->start(20 * told.size() + 100);
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), told.size() + boxes.size(), 10000);
        QCOMPARE(answered, boxes);
        QCOMPARE(shown.texts.size(), boxes.size());
        // Nothing returned before the first answer.
        QVERIFY2(order.constFirst().startsWith(QStringLiteral("answered")), qPrintable(order.join(u',')));
    }
};

RIR5_QTEST(NoticeBurstsTest)
#include "NoticeBursts_qtest.moc"
