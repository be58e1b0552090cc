#pragma once
// The picture-drawn scroll bar (also a slider) with a thumb of slidSize pixels. Changed carries
// the new position and is raised before the position is stored, so the handler still reads the
// old mValue. A horizontal bar writes its host's GetCaption text on the thumb.
#include "widgets/SilverScrollBar.h"

class Hor_ScrollClass : public SilverScrollBar
{
    Q_OBJECT
public:
    static constexpr int DefaultSlidSize = 50;

    explicit Hor_ScrollClass(QWidget *parent = nullptr);

    int &mValue = Value;
    int slidSize = DefaultSlidSize;

    int thumbLength() const override { return slidSize; }

    void SetPosition(int n, bool notify);

signals:
    void Changed(int position);

protected:
    void positionFromUser(int n) override { SetPosition(n, true); }
    void announceChanged(int n) override { emit Changed(n); }
};
