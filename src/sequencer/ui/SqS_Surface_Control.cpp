/*
 * Paints the note grid in layers. The striped background of the full canvas is rendered once at
 * open; a rebuild copies its visible part into the surface column by column, draws the note bars
 * over it from the model and tints the function range last. paintEvent only copies that finished
 * surface, so a change of model or position shows once the columns concerned have been drawn
 * again, by SET_SURFACE for all of them or by Draw_Step for one note. ResizeSurf replaces the
 * small initial surface with one of the control's size.
 */
#include "sequencer/ui/SqS_Surface_Control.h"

#include "sequencer/SeqNote_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/SeqLaneLook.h"

#include <QPainter>
#include <algorithm>

namespace {

const QColor NaturalRow(104, 100, 91);
const QColor SharpRow(80, 76, 70);
const QColor RangeTint(0, 128, 192, 27);
constexpr int CanvasWidth = SqS_Surface_Control::ColumnWidth * SqS_Surface_Control::Steps;
constexpr int CanvasHeight = SqS_Surface_Control::RowHeight * SqS_Surface_Control::Rows;
constexpr int SharpTable = 132;
constexpr int BarHeight = 7;
constexpr int BarWidth = 27;
// A tied bar covers x0 - 1 to x0 + 28 and so meets the bar before it, which ends at x0 - 2; an
// untied one starts at x0 + 2 and leaves a gap.
constexpr int TiedBarWidth = 30;
constexpr int InitialSurface = 20;

Seq_Class &surfaceSeq()
{
    return SeqNote_Module::Seq64;
}

bool isSharp(int n)
{
    switch (n % 12) {
    case 1: case 3: case 6: case 8: case 10: return true;
    default: return false;
    }
}

} // namespace

SqS_Surface_Control::SqS_Surface_Control(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// ---- frame ---------------------------------------------------------------------------------

qint64 SqS_Surface_Control::Max_HOR() const
{
    return Steps - width() / ColumnWidth;
}

qint64 SqS_Surface_Control::Max_VER() const
{
    return Rows - height() / RowHeight;
}

void SqS_Surface_Control::setLeft(qint64 p)
{
    pLeft = p < Max_HOR() ? p : Max_HOR();
    if (pLeft < 0)
        pLeft = 0;
}

void SqS_Surface_Control::setTOP(qint64 p)
{
    pTop = p < Max_VER() ? p : Max_VER();
    if (pTop < 0)
        pTop = 0;
}

qint64 SqS_Surface_Control::getCol(qint64 x) const
{
    // Capped so that x right of the last column still gives a valid step index; a pointer dragged
    // left of the control can still give a negative step.
    return std::min<qint64>(x / ColumnWidth + pLeft, Steps - 1);
}

qint64 SqS_Surface_Control::getRow(qint64 y) const
{
    // Rows run from high notes down: y 25 with pTop 40 gives 127 - (2 + 40) = note 85.
    return std::max<qint64>(Rows - 1 - (y / RowHeight + pTop), 0);
}

void SqS_Surface_Control::SetPosition(qint64 track, qint64 left, qint64 top, bool redraw)
{
    setLeft(left);
    setTOP(top);
    emit PositionChanged(track, left, top);
    emit SetMaxArea(Max_HOR(), Max_VER());
    if (redraw)
        SET_SURFACE();
}

// ---- drawing -------------------------------------------------------------------------------

void SqS_Surface_Control::Make_Surface()
{
    for (int n = 0; n < SharpTable; ++n)
        Sharp[std::size_t(n)] = isSharp(n);
    PAP = QImage(CanvasWidth, CanvasHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&PAP);
    for (int n = 0; n < Rows; ++n)
        g.fillRect(0, (Rows - 1 - n) * RowHeight, CanvasWidth, RowHeight, Sharp[std::size_t(n)] ? SharpRow : NaturalRow);
    g.setPen(SeqLaneLook::GridLine);
    for (int j = 0; j < Steps; ++j)
        g.drawLine(ColumnWidth * j, 0, ColumnWidth * j, CanvasHeight);
    for (int k = 0; k <= Rows; ++k)
        g.drawLine(0, RowHeight * k, CanvasWidth, RowHeight * k);
}

void SqS_Surface_Control::openEvent()
{
    Trk_ON[0] = true;
    BSURF = QImage(InitialSurface, InitialSurface, QImage::Format_ARGB32_Premultiplied);
    BSURF.fill(Qt::black);
    Make_Surface();
    // Set last, since PAINT_A_NOTE draws nothing until the flag is up.
    Initialized = true;
}

void SqS_Surface_Control::ResizeSurf(qint64 w, qint64 h)
{
    // Rounds down to whole cells, so 1000 × 405 becomes 990 × 400.
    const int width = int(w / ColumnWidth * ColumnWidth);
    const int height = int(h / RowHeight * RowHeight);
    if (width < 1 || height < 1)
        return;
    open(); // the background exists before the first rebuild
    resize(width, height);
    BSURF = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    BSURF.fill(Qt::black);
    SET_SURFACE();
}

void SqS_Surface_Control::SET_SURFACE()
{
    SeqLen = surfaceSeq().SequencerLen();
    for (qint64 s = 0; s < Steps; ++s)
        PaintSurface_Col(s);
    for (qint64 s = 0; s < Steps; ++s)
        PAINT_NOTE(s, false);
    if (HasStepsSelected)
        Paint_Selected();
    D_R_A_W();
}

void SqS_Surface_Control::PaintSurface_Col(qint64 step)
{
    const qint64 x = (step - pLeft) * ColumnWidth;
    // Columns left of the view are skipped here; those to the right are clipped by the painter.
    if (x < 0 || BSURF.isNull() || PAP.isNull())
        return;
    QPainter g(&BSURF);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.drawImage(QPoint(int(x), 0), PAP, QRect(0, int(pTop * RowHeight), ColumnWidth, BSURF.height()));
}

void SqS_Surface_Control::PAINT_NOTE(qint64 step, bool redraw)
{
    for (qint64 t = 0; t < Seq_Class::Tracks; ++t)
        PAINT_A_NOTE(t, step);
    if (redraw)
        D_R_A_W();
}

void SqS_Surface_Control::PAINT_A_NOTE(qint64 track, qint64 step)
{
    if (!Initialized || BSURF.isNull() || surfaceSeq().SequencerLen() < step)
        return;
    const bool tied = surfaceSeq().get_TIE(track, step) > 0;
    // A tied step is drawn from the step where its chain starts: rest flag, note and velocity are
    // all read there.
    const qint64 root = tied ? surfaceSeq().find_TieRoot(track, step) : step;
    // A chain tied back through step 0 (received data) has no first step: it is no note.
    if (root < 0)
        return;
    const qint64 note = surfaceSeq().get_NOTE(track, root);
    if (surfaceSeq().get_REST(track, root) > 0)
        return;
    const qint64 x0 = (step - pLeft) * ColumnWidth;
    // Note 60 with pTop 40 lands at (127 - 60 - 40) * 10 = 270. Bars above the view are dropped by
    // the next test, those under it are clipped by the painter.
    const qint64 y0 = (Rows - 1 - note - pTop) * RowHeight;
    if (x0 + 1 < -ColumnWidth || x0 + 1 >= width() + ColumnWidth || y0 + 1 < 0)
        return;
    const qint64 v = surfaceSeq().get_VEL(track, root);
    if (v == 0)
        return;
    QPainter g(&BSURF);
    const QColor c = Track_Color(track, v);
    if (tied)
        g.fillRect(int(x0 - 1), int(y0 + 2), TiedBarWidth, BarHeight, c);
    else
        g.fillRect(int(x0 + 2), int(y0 + 2), BarWidth, BarHeight, c);
}

QColor SqS_Surface_Control::Track_Color(qint64 track, qint64 v)
{
    // For v from 0 to 127 each channel stays within 0 to 255: v = 100 gives mid 14, so the current
    // track is (228, 14, 55) and another (14, 14, 228).
    const int mid = int(64 - v / 2.0);
    if (track == Sequen_Module::Cur_Track)
        return QColor(int(v + 128), mid, int(255 - 2 * v));
    return QColor(mid, mid, int(v + 128));
}

QColor SqS_Surface_Control::Track_Color_X(qint64 track, qint64 v)
{
    const int hi = int(v + 128);
    const int mid = int(64 - v / 2.0);
    const int lo = int(255 - 2 * v);
    const auto byTrack = [&](qint64 t) {
        switch (t) {
        case 0: return QColor(hi, lo, mid);
        case 1: return QColor(mid, hi, lo);
        case 2: return QColor(lo, hi, mid);
        case 3: return QColor(mid, lo, hi);
        case 4: return QColor(lo, mid, hi);
        default: return QColor(hi, mid, lo);
        }
    };
    if (track == Sequen_Module::Cur_Track)
        return QColor(hi, mid, lo);
    if (track >= 0 && track < Seq_Class::Tracks)
        return byTrack(track);
    return byTrack(Sequen_Module::Cur_Track);
}

qint64 SqS_Surface_Control::Calculate_Steps_Width(qint64 step)
{
    // s is carried from track to track, so a later track goes on where the one before stopped:
    // from step 4, a tie at 5 on track 0 and one at 6 on track 1 give 6.
    qint64 s = step;
    for (qint64 t = 0; t < Seq_Class::Tracks; ++t)
        while (s < Steps - 1 && surfaceSeq().get_TIE(t, s + 1) > 0)
            ++s;
    return s;
}

void SqS_Surface_Control::Draw_Step(qint64 step, bool redraw)
{
    const qint64 t = Sequen_Module::Cur_Track;
    qint64 s = step;
    PaintSurface_Col(s);
    PAINT_NOTE(s, false);
    // Goes upwards because a tied bar starts one pixel inside the column before it; painting that
    // column's background later would erase the pixel.
    while (s <= Steps - 2 && surfaceSeq().get_TIE(t, s + 1) > 0) {
        ++s;
        PaintSurface_Col(s);
        PAINT_NOTE(s, false);
    }
    if (redraw)
        D_R_A_W();
}

void SqS_Surface_Control::Paint_Selected()
{
    if (BSURF.isNull())
        return;
    QPainter g(&BSURF);
    for (qint64 i = 0; i < Steps; ++i)
        if (i >= surfaceSeq().SeqFunStart && i <= surfaceSeq().SeqFunEnd)
            g.fillRect(int((i - pLeft) * ColumnWidth), 0, ColumnWidth, BSURF.height(), RangeTint);
}

void SqS_Surface_Control::VisibleTracks(const std::array<bool, 5> &on)
{
    for (std::size_t i = 0; i < on.size(); ++i)
        Trk_ON[i] = on[i];
}

void SqS_Surface_Control::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (!BSURF.isNull())
        g.drawImage(0, 0, BSURF);
    // The line goes onto the widget and not into BSURF, so it leaves no trace when it moves. Slots
    // must use g during the emit, as the painter ends with this function.
    emit drawRunner(g);
}
