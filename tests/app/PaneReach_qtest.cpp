// Every control of the main window's panes can be reached at every window size the editor
// allows: at its minimum, small, at its first size and large, in the Program Genetics, Morpher
// and Globals views each control that shows is brought into view with the pane's own scroll
// bars (real clicks on their tracks, or on their ends where a bar is too short for a track)
// and is the one the mouse finds at its centre, inside the work area between the two side
// panels and clear of the bars. A click in a bar's track pages toward the click, and the wheel
// over the pane where no control takes it scrolls it. The Patch Maker window is checked at the
// size it opens with. Each pane leaves screenshots at each size, unscrolled and scrolled to the
// far corner. The section buttons above the panel and their scroll bar are reached whole, seen
// with nothing over them and clicked anywhere at widths from the minimum up, with the online
// indicator where the intro's end puts it.
#include "AppWiring.h"
#include "mainwindow/WindowFixture.h"

#include "editor/EditACon.h"
#include "editor/Group_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "editor/Wood_Class.h"
#include "generator/ui/MorpherCont.h"
#include "generator/ui/SndMutCont.h"
#include "globals/ui/Glob_Con.h"
#include "mainwindow/ParBar.h"
#include "mainwindow/TopFrame.h"
#include "params/Global_Module.h"
#include "params/Ror_2_Module.h"
#include "params/VirMainCont.h"
#include "patchmaker/ui/PatchMaker.h"
#include "performance/ui/PadControl.h"
#include "prefs/ui/IntroCon.h"
#include "support/TestSupport.h"
#include "widgets/DarkPanelStyle.h"
#include "widgets/Hor_ScrollClass.h"
#include "widgets/HorScrollClass.h"
#include "widgets/PaneScroller.h"
#include "widgets/QvLBut.h"
#include "widgets/ScrollCont.h"
#include "support/QtTestMain.h"

#include <QAbstractButton>
#include <QMenuBar>
#include <QWheelEvent>
#include <functional>
#include <optional>

namespace {

enum class Pane { ProgramGenetics, Morpher, Globals };

// A control as the mouse meets it: a shown widget with no shown widget inside it.
QList<QWidget *> controlsOf(QWidget *pane, const QList<const QWidget *> &skip)
{
    QList<QWidget *> controls;
    for (QWidget *w : pane->findChildren<QWidget *>()) {
        if (skip.contains(w) || w->isWindow() || !w->isVisibleTo(pane) || w->size().isEmpty()
            || w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        bool inner = false;
        for (QWidget *c : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            inner = inner || (c->isVisibleTo(pane) && !c->isWindow() && !c->size().isEmpty());
        if (!inner)
            controls << w;
    }
    return controls;
}

QString nameOf(const QWidget *w)
{
    const QString text = qobject_cast<const QAbstractButton *>(w) ? static_cast<const QAbstractButton *>(w)->text()
                                                                   : QString();
    return QStringLiteral("%1 '%2' %3").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}

// One thing to reach: where its centre stands in the pane now, and whether the mouse there
// finds it.
struct Target
{
    QString name;
    std::function<QPoint()> centre;
    std::function<bool(QPoint)> found;
    std::function<QRect()> rect; // where it stands in the pane now
};

// A point along the bar, in its coordinates.
QPoint along(const HorScrollClass *bar, int p)
{
    return bar->isHorizontal() ? QPoint(p, bar->height() / 2) : QPoint(bar->width() / 2, p);
}

// Where a click in the track pages the bar forward (toward its end) or back: beside the thumb
// and, on the bottom bar, whose ends are no buttons, at its very ends too. Empty when the thumb
// leaves no track on that side.
QList<int> trackPlaces(const HorScrollClass *bar, bool forward)
{
    const int end = bar->endLength(), length = bar->barLength();
    const int first = bar->CalculateTop(), last = first + bar->thumbLength();
    if (bar->isHorizontal())
        return forward ? (last + 3 < length ? QList<int>{last + 3, length - 3} : QList<int>{})
                       : (first - 3 >= 0 ? QList<int>{first - 3, 2} : QList<int>{});
    if (forward && last + 2 < length - end - 1)
        return {(last + length - end) / 2};
    if (!forward && first - 2 > end)
        return {(end + first) / 2};
    return {};
}

// One click that moves the view toward the far end (or back): in the track where it has room,
// else on the end button.
void clickToward(HorScrollClass *bar, bool forward)
{
    const int end = bar->endLength();
    const QList<int> track = trackPlaces(bar, forward);
    const int p = !track.isEmpty() ? track.first() : forward ? bar->barLength() - end / 2 : end / 2;
    QTest::mouseClick(bar, Qt::LeftButton, {}, along(bar, p));
}

QString sizeName(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

} // namespace

class PaneReachTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;

    // The work area in the pane's coordinates: between the side panels, below the top frame.
    QRect workArea(QWidget *pane) const
    {
        QWidget *content = w->content();
        const QRect area(w->WoodL()->width(), int(P3_FunctionsModule::Edit_Top()),
                         content->width() - 2 * w->WoodL()->width(), int(P3_FunctionsModule::Edit_Height()));
        return area.translated(-pane->mapTo(content, QPoint(0, 0)));
    }

    QWidget *show(Pane which)
    {
        switch (which) {
        case Pane::ProgramGenetics:
            P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGenerator);
            return w->SndMut();
        case Pane::Morpher:
            P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher);
            return w->Morpher();
        case Pane::Globals:
            P3_FunctionsModule::GlbNoShow = 1;
            P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals);
            return w->GlbC();
        }
        return nullptr;
    }

    // What the pane shows for the mouse: its child controls, or the drawn global settings.
    QList<Target> targetsOf(QWidget *pane, const PaneScroller *scroller)
    {
        QList<Target> targets;
        if (auto *globals = qobject_cast<Glob_Con *>(pane)) {
            for (qint64 n = 0; n < Global_Module::GlobalSlots; ++n) {
                const VirMainCont *c = Global_Module::MprV[size_t(n)].get();
                if (!c || c->Group != Global_Module::GlobalGroup || !c->Visible)
                    continue;
                const QRect r(int(c->Left), int(c->Top), int(c->Width), int(c->Height));
                targets.append({c->Caption, [r, scroller] { return r.center() - scroller->offset(); },
                                [globals, n](QPoint at) { return globals->FindControl(at.x(), at.y()) == n && !globals->childAt(at); },
                                [r, scroller] { return r.translated(-scroller->offset()); }});
            }
            return targets;
        }
        for (QWidget *c : controlsOf(pane, {scroller->bar(), scroller->verticalBar(), scroller->corner()}))
            targets.append({nameOf(c), [c, pane] { return c->mapTo(pane, c->rect().center()); },
                            [c, pane](QPoint at) {
                                QWidget *hit = pane->childAt(at);
                                return hit == c || c->isAncestorOf(hit);
                            },
                            [c, pane] { return QRect(c->mapTo(pane, QPoint(0, 0)), c->size()); }});
        return targets;
    }

    // Clicks on the bar until the centre lies within [0, view) along it, while the view moves.
    static void bringIntoView(HorScrollClass *bar, const PaneScroller *scroller, const Target &t, int view)
    {
        const auto at = [&] { return bar->isHorizontal() ? t.centre().x() : t.centre().y(); };
        for (int guard = 0; !bar->isHidden() && guard < 200 && (at() < 0 || at() >= view); ++guard) {
            const QPoint before = scroller->offset();
            clickToward(bar, at() >= view);
            if (scroller->offset() == before)
                break;
        }
    }

    // A click in the track pages by the bar's page toward the click, from either end of the way.
    static void verifyTrackPages(HorScrollClass *bar, PaneScroller *scroller, const QString &what, QStringList &faults)
    {
        if (bar->isHidden())
            return;
        const auto position = [bar, scroller] { return bar->isHorizontal() ? scroller->offset().x() : scroller->offset().y(); };
        const auto moveTo = [bar, scroller](int p) {
            scroller->scrollTo(bar->isHorizontal() ? QPoint(p, scroller->offset().y()) : QPoint(scroller->offset().x(), p));
        };
        const int page = std::min(bar->LargeChange, bar->Max);
        if (page <= 0)
            faults << QStringLiteral("%1: the bar shows with nothing to scroll").arg(what);
        for (const bool forward : {true, false}) {
            const int from = forward ? 0 : bar->Max;
            moveTo(from);
            for (const int p : trackPlaces(bar, forward)) {
                moveTo(from);
                QTest::mouseClick(bar, Qt::LeftButton, {}, along(bar, p));
                const int expected = forward ? page : bar->Max - page;
                if (position() != expected)
                    faults << QStringLiteral("%1: a click in the track at %2 moved the view from %3 to %4, not %5")
                                  .arg(what).arg(p).arg(from).arg(position()).arg(expected);
            }
        }
        moveTo(0);
    }

    // The wheel turned toward the user over a place of the pane where there is no control.
    static void verifyWheelScrolls(QWidget *pane, PaneScroller *scroller, const QRect &view, const QString &what,
                                   QStringList &faults)
    {
        if (scroller->verticalBar()->isHidden())
            return;
        scroller->scrollTo(QPoint(0, 0));
        auto *globals = qobject_cast<Glob_Con *>(pane);
        QPoint spot(-1, -1);
        for (int y = view.top() + 2; y < view.bottom() && spot.x() < 0; y += 3)
            for (int x = view.left() + 2; x < view.right() && spot.x() < 0; x += 3)
                if (!pane->childAt(QPoint(x, y)) && (!globals || globals->FindControl(x, y) < 0))
                    spot = QPoint(x, y);
        if (spot.x() < 0) {
            faults << QStringLiteral("%1: no place without a control for the wheel").arg(what);
            return;
        }
        QMouseEvent move(QEvent::MouseMove, QPointF(spot), pane->mapToGlobal(QPointF(spot)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pane, &move);
        QWheelEvent turn(QPointF(spot), pane->mapToGlobal(QPointF(spot)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane, &turn);
        if (scroller->offset().y() <= 0)
            faults << QStringLiteral("%1: the wheel did not scroll the pane").arg(what);
        scroller->scrollTo(QPoint(0, 0));
    }

    // The pane's design holds all its controls: at the start of both bars none lies left of or
    // above the view; clicked to the end of both bars (real clicks) the view shows the design's
    // last pixel row and column, and no control reaches beyond the view's right or bottom edge.
    // While both bars show, the square where they meet has their track's grey.
    static void verifyTheEdges(QWidget *pane, PaneScroller *scroller, const QList<Target> &targets, const QRect &view,
                               const QString &what, QStringList &faults)
    {
        const auto all = [&] {
            QRect r;
            for (const Target &t : targets)
                r |= t.rect();
            return r;
        };
        scroller->scrollTo(QPoint(0, 0));
        const QRect atStart = all();
        if (atStart.left() < view.left() || atStart.top() < view.top())
            faults << QStringLiteral("%1: controls lie left of or above the design, from (%2, %3)")
                          .arg(what).arg(atStart.left()).arg(atStart.top());
        for (HorScrollClass *bar : {scroller->bar(), scroller->verticalBar()})
            for (int guard = 0; !bar->isHidden() && guard < 200; ++guard) {
                const QPoint before = scroller->offset();
                clickToward(bar, true);
                if (scroller->offset() == before)
                    break;
            }
        const QSize needed = scroller->neededSize();
        const QPoint end = scroller->offset();
        if (!scroller->bar()->isHidden() && end.x() + scroller->contentWidth() != needed.width())
            faults << QStringLiteral("%1: at the end of the bottom bar the view ends at x %2 of the design's %3")
                          .arg(what).arg(end.x() + scroller->contentWidth()).arg(needed.width());
        if (!scroller->verticalBar()->isHidden() && end.y() + scroller->contentHeight() != needed.height())
            faults << QStringLiteral("%1: at the end of the right bar the view ends at y %2 of the design's %3")
                          .arg(what).arg(end.y() + scroller->contentHeight()).arg(needed.height());
        const QRect atEnd = all();
        if (atEnd.right() > view.right() || atEnd.bottom() > view.bottom())
            faults << QStringLiteral("%1: at the end of the bars controls reach to (%2, %3), beyond the view's (%4, %5)")
                          .arg(what).arg(atEnd.right()).arg(atEnd.bottom()).arg(view.right()).arg(view.bottom());
        if (!scroller->bar()->isHidden() && !scroller->verticalBar()->isHidden()) {
            const QRect corner(scroller->contentWidth(), scroller->contentHeight(),
                               pane->width() - scroller->contentWidth(), pane->height() - scroller->contentHeight());
            const QImage shot = pane->grab(corner).toImage();
            int foreign = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    foreign += (shot.pixel(x, y) & 0xFFFFFF) != ScrollBarCore::TrackGrey;
            if (corner.isEmpty() || foreign > 0)
                faults << QStringLiteral("%1: %2 pixels of the corner between the bars are not the bars' grey")
                              .arg(what).arg(foreign);
        }
    }

private slots:
    void initTestCase()
    {
        // The start reads every store: in a folder of this test's own, not the shared test home,
        // where another test may just have left a damaged store (whose message would wait here).
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("pane-reach")).toLocal8Bit());
        DarkPanelStyle::applyToApplication();
        AppWiring::connectAll();
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        w = &WindowFixture::freshWindow();
        w->Event_Open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The online indicator and the MIDI lamps at their working places, as the intro's end
        // leaves them (the window here starts without its intro).
        IntroCon::hooks().placeIndicators(IntroCon::OnLineLeft, IntroCon::OnLineTop, IntroCon::MidiLampTop);
    }

    void everyControlReachable_data()
    {
        QTest::addColumn<int>("pane");
        QTest::addColumn<QSize>("size"); // the window's; an empty one is its minimum
        QTest::addColumn<QString>("shot");
        const QList<QPair<const char *, Pane>> panes{{"program_genetics", Pane::ProgramGenetics},
                                                      {"morpher", Pane::Morpher},
                                                      {"globals", Pane::Globals}};
        const QList<QPair<const char *, QSize>> sizes{
            {"minimum", QSize()}, {"700x450", QSize(700, 450)}, {"1074x689 (first)", QSize(1074, 689)}, {"1440x900", QSize(1440, 900)}};
        for (const auto &[paneName, pane] : panes)
            for (const auto &[sizeText, size] : sizes)
                QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(paneName), QLatin1String(sizeText))))
                    << int(pane) << size << QString::fromLatin1(paneName);
    }

    void everyControlReachable()
    {
        QFETCH(int, pane);
        QFETCH(QSize, size);
        QFETCH(QString, shot);
        if (size.isEmpty())
            size = w->minimumSize();
        w->resize(size);
        QTRY_COMPARE(w->size(), size);
        QWidget *p = show(Pane(pane));
        QVERIFY(p && p->isVisible());
        QTRY_COMPARE(p->size(), workArea(p).size());
        auto *scroller = p->findChild<PaneScroller *>();
        QVERIFY(scroller);
        shot = QStringLiteral("reach_%1_%2").arg(shot, sizeName(size));
        scroller->scrollTo(QPoint(0, 0));
        QVERIFY(w->grab().save(TestSupport::outputDir() + QStringLiteral("/%1.png").arg(shot)));

        HorScrollClass *across = scroller->bar();
        HorScrollClass *down = scroller->verticalBar();
        const QRect view = QRect(0, 0, scroller->contentWidth(), scroller->contentHeight()) & workArea(p);
        QVERIFY2(!view.isEmpty(), qPrintable(shot));
        QStringList faults;
        verifyTrackPages(across, scroller, shot + QStringLiteral(" bottom bar"), faults);
        verifyTrackPages(down, scroller, shot + QStringLiteral(" right bar"), faults);
        verifyWheelScrolls(p, scroller, view, shot, faults);

        const QList<Target> targets = targetsOf(p, scroller);
        QVERIFY(targets.size() > 20);
        for (const Target &t : targets) {
            bringIntoView(across, scroller, t, view.width());
            bringIntoView(down, scroller, t, view.height());
            const QPoint at = t.centre();
            if (!view.contains(at) || !t.found(at)) {
                QWidget *hit = p->childAt(at);
                faults << QStringLiteral("unreachable: %1 at (%2, %3), found %4")
                              .arg(t.name).arg(at.x()).arg(at.y()).arg(hit ? nameOf(hit) : QStringLiteral("no widget"));
            }
        }
        verifyTheEdges(p, scroller, targets, view, shot, faults);
        QVERIFY(w->grab().save(TestSupport::outputDir() + QStringLiteral("/%1_scrolled.png").arg(shot)));
        scroller->scrollTo(QPoint(0, 0));
        QCOMPARE(scroller->offset(), QPoint(0, 0));
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("\n"))));
    }

    // The section buttons above the panel and their scroll bar at every width the window
    // allows, with the online indicator and the lamps at the places the intro's end gives them:
    // each button is brought whole into the frame with the row's arrows (real clicks), where
    // nothing else lies over any of its pixels and the window shows the button's own picture
    // (its caption readable), and a click at each corner of it or its centre shows its section
    // at the pane's left (SEQUENCER opens the step sequencer); a click near the scroll bar's far
    // end steps the editor.
    void sectionButtonsReachable_data()
    {
        QTest::addColumn<int>("width"); // the window's; 0: its minimum
        for (int width : {0, 390, 400, 415, 430, 450, 470, 480, 500, 600, 700, 825, 1074})
            QTest::newRow(width == 0 ? "minimum" : qPrintable(QString::number(width))) << width;
    }

    void sectionButtonsReachable()
    {
        QFETCH(int, width);
        const QSize size(width == 0 ? w->minimumWidth() : width, 450);
        w->resize(size);
        QTRY_COMPARE(w->size(), size);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        ParBar *bar = w->DSPL()->ParamBar();
        EditACon *area = w->VOC()->EdP();
        QTRY_VERIFY(area->isVisible());
        const QString shot = TestSupport::outputDir() + QStringLiteral("/section_buttons_%1").arg(sizeName(size));
        QVERIFY(w->grab(QRect(0, 0, size.width(), 80)).save(shot + QStringLiteral(".png")));

        // Whether the mouse meets `target` at every one of `points` (in its coordinates).
        const auto underTheMouse = [&](QWidget *target, const QList<QPoint> &points) {
            for (const QPoint &p : points) {
                const QPoint inWindow = target->mapTo(w, p);
                if (!w->rect().contains(inWindow) || w->childAt(inWindow) != target)
                    return false;
            }
            return true;
        };
        // Clicks the row's arrows back to its start, then on until the mouse meets `target` at
        // every point (the row's place: its first button's x).
        auto *back = bar->findChild<QvLBut *>(QStringLiteral("RowBack"));
        auto *on = bar->findChild<QvLBut *>(QStringLiteral("RowOn"));
        auto rowAt = [bar] { return bar->BUT(0)->x(); };
        auto bringIntoSight = [&](QWidget *target, const QList<QPoint> &points) {
            while (back != nullptr && back->isVisible()) {
                const int before = rowAt();
                QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
                if (rowAt() <= before)
                    break;
            }
            for (;;) {
                if (underTheMouse(target, points))
                    return true;
                if (on == nullptr || !on->isVisible())
                    return false;
                const int before = rowAt();
                QTest::mouseClick(on, Qt::LeftButton, {}, on->rect().center());
                if (rowAt() >= before)
                    return false;
            }
        };

        const int sections[] = {16, 1, 6, 13}; // GLIDE, OSCILLATORS, ENVELOPES, MODULATION
        QStringList faults;
        for (int i = 0; i < 5; ++i) {
            QvLBut *button = bar->BUT(i);
            const QString what = QStringLiteral("%1 at %2").arg(button->Caption, sizeName(size));
            QList<QPoint> everyPixel;
            for (int y = 0; y < button->height(); ++y)
                for (int x = 0; x < button->width(); ++x)
                    everyPixel << QPoint(x, y);
            if (!bringIntoSight(button, everyPixel)) {
                const QPoint centre = button->mapTo(w, button->rect().center());
                QWidget *hit = w->rect().contains(centre) ? w->childAt(centre) : nullptr;
                faults << what + QStringLiteral(": never whole under the mouse (at its centre: %1)")
                                     .arg(hit ? nameOf(hit) : QStringLiteral("nothing"));
                continue;
            }
            const QImage own = button->grab().toImage();
            const QImage shown = w->grab(QRect(button->mapTo(w, QPoint(0, 0)), button->size())).toImage();
            if (shown.convertToFormat(QImage::Format_RGB32) != own.convertToFormat(QImage::Format_RGB32))
                faults << what + QStringLiteral(": the window shows something else over the button");
            // Its corners (a button's first column takes no release: 0 < x <= width) and centre.
            const QRect r = button->rect().adjusted(1, 0, 0, 0);
            const QList<QPoint> clicks{r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()};
            if (i == 4) {
                int opened = 0;
                auto &hook = P3_FunctionsModule::hooks().showSequencer;
                const auto kept = hook;
                hook = [&opened](int) { ++opened; };
                for (const QPoint &p : clicks)
                    QTest::mouseClick(button, Qt::LeftButton, {}, p);
                hook = kept;
                if (opened != int(clicks.size()))
                    faults << what + QStringLiteral(": %1 clicks opened the step sequencer %2 times").arg(clicks.size()).arg(opened);
                continue;
            }
            for (const QPoint &p : clicks) {
                // From the far end, so that every click moves the editor.
                Group_Module::ArrangeEdit(w->VOC()->Scroll_C()->HorEScr()->Max);
                QTest::mouseClick(button, Qt::LeftButton, {}, p);
                const QRect shownSection = Section_Class::section(sections[i])->geometry();
                if (shownSection.left() < 0 || shownSection.left() >= area->width())
                    faults << what + QStringLiteral(": a click at (%1, %2) showed section %3 from x %4 in a pane %5 wide")
                                         .arg(p.x()).arg(p.y()).arg(sections[i]).arg(shownSection.left()).arg(area->width());
            }
        }
        HorScrollClass *scroll = bar->HorScr();
        const QPoint farEnd(scroll->width() - 6, scroll->height() / 2);
        Group_Module::ArrangeEdit(0);
        if (!bringIntoSight(scroll, {farEnd})) {
            faults << QStringLiteral("the section bar's scroll bar at %1: never under the mouse").arg(sizeName(size));
        } else {
            QVERIFY(w->grab(QRect(0, 0, size.width(), 80)).save(shot + QStringLiteral("_scrolled.png")));
            QTest::mouseClick(scroll, Qt::LeftButton, {}, farEnd);
            if (scroll->Value <= 0 || Ror_2_Module::DispIndex != scroll->Value)
                faults << QStringLiteral("the section bar's scroll bar at %1: a click did not step the editor")
                              .arg(sizeName(size));
        }
        Group_Module::ArrangeEdit(0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("\n"))));
    }

    // For a reviewer: the main window in its editor view at its minimum size (with the panel
    // scrolled down by a click on its vertical bar's lower half), at 700 x 450 and at its first
    // size, with the indicator and lamps at their working places.
    void mainWindowScreenshots()
    {
        for (const QSize &size : {w->minimumSize(), QSize(700, 450), QSize(1074, 689)}) {
            w->resize(size);
            QTRY_COMPARE(w->size(), size);
            P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
            Group_Module::ArrangeEdit(0);
            QTRY_VERIFY(w->VOC()->EdP()->isVisible());
            const QString name = TestSupport::outputDir() + QStringLiteral("/main_window_%1").arg(sizeName(size));
            QVERIFY(w->grab().save(name + QStringLiteral(".png")));
            Hor_ScrollClass *down = w->VOC()->PanelScroll();
            if (down->isVisible()) {
                const int before = down->mValue;
                QTest::mouseClick(down, Qt::LeftButton, {}, QPoint(down->width() / 2, down->height() - 3));
                QVERIFY(down->mValue > before);
                QVERIFY(w->grab().save(name + QStringLiteral("_panel_scrolled.png")));
                down->SetPosition(0, true);
            }
        }
        QCOMPARE(w->minimumSize(), QSize(380, 64 + w->menuBar()->height()));
    }

    // Scrolled back, every control of the generator stands at its design place again.
    void scrolledBackTheDesignPlacesReturn()
    {
        w->resize(700, 450);
        QTRY_COMPARE(w->size(), QSize(700, 450));
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGenerator);
        SndMutCont *pane = w->SndMut();
        auto *scroller = pane->findChild<PaneScroller *>();
        QVERIFY(!scroller->bar()->isHidden() && !scroller->verticalBar()->isHidden());
        scroller->scrollTo(QPoint(1 << 20, 1 << 20));
        QVERIFY(scroller->offset().x() > 0 && scroller->offset().y() > 0);
        scroller->scrollTo(QPoint(0, 0));
        QCOMPARE(pane->PadC()->geometry(), QRect(931, 30, 184, 370));
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
    }

    // The patch maker is a window of its own, at the size it opens with.
    void patchMaker()
    {
        PatchMaker &maker = PatchMaker::window();
        maker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&maker));
        maker.grab().save(TestSupport::outputDir() + QStringLiteral("/reach_patch_maker.png"));
        QStringList unreachable;
        const QList<QWidget *> controls = controlsOf(&maker, {});
        QVERIFY(controls.size() > 10);
        for (QWidget *c : controls) {
            const QPoint at = c->mapTo(&maker, c->rect().center());
            QWidget *hit = maker.childAt(at);
            if (!maker.rect().contains(at) || (hit != c && !c->isAncestorOf(hit)))
                unreachable << QStringLiteral("%1 at (%2, %3), found %4")
                                   .arg(nameOf(c)).arg(at.x()).arg(at.y()).arg(hit ? nameOf(hit) : QStringLiteral("nothing"));
        }
        maker.close();
        QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QLatin1String("\n"))));
    }
};

RIR5_QTEST(PaneReachTest)
#include "PaneReach_qtest.moc"
