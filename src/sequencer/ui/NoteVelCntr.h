#pragma once
#include <QWidget>

// The tick scale left of the velocity lane: ticks every 16 pixels from the top and a closing
// line at the bottom, on the panel colour. Paint only.
class NoteVelCntr : public QWidget
{
    Q_OBJECT
public:
    explicit NoteVelCntr(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
