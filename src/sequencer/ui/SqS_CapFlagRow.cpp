#include "sequencer/ui/SqS_CapFlagRow.h"

#include "sequencer/SeqNote_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/newUpdateModule.h"
#include "sequencer/ui/SeqLaneLook.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int CaptionBaseline = 13;
constexpr int CaptionSize = 11;
constexpr int RestSize = 8;

Seq_Class &flagRowSeq()
{
    return SeqNote_Module::Seq64;
}

} // namespace

SqS_CapFlagRow::SqS_CapFlagRow(QWidget *parent)
    : SqS_StepLane(parent)
{
}

void SqS_CapFlagRow::makePictures()
{
    const int h = qMax(1, height());
    for (QImage &cell : PPP) {
        cell = QImage(ColumnWidth, h, QImage::Format_ARGB32_Premultiplied);
        cell.fill(SeqLaneLook::ColumnFill);
    }
    makeBackGround();
}

void SqS_CapFlagRow::openEvent()
{
    makePictures();
}

void SqS_CapFlagRow::setCaption(qint64 track, qint64 step, bool redraw)
{
    if (step < 0 || step >= Steps)
        return;
    if (BackGround.isNull())
        makePictures();
    QImage &cell = PPP[std::size_t(step)];
    QPainter g(&cell);
    g.fillRect(0, 0, ColumnWidth, cell.height(), SeqLaneLook::ColumnFill);
    if (step <= flagRowSeq().SequencerLen()) {
        const Caption c = captionFor(track, step);
        const QFont font = systemFont(c.size);
        g.setFont(font);
        g.setPen(SeqLaneLook::CaptionText);
        const int x = (ColumnWidth - QFontMetrics(font).horizontalAdvance(c.text)) / 2;
        g.drawText(QPoint(x, CaptionBaseline), c.text);
        g.setPen(SeqLaneLook::Separator);
        g.drawLine(ColumnWidth - 1, 0, ColumnWidth - 1, cell.height());
    }
    g.end();
    placeColumn(step, cell, redraw);
}

void SqS_CapFlagRow::PaintMe(qint64)
{
    for (qint64 s = 0; s < Steps; ++s)
        setCaption(Sequen_Module::Cur_Track, s, false);
    reDraw(false);
}

void SqS_CapFlagRow::SetPosition(qint64 track, qint64 left)
{
    moveTo(left);
    PaintMe(track);
}

void SqS_CapFlagRow::upDateLen(qint64 lastStep)
{
    if (lastStep == pLen)
        return;
    pLen = lastStep;
    PaintMe(Sequen_Module::Cur_Track);
}

void SqS_CapFlagRow::setFlagValue(qint64 track, qint64 step, qint64 value, bool store)
{
    if (value < 0 || value > 1 || step < 0 || step >= Steps)
        return;
    if (store)
        writeFlag(track, step, value);
    setCaption(track, step, true);
}

void SqS_CapFlagRow::makeChange(qint64 track, qint64 step, qint64 value)
{
    if (step == 0 || step > flagRowSeq().SequencerLen())
        return;
    setFlagValue(track, step, value, true);
    emit hasChanged(track, step);
}

void SqS_CapFlagRow::toggle(qint64 track, qint64 step)
{
    if ((step == 0 && !clickTakesStepZero()) || step < 0 || step > flagRowSeq().SequencerLen())
        return;
    setFlagValue(track, step, readFlag(track, step) > 0 ? 0 : 1, true);
    emit hasChanged(track, step);
}

bool SqS_CapFlagRow::mouseDownEvent(const QPoint &pos, bool)
{
    // Every click is an undo step, also one that changes nothing.
    newUpdateModule::UNDO_PARAM.Add_mParams(0, undoText());
    toggle(Sequen_Module::Cur_Track, getCol(pos.x()));
    return true;
}

// ---- the tie row ---------------------------------------------------------------------------

qint64 SqS_CapTie_control::readFlag(qint64 track, qint64 step) const
{
    return flagRowSeq().get_TIE(track, step);
}

void SqS_CapTie_control::writeFlag(qint64 track, qint64 step, qint64 value)
{
    flagRowSeq().set_TIE(track, step, value);
}

SqS_CapFlagRow::Caption SqS_CapTie_control::captionFor(qint64 track, qint64 step) const
{
    if (flagRowSeq().get_TIE(track, step) > 0)
        return {QStringLiteral("ON"), CaptionSize};
    if (flagRowSeq().is_Note(track, step))
        return {QStringLiteral("."), CaptionSize};
    return {QStringLiteral("--"), CaptionSize};
}

void SqS_CapTie_control::Set_AllTieValues(qint64 track, bool store)
{
    for (qint64 s = 0; s < Steps; ++s)
        Set_TieValue(track, s, flagRowSeq().get_TIE(track, s), store);
}

// ---- the rest row --------------------------------------------------------------------------

qint64 SqS_CapRest_control::readFlag(qint64 track, qint64 step) const
{
    return flagRowSeq().get_REST(track, step);
}

void SqS_CapRest_control::writeFlag(qint64 track, qint64 step, qint64 value)
{
    flagRowSeq().set_REST(track, step, value);
}

SqS_CapFlagRow::Caption SqS_CapRest_control::captionFor(qint64 track, qint64 step) const
{
    if (flagRowSeq().get_REST(track, step) > 0)
        return {QStringLiteral("REST"), RestSize};
    return {QStringLiteral("-"), CaptionSize};
}
