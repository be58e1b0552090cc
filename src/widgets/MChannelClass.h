#pragma once
// The MIDI channel box of the MIDI setup window: "All Channels" or "Channel n" with a down
// arrow; a press opens the list of the seventeen choices and the choice goes to the host
// through Changed (0 all channels, 1..16). The control keeps only its text.
#include "widgets/DrawnControl.h"

#include <QString>

class MChannelClass : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int FixedWidth = 110;
    static constexpr int FixedHeight = 18;
    static constexpr int TagBase = 100;
    static constexpr int Channels = 16;

    explicit MChannelClass(QWidget *parent = nullptr);

    QString Cap;

    void SetChannel(int channel);
    void PopChan();
    void DrawArrDown(QPainter &g, int x, int y);
    static QString channelText(int channel);

signals:
    void OpenMe();
    void Changed(int channel);

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
};
