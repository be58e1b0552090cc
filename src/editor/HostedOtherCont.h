#pragma once
// The panel's own PLAY / REC function control (QvLOtherCont with its gestures and drawing) as
// the control an OtherContainerClass carries outside the panel: the step-sequencer editor's
// lamps are the very switches of the panel, so a press asks the sequencer to start, stop or
// record, and the lamp shows the new state only when the sequencer sets it back. The
// application makes it OtherContainerClass's factory (src/app/SequencerWiring.cpp).
#include "params/QvLOtherCont.h"
#include "widgets/OtherHostedControl.h"

class HostedOtherCont : public OtherHostedControl
{
public:
    void InitializeMe(int code, int group, const QString &caption, int left, int top, int width, int height,
                      int minimum, int maximum, int kind, int parameter) override;
    void Scale_Me(float scale) override;
    void setValue(int value, bool act) override;
    bool MouseDown(int x, int y) override;
    void GetImage(QPainter &g) override;
    int Width() const override { return int(m_control.Width); }
    int Height() const override { return int(m_control.Height); }
    int xValue() const override { return int(m_control.xValue); }

    const QvLOtherCont &control() const { return m_control; }

private:
    QvLOtherCont m_control;
};
