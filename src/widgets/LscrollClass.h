#pragma once
// The list scroll bar: arrow pictures at both ends, a gray track and a 42-pixel thumb picture.
// Bound to a list box (LSB) it takes its range, visibility and height from the list's rows and
// scrolls the list with every position change; unbound it is a 0 .. Max position control.
// Changed has no argument and comes after the new Value is stored and the repaint requested.
#include "widgets/ScrollBarCore.h"

#include <QImage>

class LscrollClass : public ScrollBarCore
{
    Q_OBJECT
public:
    static constexpr int ThumbLength = 42;

    explicit LscrollClass(QWidget *parent = nullptr);

    int thumbLength() const override { return ThumbLength; }

    void SetPosition(int n);
    void SetMax();
    QImage f_Scroll_Ver() const;
    QImage f_Scroll_Hor();

signals:
    void Changed();

protected:
    void positionFromUser(int n) override { SetPosition(n); }
    void announceChanged(int) override { emit Changed(); }
    void paintEvent(QPaintEvent *event) override;
};
