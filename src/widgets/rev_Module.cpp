/*
 * Paints an image with the caller's painter and its current state.
 */
#include "widgets/rev_Module.h"

#include <QPainter>

namespace rev_Module {

void draw_picture(QPainter &g, const QImage &picture, double x, double y)
{
    if (picture.isNull())
        return;
    // QPointF keeps half-pixel offsets such as 2.5 unrounded.
    g.drawImage(QPointF(x, y), picture);
}

} // namespace rev_Module
