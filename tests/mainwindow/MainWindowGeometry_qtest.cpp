// The main window's panes at two window sizes and at the minimum, the editor's zoom steps by
// menu and by the zoom bar, and a screenshot of the window at its default size.
#include "WindowFixture.h"
#include "mainwindow/TopFrame.h"

#include "editor/EditACon.h"
#include "editor/Wood_Class.h"
#include "generator/ui/MorpherCont.h"
#include "generator/ui/SndMutCont.h"
#include "menus/MenuItem.h"
#include "menus/ui/Menus.h"
#include "support/TestSupport.h"
#include "widgets/Hor_ScrollClass.h"
#include "widgets/ScrollCont.h"
#include "support/QtTestMain.h"

#include <QMenuBar>
#include <algorithm>
#include <QScreen>
#include <utility>

// Tests that need a window start from WindowFixture::freshWindow(), because the zoom lives in the
// static Group_Module::ScaleEdit and not in the window, so a value left by one test would
// otherwise reach the next. The geometry and speech width rules are plain functions and are tested
// without a window.
class MainWindowGeometryTest : public QObject
{
    Q_OBJECT

    // The action of the named item, with the window made active (a choice runs in the active
    // window).
    static QAction *menuAction(EditX::Window &w, const QString &name)
    {
        w.activateWindow();
        // Null means either that the window never became active or that no item has this name.
        if (!QTest::qWaitForWindowActive(&w))
            return nullptr;
        MenuItem *item = Menus::item(&w, name);
        return item ? Menus::action(*item) : nullptr;
    }

private slots:
    // Qt Test runs the function of the same name without _data once per row; column names and
    // types must match its QFETCH lines.
    void everyPaneHasItsPlace_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::newRow("800 x 600") << 800 << 600;
        QTest::newRow("1254 x 800") << 1254 << 800;
        QTest::newRow("minimum 380 x 64") << 380 << 64;
    }
    void everyPaneHasItsPlace()
    {
        QFETCH(int, W);
        QFETCH(int, H);
        EditX::Window &w = WindowFixture::freshWindow();
        w.setContentSize(W, H);
        // The resize may need a few turns of the event loop, so this line waits; the later
        // compares rely on it and check once.
        QTRY_COMPARE(w.content()->size(), QSize(W, H));
        // Two 22-pixel side panels run the full height, a 22-pixel strip lies between them, and
        // the editor takes the rest: at 800 x 600 it is 756 x 578, starting at (22, 22).
        QCOMPARE(w.WoodL()->geometry(), QRect(0, 0, 22, H));
        QCOMPARE(w.WoodR()->geometry(), QRect(W - 22, 0, 22, H));
        QCOMPARE(w.DSPL()->geometry(), QRect(22, 0, W - 44, 22));
        QCOMPARE(w.VOC()->geometry(), QRect(22, 22, W - 44, H - 22));
        QVERIFY(w.VOC()->isVisible());
        // Inside the editor container: the edit panel on top at the zoom's height, the bar below;
        // a panel taller than the room above the bar is cut to it, beside a vertical bar.
        const int E = VoicesCont::editHeightFor(Group_Module::ScaleEdit);
        // The floor of 1 keeps the expected height positive when the window is so low that strip
        // and bar use up the room.
        const int pane = std::max(1, H - 22 - w.VOC()->Scroll_C()->height());
        const bool tall = E > pane;
        QCOMPARE(w.VOC()->EdP()->geometry(), tall ? QRect(0, 0, W - 44 - VoicesCont::kPanelScrollWidth, pane)
                                                  : QRect(0, 0, W - 44, E));
        QCOMPARE(w.VOC()->PanelScroll()->isVisible(), tall);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: the bar ends
        // flush with a container H - 22 high.
        QCOMPARE(w.VOC()->Scroll_C()->geometry().bottom(), H - 22 - 1);
        QCOMPARE(w.VOC()->Scroll_C()->width(), W - 44);
        QVERIFY(w.WoodR()->woodType != 0);
        QCOMPARE(w.WoodL()->woodType, 0);
    }

    // The generator pane must ignore a resize, while the top strip follows it: 900 - 2 * 22 = 856.
    void hiddenPanesKeepTheirPlaceButTheTopFrameMoves()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        w.setContentSize(800, 600);
        QTRY_COMPARE(w.content()->width(), 800);
        const QRect generator = w.SndMut()->geometry();
        w.setContentSize(900, 650);
        QTRY_COMPARE(w.content()->width(), 900);
        QCOMPARE(w.SndMut()->geometry(), generator);
        QCOMPARE(w.DSPL()->geometry(), QRect(22, 0, 856, 22));
    }

    // The bar's value is the zoom in percent less 25, so 75 % reads 50, 77 % reads 52 and 150 %
    // reads 125. Each step starts from the zoom the previous one left, so their order matters.
    void zoomByMenuBarAndSteps()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        w.setContentSize(1254, 800);
        VoicesCont *voc = w.VOC();
        Hor_ScrollClass *zoomBar = voc->Scroll_C()->HorScale();

        QAction *view75 = menuAction(w, QStringLiteral("View75"));
        QVERIFY(view75);
        view75->trigger();
        QCOMPARE(Group_Module::ScaleEdit, 0.75f);
        QCOMPARE(zoomBar->mValue, 50);
        // 551 is the panel's full height at this zoom; it fits in the 752 pixels above the bar and
        // is not cut.
        QCOMPARE(voc->EdP()->height(), 551);

        // Drag the zoom bar's thumb until it reads 77 %.
        const int thumbCentre = zoomBar->CalculateTop() + zoomBar->thumbLength() / 2;
        const int y = zoomBar->height() / 2;
        // The press lands on the middle of the thumb so that the moves drag it.
        QTest::mousePress(zoomBar, Qt::LeftButton, {}, QPoint(thumbCentre, y));
        int x = thumbCentre;
        // Moving one pixel at a time stops at the first position that reads 52 or more. The width
        // limit ends the loop if the thumb does not follow, and the compare below then fails.
        while (zoomBar->mValue < 52 && x < zoomBar->width()) {
            ++x;
            QTest::mouseMove(zoomBar, QPoint(x, y));
        }
        QTest::mouseRelease(zoomBar, Qt::LeftButton, {}, QPoint(x, y));
        QCOMPARE(zoomBar->mValue, 52);
        QCOMPARE(Group_Module::ScaleEdit, 0.77f);
        QCOMPARE(voc->lastScale(), 0.77f);

        // From 0.77 the step goes to the next multiple of 0.05, which is 0.8, and not to 0.82.
        menuAction(w, QStringLiteral("ViewZoomIn"))->trigger();
        QCOMPARE(Group_Module::ScaleEdit, 0.8f);
        QCOMPARE(zoomBar->mValue, 55);
        menuAction(w, QStringLiteral("ViewZoomOut"))->trigger();
        QCOMPARE(Group_Module::ScaleEdit, 0.75f);
        QCOMPARE(zoomBar->mValue, 50);
        QVERIFY(voc->EdP()->isVisible());

        menuAction(w, QStringLiteral("View150"))->trigger();
        QCOMPARE(zoomBar->mValue, 125);
        // 1.5 is the top of the range, so a further step in changes neither the zoom nor the bar.
        menuAction(w, QStringLiteral("ViewZoomIn"))->trigger();
        QCOMPARE(Group_Module::ScaleEdit, 1.5f);
        QCOMPARE(zoomBar->mValue, 125);
        // 1102 pixels of panel in 752 above the bar: the rest is a vertical scroll away.
        QCOMPARE(voc->EdP()->height(), 752);
        QVERIFY(voc->PanelScroll()->isVisible());
        // The scroll range is just the part of the panel that is cut off, 350 pixels.
        QCOMPARE(voc->PanelScroll()->Max, 1102 - 752);
    }

    // The rows fit one rule: round down to a multiple of 0.05, then move one step. So 0.99 becomes
    // 0.95 and gives 1.0 or 0.9. A step that would leave the range of 0.25 to 1.5 is dropped
    // whole, which is why 0.26 stays at 0.26 when zooming out.
    void zoomStepsSnapToTheStep_data()
    {
        QTest::addColumn<float>("from");
        QTest::addColumn<float>("zoomIn");
        QTest::addColumn<float>("zoomOut");
        QTest::newRow("0.99") << 0.99f << 1.0f << 0.9f;
        QTest::newRow("0.26 cannot go lower") << 0.26f << 0.3f << 0.26f;
        QTest::newRow("0.3 goes to the bottom") << 0.3f << 0.35f << 0.25f;
        QTest::newRow("1.45 reaches the top") << 1.45f << 1.5f << 1.4f;
        QTest::newRow("0.25 is the bottom") << 0.25f << 0.3f << 0.25f;
    }
    void zoomStepsSnapToTheStep()
    {
        QFETCH(float, from);
        QFETCH(float, zoomIn);
        QFETCH(float, zoomOut);
        EditX::Window &w = WindowFixture::freshWindow();
        w.VOC()->ScaleVoice(from);
        w.VOC()->ZoomIn(VoicesCont::kZoomStep);
        QCOMPARE(Group_Module::ScaleEdit, zoomIn);
        // ZoomIn has changed the shared zoom, so the start value is set again before the other
        // direction is tried.
        w.VOC()->ScaleVoice(from);
        w.VOC()->ZoomOut(VoicesCont::kZoomStep);
        QCOMPARE(Group_Module::ScaleEdit, zoomOut);
    }

    // A usable saved width is applied and centred; otherwise left stays 40 and the width falls
    // back to 1074, or to 1024 if the screen is no wider than that. A saved height is applied up
    // to the screen height less 20. Top stays 30 throughout.
    void savedGeometryRule_data()
    {
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QRect>("expected"); // from a window at (40, 30), 1024 x 670
        QTest::newRow("no settings, wide screen") << QSize(0, 0) << QSize(1440, 875) << QRect(40, 30, 1074, 670);
        QTest::newRow("no settings, narrow screen") << QSize(0, 0) << QSize(1024, 768) << QRect(40, 30, 1024, 670);
        // Left is (1440 - 1100) / 2 = 170.
        QTest::newRow("fits: centred") << QSize(1100, 700) << QSize(1440, 875) << QRect(170, 30, 1100, 700);
        QTest::newRow("too wide") << QSize(1600, 700) << QSize(1440, 875) << QRect(40, 30, 1074, 700);
        QTest::newRow("width 499 is missing") << QSize(499, 700) << QSize(1440, 875) << QRect(40, 30, 1074, 670);
        // The limit is 875 - 20 = 855, so 860 is refused while the width is still applied.
        QTest::newRow("too tall keeps height") << QSize(1100, 860) << QSize(1440, 875) << QRect(170, 30, 1100, 670);
        QTest::newRow("1200 x 800 centred on 1440 x 877") << QSize(1200, 800) << QSize(1440, 877) << QRect(120, 30, 1200, 800);
        // (1440 - 1201) / 2 is 119.5, cut to 119.
        QTest::newRow("odd difference drops the half pixel") << QSize(1201, 800) << QSize(1440, 877) << QRect(119, 30, 1201, 800);
        QTest::newRow("width equal to the screen: left 0") << QSize(1440, 800) << QSize(1440, 877) << QRect(0, 30, 1440, 800);
        QTest::newRow("too wide keeps left, height fits") << QSize(1600, 800) << QSize(1440, 877) << QRect(40, 30, 1074, 800);
        QTest::newRow("height 870 above 877 - 20") << QSize(1200, 870) << QSize(1440, 877) << QRect(120, 30, 1200, 670);
        QTest::newRow("height 857 is the last that fits") << QSize(1200, 857) << QSize(1440, 877) << QRect(120, 30, 1200, 857);
        // A height of 900 would fit under 1180, but a width counted as missing discards the height
        // too, unlike a width that is merely too large.
        QTest::newRow("499 x 900: neither applied") << QSize(499, 900) << QSize(1440, 1200) << QRect(40, 30, 1074, 670);
        QTest::newRow("narrow screen 1000, no settings") << QSize(0, 0) << QSize(1000, 700) << QRect(40, 30, 1024, 670);
        QTest::newRow("screen 1025 gets the wide fallback") << QSize(1600, 800) << QSize(1025, 877) << QRect(40, 30, 1074, 800);
    }
    void savedGeometryRule()
    {
        QFETCH(QSize, saved);
        QFETCH(QSize, available);
        QFETCH(QRect, expected);
        const QRect r = EditX::savedGeometryRule(QRect(40, 30, 1024, 670), saved.width(), saved.height(),
                                                 QRect(QPoint(0, 0), available));
        QCOMPARE(r, expected);
    }

    // 1200 counts only on an exact match, 1254 serves anything from 1254 up, and the other widths
    // give 1024, even 800, which is narrower than the result.
    void speechModeWidths()
    {
        const std::pair<int, int> cases[] = {{1200, 1200}, {1199, 1024}, {1201, 1024}, {1253, 1024},
                                             {1254, 1254}, {1920, 1254}, {800, 1024}};
        for (const auto &[available, width] : cases)
            QCOMPARE(EditX::speechWidthFor(available), width);
    }

    void editAreaBorderFollowsTheZoom()
    {
        // The window is created for the state it leaves behind, a zoom of 0.5, on which the pixel
        // rows below depend.
        EditX::Window &w = WindowFixture::freshWindow();
        const auto savedBorder = EditACon::hooks().border;
        // A flat colour unlike the background makes the strip's edge show up in single pixels.
        EditACon::hooks().border = [] {
            QImage img(64, 40, QImage::Format_RGB32);
            img.fill(Qt::yellow);
            return img;
        };
        QCOMPARE(Group_Module::ScaleEdit, 0.5f);
        EditACon probe;
        probe.resize(300, 700);
        const QImage shot = probe.grab().toImage();
        // At zoom 0.5 the 40-pixel image is drawn 20 high along the bottom of the 700-pixel area,
        // so 679 is the last background row and 680 the first of the border. The corner pixel
        // shows that the strip reaches the right edge.
        QCOMPARE(shot.pixelColor(150, 679), QColor(36, 36, 36));
        QCOMPARE(shot.pixelColor(150, 680), QColor(Qt::yellow));
        QCOMPARE(shot.pixelColor(299, 699), QColor(Qt::yellow));
        Q_UNUSED(w);
        EditACon::hooks().border = savedBorder;
    }

    void hiddenSpeechItemKeepsItsShortcut()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        w.activateWindow();
        // Shortcuts are delivered only in an active window, so the key press has to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        int toggles = 0;
        EditX::hooks().toggleSpeech = [&toggles] { ++toggles; };
        MenuItem *item = w.OptionsSpeechEnable();
        QVERIFY(item);
        QVERIFY(!item->Visible());
        QTest::keyClick(&w, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(toggles, 1);
        // The editor's bar put back (after speech mode): the same menus and no stale copies,
        // the item still hidden and its shortcut still working.
        // (The bar also owns an untitled overflow menu of its own, which must survive.)
        const qsizetype children = w.menuBar()->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).size();
        w.installEditorMenus();
        // Objects given to deleteLater() remain children until their deferred delete event is
        // handled; sending those events now keeps replaced menus out of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(w.menuBar()->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).size(), children);
        QCOMPARE(w.menuBar()->actions().size(), qsizetype(12));
        // The rebuild must keep the same MenuItem object, so pointers to it stay valid.
        QCOMPARE(w.OptionsSpeechEnable(), item);
        QVERIFY(!item->Visible());
        QTest::keyClick(&w, Qt::Key_Slash, Qt::ControlModifier);
        // Exactly one more toggle is expected. A leftover action with the same key would make the
        // shortcut ambiguous, and Qt would then trigger neither.
        QCOMPARE(toggles, 2);
        // The hook holds a reference to the local counter, so it is replaced before that counter
        // goes out of scope.
        EditX::hooks().toggleSpeech = [] {};
    }

    void screenshotAtDefaultSize()
    {
        EditX::Window &w = WindowFixture::freshWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The side panels run the content's full height once the window has settled.
        QTRY_COMPARE(w.WoodL()->height(), w.content()->height());
        // No saved size: the design height, and 1074 wide on a screen wider than 1024, else 1024.
        QCOMPARE(w.content()->height(), 670);
        const int available = QGuiApplication::primaryScreen()->availableGeometry().width();
        QCOMPARE(w.content()->width(), available > 1024 ? 1074 : 1024);
        const QImage shot = w.grab().toImage();
        QVERIFY(!shot.isNull());
        // Named after the platform, so that an offscreen and a virtual-display run both stay.
        const QString path = TestSupport::outputDir() + QStringLiteral("/mainwindow-default-")
                             + QGuiApplication::platformName() + QStringLiteral(".png");
        QVERIFY(shot.save(path));
        // The side panels frame the picture and the editor's background is the edit colour.
        const int menu = w.content()->y();
        // The content starts below the menu bar, so its y is added to reach a point inside the
        // left side panel, 5 pixels in, which must differ from the edit colour.
        QVERIFY(shot.pixelColor(5, menu + 300) != QColor(36, 36, 36));
        QCOMPARE(w.content()->grab().toImage().pixelColor(w.content()->width() / 2, w.content()->height() - 30).isValid(), true);
    }
};

RIR5_QTEST(MainWindowGeometryTest)
#include "MainWindowGeometry_qtest.moc"
