#pragma once
// Stand-in for the panel's wide LED button (control kind 102) while the panel's own function
// control is not wired into OtherContainerClass: it shows vev_but_rect / vev_but_rect_on, and a
// press asks the sequencer (through WidgetHooks) to change the play or record state; the
// shown value changes only when the sequencer sets it back.
#include "widgets/OtherHostedControl.h"

class SeqLedButton : public OtherHostedControl
{
public:
    static constexpr int CodePlay = 7777;
    static constexpr int CodeRecord = 8888;
    static constexpr int SourceWidth = 49;
    static constexpr int SourceHeight = 29;

    void InitializeMe(int code, int group, const QString &caption, int left, int top, int width, int height,
                      int minimum, int maximum, int kind, int parameter) override;
    void Scale_Me(float scale) override;
    void setValue(int value, bool act) override;
    bool MouseDown(int x, int y) override;
    void GetImage(QPainter &g) override;
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int xValue() const override { return m_value; }

private:
    void act(int value);

    int m_code = 0;
    int m_min = 0;
    int m_max = 1;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    int m_mLeft = 0, m_mTop = 0, m_mWidth = 0, m_mHeight = 0;
    float m_scale = 1.0f;
    int m_value = 0;
};
