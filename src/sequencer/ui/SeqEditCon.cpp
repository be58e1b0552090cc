/*
 * Builds the step-sequencer editor's child controls, wires their signals together, and lays them
 * out for the current size. The constructor creates and connects the controls, Event_Open opens
 * and places them once, and from then on a resize runs ResizeMe. Scroll positions pass through the
 * grid: a bar sets the grid's position, and the grid's PositionChanged carries it on to the lanes
 * and rulers. Edits of notes, ties, rests and length come back through Update_Poly, which reads
 * the shared sequence and redraws grid and velocity lane for the given track. The current track
 * lives in Sequen_Module and the layer in Layer_ID, which Sequencer_SetValue_PS copies to the
 * controls that need it.
 */
#include "sequencer/ui/SeqEditCon.h"

#include "core/Declaration_Module.h"
#include "sequencer/SeqNote_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/newUpdateModule.h"
#include "sequencer/ui/NoteVelCntr.h"
#include "sequencer/ui/SQ_ScrollClass.h"
#include "sequencer/ui/Scroll_Timer.h"
#include "sequencer/ui/SeqPFun.h"
#include "sequencer/ui/Sequen_Module.h"
#include "sequencer/ui/SqS_CapFlagRow.h"
#include "sequencer/ui/SqS_CapVel_Control.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Mode_Control.h"
#include "sequencer/ui/SqS_Surface_Control.h"
#include "sequencer/ui/SqS_Velocity_Control.h"
#include "sequencer/ui/SqS_Ver_Control.h"
#include "widgets/BarIndicClass.h"
#include "widgets/LedCheckClassLb.h"
#include "widgets/OtherContainerClass.h"
#include "widgets/QvLBut.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

namespace {

// A reference to the shared sequence, not a copy: what is sent through it is what the next read
// returns.
Seq_Class &seq()
{
    return SeqNote_Module::Seq64;
}

// The layout's constants: gaps between lanes and reserves of the height and width budget.
constexpr int LaneGap = 2;
// Counted only while working out the height left for the grid; no control is placed by it.
constexpr int BottomReserve = 10;
// A remaining height below SmallestRemaining is replaced by ReplacedRemaining before the grid
// margin is taken off.
constexpr int SmallestRemaining = 10;
constexpr int ReplacedRemaining = 20;
constexpr int GridMargin = 20;
constexpr int ScrollerGap = 3;
constexpr int NoteColumnWidth = 60;
constexpr int LegendOffset = 34;
constexpr int LegendWidth = 26;
constexpr int TrackCaptionLeft = 10;
constexpr int TrackButtonLeft = 12;
constexpr int FirstTrackButton = 20;
constexpr int TrackButtonPitch = 18;
constexpr int RepeatPeriodMs = 250;
// 64 columns of 30 pixels make 1920, and 128 rows of 10 make 1280; ResizeMe never asks the grid
// for more than this.
constexpr int MaxGridWidth = 64 * 30;
constexpr int MaxGridHeight = 128 * 10;
constexpr int SilverStyle = 202;
const QString LengthUndo = QStringLiteral("Sequencer Lenght");

const QColor LabelGrey(0xDA, 0xDA, 0xDA);
const QColor HeaderGrey(0xE0, 0xE0, 0xE0);

} // namespace

SeqEditCon::SeqEditCon(QWidget *parent)
    : QWidget(parent)
{
    // Only a starting size. The resize event does no layout yet, because m_opened is still false.
    resize(1000, 600);
    CreateControls();
}

SeqEditCon::~SeqEditCon()
{
    // The grid is a child widget, and Qt deletes children after this body has run, so it can still
    // be used here.
    stopAudition();
}

// The label becomes a child of the editor, which deletes it. The font is set in pixels, so the
// text keeps fitting the fixed rectangles whatever the screen's point scaling. The colour goes in
// through the style sheet as #rrggbb, for instance #dadada for LabelGrey.
QLabel *SeqEditCon::label(const QString &text, const QRect &r, int pixels, bool right, const QColor &colour)
{
    auto *l = new QLabel(text, this);
    l->setGeometry(r);
    QFont f = l->font();
    f.setPixelSize(pixels);
    l->setFont(f);
    l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return l;
}

// Creates each control once and then connects them. Most rectangles are provisional: those at x =
// -25 start outside the visible area until Event_Open or ResizeMe places them, while widths and
// heights that are not set again later, such as the 127 pixels of the velocity lane, count in the
// layout. The three bind methods come last because they dereference the controls made above.
void SeqEditCon::CreateControls()
{
    SqS_Surf = new SqS_Surface_Control(this);
    SqS_Surf->setGeometry(15, 22, 684, 325);
    SqS_Vel = new SqS_Velocity_Control(this);
    SqS_Vel->setGeometry(119, 311, 736, 127);
    SqS_CapV = new SqS_CapVel_Control(this);
    SqS_CapV->setGeometry(119, 450, 736, 20);
    NVC = new NoteVelCntr(this);
    NVC->setGeometry(-7, 370, 100, 121);
    LabC_Vel = label(QStringLiteral("Vel:"), QRect(44, 514, 24, 20), 12, true, LabelGrey);
    StaticText1 = label(QStringLiteral("Seq. Length:"), QRect(146, 2, 66, 15), 11, false, HeaderGrey);
    StaticText1->setToolTip(QStringLiteral("Sequencer Length"));
    Scr_Len = new SQ_ScrollClass(this);
    Scr_Len->Orient = 1;
    Scr_Len->setGeometry(220, 2, 453, 18);
    SVC = new SqS_Ver_Control(this);
    SVC->setGeometry(-25, -15, 20, 33);
    SHC = new SqS_Hor_Control(this);
    SHC->setGeometry(-25, 46, 20, 34);
    SMC = new SqS_Mode_Control(this);
    SMC->setGeometry(-25, 108, 20, 35);
    LabC_Tie = label(QStringLiteral("Tie:"), QRect(44, 539, 24, 20), 12, true, LabelGrey);
    SqS_CapT = new SqS_CapTie_control(this);
    SqS_CapT->setGeometry(119, 514, 736, 20);
    SeqFunctions = new QvLBut(this);
    SeqFunctions->setGeometry(680, 3, 69, 17);
    for (int i = 0; i < Tracks; ++i) {
        TRKcap[std::size_t(i)] = new QvLBut(this);
        TRKcap[std::size_t(i)]->setGeometry(-25, 377 + 18 * i, 28, 14);
        TRKcap[std::size_t(i)]->setIndex(i);
    }
    LabC_Track = label(QStringLiteral("Track"), QRect(-25, 353, 42, 20), 12, false, LabelGrey);
    Slider_T = new SQ_ScrollClass(this);
    Slider_T->setGeometry(858, 22, 18, 325);
    Slider_L = new SQ_ScrollClass(this);
    Slider_L->Orient = 1;
    Slider_L->setGeometry(137, 476, 536, 18);
    // Range 0 to 63 for the 64 steps. The length bar keeps it, while the two scrolling bars get a
    // new Max from the grid's SetMaxArea.
    for (SQ_ScrollClass *bar : {Scr_Len, Slider_T, Slider_L}) {
        bar->Min = 0;
        bar->Max = 63;
        bar->Value = 0;
        bar->LargeChange = 2;
    }
    Scroll_Tm = new Scroll_Timer(this);
    AutoNOTE = new LedCheckClassLb(this);
    AutoNOTE->setGeometry(759, 4, 85, 14);
    AutoNOTE->setToolTip(QStringLiteral("If enabled, a  selected note will be played."));
    SqS_CapR = new SqS_CapRest_control(this);
    SqS_CapR->setGeometry(116, 534, 683, 20);
    // Wide enough for the word at its size; the right edge lines up with "Vel:" and "Tie:".
    LabC_Rest = label(QStringLiteral("Rest"), QRect(36, 560, 32, 20), 12, true, LabelGrey);
    OtherPlay = new OtherContainerClass(this);
    OtherPlay->move(44, 3);
    OtherPlay->setToolTip(QStringLiteral("Play"));
    OtherRec = new OtherContainerClass(this);
    OtherRec->move(105, 3);
    OtherRec->setToolTip(QStringLiteral("Record"));
    StaticText2 = label(QStringLiteral("Play"), QRect(16, 2, 25, 15), 11, false, HeaderGrey);
    StaticText3 = label(QStringLiteral("Rec"), QRect(80, 2, 25, 15), 11, false, HeaderGrey);
    BIC = new BarIndicClass(this);
    // Lies wholly above the top edge (-22 + 14 = -8), so the control itself is not seen; its line
    // is painted by the grid through Draw_PosB.
    BIC->setGeometry(359, -22, 29, 14);
    bindGrid();
    bindBars();
    bindRunner();
}

// The run position counts from the ruler's first visible step and is drawn over the grid at
// the end of its paint; each clock tick that moves it asks the grid for a repaint.
void SeqEditCon::bindRunner()
{
    // These are functions rather than stored values, so the ruler's place, the scroll position,
    // the clock divider and the length are read afresh whenever the indicator asks.
    BIC->RulerLeft = [this] { return SHC->x(); };
    BIC->RulerPLeft = [this] { return int(SHC->pLeft); };
    BIC->ClockDivider = [] { return Declaration_Module::EVL_EDIT.getClockDivider(); };
    BIC->SequencerLen = [] { return Declaration_Module::EVL_EDIT.SequencerLen(); };
    connect(BIC, &BarIndicClass::invalidate_ME, this, [this] { SqS_Surf->update(); });
    // The painter arrives by reference and is valid only during the grid's paint, so this
    // connection must stay a direct one and must not be queued.
    connect(SqS_Surf, &SqS_Surface_Control::drawRunner, this, [this](QPainter &g) { BIC->Draw_PosB(g); });
}

void SeqEditCon::showPlayState(int value)
{
    // A container without a hosted control has no lamp to set and is just repainted. The false
    // keeps the display change from being taken for a press.
    if (OtherHostedControl *lamp = OtherPlay->oControl())
        lamp->setValue(value, false);
    OtherPlay->update();
}

void SeqEditCon::showRecordState(int value)
{
    if (OtherHostedControl *lamp = OtherRec->oControl())
        lamp->setValue(value, false);
    OtherRec->update();
}

void SeqEditCon::bindGrid()
{
    // Max is set first and Value is compared with it afterwards. If the vertical bar stands at 100
    // and the new maximum is 90, it drops to 90; a negative maximum counts as 0. Value is written
    // directly, so the thumb has to be repainted by hand.
    connect(SqS_Surf, &SqS_Surface_Control::SetMaxArea, this, [this](qint64 maxLeft, qint64 maxTop) {
        // The bars never hold a position outside their new range (no event).
        Slider_L->Max = int(qMax<qint64>(0, maxLeft));
        Slider_T->Max = int(qMax<qint64>(0, maxTop));
        for (SQ_ScrollClass *bar : {Slider_L, Slider_T})
            if (bar->Value > bar->Max) {
                bar->Value = bar->Max;
                bar->Paint_Me();
            }
    });
    // The grid leads and the others follow. The vertical bar is moved with false, since an event
    // from it would run ScrollSurf and set the grid's position a second time. A top outside the
    // bar's range leaves the bar where it is.
    connect(SqS_Surf, &SqS_Surface_Control::PositionChanged, this, [this](qint64 t, qint64 left, qint64 top) {
        SqS_Vel->SetPosition(left);
        SqS_CapV->SetPosition(t, left);
        SqS_CapT->SetPosition(t, left);
        SqS_CapR->SetPosition(t, left);
        SHC->SetPosition(left, true);
        SVC->SetPosition(t, top, true);
        if (top >= 0 && top <= Slider_T->Max)
            Slider_T->SetPosition(int(top), false);
    });
    // A wheel step that would leave the range is dropped, so direction -1 at Value 0 does nothing.
    // Here the event is wanted: the bar's Changed is what scrolls the grid.
    connect(SqS_Surf, &SqS_Surface_Control::WheelScroll, this, [this](qint64 direction) {
        const int v = Slider_T->Value + int(direction);
        if (v >= Slider_T->Min && v <= Slider_T->Max)
            Slider_T->SetPosition(v, true);
    });
    connect(SqS_Surf, &SqS_Surface_Control::Update, this, [this](qint64 layer, qint64 t) { Update_Poly(layer, t); });
    connect(SqS_Surf, &SqS_Surface_Control::TieHasChanged, this,
            [this](qint64 t, qint64 step, qint64 state) { SqS_CapT->Make_Change_Tie(t, step, state); });
    connect(SqS_Vel, &SqS_Velocity_Control::ValueChanged, this,
            [this](qint64 t, qint64 step, qint64) { SqS_Vel_ValueChanged(t, step); });
    connect(SqS_CapV, &SqS_CapVel_Control::ValueChanged, this, &SeqEditCon::SqS_CapV_ValueChanged);
    // A tie change also repaints the velocity captions, while a rest change below repaints just
    // its own row besides the grid and velocity lane.
    connect(SqS_CapT, &SqS_CapFlagRow::hasChanged, this, [this](qint64 t, qint64) {
        Update_Poly(Layer_ID, t);
        SqS_CapV->PaintMe();
        SqS_CapT->PaintMe(t);
    });
    connect(SqS_CapR, &SqS_CapFlagRow::hasChanged, this, [this](qint64 t, qint64) {
        Update_Poly(Layer_ID, t);
        SqS_CapR->PaintMe(t);
    });
}

void SeqEditCon::bindBars()
{
    // The bar holds the index of the last step, counted from 0, so Value 15 is shown as 16. The
    // same index goes to Send_Sequencer_Length and comes back from SequencerLen.
    Scr_Len->GetCaption = [this] { return QString::number(Scr_Len->Value + 1); };
    connect(Scr_Len, &SQ_ScrollClass::Changed, this, [this] {
        seq().Send_Sequencer_Length(Scr_Len->Value);
        Update_Poly(Layer_ID, Sequen_Module::Cur_Track);
    });
    // The undo snapshot is tied to the press and to the wheel, not to Changed, so the many changes
    // of one drag do not each ask for a snapshot.
    connect(Scr_Len, &SQ_ScrollClass::On_mouseDown, this,
            [] { newUpdateModule::UNDO_PARAM.Add_mParams(0, LengthUndo); });
    connect(Scr_Len, &SQ_ScrollClass::On_mouseWheel, this,
            [] { newUpdateModule::UNDO_PARAM.Add_mParams(0, LengthUndo); });
    // One timer serves all three bars, so each start hands over the bar to move along with the
    // period and direction.
    for (SQ_ScrollClass *bar : {Scr_Len, Slider_T, Slider_L}) {
        connect(bar, &SQ_ScrollClass::Arrow_Start, this,
                [this, bar](int direction) { Scroll_Tm->Start(bar, RepeatPeriodMs, direction); });
        connect(bar, &SQ_ScrollClass::Arrow_Stop, this, [this] { Scroll_Tm->Stop(); });
    }
    connect(Slider_T, &SQ_ScrollClass::Changed, this, [this] { ScrollSurf(Slider_T->Value); });
    // Both bar values are passed, so moving sideways keeps the row shown.
    connect(Slider_L, &SQ_ScrollClass::Changed, this, [this] {
        SqS_Surf->SetPosition(Sequen_Module::Cur_Track, Slider_L->Value, Slider_T->Value, true);
    });

    connect(SeqFunctions, &QvLBut::OpenMe, this,
            [this] { SeqFunctions->SetMe(QStringLiteral("FUNCTIONS"), QvLBut::CommandRaisesChanged, SilverStyle); });
    connect(SeqFunctions, &QvLBut::Changed, this, [this] { SeqPFun::showFunctions(window(), Layer_ID); });
    // The caption counts from 1 and the track index from 0: the button showing 3 selects track 2.
    for (int i = 0; i < Tracks; ++i) {
        QvLBut *b = TRKcap[std::size_t(i)];
        connect(b, &QvLBut::OpenMe, this,
                [b, i] { b->SetMe(QString::number(i + 1), QvLBut::CommandRaisesChanged, QvLBut::StyleTrack); });
        connect(b, &QvLBut::Changed, this, [i] { Sequen_Module::SetCurTrack(i); });
    }
    connect(AutoNOTE, &LedCheckBase::OpenMe, this, [this] {
        AutoNOTE->Caption = QStringLiteral("Play Notes");
        AutoNOTE->tSize = 10;
        // The LED shows the audition as it is when the editor opens.
        AutoNOTE->SetValue(SeqNote_Module::PlayNotes_Enabled);
    });
    connect(AutoNOTE, &LedCheckBase::Clicked, this, &SeqEditCon::AutoNOTE_Clicked);
    OtherPlay->Make_Play_Cnt();
    OtherRec->Make_Rec_Cnt();
}

// Switching the audition off also releases a note that is still sounding; otherwise it would play
// on with the LED dark.
void SeqEditCon::AutoNOTE_Clicked()
{
    SeqNote_Module::PlayNotes_Enabled = AutoNOTE->Value;
    if (!AutoNOTE->Value)
        stopAudition();
}

// Called on destruction, on hiding, when the audition is switched off and when the window closes,
// so it has to be harmless when repeated.
void SeqEditCon::stopAudition()
{
    if (SqS_Surf)
        SqS_Surf->Play_Note_OFF();
}

// Redraws only the columns a velocity change can affect. The step itself is always painted, and
// the loop goes on while the following steps are tied: with step 4 changed and ties on 5 and 6 but
// not on 7, columns 4, 5 and 6 are painted. D_R_A_W follows once, after the last column.
void SeqEditCon::SqS_Vel_ValueChanged(qint64 track, qint64 step)
{
    SqS_CapV->set_VelCaption(track, step, true);
    for (qint64 s = step; s < 64 && (s == step || seq().get_TIE(track, s) == 1); ++s) {
        SqS_Surf->PaintSurface_Col(s);
        SqS_Surf->PAINT_NOTE(s, false);
    }
    SqS_Surf->D_R_A_W();
}

// The quick mute. A step at velocity 90 stores 90 in TAG and goes to 0; the next call finds 0 and
// brings 90 back. A step with nothing stored comes back at 100.
void SeqEditCon::SqS_CapV_ValueChanged(qint64 track, qint64 step)
{
    if (step < 0 || step > 63)
        return;
    // Taken after the range check and before the velocity changes, so a rejected step leaves no
    // undo entry and the snapshot holds the old value.
    newUpdateModule::UNDO_PARAM.Add_mParams(0, QStringLiteral("Note Velocity"));
    const qint64 v = seq().get_VEL(track, step);
    if (v > 0) {
        SqS_CapV->TAG[std::size_t(step)] = v;
        SqS_Vel->Set_Vel_Value(track, step, 0, true);
    } else {
        const qint64 back = SqS_CapV->TAG[std::size_t(step)];
        SqS_Vel->Set_Vel_Value(track, step, back > 0 ? back : 100, true);
    }
}

// ---- opening and layout -------------------------------------------------------------------------

void SeqEditCon::Event_Open()
{
    // A second call returns at once, so the frames are not opened again and the current track is
    // not put back to the first.
    if (m_opened)
        return;
    m_opened = true;
    // paintEvent covers every exposed pixel from BUFF, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Direct children only, because a control's inner widgets are not this editor's to open. Plain
    // labels are not DrawnControls and fail the cast.
    for (QWidget *c : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (auto *d = qobject_cast<DrawnControl *>(c))
            d->open();
    // The mode selector and the note ruler take x 16 to 76, and the step ruler and the grid start
    // at 76. The grid must be moved before ResizeMe, which takes its x and y as the origin of the
    // whole layout.
    SMC->setGeometry(16, 24, 60, 20);
    SHC->setGeometry(76, 24, SHC->width(), 19);
    SVC->setGeometry(16, 44, 60, SVC->height());
    SqS_Surf->move(76, 44);
    ResizeMe();
    Sequen_Module::SetCurTrack(0);
    SqS_Surf->VisibleTracks({true, true, true, true, true});
}

// Gives the grid what is left after the fixed heights, then stacks the lanes below it from top to
// bottom. With the control heights set at creation and the grid at y 44, the fixed part is 269
// pixels: an editor 700 high leaves 431, and the grid is asked for 411 after its margin. At a
// width of 920 it is asked for 920 - 76 - 20 = 824.
void SeqEditCon::ResizeMe()
{
    const int w = width();
    const int h = height();
    int r = h - SqS_Surf->y() - LaneGap - SqS_Vel->height() - LaneGap - SqS_CapV->height() - LaneGap
            - SqS_CapT->height() - LaneGap - SqS_CapR->height() - LaneGap - Slider_L->height() - BottomReserve;
    if (r < SmallestRemaining)
        r = ReplacedRemaining;
    // All 64 steps and 128 notes at most: a wider window leaves room beside the lanes.
    SqS_Surf->ResizeSurf(qMin(w - SqS_Surf->x() - GridMargin, MaxGridWidth), qMin(r - GridMargin, MaxGridHeight));
    // From here on the grid's own geometry counts, not the size requested, so rulers, lanes and
    // bars line up with what ResizeSurf settled on.
    const int gl = SqS_Surf->x();
    const int gt = SqS_Surf->y();
    const int gw = SqS_Surf->width();
    const int gh = SqS_Surf->height();
    SHC->ResizeMe(gw);
    SVC->ResizeVerCnt(NoteColumnWidth, gh);
    Slider_T->move(gl + gw + ScrollerGap, gt);
    Slider_T->setSize(gh);
    NVC->move(SVC->x() + LegendOffset, NVC->y());
    // y runs down the stack: each lane is placed at y, then its height and the gap are added. A
    // new lane needs its step here and its height in the sum above.
    int y = gt + gh + LaneGap;
    SqS_Vel->move(gl, y);
    NVC->move(NVC->x(), y);
    LabC_Track->move(TrackCaptionLeft, y);
    // The buttons stand beside the velocity lane, 20 pixels below its top and 18 apart, so the
    // fifth starts at y + 92.
    for (int i = 0; i < Tracks; ++i)
        TRKcap[std::size_t(i)]->move(TrackButtonLeft, y + FirstTrackButton + TrackButtonPitch * i);
    y += SqS_Vel->height() + LaneGap;
    NVC->resize(NVC->width(), SqS_Vel->height());
    SqS_CapV->move(gl, y);
    LabC_Vel->move(LabC_Vel->x(), y);
    y += SqS_CapV->height() + LaneGap;
    SqS_CapT->setGeometry(gl, y, gw, SqS_CapT->height());
    LabC_Tie->move(LabC_Tie->x(), y);
    y += SqS_CapT->height() + LaneGap;
    SqS_CapR->setGeometry(gl, y, gw, SqS_CapR->height());
    LabC_Rest->move(LabC_Rest->x(), y);
    y += SqS_CapR->height() + LaneGap;
    Slider_L->move(gl, y);
    SqS_CapV->resize(gw, SqS_CapV->height());
    SqS_Vel->resize(gw, SqS_Vel->height());
    Slider_L->setSize(gw);
    // The legend ends exactly where the grid begins: 16 + 34 puts its left at 50, and 26 more
    // reaches 76.
    NVC->resize(LegendWidth, NVC->height());
    // Rulers, lanes and bars follow the grid's position again after the rebuild.
    SqS_Surf->SetPosition(Sequen_Module::Cur_Track, SqS_Surf->pLeft, SqS_Surf->pTop, true);
}

// ---- refresh ------------------------------------------------------------------------------------

void SeqEditCon::Sequencer_SetValue_PS(qint64 layer)
{
    // The layer is handed to the children before SetTracks, because the drawing started there
    // would otherwise still use the previous one.
    Layer_ID = layer;
    SqS_Surf->Layer_ID = layer;
    SqS_CapT->Layer_ID = layer;
    SqS_CapR->Layer_ID = layer;
    SqS_CapV->Layer_ID = layer;
    SqS_Vel->Layer_ID = layer;
    SHC->Layer_ID = layer;
    SetTracks();
    setVisible(true);
}

// Refreshes everything for the current track. Update_Poly paints the grid and the velocity lane
// but not the three caption rows, so they are painted here.
void SeqEditCon::SetTracks()
{
    Update_Poly(Layer_ID, Sequen_Module::Cur_Track);
    SqS_CapV->PaintMe();
    SqS_CapT->PaintMe(Sequen_Module::Cur_Track);
    SqS_CapR->PaintMe(Sequen_Module::Cur_Track);
}

// Brings the length and then the picture up to date for one track. The length goes out first, so
// the lanes already know the last step when they are painted.
void SeqEditCon::Update_Poly(qint64 layer, qint64 track)
{
    const qint64 last = seq().SequencerLen();
    Update_SeqLength(layer);
    // Moved without an event: Changed would send the length back to the sequence and call this
    // method again.
    Scr_Len->SetPosition(int(last), false);
    SqS_Vel->PaintMe(track);
    // All 64 columns are painted before the first note, so no column pass runs over a note already
    // drawn. The result is shown once, at the end.
    for (qint64 s = 0; s < 64; ++s)
        SqS_Surf->PaintSurface_Col(s);
    for (qint64 s = 0; s < 64; ++s)
        SqS_Surf->PAINT_NOTE(s, false);
    SqS_Surf->D_R_A_W();
}

// The argument is unused; the length comes from the shared sequence and goes to the step ruler and
// the four lanes alike.
void SeqEditCon::Update_SeqLength(qint64)
{
    const qint64 last = seq().SequencerLen();
    SHC->upDateLen(last);
    SqS_Vel->upDateLen(last);
    SqS_CapV->upDateLen(last);
    SqS_CapT->upDateLen(last);
    SqS_CapR->upDateLen(last);
}

// Scrolls grid and note ruler to a row, keeping the horizontal position. It is the answer to the
// vertical bar's Changed, so the bar is updated below by a plain store, which cannot start the
// same round again.
void SeqEditCon::ScrollSurf(qint64 row)
{
    SqS_Surf->SetPosition(Sequen_Module::Cur_Track, Slider_L->Value, row, true);
    SVC->SetPosition(Sequen_Module::Cur_Track, row, true);
    // A store without an event, kept inside the bar's range; the thumb shows it at once.
    Slider_T->Value = int(qBound(qint64(0), row, qint64(qMax(0, Slider_T->Max))));
    Slider_T->Paint_Me();
}

// Turns a note number into a row. Rows count downwards from note 127, so a result of 72 scrolls to
// row 55. The layer argument is not used.
void SeqEditCon::Center_This(qint64)
{
    const qint64 highest = seq().Seq_S.Center_it(seq().SequencerLen());
    ScrollSurf(127 - highest);
}

// The other buttons are released first, then the current one is lit. A current track outside 0 to
// 4 leaves all five dark, and the range check keeps the index inside the array.
void SeqEditCon::SetCurTrackButtons()
{
    for (int i = 0; i < Tracks; ++i)
        if (i != Sequen_Module::Cur_Track)
            TRKcap[std::size_t(i)]->SetValue(false, QColor(0, 0, 0), QColor(0xC0, 0xC0, 0xC0));
    if (Sequen_Module::Cur_Track >= 0 && Sequen_Module::Cur_Track < Tracks)
        TRKcap[std::size_t(Sequen_Module::Cur_Track)]->SetValue(true, QColor(0x80, 0x80, 0x80), QColor(Qt::white));
}

// ---- painting and events ------------------------------------------------------------------------

void SeqEditCon::init_BUFF()
{
    // The background is rebuilt only when the size has changed; the first paint always builds it,
    // as the stored size starts at 0. A new QImage has undefined pixels, so MakeBackGround must
    // fill the whole area.
    if (width() == gwidth && height() == gheight)
        return;
    BUFF = QImage(size(), QImage::Format_RGB32);
    gwidth = width();
    gheight = height();
    QPainter g(&BUFF);
    Sequen_Module::MakeBackGround(g, gwidth, gheight);
}

void SeqEditCon::paintEvent(QPaintEvent *event)
{
    init_BUFF();
    QPainter g(this);
    g.setClipRegion(event->region());
    g.drawImage(0, 0, BUFF);
}

void SeqEditCon::resizeEvent(QResizeEvent *)
{
    // Resizes that come before Event_Open are ignored, since the header controls and the grid are
    // not in their places yet.
    if (m_opened)
        ResizeMe();
}

void SeqEditCon::hideEvent(QHideEvent *)
{
    stopAudition();
}
