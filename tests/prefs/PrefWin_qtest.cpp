// The preferences window with real keys and clicks: what it shows from the settings, that a pick
// is stored at once and steers the next wheel event on a panel knob, that it exists once, and
// that the choice reaches the view settings file when the main window closes.
#include "editor/PanelTestRig.h"
#include "editor/SectionTestKit.h"
#include "prefs/SettingsLinks.h"
#include "prefs/ui/PrefWin.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtTest>

using namespace PanelTestRig;
using namespace SectionTestKit;

namespace {

void wheel(QWidget *w, const QPoint &at, int angleY)
{
    QTest::mouseMove(w, at + QPoint(1, 1));
    QTest::mouseMove(w, at);
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

PrefWin *openedWindow()
{
    PrefWin::showPreferences();
    PrefWin *w = PrefWin::instance();
    if (w && QTest::qWaitForWindowExposed(w))
        w->Event_Activate();
    return w;
}

} // namespace

class PrefWinTest : public QObject
{
    Q_OBJECT

    QString folder;

private slots:
    void init()
    {
        reset(1.0f);
        SettingsLinks::useDefaults();
        Preferences_Module::RestoreInitialValues();
        folder = TestSupport::makeTempDir(QStringLiteral("prefwin")) + QStringLiteral("/Larkspire/");
        SettingsLinks::services().dataFolder = [this] { return folder; };
        // As at start with no settings file.
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1;
    }

    void cleanup()
    {
        delete PrefWin::instance();
        SettingsLinks::useDefaults();
    }

    void showsTheSettingsAndStoresAPickAtOnce()
    {
        PrefWin *w = openedWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Preferences"));
        QCOMPARE(w->TabPanel1()->tabText(0), QStringLiteral("Editor Controls"));
        QCOMPARE(w->ST(4)->text(), QStringLiteral("Mouse wheel value adjustment:"));
        QCOMPARE(w->ECcom(0)->currentText(), QStringLiteral("Scroll Down to Increase values"));
        QCOMPARE(w->ECcom(1)->currentText(), QStringLiteral("Circular motion"));
        QVERIFY(w->grab().save(TestSupport::outputDir() + QStringLiteral("/preferences.png")));

        // "Scroll Up to Increase values" by key: the next wheel step down on a knob at 10
        // lowers it to 9 and sends it, without OK.
        w->ECcom(0)->setFocus();
        QTest::keyClick(w->ECcom(0), Qt::Key_Down);
        QCOMPARE(w->ECcom(0)->currentText(), QStringLiteral("Scroll Up to Increase values"));
        QCOMPARE(Preferences_Module::Pref_Control[0], -1);
        receive(34, 10);
        auto section = showSection(4);
        // Side by side, so that the pointer reaches the knob.
        section->move(0, 0);
        w->move(0, section->height() + 20);
        wheel(section.get(), centreOf(34), -120);
        QCOMPARE(Declaration_Module::EVL_EDIT.get_CutOff(), 9);
        QVERIFY(!sent().isEmpty());
        QCOMPARE(sent().last(), bytes({0xB0, 0x26, 9}));

        QTest::keyClick(w->ECcom(1), Qt::Key_Down);
        QTest::keyClick(w->ECcom(1), Qt::Key_Down);
        QCOMPARE(Preferences_Module::Pref_Control[1], 2);
        QCOMPARE(w->ECcom(1)->currentText(), QStringLiteral("Linear -vertical/horizontal"));

        // The close box keeps the choices just as OK does; what the main window's close writes
        // carries them.
        w->close();
        QTRY_VERIFY(!PrefWin::instance());
        QVERIFY(Preferences_Module::ReadWrite_PREF(false).ok);
        QFile f(folder + QStringLiteral("rir5rf.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        QCOMPARE(lines.value(6), QStringLiteral("-1"));
        QCOMPARE(lines.value(7), QStringLiteral("2"));
    }

    void activationShowsUpForAnythingButPlusOneAndStoresNothing()
    {
        Preferences_Module::Pref_Control[0] = 0;
        Preferences_Module::Pref_Control[1] = 1;
        PrefWin *w = openedWindow();
        QCOMPARE(w->ECcom(0)->currentText(), QStringLiteral("Scroll Up to Increase values"));
        QCOMPARE(w->ECcom(1)->currentText(), QStringLiteral("Linear - vertical motion"));
        QCOMPARE(Preferences_Module::Pref_Control[0], 0);
        // Typed text that names no row leaves the settings as they are.
        QTest::keyClicks(w->ECcom(1), QStringLiteral("Spiral"));
        QTest::keyClick(w->ECcom(1), Qt::Key_Return);
        QCOMPARE(Preferences_Module::Pref_Control[1], 1);
        QCOMPARE(w->ECcom(1)->count(), 3);
        // Return and Escape do not press OK; OK closes.
        QTest::keyClick(w->PushButton1(), Qt::Key_Return);
        QTest::keyClick(w->PushButton1(), Qt::Key_Escape);
        QVERIFY(PrefWin::instance());
        QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
        QTRY_VERIFY(!PrefWin::instance());
    }

    void twoCommandsGiveOneWindow()
    {
        PrefWin *first = openedWindow();
        PrefWin::showPreferences();
        QCOMPARE(PrefWin::instance(), first);
        int windows = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            windows += qobject_cast<PrefWin *>(w) ? 1 : 0;
        QCOMPARE(windows, 1);
    }
};

RIR5_QTEST(PrefWinTest)
#include "PrefWin_qtest.moc"
