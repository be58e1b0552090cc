#pragma once
// The picture-drawn scroll bar with a fixed 60-pixel thumb. Changed has no argument and is
// raised after the new Value is stored; the caption on a horizontal thumb is white.
#include "widgets/SilverScrollBar.h"

class HorScrollClass : public SilverScrollBar
{
    Q_OBJECT
public:
    static constexpr int ThumbLength = 60;

    explicit HorScrollClass(QWidget *parent = nullptr);

    int thumbLength() const override { return ThumbLength; }

    void SetPosition(int n, bool notify);

signals:
    void Changed();

protected:
    void positionFromUser(int n) override { SetPosition(n, true); }
    void announceChanged(int) override { emit Changed(); }
};
