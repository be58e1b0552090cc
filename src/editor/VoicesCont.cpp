#include "editor/VoicesCont.h"

#include "editor/EditACon.h"
#include "editor/Group_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/PanelHooks.h"

#include "widgets/Hor_ScrollClass.h"
#include "widgets/ScrollCont.h"

#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Entry of the section tables that holds the strip at the foot of the panel.
constexpr int kFootStrip = 20;
// The browser is shown between the panel and the bar only when it gets more than this.
constexpr int kMinBrowserRoom = 100;
constexpr int kBrowserParkedTop = -10000;
constexpr int kZoomBarOffset = ScrollCont::ZoomOffset; // position 0 shows 25 %
// The bottom bar's design place: above the container's top edge until the first layout.
constexpr int kBarDesignLeft = 137;
constexpr int kBarDesignTop = -22;
constexpr int kBarDesignWidth = 950;
constexpr int kEditPanelParkedTop = -3000;
// The vertical bar's thumb and the step of a click beside it, in pixels.
constexpr int kPanelThumb = 40;
constexpr int kPanelScrollStep = 40;
// Design places of the container and its panes until the first layout.
//                           left  top  width height
constexpr int kDesign[]    = { 0,     0,   300,  300 };
constexpr int kEdPDesign[] = { 0,     0,  1024,  700 };
constexpr int kPrxDesign[] = { 0,   239,   678,  628 };

} // namespace

VoicesCont::Hooks &VoicesCont::hooks()
{
    static Hooks h = [] {
        Hooks d;
        // The same dimmer the editor's arrangement uses.
        d.dimBrowser = [](bool on) {
            if (PanelHooks::setBankPanelDimmer)
                PanelHooks::setBankPanelDimmer(on);
        };
        return d;
    }();
    return h;
}

VoicesCont::VoicesCont(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setGeometry(kDesign[0], kDesign[1], kDesign[2], kDesign[3]);

    m_edp = new EditACon(this);
    m_edp->setGeometry(kEdPDesign[0], kEdPDesign[1], kEdPDesign[2], kEdPDesign[3]);

    m_prx = hooks().makeBrowser ? hooks().makeBrowser(this) : new QWidget(this);
    m_prx->setObjectName(QStringLiteral("PRX"));
    m_prx->setGeometry(kPrxDesign[0], kPrxDesign[1], kPrxDesign[2], kPrxDesign[3]);
    m_prx->hide();

    auto *b = new ScrollCont(this);
    b->setObjectName(QStringLiteral("Scroll_C"));
    b->ArrangeEdit = &Group_Module::ArrangeEdit;
    b->GroupMap = &Group_Module::GroupMap;
    b->SectionName = &Group_Module::SectionName;
    b->ScaleVoice = [this](float factor) { ScaleVoice(factor); };
    b->setGeometry(kBarDesignLeft, kBarDesignTop, kBarDesignWidth, b->height());
    m_scroll = b;

    // Vertical: position = screen pixels the panel is scrolled up by.
    m_vScroll = new Hor_ScrollClass(this);
    m_vScroll->setObjectName(QStringLiteral("PanelScroll"));
    m_vScroll->Orient = 0;
    m_vScroll->slidSize = kPanelThumb;
    m_vScroll->LargeChange = kPanelScrollStep;
    m_vScroll->Max = 0;
    m_vScroll->hide();
    // The wheel over the bar moves the panel by the panel's step, and goes no further.
    m_vScroll->installEventFilter(this);
    connect(m_vScroll, &Hor_ScrollClass::Changed, this, &VoicesCont::panelScrolled);
}

int VoicesCont::panelStep() const
{
    return std::clamp((height() - m_scroll->height()) / 2, 1, kPanelScrollStep);
}

bool VoicesCont::turnPanel(QWheelEvent *event)
{
    const QPoint steps = m_wheel.take(event);
    if (m_mode != kEditorView || m_vScroll->isHidden())
        return false;
    if (steps.y() != 0)
        m_vScroll->SetPosition(m_vScroll->mValue + steps.y() * panelStep(), true);
    return true;
}

void VoicesCont::wheelEvent(QWheelEvent *event)
{
    event->setAccepted(turnPanel(event));
}

bool VoicesCont::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_vScroll && event->type() == QEvent::Wheel) {
        turnPanel(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VoicesCont::panelScrolled(int top)
{
    Group_Module::PanelScrollTop = top;
    Group_Module::ArrangeEdit(EditACon::hooks().displayIndex());
    m_edp->update();
}

int VoicesCont::editHeightFor(float factor)
{
    const qint64 unscaled = qint64(Group_Module::GR_T[kFootStrip]) + Group_Module::GR_H[kFootStrip];
    return int(std::trunc(double(unscaled) * double(factor)));
}

int VoicesCont::zoomPositionFor(float factor)
{
    return int(std::lround(double(factor) * 100.0 - kZoomBarOffset));
}

int VoicesCont::zoomBarPosition() const
{
    return m_scroll->HorScale()->mValue;
}

void VoicesCont::setZoomBar(int position)
{
    m_scroll->HorScale()->SetPosition(position, false);
}

void VoicesCont::bottomBarResized()
{
    m_scroll->ResizeS();
}

void VoicesCont::set_VocBounds(int left, int top, int width, int height)
{
    P3_FunctionsModule::setBoundsIfChanged(this, left, top, width, height);
    set_Panels();
}

void VoicesCont::set_Panels()
{
    const int W = width();
    const int H = height();
    auto placeBrowser = [this](int l, int t, int w, int h) {
        if (hooks().setBrowserBounds)
            hooks().setBrowserBounds(m_prx, l, t, w, h);
        else
            P3_FunctionsModule::setBoundsIfChanged(m_prx, l, t, w, h);
    };
    if (m_mode != kEditorView) {
        m_scroll->hide();
        m_vScroll->hide();
        m_edp->hide();
        placeBrowser(0, 0, W, H);
        m_prx->show();
        return;
    }
    const int E = editHeightFor(Group_Module::ScaleEdit);
    m_scroll->move(0, H - m_scroll->height());
    m_scroll->resize(W, m_scroll->height());
    bottomBarResized();
    m_scroll->show();
    // The panel never reaches under the bottom bar: where it is taller than the room above the
    // bar it is cut to that room and scrolls vertically.
    const int pane = std::max(1, H - m_scroll->height());
    const bool tall = E > pane;
    Group_Module::PanelScrollTop = tall ? std::clamp(Group_Module::PanelScrollTop, 0, E - pane) : 0;
    if (tall) {
        m_vScroll->setGeometry(W - kPanelScrollWidth, 0, kPanelScrollWidth, pane);
        m_vScroll->LargeChange = panelStep();
        m_vScroll->SetMax(E - pane);
        m_vScroll->SetPosition(Group_Module::PanelScrollTop, false);
        m_vScroll->show();
    } else {
        m_vScroll->hide();
        m_vScroll->SetPosition(0, false);
    }
    m_edp->set_EdBounds(0, 0, tall ? std::max(1, W - kPanelScrollWidth) : W, tall ? pane : E);
    const int room = H - m_edp->height() - m_scroll->height();
    if (room > kMinBrowserRoom) {
        placeBrowser(0, E, W, room);
        m_prx->show();
    } else {
        // A browser never gets a negative height.
        placeBrowser(0, kBrowserParkedTop, W, std::max(room, 0));
        m_prx->hide();
    }
}

void VoicesCont::ensurePanesShown()
{
    if (m_mode != kEditorView)
        return;
    m_scroll->show();
    if (!m_edp->isVisibleTo(this)) {
        // The panel's bounds did not change, so no re-layout showed it: lay it out here.
        Group_Module::ArrangeEdit(EditACon::hooks().displayIndex());
        m_edp->show();
    }
}

void VoicesCont::ScaleVoice(float factor)
{
    if (factor == mSC)
        return;
    mSC = factor;
    Group_Module::ScaleEdit = factor;
    m_edp->hide();
    m_edp->ScaleSections(factor);
    set_Panels();
    update();
    setZoomBar(zoomPositionFor(Group_Module::ScaleEdit));
    ensurePanesShown();
}

void VoicesCont::ZoomIn(float step)
{
    const float S = Group_Module::ScaleEdit;
    const int n = int(std::trunc(float(double(S) / double(step))));
    const double m = n * double(step);
    if (float(m) >= kMaxZoom)
        return;
    const float next = float(m + double(step));
    Group_Module::ScaleEdit = next;
    ScaleVoice(next);
}

void VoicesCont::ZoomOut(float step)
{
    const float S = Group_Module::ScaleEdit;
    const int n = int(std::trunc(float(double(S) / double(step))));
    const double m = n * double(step);
    if (float(m) <= kMinZoom)
        return;
    const float next = float(m - double(step));
    Group_Module::ScaleEdit = next;
    ScaleVoice(next);
}

void VoicesCont::Show_Voice()
{
    m_mode = kEditorView;
    hooks().dimBrowser(true);
}

void VoicesCont::Show_Bank()
{
    m_mode = kBankView;
    hooks().dimBrowser(false);
}

void VoicesCont::hideVoice()
{
    m_edp->move(m_edp->x(), kEditPanelParkedTop);
    m_edp->hide();
}

void VoicesCont::hideBank()
{
    Show_Voice();
}
