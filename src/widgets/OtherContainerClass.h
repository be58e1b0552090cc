#pragma once
// The canvas that carries one of the front panel's function controls outside the panel, as the
// step sequencer's PLAY or REC button: it creates the control, takes its size, and hands it
// every press and every paint. It has no events and draws nothing of its own.
#include "widgets/DrawnControl.h"
#include "widgets/OtherHostedControl.h"

#include <functional>
#include <memory>

class OtherContainerClass : public DrawnControl
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<OtherHostedControl>()>;

    explicit OtherContainerClass(QWidget *parent = nullptr);
    ~OtherContainerClass() override;

    // Makes the hosted controls (the application supplies the panel's switch); without a
    // factory the canvas carries nothing and takes no size.
    static void setFactory(Factory factory);

    OtherHostedControl *oControl() const { return m_control.get(); }

    void Make_Play_Cnt();
    void Make_Rec_Cnt();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;

private:
    void make(int code, const QString &caption, int initialValue);

    std::unique_ptr<OtherHostedControl> m_control;
};
