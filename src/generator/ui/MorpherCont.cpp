/*
 * Blends two programs picked from a pair of bank lists and plays the step under the slider. A new
 * pick, or a changed exclusion, leads to SetPrograms, which copies both parents into the exclusion
 * panel's engine, has it morph them and moves the slider. The slider's change redraws the graph at
 * once but only starts a timer for the sound, so that a drag does not send every step. SlidTag
 * holds the last position handed to that timer. The engine belongs to the exclusion panel, which
 * has to open before the graph can be made.
 */
#include "generator/ui/MorpherCont.h"

#include "banks/ui/Bank_ModuleFills.h"
#include "banks/ui/QvlGridCont.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/MorpherModule.h"
#include "editor/P3_FunctionsModule.h"
#include "generator/ui/GenFilters_cont.h"
#include "generator/ui/MorphGraph.h"
#include "generator/ui/MorphScreenClass.h"
#include "generator/ui/MorpherLayout.h"
#include "midi/Key_Piano_Module.h"
#include "performance/ui/PadControl.h"
#include "widgets/LedCheckClass.h"
#include "widgets/LscrollClass.h"
#include "widgets/PaneScroller.h"
#include "widgets/QvLBut.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr QRgb kBackground = 0x202223;
constexpr QRgb kLabel = 0xF7F7F7;

} // namespace

MorpherCont::MorpherCont(QWidget *parent) : QWidget(parent)
{
    resize(MorpherLayout::DesignWidth, MorpherLayout::DesignHeight);
    setFocusPolicy(Qt::NoFocus);
    createControls();
    // The pane opens with the main window: buttons take their captions, the exclusion panel
    // makes its engine, the graph takes its place, both reset lamps come on.
    for (auto *array : {&m_butA, &m_butB})
        for (auto &[index, b] : *array)
            b->open();
    // Makes the engine that the next line dereferences and that the graph then refers to.
    m_gft->open();
    m_graph = std::make_unique<MorphGraph>(*m_gft->GEN_OBJ);
    m_screen->setBounds(MorpherLayout::Graph.x(), MorpherLayout::Graph.y(), MorpherLayout::Graph.width(),
                        MorpherLayout::Graph.height());
    m_resetM->Value = true;
    m_resetD->Value = true;
    // A work area narrower or lower than the controls brings the rest of the pane into reach
    // along the pane's own scroll bars.
    m_scroller = new PaneScroller(this, QSize(MorpherLayout::DesignWidth, MorpherLayout::DesignHeight));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(kBackground));
    setPalette(pal);
}

MorpherCont::~MorpherCont() = default;

bool MorpherCont::Loaded() const
{
    // The flag is kept in the view switching's hooks, not in the pane; OpenMe sets it.
    return P3_FunctionsModule::hooks().morpher.Loaded;
}

QvLBut *MorpherCont::sourceButton(int index, bool sideB)
{
    QvLBut *b = ParentSources::makeButton(this, index);
    b->setGeometry(MorpherLayout::sourceButton(index, sideB));
    (sideB ? m_butB : m_butA)[index] = b;
    // The list is looked up through the member at the time of the click, because the first buttons
    // are made before the two lists exist.
    connect(b, &QvLBut::Changed, this, [this, b, sideB] { ParentSources::fill(b->index(), sideB ? *m_prGB : *m_prGA); });
    return b;
}

QLabel *MorpherCont::label(const QRect &place)
{
    auto *l = new QLabel(QStringLiteral("Morph"), this);
    l->setGeometry(place);
    QFont f = l->font();
    f.setPixelSize(MorpherLayout::LabelPixels);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(kLabel));
    l->setPalette(p);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

void MorpherCont::createControls()
{
    using namespace MorpherLayout;
    m_gft = new GenFilters_cont(this);
    m_gft->setGeometry(MorpherLayout::GFT);
    connect(m_gft, &GenFilters_cont::OpenMe, this, [] { Declarations::GonotGuard touch; });
    connect(m_gft, &GenFilters_cont::Changed, this, &MorpherCont::GFT_Changed);
    m_scr = new LscrollClass(this);
    m_scr->setGeometry(MorpherLayout::SCR);
    m_scr->Orient = 1;
    m_scr->Max = SliderMax;
    m_scr->LargeChange = SliderStep;
    m_scr->setFocusPolicy(Qt::NoFocus);
    m_scr->GetCaption = [this] { return SCR_GetCaption(); };
    connect(m_scr, &LscrollClass::Changed, this, &MorpherCont::SCR_Changed);
    auto bankRow = [this](int row, bool sideB) {
        // Eight buttons per row: row 0 gives indexes 0 to 7, row 3 gives 24 to 31.
        for (int i = 8 * row; i < 8 * row + 8; ++i)
            sourceButton(i, sideB);
    };
    for (bool sideB : {false, true}) {
        bankRow(0, sideB);
        sourceButton(ParentSources::Arps, sideB);
        sourceButton(ParentSources::ByCategory, sideB);
    }
    for (QvlGridCont **picker : {&m_prGA, &m_prGB}) {
        auto *g = new QvlGridCont(this);
        g->Style = 1;
        g->setFocusPolicy(Qt::StrongFocus);
        g->setGeometry(picker == &m_prGA ? MorpherLayout::PrGA : MorpherLayout::PrGB);
        g->GetCaption = [g](int row, int column) { return ParentSources::cellText(*g, row, column); };
        // Copied into a value of its own, since the loop variable is gone by the time the signal
        // arrives.
        const bool sideB = picker == &m_prGB;
        connect(g, &QvlGridCont::ValueChanged, this, [this, sideB](int) { PrG_ValueChanged(sideB); });
        *picker = g;
    }
    m_pad = new PadControl(this);
    m_pad->setGeometry(MorpherLayout::PadC);
    m_resetM = new LedCheckClass(this);
    m_resetM->setGeometry(MorpherLayout::ResetMBut);
    m_resetM->setToolTip(QStringLiteral("If enabled, selecting preset will reset to 0%"));
    m_resetD = new LedCheckClass(this);
    m_resetD->setGeometry(MorpherLayout::ResetDBut);
    m_resetD->setToolTip(QStringLiteral("If enabled, selecting preset will reset to 100%"));
    m_labelT = label(MorpherLayout::mLabelT);
    m_labelM = label(MorpherLayout::mLabelM);
    m_labelB = label(MorpherLayout::mLabelB);
    m_screen = new MorphScreenClass(this);
    m_screen->setGeometry(MorpherLayout::Morph_Screen);
    m_timer.setInterval(SendDelayMs);
    // Fires once per start; a start while it is running begins the wait anew.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MorpherCont::TimerMF_Action);
    for (int row = 1; row < 4; ++row) {
        bankRow(row, false);
        bankRow(row, true);
    }
}

void MorpherCont::wheelEvent(QWheelEvent *event)
{
    // A turn no control took scrolls the pane.
    event->setAccepted(m_scroller->wheel(event));
}

void MorpherCont::keyPressEvent(QKeyEvent *event)
{
    // Every key that reaches the pane plays the computer keyboard and goes no further.
    Key_Piano_Module::isShortcut(event->text(), false);
    event->accept();
}

// ---- set-up, presets and sizing --------------------------------------------------------------

void MorpherCont::OpenMe()
{
    using namespace MorpherLayout;
    // From here on the pane's settings count as its own to show and store.
    P3_FunctionsModule::hooks().morpher.Loaded = true;
    m_graph->mh_InitializeMe(Graph.x(), Graph.y(), Graph.width(), Graph.height());
    Bank_Module::Populate_Bank(0, *m_prGA);
    Bank_Module::Populate_Bank(0, *m_prGB);
    SetMorphPreset(PresetBankA, PresetRowA, PresetBankB, PresetRowB, PresetPosition, PresetPad);
}

void MorpherCont::SetMorphPreset(int bankA, int rowA, int bankB, int rowB, int position, int padPreset)
{
    Bank_Module::Populate_Bank(bankA, *m_prGA);
    Bank_Module::Populate_Bank(bankB, *m_prGB);
    m_prGA->ListIndex(rowA);
    m_prGB->ListIndex(rowB);
    // Both rows are selected before this call, which reads its two parents from the lists' current
    // rows.
    SetPrograms(0);
    // SetPrograms(0) has normally left the slider at 0, so a wanted position of 0 would bring no
    // change signal; the sound and the graph are then refreshed directly. The position is limited
    // to 0..Max before the comparison, so one beyond the end compares as Max.
    if (m_scr->Value != qBound(0, position, m_scr->Max)) {
        m_scr->SetPosition(position);
    } else {
        qSv_Change();
        redrawGraph();
    }
    // A negative number leaves the pad as it is.
    if (padPreset >= 0)
        m_pad->Set_Preset(padPreset);
}

void MorpherCont::setBounds(int left, int top, int width, int height)
{
    P3_FunctionsModule::setBoundsIfChanged(this, left, top, width, height);
    // Fitted first, because SetSize takes its height from the scroller.
    m_scroller->fit();
    SetSize();
}

void MorpherCont::SetSize()
{
    using namespace MorpherLayout;
    // Laid out at the design places: the scroller keeps them, shifted by its offset.
    const int h = m_scroller->layoutHeight();
    if (h < MinHeight)
        return;
    // The lists run from their top down to a fixed margin above the layout's bottom. If too little
    // height is left, lists and exclusion panel all keep their size.
    const int g = h - MorpherLayout::PrGA.y() - PickerBottomMargin;
    if (g < MinHeight)
        return;
    m_prGA->resize(m_prGA->width(), g);
    m_prGB->resize(m_prGB->width(), g);
    m_gft->ResizeMe(h);
}

// ---- the morph and its sending --------------------------------------------------------------

void MorpherCont::SetPrograms(int position)
{
    const QVL_PROGRAM *a = ParentSources::programAt(*m_prGA, m_prGA->Row);
    const QVL_PROGRAM *b = ParentSources::programAt(*m_prGB, m_prGB->Row);
    // With either parent missing, nothing changes: labels, engine and slider stay with the
    // previous pair.
    if (!a || !b || !m_gft->GEN_OBJ)
        return;
    const int ra = m_prGA->Row, rb = m_prGB->Row;
    auto pairLabel = [](const QvlGridCont &g, int row, const QVL_PROGRAM &p) {
        return Declaration_Module::FormatPrg(g.BN[row], g.PR[row]) + QStringLiteral("  ") + p.trimName();
    };
    m_labelT->setText(pairLabel(*m_prGA, ra, *a));
    m_labelM->setText(QStringLiteral(" to -> "));
    m_labelB->setText(pairLabel(*m_prGB, rb, *b));
    GeneratParClass &engine = *m_gft->GEN_OBJ;
    // Each parent starts as a fresh program and receives a copy, so the engine does not work on
    // the entries in the bank.
    engine.MOM_P12 = QVL_PROGRAM();
    engine.MOM_P12.CopyFrom(*a);
    engine.DAD_P12 = QVL_PROGRAM();
    engine.DAD_P12.CopyFrom(*b);
    // Runs with both parents in place and before the slider moves, because that move redraws the
    // graph from the engine.
    engine.Morph_Function();
    // -1 makes the move below count as a change even at the position already shown.
    SlidTag = -1;
    m_scr->Value = -1;
    m_scr->SetPosition(position);
}

void MorpherCont::SCR_Changed()
{
    qSv_Change();
    redrawGraph();
}

void MorpherCont::redrawGraph()
{
    if (m_screen->PPP.isNull())
        return;
    {
        // The inner block ends the painter before the canvas is asked to show the buffer. If the
        // engine has no columns for this position, the previous graph stays.
        QPainter g(&m_screen->PPP);
        m_graph->mh_SetGraph(g, m_scr->Value);
    }
    m_screen->update();
}

void MorpherCont::qSv_Change()
{
    // Drops repeats of a position already handed on. SetPrograms sets SlidTag to -1, so even a
    // return to the same place, say 30, differs and plays the new morph.
    if (m_scr->Value == SlidTag)
        return;
    // Restarting the wait on each move means that a quick drag from 10 to 40 plays only 40, once
    // the slider has rested for SendDelayMs.
    m_timer.stop();
    m_timer.start();
    SlidTag = m_scr->Value;
}

void MorpherCont::TimerMF_Action()
{
    // Read when the timer fires, so it is the latest position. The range test protects the array
    // index below.
    const int position = m_scr->Value;
    if (position < 0 || position >= MorpherModule::StepCount)
        return;
    ParentSources::audition(MorpherModule::Morphers[size_t(position)]);
}

QString MorpherCont::SCR_GetCaption() const
{
    return QString::number(m_scr->Value) + QStringLiteral(" %");
}

void MorpherCont::GFT_Changed()
{
    // Passed by value, so the position survives the -1 that SetPrograms writes into the slider
    // before moving it back.
    SetPrograms(m_scr->Value);
}

void MorpherCont::PrG_ValueChanged(bool sideB)
{
    if (sideB)
        SetPrograms(m_resetD->Value ? MorpherLayout::SliderMax : m_scr->Value);
    else
        SetPrograms(m_resetM->Value ? 0 : m_scr->Value);
}
