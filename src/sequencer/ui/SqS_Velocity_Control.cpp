/*
 * Paints each step's column into the scratch image PPPS, hands it to the step lane through
 * placeColumn, and shows a batch with a single reDraw. Mouse input runs from column to the first
 * step of its tie chain and ends in Set_Vel_Value, which writes the model, emits the signal and
 * repaints the chain. The current track and the selection flags are read from Sequen_Module at
 * each use, so a change there shows only after a repaint.
 */
#include "sequencer/ui/SqS_Velocity_Control.h"

#include "sequencer/SeqNote_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/newUpdateModule.h"
#include "sequencer/ui/SeqLaneLook.h"

#include <QPainter>
#include <algorithm>

namespace {

const QColor Bar(154, 154, 154);
// The alpha works out at 40 of 255, so a bar stays visible through the tint.
const QColor SelectionTint(62, 186, 227, 255 - 215);
constexpr qint64 MaxVelocity = 127;

Seq_Class &velocitySeq()
{
    return SeqNote_Module::Seq64;
}

} // namespace

SqS_Velocity_Control::SqS_Velocity_Control(QWidget *parent)
    : SqS_StepLane(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SqS_Velocity_Control::makePictures()
{
    // A QImage of zero height is null and cannot be painted on, hence at least one row.
    const int h = qMax(1, height());
    PPPS = QImage(ColumnWidth, h, QImage::Format_ARGB32_Premultiplied);
    PSEL = QImage(ColumnWidth, h, QImage::Format_ARGB32_Premultiplied);
    PSEL.fill(SelectionTint);
    makeBackGround();
}

void SqS_Velocity_Control::openEvent()
{
    makePictures();
}

qint64 SqS_Velocity_Control::editedStep(qint64 track, qint64 step)
{
    // A tie value above 0 marks a step that continues the one before it, so its velocity is kept
    // at the chain's root; an untied step is its own root.
    return velocitySeq().get_TIE(track, step) > 0 ? velocitySeq().find_TieRoot(track, step) : step;
}

void SqS_Velocity_Control::PAINT_STEP(qint64 track, qint64 step, bool redraw)
{
    if (BackGround.isNull())
        makePictures();
    const int H = PPPS.height();
    QPainter g(&PPPS);
    g.fillRect(0, 0, ColumnWidth, H, SeqLaneLook::ColumnFill);
    const qint64 root = editedStep(track, step);
    const bool tied = velocitySeq().get_TIE(track, step) > 0;
    // The length is inclusive: the step equal to SequencerLen() still shows its bar. A negative
    // root is ruled out before get_VEL is reached.
    const qint64 v = step <= velocitySeq().SequencerLen() && root >= 0 ? velocitySeq().get_VEL(track, root) : 0;
    if (v > 0) {
        const float k = float(double(H) / double(MaxVelocity));
        // With H = 254 and v = 64 the factor is 2, so the bar is 128 high and starts at y = 126.
        // Fractions are cut off.
        const int barH = int(double(v) * double(k));
        const int top = H - barH;
        const bool next = step < Steps - 1 && velocitySeq().get_TIE(track, step + 1) > 0;
        // The separator is left out when the next step is tied on, so that the note reads as one
        // bar across the columns.
        if (!next) {
            g.setPen(SeqLaneLook::Separator);
            g.drawLine(ColumnWidth - 1, 0, ColumnWidth - 1, H);
        }
        const int left = tied ? 0 : 8;
        // A chain of three steps covers x 8 to 30, then 0 to 30, then 0 to 22; a single step
        // covers 8 to 22.
        const int width = tied ? (next ? 30 : 22) : (next ? 22 : 14);
        g.fillRect(left, top, width, barH, Bar);
    }
    // The tint goes on after the bar to lie over it, and follows the column's own step, not the
    // root, so part of a tied note can be selected.
    if (step >= 0 && step < qint64(Sequen_Module::step_Selected.size()) && Sequen_Module::step_Selected[std::size_t(step)])
        g.drawImage(0, 0, PSEL);
    // Ended before PPPS is passed on, so that no painter is still active on the image placeColumn
    // receives.
    g.end();
    placeColumn(step, PPPS, redraw);
}

void SqS_Velocity_Control::PaintMe(qint64 track)
{
    for (qint64 s = 0; s < Steps; ++s)
        PAINT_STEP(track, s, false);
    reDraw(false);
}

void SqS_Velocity_Control::Set_Vel_Value(qint64 track, qint64 step, qint64 value, bool store)
{
    // Values out of range are dropped, not clamped: 128 leaves the old velocity in place.
    if (value < 0 || value > MaxVelocity || step < 0 || step >= Steps)
        return;
    if (store) {
        // An unchanged value ends here, without signal or repaint. With store false the model is
        // left alone, but both still happen.
        if (velocitySeq().get_VEL(track, step) == value)
            return;
        velocitySeq().set_VEL(track, step, value);
    }
    emit ValueChanged(track, step, value);
    PAINT_STEP(track, step, false);
    // The tied steps that follow draw their root's velocity, so they have to be repainted with it.
    for (qint64 s = step + 1; s < Steps && velocitySeq().get_TIE(track, s) > 0; ++s)
        PAINT_STEP(track, s, false);
    reDraw(false);
}

qint64 SqS_Velocity_Control::getValue(qint64 y) const
{
    if (y > height())
        return 0;
    if (y < 0)
        return MaxVelocity;
    return MaxVelocity - y;
}

void SqS_Velocity_Control::SetPosition(qint64 left)
{
    moveTo(left);
    PaintMe(Sequen_Module::Cur_Track);
}

void SqS_Velocity_Control::upDateLen(qint64 lastStep)
{
    if (lastStep == pLen)
        return;
    // PAINT_STEP takes the length from the model, not from pLen, so the model must already hold
    // the new length here.
    pLen = lastStep;
    PaintMe(Sequen_Module::Cur_Track);
}

void SqS_Velocity_Control::SelectRange(qint64 from, qint64 to)
{
    for (qint64 s = 0; s < Steps; ++s)
        Sequen_Module::step_Selected[std::size_t(s)] = false;
    if (from == to)
        return;
    // Both ends are included and cut to the lane: -3 to 1 marks steps 0 and 1. With from above to
    // nothing is marked.
    for (qint64 s = std::max<qint64>(from, 0); s <= to && s < Steps; ++s)
        Sequen_Module::step_Selected[std::size_t(s)] = true;
    PaintMe(Sequen_Module::Cur_Track);
}

void SqS_Velocity_Control::unSelectRange()
{
    for (qint64 s = 0; s < Steps; ++s)
        Sequen_Module::step_Selected[std::size_t(s)] = false;
    PaintMe(Sequen_Module::Cur_Track);
}

bool SqS_Velocity_Control::mouseDownEvent(const QPoint &pos, bool)
{
    const qint64 track = Sequen_Module::Cur_Track;
    qint64 step = getCol(pos.x());
    if (step > velocitySeq().SequencerLen())
        return false;
    step = editedStep(track, step);
    if (step < 0)
        return false; // a chain tied back through step 0 is no note: nothing to edit
    const qint64 value = getValue(pos.y());
    // Holds the root, not the column pressed, so a drag in pen mode 0 stays on this note wherever
    // the pointer goes.
    CurStep = step;
    // Must come before the write, or the snapshot would already hold the new velocity.
    newUpdateModule::UNDO_PARAM.Add_mParams(0, QStringLiteral("Note Velocity"));
    Set_Vel_Value(track, step, value, true);
    return true;
}

void SqS_Velocity_Control::mouseDragEvent(const QPoint &pos)
{
    const qint64 track = Sequen_Module::Cur_Track;
    qint64 step = Draw_Mode == 0 ? CurStep : getCol(pos.x());
    step = editedStep(track, step);
    if (step < 0)
        return;
    const qint64 value = getValue(pos.y());
    if (step == mC && value == mR)
        return;
    mC = step;
    mR = value;
    Set_Vel_Value(track, step, value, true);
}
