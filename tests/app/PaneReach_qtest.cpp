// Every control of the main window's panes can be reached at the window's first size (content
// 1074 x 670): in the Program Genetics, Morpher and Globals views and in the Patch Maker window,
// each control that shows is brought into view (with the pane's own scroll bar where the pane
// is wider than the work area, by real clicks on the bar) and is the one the mouse finds at its
// centre, inside the work area between the two side panels.
#include "AppWiring.h"
#include "mainwindow/WindowFixture.h"

#include "editor/Wood_Class.h"
#include "generator/ui/MorpherCont.h"
#include "generator/ui/SndMutCont.h"
#include "globals/ui/Glob_Con.h"
#include "params/Global_Module.h"
#include "params/VirMainCont.h"
#include "patchmaker/ui/PatchMaker.h"
#include "performance/ui/PadControl.h"
#include "support/TestSupport.h"
#include "widgets/DarkPanelStyle.h"
#include "widgets/HorScrollClass.h"
#include "widgets/PaneScroller.h"

#include <QAbstractButton>

namespace {

constexpr QSize kFirstContentSize{1074, 670};

// A control as the mouse meets it: a shown widget with no shown widget inside it.
QList<QWidget *> controlsOf(QWidget *pane, const QWidget *skip)
{
    QList<QWidget *> controls;
    for (QWidget *w : pane->findChildren<QWidget *>()) {
        if (w == skip || w->isWindow() || !w->isVisibleTo(pane) || w->size().isEmpty()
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

// Pages the pane's scroll bar with clicks on its track, left or right of the thumb.
void page(HorScrollClass *bar, bool right)
{
    const int x = right ? bar->width() - HorScrollClass::EndLength - 2 : HorScrollClass::EndLength + 2;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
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

    void verifyEveryControlReachable(QWidget *pane, const QString &shot)
    {
        const PaneScroller *scroller = pane->findChild<PaneScroller *>();
        HorScrollClass *bar = scroller ? scroller->bar() : nullptr;
        const int seen = scroller ? scroller->contentHeight() : pane->height();
        const QRect view = QRect(0, 0, pane->width(), seen) & workArea(pane);
        QVERIFY2(!view.isEmpty(), qPrintable(shot));
        pane->window()->grab().save(TestSupport::outputDir() + QStringLiteral("/reach_%1.png").arg(shot));
        const QList<QWidget *> controls = controlsOf(pane, bar);
        QVERIFY(controls.size() > 10);
        QStringList unreachable;
        for (QWidget *c : controls) {
            auto centre = [c, pane] { return c->mapTo(pane, c->rect().center()); };
            // Left of the view: page back; right of it: page on, while the bar moves.
            for (int guard = 0; bar && !bar->isHidden() && guard < 50 && !view.contains(centre()); ++guard) {
                const int before = scroller->offset();
                page(bar, centre().x() >= view.right());
                if (scroller->offset() == before)
                    break;
            }
            const QPoint at = centre();
            QWidget *hit = pane->childAt(at);
            if (!view.contains(at) || (hit != c && !c->isAncestorOf(hit)))
                unreachable << QStringLiteral("%1 at (%2, %3), found %4")
                                   .arg(nameOf(c)).arg(at.x()).arg(at.y()).arg(hit ? nameOf(hit) : QStringLiteral("nothing"));
        }
        if (bar && !bar->isHidden()) {
            for (int guard = 0; guard < 50 && scroller->offset() < bar->Max; ++guard)
                page(bar, true);
            pane->window()->grab().save(TestSupport::outputDir() + QStringLiteral("/reach_%1_scrolled.png").arg(shot));
            for (int guard = 0; guard < 50 && scroller->offset() > 0; ++guard)
                page(bar, false);
            QCOMPARE(scroller->offset(), 0);
        }
        QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QLatin1String("\n"))));
    }

private slots:
    void initTestCase()
    {
        DarkPanelStyle::applyToApplication();
        AppWiring::connectAll();
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        w = &WindowFixture::freshWindow();
        w->Event_Open();
        w->setContentSize(kFirstContentSize.width(), kFirstContentSize.height());
        QTRY_COMPARE(w->content()->size(), kFirstContentSize);
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    // Program Genetics: the pad with its presets, axis buttons and timed reset too.
    void programGenetics()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGenerator);
        SndMutCont *pane = w->SndMut();
        QVERIFY(pane->isVisible());
        QVERIFY(pane->isAncestorOf(pane->PadC()));
        verifyEveryControlReachable(pane, QStringLiteral("program_genetics"));
        // Scrolled back, every control stands at its design place again.
        QCOMPARE(pane->PadC()->geometry(), QRect(931, 30, 184, 370));
    }

    void morpher()
    {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher);
        QVERIFY(w->Morpher()->isVisible());
        verifyEveryControlReachable(w->Morpher(), QStringLiteral("morpher"));
    }

    // The global settings are drawn controls of the pane: each lies in the work area and is
    // the one the pane finds at its centre.
    void globals()
    {
        P3_FunctionsModule::GlbNoShow = 1;
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGlobals);
        auto *pane = qobject_cast<Glob_Con *>(w->GlbC());
        QVERIFY(pane && pane->isVisible());
        const QRect view = pane->rect() & workArea(pane);
        pane->window()->grab().save(TestSupport::outputDir() + QStringLiteral("/reach_globals.png"));
        QStringList unreachable;
        int shown = 0;
        for (qint64 n = 0; n < Global_Module::GlobalSlots; ++n) {
            const VirMainCont *c = Global_Module::MprV[size_t(n)].get();
            if (!c || c->Group != Global_Module::GlobalGroup || !c->Visible)
                continue;
            ++shown;
            const QRect r(int(c->Left), int(c->Top), int(c->Width), int(c->Height));
            if (!view.contains(r) || pane->FindControl(r.center().x(), r.center().y()) != n)
                unreachable << QStringLiteral("%1 at (%2, %3)").arg(c->Caption).arg(r.x()).arg(r.y());
        }
        QVERIFY(shown > 20);
        QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QLatin1String("\n"))));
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
        const QList<QWidget *> controls = controlsOf(&maker, nullptr);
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

QTEST_MAIN(PaneReachTest)
#include "PaneReach_qtest.moc"
