#pragma once
// The bare LED check box; it takes the size 30 x 12 when it opens (a host may widen it in its
// OpenMe handler).
#include "widgets/LedCheckBase.h"

class LedCheckClass : public LedCheckBase
{
    Q_OBJECT
public:
    static constexpr int OpenWidth = 30;
    static constexpr int OpenHeight = 12;

    explicit LedCheckClass(QWidget *parent = nullptr);

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;
};
