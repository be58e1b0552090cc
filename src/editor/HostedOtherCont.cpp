/*
 * Forwards the hosted-control interface to one owned QvLOtherCont; presses and drawing go through
 * QvLOtherContView, and setValue alone adds a step of its own.
 */
#include "editor/HostedOtherCont.h"

#include "editor/QvLOtherContView.h"

void HostedOtherCont::InitializeMe(int code, int group, const QString &caption, int left, int top, int width,
                                   int height, int minimum, int maximum, int kind, int parameter)
{
    m_control.InitializeMe(code, group, caption, left, top, width, height, minimum, maximum, kind, parameter);
}

void HostedOtherCont::Scale_Me(float scale)
{
    m_control.Scale_Me(scale);
}

// chValue is copied from xValue after the call, not from the argument, so it matches whatever the
// control settled on.
void HostedOtherCont::setValue(int value, bool act)
{
    m_control.setValue(value, act);
    // A gesture's request starts from what is shown.
    m_control.chValue = m_control.xValue;
}

bool HostedOtherCont::MouseDown(int x, int y)
{
    return QvLOtherContView::MouseDown(m_control, x, y);
}

void HostedOtherCont::GetImage(QPainter &g)
{
    QvLOtherContView::GetImage(m_control, g);
}
