/*
 * Builds the breeding pane and carries a choice through it. A source button fills its side's
 * picker, a picked row may be auditioned, and Generate hands both rows' bank and program numbers
 * to the engine owned by the exclusion panel. The arrow then copies the chosen offspring into the
 * top-offspring store, which Declaration_Module holds together with its count. Construction
 * creates the controls before opening them, and bounds changes go through the scroller before the
 * lists are fitted.
 */
#include "generator/ui/SndMutCont.h"

#include "banks/ui/Bank_ModuleFills.h"
#include "banks/ui/QvlGridCont.h"
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "generator/ui/GenFilters_cont.h"
#include "generator/ui/SndMutLayout.h"
#include "midi/Key_Piano_Module.h"
#include "performance/ui/PadControl.h"
#include "widgets/ArrowButton.h"
#include "widgets/PaneScroller.h"
#include "widgets/QvLBut.h"
#include "library/ui/List_Box_Class.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// These values carry no alpha byte; QColor built from a QRgb ignores alpha, so both colours come
// out opaque.
constexpr QRgb kMutBackground = 0x202223;
constexpr QRgb kMutLabel = 0xF7F7F7;
const char *const kModeCaptions[SndMutCont::Modes] = {"Mix", "Morph", "Mutate", "Random"};

// The creation order of the bank buttons after the first row (also the focus order).
constexpr int kLaterRows[] = {1, 2, 3};

} // namespace

SndMutCont::SndMutCont(QWidget *parent) : QWidget(parent)
{
    resize(SndMutLayout::DesignWidth, SndMutLayout::DesignHeight);
    createControls();
    setUpLists();
    // The pane opens with the main window: the buttons take their captions, the exclusion
    // panel makes its engine, and the pane turns opaque.
    for (auto *array : {&m_butM, &m_butD})
        for (auto &[index, b] : *array)
            b->open();
    // Opening must follow createControls, which connects the OpenMe handlers that give these
    // buttons their caption and command.
    for (QvLBut *b : m_butGen)
        b->open();
    m_butCT->open();
    m_gft->open();
    m_kids->open();
    m_topList->open();
    // The pane is wider than the main window's work area at its first size: the pad and the
    // right of the exclusion panel come into reach along the pane's own scroll bar; a work
    // area lower than the design brings the lower controls in along the bar at its right.
    m_scroller = new PaneScroller(this, QSize(SndMutLayout::DesignWidth, SndMutLayout::DesignHeight));
    // Auto-fill paints the palette's Window colour before paintEvent runs, so paintEvent has only
    // the labels to draw.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(kMutBackground));
    setPalette(pal);
}

QvLBut *SndMutCont::ButGen(int index) const
{
    // The range check comes before the cast, as a negative index would turn into a huge size_t.
    return index >= 0 && index < Modes ? m_butGen[size_t(index)] : nullptr;
}

bool SndMutCont::Loaded() const
{
    return P3_FunctionsModule::hooks().generator.Loaded;
}

void SndMutCont::createControls()
{
    using namespace SndMutLayout;
    m_autoA = new QCheckBox(this);
    m_autoA->setGeometry(SndMutLayout::AutoA);
    m_autoA->setChecked(true);
    m_autoA->setToolTip(QStringLiteral("Sends selected program to RIR-5 edit buffer for auditioning"));
    m_topList = new List_Box_Class(this);
    m_topList->setGeometry(SndMutLayout::Top_List);
    m_kids = new List_Box_Class(this);
    m_kids->setGeometry(SndMutLayout::List_Kids);
    m_gft = new GenFilters_cont(this);
    m_gft->setGeometry(SndMutLayout::GFT);

    auto parentButton = [this](int index, bool daddy) {
        // One element of a parent column: Daddy's buttons go to m_butD, Mommy's to m_butM, both
        // keyed by the source index.
        QvLBut *b = ParentSources::makeButton(this, index);
        b->setGeometry(SndMutLayout::parentButton(index, daddy));
        (daddy ? m_butD : m_butM)[index] = b;
        // The picker is looked up when the button is pressed, not here: the pickers are created
        // further down, so m_prGD and m_prGM are still null while the first buttons are being
        // connected.
        connect(b, &QvLBut::Changed, this, [this, b, daddy] { BUT_Changed(b, daddy ? m_prGD : m_prGM); });
    };
    auto bankRow = [&parentButton](int row, bool daddy) {
        // Eight banks to a row: row 2 makes the buttons 16 to 23.
        for (int i = 8 * row; i < 8 * row + 8; ++i)
            parentButton(i, daddy);
    };
    for (bool daddy : {false, true}) {
        // Child widgets get their place in the focus chain as they are created, so reordering
        // these calls changes that order.
        bankRow(0, daddy);
        parentButton(ParentSources::Arps, daddy);
        parentButton(ParentSources::ByCategory, daddy);
    }
    for (int i = 0; i < Modes; ++i) {
        auto *b = new QvLBut(this);
        b->setIndex(i);
        b->SetMe(QStringLiteral("BANKS"), 0, QvLBut::StylePlain);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(SndMutLayout::ButGen(i));
        connect(b, &QvLBut::OpenMe, this, [b] {
            b->SetMe(QString(), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
            b->Caption = QString::fromLatin1(kModeCaptions[b->index()]);
        });
        connect(b, &QvLBut::Changed, this, [this, b] { Generate(b->index()); });
        m_butGen[size_t(i)] = b;
    }
    // Looping over the addresses of the two members lets one body create both pickers; comparing
    // the address tells which side's place to use.
    for (QvlGridCont **picker : {&m_prGM, &m_prGD}) {
        auto *g = new QvlGridCont(this);
        g->Style = 1;
        g->setFocusPolicy(Qt::StrongFocus);
        g->setGeometry(picker == &m_prGM ? SndMutLayout::PrGM : SndMutLayout::PrGD);
        // The grid is captured by value as g, because the loop variable is gone by the time a cell
        // is drawn.
        g->GetCaption = [g](int row, int column) { return ParentSources::cellText(*g, row, column); };
        connect(g, &QvlGridCont::ValueChanged, this, [this, g](int row) { Pr_ValueChanged(g, row); });
        *picker = g;
    }
    m_butCT = new QvLBut(this);
    m_butCT->SetMe(QStringLiteral("BANKS"), 0, QvLBut::StylePlain);
    m_butCT->setFocusPolicy(Qt::NoFocus);
    m_butCT->setGeometry(SndMutLayout::BUT_CT);
    m_butCT->setToolTip(QStringLiteral("Clear Top Offspring"));
    connect(m_butCT, &QvLBut::OpenMe, this, [this] {
        m_butCT->SetMe(QString(), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
        m_butCT->Caption = QStringLiteral("Clear");
    });
    connect(m_butCT, &QvLBut::Changed, this, &SndMutCont::BUT_CT_Changed);
    m_arrow = new ArrowButton(this);
    m_arrow->Facing = ArrowButton::FacingRight;
    m_arrow->setGeometry(SndMutLayout::AButton);
    // Hidden until Generate has listed offspring that could be kept.
    m_arrow->hide();
    connect(m_arrow, &ArrowButton::Action, this, &SndMutCont::AButton_Action);
    parentButton(ParentSources::FromKids, false);
    parentButton(ParentSources::FromKids, true);
    m_pad = new PadControl(this);
    m_pad->setGeometry(SndMutLayout::PadC);
    for (int row : kLaterRows) {
        bankRow(row, false);
        bankRow(row, true);
    }
}

void SndMutCont::OpenMe()
{
    // Writes the flag that Loaded() reads, so the pane counts as loaded before its pickers are
    // filled.
    P3_FunctionsModule::hooks().generator.Loaded = true;
    Declaration_Module::Win_GENE = 1;
    Bank_Module::Populate_Bank(0, *m_prGM);
    Bank_Module::Populate_Bank(0, *m_prGD);
}

void SndMutCont::setBounds(int left, int top, int width, int height)
{
    P3_FunctionsModule::setBoundsIfChanged(this, left, top, width, height);
    // The scroller is fitted first because setSize takes its height from layoutHeight.
    m_scroller->fit();
    setSize();
}

void SndMutCont::setSize()
{
    using namespace SndMutLayout;
    // Laid out at the design places: the scroller keeps them, shifted by its offset.
    const int h = m_scroller->layoutHeight();
    if (h < MinHeight)
        return;
    // The height left for the lists between their top edge and the bottom margin. Both lists take
    // the same height, measured from the offspring list's top.
    const int d = h - (SndMutLayout::List_Kids.y() + BottomMargin);
    if (d < MinHeight)
        return;
    m_kids->resize(m_kids->width(), d);
    m_topList->resize(m_topList->width(), d);
    // The exclusion panel starts at its own top, so its height is worked out separately; if it is
    // too small, the lists keep the size just given.
    const int g = h - (SndMutLayout::GFT.y() + BottomMargin);
    if (g < MinHeight)
        return;
    m_gft->ResizeMe(g);
}

void SndMutCont::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    using namespace SndMutLayout;
    QPainter g(this);
    g.setPen(QColor(kMutLabel));
    QFont f(QStringLiteral("Helvetical"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(LabelPixels);
    g.setFont(f);
    // Each label hangs on its control's current position, slightly above the top edge, so it
    // follows the control when the pane scrolls or is laid out anew.
    auto label = [&g](const QString &text, const QWidget *w) {
        g.drawText(w->x() + LabelInset, w->y() - LabelLift, text);
    };
    label(QStringLiteral("Mommy"), m_prGM);
    label(QStringLiteral("Daddy"), m_prGD);
    label(QStringLiteral("The Kids"), m_kids);
    label(QStringLiteral("Top Offspring"), m_topList);
    // The check box has no text of its own; its caption is painted here relative to its corner.
    g.drawText(m_autoA->x() + AutoLabelInset, m_autoA->y() + AutoLabelDrop, QStringLiteral("Auto Audition"));
}

void SndMutCont::wheelEvent(QWheelEvent *event)
{
    // A turn no control took scrolls the pane.
    event->setAccepted(m_scroller->wheel(event));
}

void SndMutCont::keyPressEvent(QKeyEvent *event)
{
    // Every key that reaches the pane plays the computer keyboard and goes no further.
    Key_Piano_Module::isShortcut(event->text(), false);
    event->accept();
}

// ---- breeding and the top offspring -------------------------------------------------------

void SndMutCont::Generate(int mode)
{
    // A negative Row means no parent is chosen on that side. The engine pointer is tested too, as
    // it is dereferenced below.
    if (m_prGM->Row < 0 || m_prGD->Row < 0 || !m_gft->GEN_OBJ) {
        Services::tellUser(QStringLiteral("Please select Parent 1 and 2!"));
        return;
    }
    const int m = m_prGM->Row, d = m_prGD->Row;
    // The engine gets the mode and, for each parent, the bank and program numbers of the row, not
    // the programs themselves.
    m_gft->GEN_OBJ->Generate_P3(mode, m_prGM->BN[m], m_prGM->PR[m], m_prGD->BN[d], m_prGD->PR[d]);
    m_kids->blocked = true;
    // The row count is KidsShown for every mode.
    m_kids->setRowCount(KidsShown);
    m_kids->blocked = false;
    m_kids->show();
    m_kids->setFocus();
    m_arrow->show();
}

bool SndMutCont::AddToTopOf(const QVL_PROGRAM &program)
{
    if (!program.OK())
        return false;
    // The store grows past its first 20,001 places rather than refusing the keeper.
    std::vector<QVL_PROGRAM> &store = Declaration_Module::TopKids;
    // TopKidsCount, not the vector's size, says how many places are in use. With 20,001 places and
    // a count of 20,001, the next keeper goes to index 20,001 and the store grows to 20,002.
    const size_t n = size_t(Declaration_Module::TopKidsCount);
    // Growing may move the store, so program must not refer to an element of it.
    if (n >= store.size())
        store.resize(n + 1);
    // After a clear the place may still hold an earlier keeper, so it is reset before the copy.
    store[n] = QVL_PROGRAM();
    store[n].CopyFrom(program);
    ++Declaration_Module::TopKidsCount;
    m_topList->appendRow();
    m_topList->viewport()->update();
    return false;
}

void SndMutCont::AButton_Action()
{
    // kdrow starts at 0 even before any row is chosen, so the size test also covers an empty
    // offspring store.
    if (kdrow < 0 || size_t(kdrow) >= Declaration_Module::MW_Kid.size())
        return;
    const QVL_PROGRAM &kid = Declaration_Module::MW_Kid[size_t(kdrow)];
    if (kid.OK())
        AddToTopOf(kid);
}

void SndMutCont::BUT_CT_Changed()
{
    // Only the count goes back to zero; the store keeps its places, and later keepers overwrite
    // them from index 0.
    Declaration_Module::TopKidsCount = 0;
    m_topList->setRowCount(0);
}

// ---- parent selection -----------------------------------------------------------------------

void SndMutCont::BUT_Changed(QvLBut *button, QvlGridCont *picker)
{
    ParentSources::fill(button->index(), *picker);
}

void SndMutCont::Pr_ValueChanged(QvlGridCont *picker, int row)
{
    // A null program means the row lies outside the picker's list; then, or with the box unticked,
    // nothing is sent.
    const QVL_PROGRAM *p = ParentSources::programAt(*picker, row);
    if (!p || !m_autoA->isChecked())
        return;
    ParentSources::audition(*p);
}
