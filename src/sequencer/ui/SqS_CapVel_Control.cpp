/*
 * Shows the current track's velocities as a row of numbers, one 30-pixel cell per step. Each
 * redraw path ends in set_VelCaption, which reads the model afresh, draws into the one reused cell
 * picture and copies it into the row's background; painting then only copies that background. A
 * press is resolved to a step and passed on by signal.
 */
#include "sequencer/ui/SqS_CapVel_Control.h"

#include "sequencer/SeqNote_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/ui/SeqLaneLook.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int CapVelCaptionSize = 11;
constexpr int CapVelCaptionBaseline = 13;

Seq_Class &capVelSeq()
{
    return SeqNote_Module::Seq64;
}

} // namespace

SqS_CapVel_Control::SqS_CapVel_Control(QWidget *parent)
    : SqS_StepLane(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SqS_CapVel_Control::makePictures()
{
    const int h = qMax(1, height());
    PPPS = QImage(ColumnWidth, h, QImage::Format_ARGB32_Premultiplied);
    makeBackGround();
}

void SqS_CapVel_Control::openEvent()
{
    makePictures();
}

void SqS_CapVel_Control::set_VelCaption(qint64 track, qint64 step, bool redraw)
{
    if (BackGround.isNull())
        makePictures();
    const int h = PPPS.height();
    QPainter g(&PPPS);
    g.fillRect(0, 0, ColumnWidth, h, SeqLaneLook::ColumnFill);
    const qint64 v = capVelSeq().get_VEL(track, step);
    // A cell stays blank past the last step, on a tied step and at velocity 0, so a note held over
    // steps 4 to 6 shows its number at 4 only.
    if (step <= capVelSeq().SequencerLen() && capVelSeq().get_TIE(track, step) == 0 && v > 0) {
        const QFont font = systemFont(CapVelCaptionSize);
        g.setFont(font);
        // The test for the last step comes first so that the tie of step 64 is not read; a tied
        // next step leaves out the separator, which joins the cells.
        if (step == Steps - 1 || capVelSeq().get_TIE(track, step + 1) == 0) {
            g.setPen(SeqLaneLook::Separator);
            g.drawLine(ColumnWidth - 1, 0, ColumnWidth - 1, h);
        }
        const QString text = QString::number(v);
        g.setPen(SeqLaneLook::CaptionText);
        g.drawText(QPoint((ColumnWidth - QFontMetrics(font).horizontalAdvance(text)) / 2, CapVelCaptionBaseline), text);
    }
    g.end();
    placeColumn(step, PPPS, redraw);
}

void SqS_CapVel_Control::SetPosition(qint64, qint64 left)
{
    // Cells sit relative to pLeft, so the move has to come before the repaint.
    moveTo(left);
    PaintMe();
}

void SqS_CapVel_Control::PaintMe()
{
    for (qint64 s = 0; s < Steps; ++s)
        set_VelCaption(Sequen_Module::Cur_Track, s, false);
    reDraw(false);
}

void SqS_CapVel_Control::upDateLen(qint64 lastStep)
{
    if (lastStep == pLen)
        return;
    pLen = lastStep;
    PaintMe();
}

bool SqS_CapVel_Control::mouseDownEvent(const QPoint &pos, bool)
{
    const qint64 track = Sequen_Module::Cur_Track;
    const qint64 step = getCol(pos.x());
    if (step > capVelSeq().SequencerLen())
        return false;
    const qint64 target = capVelSeq().get_TIE(track, step) > 0 ? capVelSeq().find_TieRoot(track, step) : step;
    // A chain tied back through step 0 has no first step: there is nothing to mute.
    if (target >= 0)
        emit ValueChanged(track, target);
    return false;
}
