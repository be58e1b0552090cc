#pragma once
// The morph graph's canvas: it owns one buffer picture (PPP) that the engine's graph is drawn
// into, and paints that picture at its origin. It recomputes nothing and takes no input.
#include <QImage>
#include <QWidget>

class MorphScreenClass : public QWidget
{
    Q_OBJECT
public:
    explicit MorphScreenClass(QWidget *parent = nullptr);

    QImage PPP;

    // Moves and sizes the canvas and gives it a new blank buffer of that size.
    void setBounds(int left, int top, int width, int height);

protected:
    void paintEvent(QPaintEvent *event) override;
};
