#pragma once
// The picture-drawn scroll bar with a fixed thumb: 60 pixels along a horizontal bar, the
// 42-pixel Thumb_Ver picture on a vertical one. Changed has no argument and is raised after the
// new Value is stored; the caption on a horizontal thumb is white.
#include "widgets/SilverScrollBar.h"

class HorScrollClass : public SilverScrollBar
{
    Q_OBJECT
public:
    static constexpr int ThumbLength = 60;
    static constexpr int VerticalThumbLength = 42;

    explicit HorScrollClass(QWidget *parent = nullptr);

    int thumbLength() const override { return isHorizontal() ? ThumbLength : VerticalThumbLength; }

    void SetPosition(int n, bool notify);

signals:
    void Changed();

protected:
    void positionFromUser(int n) override { SetPosition(n, true); }
    void announceChanged(int) override { emit Changed(); }
};
