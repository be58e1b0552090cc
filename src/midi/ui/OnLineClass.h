#pragma once
// The online indicator of the top frame: "ON-LINE" while the instrument has answered since the
// last online check, else "OFF-LINE", centred, bold, light grey, with no background of its own.
// The indicator made last is the one MidiHooks::showOnline repaints, at once, when the instrument
// answers or the connection is lost; an online check repaints it through the top frame's timer.
#include <QWidget>

class OnLineClass : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TextPixels = 8;

    explicit OnLineClass(QWidget *parent = nullptr);

    // Has the indicator repainted (the 500 ms check's action).
    void Status();
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
