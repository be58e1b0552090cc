/*
 * Keeps the chosen pen mode and tells listeners of a new one, while the drawing is a plain panel
 * that does not depend on the mode.
 */
#include "sequencer/ui/SqS_Mode_Control.h"

#include "sequencer/ui/SeqLaneLook.h"

#include <QPainter>

SqS_Mode_Control::SqS_Mode_Control(QWidget *parent)
    : DrawnControl(parent)
{
}

void SqS_Mode_Control::Seq_SelectPenMode(qint64 mode)
{
    // Stored before the signal, so a slot that reads Draw_Mode finds the new value.
    Draw_Mode = mode;
    emit Draw_Mode_Change(mode);
    Action();
}

void SqS_Mode_Control::DrawSelectMode(QPainter &g) const
{
    g.fillRect(0, 0, width() - 1, height() - 1, SeqLaneLook::PanelFill);
}

bool SqS_Mode_Control::mouseDownEvent(const QPoint &, bool)
{
    PopDrawMode();
    return false;
}

void SqS_Mode_Control::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    DrawSelectMode(g);
}
