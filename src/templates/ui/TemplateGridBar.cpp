/*
 * Paints the scroll strip: a framed track with the thumb is drawn into a picture, which is then
 * painted together with the two arrow images.
 */
#include "templates/ui/TemplateGridBar.h"

#include "core/Resources.h"
#include "widgets/PictureKit.h"

#include <QPainter>

namespace {
const QColor TrackFill(0x45, 0x45, 0x45);
const QColor TrackFrame(0x85, 0x85, 0x85);
} // namespace

void TemplateGridBar::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const int end = endLength();
    // At least one pixel high, even when the strip is shorter than its two ends.
    QImage track = PictureKit::NewPicture(width(), qMax(1, height() - 2 * end));
    track.fill(TrackFill);
    {
        QPainter t(&track);
        t.setPen(TrackFrame);
        t.drawRect(0, 0, track.width() - 1, track.height() - 1);
        const int top = static_cast<int>(static_cast<double>(Value) * static_cast<double>(scale()));
        const QImage thumb = Resources::Thumb_Ver();
        if (!thumb.isNull())
            t.drawImage(0, top, thumb);
    }
    paintEndsAndTrack(g, Resources::Top_Ver(), Resources::Bottom_Ver(), track);
}
