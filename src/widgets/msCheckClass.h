#pragma once
// The LED check box of the MIDI setup window: the LED centred in a 20 x 20 control (set when it
// opens). It raises no OpenMe.
#include "widgets/LedCheckBase.h"

class msCheckClass : public LedCheckBase
{
    Q_OBJECT
public:
    static constexpr int OpenSize = 20;

    explicit msCheckClass(QWidget *parent = nullptr);

    bool &mValue = Value;

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;
};
