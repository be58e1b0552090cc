#pragma once
// A small push button: a dark rectangle with a frame and an arrow picture facing left or
// right, lighter greys while pressed, Action on a release strictly inside.
#include "widgets/DrawnControl.h"

class ArrowButton : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int FacingLeft = 0;
    static constexpr int FacingRight = 1;

    explicit ArrowButton(QWidget *parent = nullptr);

    bool Arbdowm = false;
    qint64 Facing = FacingLeft;

    // Top-left corner of the arrow: centred as if the picture were 28 x 31, unrounded.
    QPointF arrowOrigin() const;

signals:
    void Action();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseUpEvent(const QPoint &pos) override;
};
