#pragma once
// What the sequencer's PLAY / REC canvas needs of the front panel's function control it hosts
// (the panel's QvLOtherCont with its drawing and mouse behaviour). The application supplies the
// real control through OtherContainerClass's factory.
#include <QString>

class QPainter;

class OtherHostedControl
{
public:
    virtual ~OtherHostedControl() = default;

    virtual void InitializeMe(int code, int group, const QString &caption, int left, int top, int width,
                              int height, int minimum, int maximum, int kind, int parameter) = 0;
    virtual void Scale_Me(float scale) = 0;
    virtual void setValue(int value, bool act) = 0;
    // Press in the host canvas's coordinates; true asks the host to deliver drag and release.
    virtual bool MouseDown(int x, int y) = 0;
    virtual void GetImage(QPainter &g) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int xValue() const = 0;
};
