// The splash at start in the real main window (timeline, first edit-buffer request, clicks, the
// indicators, a missing picture), the about panel (texts, OK, the two presses, the link), the
// credits scroller, and screenshots of both modes.
#include "PrefsWiring.h"
#include "core/App.h"
#include "core/Resources.h"
#include "mainwindow/TopFrame.h"
#include "mainwindow/WindowFixture.h"
#include "midi/MidiAsks.h"
#include "midi/ui/OnLineClass.h"
#include "prefs/ui/AboutTexts.h"
#include "prefs/ui/CreditClass.h"
#include "prefs/ui/IntroCon.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "support/TestSupport.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QtTest>

namespace {

const QByteArray kEditBufferRequest = QByteArray::fromHex("F0105A06F7");

// The rows [top, bottom] holding light (text) pixels of a frame within a band of rows.
std::pair<int, int> whiteRows(const QImage &img, int from, int to)
{
    int top = -1, bottom = -1;
    for (int y = qMax(0, from); y < qMin(img.height(), to); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y).lightness() > 100) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

struct StartRecord
{
    QList<qint64> requestTimes;
    bool visibleAfterClicks = false;
    QPoint onLine, lamp;
    QImage splashShot;
};

} // namespace

class SplashTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;

    // A fresh main window opened as at start; records when each edit-buffer request left.
    StartRecord startWindow(bool clickDuringSplash, bool aboutDuringSplash = false)
    {
        WindowFixture::prepareModel();
        delete EditX::instance();
        P3_FunctionsModule::resetState();
        // A start of its own: an earlier start's request, still unanswered here, is asked again by
        // the MIDI layer on its own (MidiAsks) and is no request of this start.
        MidiAsks::forget();
        PrefsWiring::connect();
        EditX::hooks().dumpRequest = [](int t, int a, int b) { ZUV_MIDI_Module::Dump_Request(t, a, b); };
        loop->clearSent();
        StartRecord r;
        QElapsedTimer clock;
        QMetaObject::Connection c = connect(loop, &LoopbackTransport::transmitted, this, [&](const QByteArray &m) {
            if (m == kEditBufferRequest)
                r.requestTimes << clock.elapsed();
        });
        clock.start();
        EditX::Window &w = EditX::EditX();
        w.show();
        QWidget *online = w.DSPL()->STAT_OnLine();
        QWidget *lamp = w.DSPL()->M_INDI();
        QWidget *panel = w.IntroPanel();
        if (!QTest::qWaitFor([panel] { return panel->isVisible(); }, 5000)) {
            disconnect(c);
            return r;
        }
        QTest::qWait(100);
        r.splashShot = w.grab().toImage();
        if (clickDuringSplash) {
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(3, 3));
            r.visibleAfterClicks = panel->isVisible();
        }
        if (aboutDuringSplash)
            Splach_Support::ShowAbout();
        // The splash ends with the first edit-buffer request (about 2.85 s in): wait for it, then keep
        // watching up to 4 s and at least 1.15 s past it, so a second request would be seen even
        // when a slow machine stretches the splash.
        if (!QTest::qWaitFor([&r] { return !r.requestTimes.isEmpty(); }, 15000)) {
            disconnect(c);
            return r;
        }
        const qint64 watchTo = qMax<qint64>(4000, r.requestTimes[0] + 1150);
        while (clock.elapsed() < watchTo)
            QTest::qWait(50);
        disconnect(c);
        r.onLine = online->pos();
        r.lamp = lamp->pos();
        return r;
    }

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
    }

    void startSplashLeadsToOneEditBufferRequest()
    {
        const StartRecord r = startWindow(true);
        QVERIFY(!r.splashShot.isNull());
        QVERIFY(r.visibleAfterClicks);
        // 200 ms, six ticks of 400 ms, 150 ms and 100 ms: nothing before 2750 ms, once by 4 s,
        // and the indicators placed by the end step.
        QCOMPARE(r.requestTimes.size(), 1);
        QVERIFY2(r.requestTimes[0] >= 2750, qPrintable(QString::number(r.requestTimes[0])));
        QVERIFY(!EditX::EditX().IntroPanel()->isVisible());
        auto *panel = qobject_cast<IntroCon *>(EditX::EditX().IntroPanel());
        QCOMPARE(panel->g3, 6);
        QVERIFY(!panel->TimerCredit()->isActive());
        QCOMPARE(r.onLine, QPoint(260, 5));
        QCOMPARE(r.lamp, QPoint(7, 6));
        QVERIFY(r.splashShot.save(TestSupport::outputDir() + QStringLiteral("/splash-start.png")));
    }

    void aboutPanelInTheMainWindow()
    {
        EditX::Window &w = EditX::EditX();
        const QPoint outside(40, w.content()->height() - 40);
        const QColor plain = w.content()->grab().toImage().pixelColor(outside);
        Splach_Support::ShowAbout();
        auto *panel = qobject_cast<IntroCon *>(w.IntroPanel());
        QVERIFY(panel->isVisible() && panel->AboutOn);
        QCOMPARE(panel->size(), w.content()->size());
        // The credits move on (their pace is checked with the panel on its own).
        QTRY_VERIFY_WITH_TIMEOUT(panel->Credlab()->CR >= 3, 10000);
        // The window beneath is darkened to about half.
        const QColor veiled = w.content()->grab().toImage().pixelColor(outside);
        QVERIFY2(qAbs(veiled.red() - plain.red() / 2) <= 2,
                 qPrintable(QStringLiteral("%1 under %2").arg(veiled.name(), plain.name())));
        QVERIFY(w.grab().save(TestSupport::outputDir() + QStringLiteral("/about-panel.png")));
        panel->HideMe();
    }

    // The support caption and the link stand under the middle of the picture, on a black
    // plate that continues the picture downwards exactly as wide as it; beside the plate the
    // veil lies at half strength.
    void aboutCaptionsStandUnderThePicture()
    {
        EditX::Window &w = EditX::EditX();
        Splach_Support::ShowAbout();
        auto *panel = qobject_cast<IntroCon *>(w.IntroPanel());
        QVERIFY(panel->isVisible());
        // The panel alone on a transparent ground: the veil half opaque, the plate opaque.
        QImage shot(panel->size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        panel->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY(shot.save(TestSupport::outputDir() + QStringLiteral("/about-panel-alone.png")));
        const QSize pic = Resources::appSplash().size();
        const int left = int(panel->Picleft), right = left + pic.width() - 1;
        const int first = int(panel->Pictop) + pic.height(), last = panel->URLCAP()->geometry().bottom();
        QStringList faults;
        for (int y = first; y <= last; ++y) {
            for (int x : {left + 6, left + pic.width() / 2, right - 6})
                if (qAlpha(shot.pixel(x, y)) != 255)
                    faults << QStringLiteral("(%1, %2) not on the plate").arg(x).arg(y);
            for (int x : {left - 3, right + 3})
                if (qAlpha(shot.pixel(x, y)) == 255)
                    faults << QStringLiteral("(%1, %2) plate beside the picture").arg(x).arg(y);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 6).join(QLatin1String("; "))));
        // The centred texts: their light pixels balance around the picture's middle.
        for (QLabel *label : {panel->SoftSupCap(), panel->URLCAP()}) {
            const QRect band = label->geometry();
            int from = shot.width(), to = -1;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (QColor::fromRgba(shot.pixel(x, y)).lightness() > 100) {
                        from = qMin(from, x);
                        to = qMax(to, x);
                    }
            QVERIFY2(to > from, qPrintable(label->text()));
            QVERIFY2(qAbs((from + to) / 2 - (left + right) / 2) <= 3,
                     qPrintable(QStringLiteral("%1: text %2..%3, picture %4..%5").arg(label->text()).arg(from).arg(to)
                                    .arg(left).arg(right)));
        }
        panel->HideMe();
    }

    void withoutThePictureTheSplashStillEndsInOneRequest()
    {
        const QString folder = App::resourceFolder();
        App::setResourceFolder(TestSupport::makeTempDir(QStringLiteral("no-pictures")));
        Resources::resetCaches();
        // The about panel opened during the splash is hidden by the splash's end, as it stands.
        const StartRecord r = startWindow(false, true);
        App::setResourceFolder(folder);
        Resources::resetCaches();
        QCOMPARE(r.requestTimes.size(), 1);
        auto *panel = qobject_cast<IntroCon *>(EditX::EditX().IntroPanel());
        QVERIFY(!panel->isVisible());
        QVERIFY(panel->AboutOn);
        QVERIFY(!panel->TimerCredit()->isActive());
    }

    void splashDrawsTheVersion()
    {
        const QImage picture = Resources::appSplash();
        QVERIFY(!picture.isNull());
        QImage img(picture.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter g(&img);
        IntroCon::paintSplash(g, picture, picture.width(), picture.height());
        const QFont font = g.font();
        g.end();
        // The version's light grey, from x 56 to the end of "Version. 1.1.5", on baseline 20.
        const int expectedRight = 56 + QFontMetrics(font).tightBoundingRect(QStringLiteral("Version. 1.1.5")).right();
        int left = img.width(), right = -1;
        for (int y = 6; y <= 23; ++y)
            for (int x = 0; x < 300; ++x)
                if (img.pixelColor(x, y) != picture.pixelColor(x, y) && img.pixelColor(x, y).lightness() > 120) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        QVERIFY2(left >= 56 && left <= 58, qPrintable(QString::number(left)));
        QVERIFY2(qAbs(right - expectedRight) <= 2, qPrintable(QStringLiteral("%1 vs %2").arg(right).arg(expectedRight)));
    }

    void aboutPanelShowsTextsAndClosesOnTheSecondPress()
    {
        QWidget host;
        host.resize(1074, 670);
        IntroCon panel(&host);
        QStringList opened;
        IntroCon::hooks().openUrl = [&opened](const QString &url) { opened << url; };
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        panel.ShowAbout(1074, 670);
        QCOMPARE(panel.SoftSupCap()->text(), QStringLiteral("For software support and updates visit:"));
        QVERIFY(panel.URLCAP()->text().endsWith(QStringLiteral("/rir5")));
        QCOMPARE(panel.QvLButOK()->Caption, QStringLiteral("OK"));
        QCOMPARE(panel.QvLButOK()->pos(), QPoint(int(panel.Picleft) + 420, int(panel.Pictop) + 400));
        QCOMPARE(panel.TimerCredit()->interval(), IntroCon::CreditsAboutMs);
        // The link opens on every press; presses on the picture and the link are not counted.
        QTest::mouseClick(panel.URLCAP(), Qt::LeftButton);
        QTest::mouseClick(panel.URLCAP(), Qt::LeftButton);
        QTest::mouseClick(panel.SplImg(), Qt::LeftButton);
        QCOMPARE(opened, QStringList(2, QStringLiteral("http://") + QString::fromLatin1(AboutTexts::SupportAddress)));
        QCOMPARE(panel.DblC, 0);
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(panel.isVisible());
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!panel.isVisible());
        QCOMPARE(panel.geometry(), QRect(-100, -1000, 10, 10));
        QVERIFY(!panel.AboutOn);
        // The credits tick on after the panel is closed; OK closes a new showing at once.
        QVERIFY(panel.TimerCredit()->isActive());
        panel.ShowAbout(1074, 670);
        QTest::mouseClick(panel.QvLButOK(), Qt::LeftButton, {}, QPoint(40, 11));
        QVERIFY(!panel.isVisible());
        IntroCon::hooks().openUrl = nullptr;
    }

    void pictureIsCentredCuttingHalvesTowardZero_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("picleft");
        const int W = Resources::appSplash().width();
        QTest::newRow("one wider") << W + 1 << 0;
        QTest::newRow("one narrower") << W - 1 << 0;
        QTest::newRow("three narrower") << W - 3 << -1;
        QTest::newRow("1074") << 1074 << (1074 - W) / 2;
    }
    void pictureIsCentredCuttingHalvesTowardZero()
    {
        QFETCH(int, width);
        QFETCH(int, picleft);
        QWidget host;
        IntroCon panel(&host);
        panel.ShowIntro(width, 670);
        QCOMPARE(panel.Picleft, picleft);
        QCOMPARE(panel.Credlab()->pos(), QPoint(picleft + 352, int(panel.Pictop) + 76));
        QCOMPARE(panel.geometry(), QRect(0, 0, width, 670));
    }

    void creditsMoveUpOnePixelPerStep()
    {
        CreditClass credits;
        credits.InitCredit(352, 76);
        credits.CR = 0;
        // Before any step: the splash region alone.
        const QImage splash = Resources::appSplash();
        QCOMPARE(credits.CRPIC.convertToFormat(QImage::Format_RGB32),
                 splash.copy(352, 76, 152, 80).convertToFormat(QImage::Format_RGB32));
        credits.FireImg();
        QFont f = credits.font();
        f.setPixelSize(CreditClass::TextPixels);
        f.setItalic(true);
        const QFontMetrics fm(f);
        // Line 0 on baseline 25, line 2 (the first name) on baseline 57.
        const auto line0 = whiteRows(credits.CRPIC, 0, 34);
        const QRect tight0 = fm.tightBoundingRect(credits.NSS[0]).translated(10, 25);
        QVERIFY2(qAbs(line0.first - tight0.top()) <= 1 && qAbs(line0.second - tight0.bottom()) <= 1,
                 qPrintable(QStringLiteral("%1-%2 vs %3-%4").arg(line0.first).arg(line0.second).arg(tight0.top()).arg(tight0.bottom())));
        const auto line2 = whiteRows(credits.CRPIC, 42, 62);
        const QRect tight2 = fm.tightBoundingRect(credits.NSS[2]).translated(10, 57);
        QVERIFY2(qAbs(line2.first - tight2.top()) <= 1 && qAbs(line2.second - tight2.bottom()) <= 1,
                 qPrintable(QStringLiteral("%1-%2 vs %3-%4").arg(line2.first).arg(line2.second).arg(tight2.top()).arg(tight2.bottom())));
        const auto before = whiteRows(credits.CRPIC, 0, 80);
        credits.FireImg();
        QCOMPARE(whiteRows(credits.CRPIC, 0, 80).first, before.first - 1);
        for (int i = 2; i < 10; ++i)
            credits.FireImg();
        QCOMPARE(credits.CR, 10);
        // Long gone: the background alone, and the offset still grows.
        credits.CR = 260;
        credits.FireImg();
        QCOMPARE(whiteRows(credits.CRPIC, 0, 80).first, -1);
        QCOMPARE(credits.CR, 261);
        QCOMPARE(credits.NSS.size(), 16);
    }
};

RIR5_QTEST(SplashTest)
#include "Splash_qtest.moc"
