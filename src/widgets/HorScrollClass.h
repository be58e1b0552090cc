#pragma once
// The picture-drawn scroll bar with a fixed 60-pixel thumb. Changed has no argument and is
// raised after the new Value is stored; the caption on a horizontal thumb is white.
#include "widgets/ScrollBarCore.h"

#include <QImage>

class HorScrollClass : public ScrollBarCore
{
    Q_OBJECT
public:
    static constexpr int ThumbLength = 60;

    explicit HorScrollClass(QWidget *parent = nullptr);

    int thumbLength() const override { return ThumbLength; }

    void SetPosition(int n, bool notify);
    void SetMax(int m);
    QImage f_Scroll_Ver() const;
    QImage f_Scroll_Hor();
    QImage f_Thumb_H() const;

signals:
    void Changed();

protected:
    void positionFromUser(int n) override { SetPosition(n, true); }
    void paintEvent(QPaintEvent *event) override;
};
