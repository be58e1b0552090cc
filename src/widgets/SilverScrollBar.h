#pragma once
// The scroll bars with a silver thumb (HorScrollClass and Hor_ScrollClass): a horizontal bar is
// the track on a silver background with the silver thumb and its caption; a vertical bar is the
// track between two end pictures with a thumb picture. The bars differ in their thumb length,
// their vertical pictures, the caption's colour and when Changed comes.
#include "widgets/ScrollBarCore.h"

#include <QColor>
#include <QImage>

class SilverScrollBar : public ScrollBarCore
{
    Q_OBJECT
public:
    // The pictures and colour a silver bar is drawn with.
    struct Look {
        QImage (*verticalThumb)();
        QImage (*topEnd)();
        QImage (*bottomEnd)();
        QColor captionColor;
    };

    SilverScrollBar(const Look &look, QWidget *parent);

    void SetMax(int m);
    QImage f_Scroll_Ver() const;
    QImage f_Scroll_Hor();
    QImage f_Thumb_H() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};
