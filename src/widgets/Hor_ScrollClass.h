#pragma once
// The picture-drawn scroll bar (also a slider) with a thumb of slidSize pixels. Changed carries
// the new position and is raised before the position is stored, so the handler still reads the
// old mValue. A horizontal bar writes its host's GetCaption text on the thumb.
#include "widgets/ScrollBarCore.h"

#include <QImage>

class Hor_ScrollClass : public ScrollBarCore
{
    Q_OBJECT
public:
    static constexpr int DefaultSlidSize = 50;

    explicit Hor_ScrollClass(QWidget *parent = nullptr);

    int &mValue = Value;
    int slidSize = DefaultSlidSize;

    int thumbLength() const override { return slidSize; }

    void SetPosition(int n, bool notify);
    void SetMax(int m);
    QImage f_Scroll_Ver() const;
    QImage f_Scroll_Hor();
    QImage f_Thumb_H() const;

signals:
    void Changed(int position);

protected:
    void positionFromUser(int n) override { SetPosition(n, true); }
    void paintEvent(QPaintEvent *event) override;
};
