/*
 * Draws the reusable parts of the generated pictures with the shared palette, each scaled to the
 * rectangle it is given. arrow lays its triangle over a silverBar; the other drawing functions
 * stand alone. silverBar, led, arrow and wave restore the painter before returning, so the
 * caller's pen, brush and transform survive them, while lcd leaves its own pen set.
 */
#include "PictureHelpers.h"

#include "PicturePalette.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

using namespace PicturePalette;

namespace PictureHelpers {

QFont pixelFont(int px, bool bold)
{
    // A pixel size, unlike a point size, does not depend on the screen's resolution, so text keeps
    // its place in a picture of fixed size.
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

void silverBar(QPainter &p, const QRectF &r, qreal radius, bool pressed)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // Pressing turns the shading round: light above dark when released, dark above light when
    // pressed.
    g.setColorAt(0.0, pressed ? SilverDark : Silver.lighter(115));
    g.setColorAt(1.0, pressed ? Silver.darker(110) : SilverDark);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(g);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing neither
    // blurs it nor spills it outside r.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

void led(QPainter &p, const QRectF &r, bool on)
{
    // The highlight sits up and left of the middle by 12 percent: in a 12 by 12 field it moves
    // 1.44 pixels each way.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.12, r.height() * 0.12), r.width() / 2);
    g.setColorAt(0.0, on ? LedAmber.lighter(125) : LedOffColour.lighter(130));
    g.setColorAt(0.55, on ? LedAmber : LedOffColour);
    g.setColorAt(1.0, on ? LedAmber.darker(140) : LedOffColour.darker(160));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(g);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    p.restore();
}

void arrow(QPainter &p, const QRectF &r, qreal angleDegrees, bool pressed)
{
    silverBar(p, r, 2, pressed);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The origin must move to the centre before the rotation, or the triangle would swing round
    // the picture's corner.
    p.translate(r.center() + (pressed ? QPointF(0.5, 0.5) : QPointF()));
    p.rotate(angleDegrees);
    // The shorter side sets the size: a 28 by 31 key gives s = 7.84.
    const qreal s = std::min(r.width(), r.height()) * 0.28;
    QPainterPath tri;
    tri.moveTo(0, -s);
    tri.lineTo(s, s * 0.6);
    tri.lineTo(-s, s * 0.6);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawPath(tri);
    p.restore();
}

void lcd(QPainter &p, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, LcdBack.lighter(130));
    g.setColorAt(1.0, LcdBack);
    p.fillRect(r, g);
    p.setPen(QColor(0x2C, 0x3A, 0x4C));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void wave(QPainter &p, Wave shape, const QRectF &r)
{
    const qreal x0 = r.left(), x1 = r.right(), top = r.top(), bottom = r.bottom();
    const qreal mid = (x0 + x1) / 2, w = x1 - x0;
    QPainterPath path;
    switch (shape) {
    case Wave::Triangle:
        path.moveTo(x0, bottom); path.lineTo(mid, top); path.lineTo(x1, bottom);
        break;
    case Wave::Saw:
        path.moveTo(x0, bottom); path.lineTo(x1, top); path.lineTo(x1, bottom);
        break;
    case Wave::ReverseSaw:
        path.moveTo(x0, bottom); path.lineTo(x0, top); path.lineTo(x1, bottom);
        break;
    case Wave::Square:
        path.moveTo(x0, bottom); path.lineTo(x0, top); path.lineTo(mid, top);
        path.lineTo(mid, bottom); path.lineTo(x1, bottom); path.lineTo(x1, top);
        break;
    case Wave::Random: {
        // Sample and hold: steps at random-looking heights.
        static constexpr qreal Levels[] = {0.55, 0.1, 0.8, 0.35, 0.95};
        const qreal step = w / 5;
        // Levels count downwards, 0 the top and 1 the bottom: with top 2 and bottom 10, 0.8 lands
        // at y 8.4.
        path.moveTo(x0, top + Levels[0] * (bottom - top));
        for (int i = 0; i < 5; ++i) {
            const qreal y = top + Levels[i] * (bottom - top);
            // Same x as the last point but a new height, which draws the upright edge between two
            // steps.
            path.lineTo(x0 + i * step, y);
            path.lineTo(x0 + (i + 1) * step, y);
        }
        break;
    }
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(White, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

} // namespace PictureHelpers
