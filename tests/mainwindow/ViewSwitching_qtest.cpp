// Switching the work area between the program editor, the banks, the generator, the morpher
// and the global settings, in the normal and in speech mode, and the re-layout after a resize.
#include "WindowFixture.h"

#include "speech/ui/VBANK_class.h"

#include "editor/EditACon.h"
#include "editor/PanelHooks.h"
#include "editor/Wood_Class.h"
#include "mainwindow/TopFrame.h"
#include "generator/ui/MorpherCont.h"
#include "generator/ui/SndMutCont.h"
#include "widgets/ScrollCont.h"
#include "support/PaintSpy.h"
#include "support/QtTestMain.h"

namespace {

struct Calls
{
    int genOpen = 0, morOpen = 0, notices = 0, menus = 0;
    QList<int> saves, loads, sequencer;
};

Calls &calls()
{
    static Calls c;
    return c;
}

void recordHooks()
{
    calls() = Calls{};
    auto &h = P3_FunctionsModule::hooks();
    h.generator.OpenMe = [] { ++calls().genOpen; };
    h.morpher.OpenMe = [] { ++calls().morOpen; };
    h.generator.saveInstance = h.morpher.saveInstance = [](int i) { calls().saves << i; };
    h.generator.loadInstance = h.morpher.loadInstance = [](int i) {
        calls().loads << i;
        return true;
    };
    h.showGlobalsNotice = [] { ++calls().notices; };
    h.dumpRequest = [](int t, int a, int b) { WindowFixture::requests().push_back({t, a, b}); };
    h.showSequencer = [](int layer) { calls().sequencer << layer; };
    h.speechOn = [] { return false; };
}

constexpr int kBanks = P3_FunctionsModule::kTypeBanks;
constexpr int kEditor = P3_FunctionsModule::kTypeEditor;
constexpr int kMorpher = P3_FunctionsModule::kTypeMorpher;
constexpr int kGenerator = P3_FunctionsModule::kTypeGenerator;
constexpr int kGlobals = P3_FunctionsModule::kTypeGlobals;

} // namespace

class ViewSwitchingTest : public QObject
{
    Q_OBJECT

    EditX::Window *w = nullptr;

    QRect editArea() const { return QRect(22, 22, w->content()->width() - 44, w->content()->height() - 22); }

private slots:
    void init()
    {
        w = &WindowFixture::freshWindow();
        w->setContentSize(1000, 700);
        QTRY_COMPARE(w->content()->size(), QSize(1000, 700));
        recordHooks();
        // The window opens on the program editor.
        P3_FunctionsModule::OrganizeEdit(kEditor);
        QCOMPARE(P3_FunctionsModule::Display_Type(), kEditor);
    }

    // The generator, the morpher, the global settings and the speech views are hidden at start
    // and made only when first asked for; made, each lies where it would had it been made with
    // the rest (under the wood panels, the editor container and the intro panel), and only once.
    void hiddenPanesAreMadeWhenFirstAskedFor()
    {
        const auto &area = P3_FunctionsModule::workArea();
        auto noneMade = [&area] {
            return !area.SndMut.made() && !area.Morpher.made() && !area.GlbC.made() && !area.V_EDIT.made()
                && !area.V_BANK.made();
        };
        QVERIFY(noneMade());
        P3_FunctionsModule::OrganizeEdit(kBanks);
        P3_FunctionsModule::OrganizeEdit(kEditor);
        w->setContentSize(1100, 720);
        QTRY_COMPARE(w->content()->size(), QSize(1100, 720));
        P3_FunctionsModule::ResizeAll();
        QVERIFY(noneMade());

        auto stackIndex = [this](QObject *pane) { return w->content()->children().indexOf(pane); };
        P3_FunctionsModule::OrganizeEdit(kMorpher);
        QWidget *morpher = area.Morpher.made();
        QVERIFY(morpher);
        QVERIFY(morpher->isVisible());
        QCOMPARE(morpher->geometry(), editArea());
        QVERIFY(!area.SndMut.made());
        P3_FunctionsModule::OrganizeEdit(kGenerator);
        QWidget *generator = area.SndMut.made();
        QVERIFY(generator);
        QVERIFY(generator->isVisible());
        QVERIFY(!morpher->isVisible());
        QVERIFY(stackIndex(generator) < stackIndex(morpher));
        QVERIFY(stackIndex(morpher) < stackIndex(w->WoodL()));
        P3_FunctionsModule::OrganizeEdit(kGlobals);
        QWidget *globals = area.GlbC.made();
        QVERIFY(globals);
        QVERIFY(globals->isVisible());
        QVERIFY(stackIndex(globals) < stackIndex(w->VOC()));
        QVERIFY(stackIndex(w->VOC()) < stackIndex(w->IntroPanel()));
        QVERIFY(!area.V_EDIT.made() && !area.V_BANK.made());
        // Asked for again, the same panes.
        QCOMPARE(static_cast<QWidget *>(w->SndMut()), generator);
        QCOMPARE(static_cast<QWidget *>(w->Morpher()), morpher);
        QCOMPARE(w->GlbC(), globals);
        QVERIFY(stackIndex(w->V_EDIT()) < stackIndex(w->DSPL()));
        QVERIFY(stackIndex(w->V_BANK()) < stackIndex(w->V_EDIT()));
        QVERIFY(!w->V_EDIT()->isVisible() && !w->V_BANK()->isVisible());
    }

    void banksAndBackToTheEditor()
    {
        QList<bool> dimmer;
        const auto savedDimmer = PanelHooks::setBankPanelDimmer;
        PanelHooks::setBankPanelDimmer = [&dimmer](bool on) { dimmer << on; };
        P3_FunctionsModule::OrganizeEdit(kBanks);
        QCOMPARE(dimmer.value(0, true), false); // the browser is usable in the bank view
        QCOMPARE(w->VOC()->V_Mode(), 1);
        QVERIFY(w->VOC()->isVisible());
        QCOMPARE(w->VOC()->geometry(), editArea());
        QVERIFY(w->VOC()->PRX()->isVisible());
        QCOMPARE(w->VOC()->PRX()->geometry(), QRect(QPoint(0, 0), editArea().size()));
        QVERIFY(!w->VOC()->EdP()->isVisible());
        QVERIFY(!w->VOC()->Scroll_C()->isVisible());
        // Banks again: back to the program editor, its panel shown although its bounds kept.
        P3_FunctionsModule::OrganizeEdit(kBanks);
        QCOMPARE(P3_FunctionsModule::Display_Type(), kEditor);
        QCOMPARE(w->VOC()->V_Mode(), 0);
        QVERIFY(w->VOC()->EdP()->isVisible());
        QVERIFY(w->VOC()->Scroll_C()->isVisible());
        QVERIFY(dimmer.size() >= 2);
        QCOMPARE(dimmer.last(), true); // and dimmed behind the program editor
        PanelHooks::setBankPanelDimmer = savedDimmer;
    }

    void globalsRequestTheirSettingsAndWarnWhenLeft()
    {
        P3_FunctionsModule::OrganizeEdit(kGlobals);
        QVERIFY(w->GlbC()->isVisible());
        QCOMPARE(w->GlbC()->geometry(), editArea());
        QVERIFY(!w->VOC()->isVisible());
        QCOMPARE(w->VOC()->y(), P3_FunctionsModule::kParkedTop);
        QCOMPARE(WindowFixture::requests().size(), size_t(1));
        QCOMPARE(WindowFixture::requests()[0].type, 14);
        QCOMPARE(calls().notices, 0);
        P3_FunctionsModule::OrganizeEdit(kGlobals); // shown already: nothing at all
        QCOMPARE(WindowFixture::requests().size(), size_t(1));

        P3_FunctionsModule::OrganizeEdit(kEditor);
        QCOMPARE(calls().notices, 1);
        QVERIFY(!w->GlbC()->isVisible());
        QCOMPARE(w->GlbC()->y(), P3_FunctionsModule::kParkedTopGlobals);
        P3_FunctionsModule::OrganizeEdit(kMorpher); // globals were not shown: no notice
        QCOMPARE(calls().notices, 1);

        P3_FunctionsModule::OrganizeEdit(kGlobals);
        P3_FunctionsModule::GlbNoShow = 1;
        P3_FunctionsModule::OrganizeEdit(kEditor);
        QCOMPARE(calls().notices, 1);
        QCOMPARE(WindowFixture::requests().size(), size_t(2));
    }

    void generatorSettingsAreSavedOnEverySwitchOnceShown()
    {
        P3_FunctionsModule::OrganizeEdit(kBanks);
        QVERIFY(calls().saves.isEmpty()); // never shown: nothing written
        P3_FunctionsModule::OrganizeEdit(kGenerator);
        QVERIFY(w->SndMut()->isVisible());
        QCOMPARE(w->SndMut()->geometry(), editArea());
        QCOMPARE(calls().genOpen, 1);
        QCOMPARE(calls().loads, QList<int>{77});
        P3_FunctionsModule::OrganizeEdit(kEditor);
        P3_FunctionsModule::OrganizeEdit(kBanks);
        QCOMPARE(calls().saves, (QList<int>{77, 77}));
        QVERIFY(!w->SndMut()->isVisible());
        QCOMPARE(w->SndMut()->y(), P3_FunctionsModule::kParkedTop);
        P3_FunctionsModule::OrganizeEdit(kGenerator);
        QCOMPARE(calls().genOpen, 1);                   // set up once per run
        QCOMPARE(calls().loads, (QList<int>{77, 77})); // read at every showing
    }

    void morpherReadsItsSettingsOnlyOnce()
    {
        P3_FunctionsModule::OrganizeEdit(kMorpher);
        P3_FunctionsModule::OrganizeEdit(kEditor);
        P3_FunctionsModule::OrganizeEdit(kMorpher);
        QCOMPARE(calls().morOpen, 1);
        QCOMPARE(calls().loads, QList<int>{88});
        QCOMPARE(calls().saves, QList<int>{88});
        QVERIFY(w->Morpher()->isVisible());
    }

    void speechModeUsesTheFullWindowViews()
    {
        P3_FunctionsModule::OrganizeEdit(kGenerator);
        bool speech = true;
        P3_FunctionsModule::hooks().speechOn = [&speech] { return speech; };
        P3_FunctionsModule::hooks().installEditorMenus = [] { ++calls().menus; };
        const int savesBefore = calls().saves.size();
        P3_FunctionsModule::OrganizeEdit(kMorpher); // hides nothing in speech mode
        QVERIFY(w->SndMut()->isVisible());
        QVERIFY(w->Morpher()->isVisible());
        P3_FunctionsModule::OrganizeEdit(kEditor);
        QVERIFY(w->V_EDIT()->isVisible());
        QCOMPARE(w->V_EDIT()->geometry(), QRect(QPoint(0, 0), w->content()->size()));
        QVERIFY(!w->SndMut()->isVisible());
        QVERIFY(!w->Morpher()->isVisible());
        P3_FunctionsModule::OrganizeEdit(kGlobals);
        QVERIFY(w->GlbC()->isVisible());
        QVERIFY(!w->V_EDIT()->isVisible());
        QCOMPARE(WindowFixture::requests().size(), size_t(0)); // no request in speech mode
        QCOMPARE(calls().saves.size(), savesBefore);
        // A resize in speech mode moves nothing, not even the side panels.
        const QRect woodR = w->WoodR()->geometry();
        w->setContentSize(1100, 700);
        QTRY_COMPARE(w->content()->width(), 1100);
        QCOMPARE(w->WoodR()->geometry(), woodR);

        speech = false;
        P3_FunctionsModule::OrganizeEdit(kEditor);
        QCOMPARE(calls().menus, 1);
        QVERIFY(!w->V_EDIT()->isVisible());
        QVERIFY(!w->V_BANK()->isVisible());
        QVERIFY(w->VOC()->isVisible());
        QVERIFY(w->VOC()->EdP()->isVisible());
        QCOMPARE(calls().notices, 1); // the globals were shown when speech was turned off
        P3_FunctionsModule::hooks().installEditorMenus = [this] { w->installEditorMenus(); };
    }

    // In speech mode the program editor stays shown beneath the full-window views: a view on top
    // paints every pixel of itself, so a repaint of the window (a notice closing over it, the
    // window coming back to the front) paints nothing of the editor it covers.
    void speechViewsCoverTheEditorWithoutItsPaint()
    {
        P3_FunctionsModule::hooks().speechOn = [] { return true; };
        P3_FunctionsModule::hooks().installEditorMenus = [] {};
        TestSupport::PaintSpy beneath(w->VOC());
        for (QWidget *part : w->VOC()->findChildren<QWidget *>())
            beneath.watch(part);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (int view : {kGlobals, kBanks, kEditor}) {
            P3_FunctionsModule::OrganizeEdit(view);
            QVERIFY(w->VOC()->isVisible());
            QCoreApplication::processEvents();
            beneath.paints = 0;
            w->content()->repaint();
            QVERIFY2(beneath.paints == 0, qPrintable(QStringLiteral("view %1: %2 parts of the editor painted beneath it")
                                                         .arg(view).arg(beneath.paints)));
        }
        P3_FunctionsModule::hooks().installEditorMenus = [this] { w->installEditorMenus(); };
    }

    void resizeHidesTheIntroAndSequencerOpensAtLayerZero()
    {
        w->IntroPanel()->setGeometry(0, 0, 500, 500);
        w->IntroPanel()->show();
        w->setContentSize(1040, 720);
        QTRY_COMPARE(w->content()->width(), 1040);
        QVERIFY(!w->IntroPanel()->isVisible());
        P3_FunctionsModule::ShowSequencer();
        QCOMPARE(calls().sequencer, QList<int>{0});
    }

    void beforeOpeningOnlyTheSidePanelsMove()
    {
        Group_Module::iLOADED = false;
        const QRect voc = w->VOC()->geometry();
        w->setContentSize(1100, 760);
        QTRY_COMPARE(w->content()->width(), 1100);
        QCOMPARE(w->VOC()->geometry(), voc);
        QCOMPARE(w->WoodR()->geometry(), QRect(1078, 0, 22, 760));
        Group_Module::iLOADED = true;
    }
};

RIR5_QTEST(ViewSwitchingTest)
#include "ViewSwitching_qtest.moc"
