/*
 * Paints small control pictures by name with QPainter, without reading any image file. A request
 * enters through picture, which answers from a cache or finds the name's row in PictureTable and
 * hands it to draw. That function prepares a transparent image of the row's size and picks a
 * painter by the row's Look. The painters take the size as arguments, so items of different
 * heights can share one look. The cache lives inside picture and lasts for the whole run, so a
 * name is painted once and later requests get the same pixels.
 */
#pragma once
// A fixed set of stand-in control pictures drawn in code, so the tests' pixel checks do not
// depend on the artwork of the resource folder. Same sizes as the generated resources.
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <array>

namespace StandInPictures {

// Selects the painter in draw. Most looks come in pairs or groups that share a painter and differ
// only in a flag or a direction.
enum class Look {
    ButtonLeft,   // silver face with the rounded left edge, to be cut by the right end
    ButtonRight,  // the rounded right end of a button, 10 pixels wide
    ArrowUp,      // scroll-bar end squares
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    ThumbVertical,
    ThumbHorizontal,
    LedOff,
    LedOn,
    BigArrowLeft, // the arrow button's arrows (28 x 31)
    BigArrowRight,
    LcdBand,      // the list rows' display background
    WideLedOff,   // the sequencer's PLAY / REC buttons
    WideLedOn,
};

// One item of the table. The name is the lookup key and is compared with its exact case, so
// "right_Hor" and "Right_Hor" would be different items; the size is in pixels.
struct PictureRow
{
    const char *item;
    int width;
    int height;
    Look look;
};

//                               item                width height look
inline constexpr std::array<PictureRow, 22> PictureTable{{
    {"ButtSlvL",                  640,  15, Look::ButtonLeft},
    {"ButtSlvR",                   10,  15, Look::ButtonRight},
    {"ButtSlvL18",                640,  18, Look::ButtonLeft},
    {"ButtSlvR18",                 10,  18, Look::ButtonRight},
    {"msButtSlvL",                640,  16, Look::ButtonLeft},
    {"msButtSlvR",                 10,  16, Look::ButtonRight},
    {"ButtSver",                   16,  50, Look::ThumbVertical},
    {"ButtSver_T",                 16,  16, Look::ArrowUp},
    {"ButtSver_B",                 16,  16, Look::ArrowDown},
    {"Top_Ver",                    16,  16, Look::ArrowUp},
    {"Bottom_Ver",                 16,  16, Look::ArrowDown},
    {"Thumb_Ver",                  16,  42, Look::ThumbVertical},
    {"Left_Hor",                   16,  16, Look::ArrowLeft},
    {"right_Hor",                  16,  16, Look::ArrowRight},
    {"Thumb_Hor",                  42,  16, Look::ThumbHorizontal},
    {"LED_Ch0",                    20,  12, Look::LedOff},
    {"LED_Ch1",                    20,  12, Look::LedOn},
    {"Arrowleft",                  28,  31, Look::BigArrowLeft},
    {"Arrowright",                 28,  31, Look::BigArrowRight},
    {"MoLCD",                     240,  44, Look::LcdBand},
    {"vev_but_rect",               49,  29, Look::WideLedOff},
    {"vev_but_rect_on",            49,  29, Look::WideLedOn},
}};

namespace {

const QColor Silver(0xD8, 0xD8, 0xD8);
const QColor SilverDark(0x9C, 0x9C, 0x9C);
const QColor Edge(0x4A, 0x4A, 0x4A);
const QColor ArrowFill(0x2C, 0x2C, 0x2C);
const QColor ArrowGlyph(0xC8, 0xC8, 0xC8);

// Shades from the top edge of r to its bottom edge, so the full range of greys shows at any
// height. The fill respects a clip set by the caller, which drawButton relies on.
void silverGradient(QPainter &p, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, QColor(0xF2, 0xF2, 0xF2));
    g.setColorAt(0.5, Silver);
    g.setColorAt(1.0, SilverDark);
    p.fillRect(r, g);
}

void drawButton(QPainter &p, int w, int h, bool rightEnd)
{
    QPainterPath path;
    const qreal radius = 3.0;
    // The left part extends past its right edge so only the left corners are rounded; the
    // right end extends past its left edge.
    const QRectF body = rightEnd ? QRectF(-radius * 2, 0.5, w + radius * 2 - 0.5, h - 1)
                                 : QRectF(0.5, 0.5, w + radius * 2, h - 1);
    path.addRoundedRect(body, radius, radius);
    // The clip keeps the gradient out of the rounded corners, which stay transparent. It is lifted
    // before the outline is drawn, because a stroke is centred on its path and the clip would cut
    // off its outer half.
    p.setClipPath(path);
    silverGradient(p, QRectF(0, 0, w, h));
    p.setClipping(false);
    p.setPen(Edge);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The triangle is placed around the centre: for 16 x 16 the centre is (8, 8), and the up arrow has
// its base from (4.5, 10) to (11.5, 10) and its tip at (8, 5).
void drawArrowSquare(QPainter &p, int w, int h, Look look)
{
    p.fillRect(0, 0, w, h, ArrowFill);
    p.setPen(QColor(0x61, 0x61, 0x61));
    p.drawRect(0, 0, w - 1, h - 1);
    const qreal cx = w / 2.0, cy = h / 2.0, s = 3.5;
    QPolygonF tri;
    switch (look) {
    case Look::ArrowUp: tri << QPointF(cx - s, cy + 2) << QPointF(cx + s, cy + 2) << QPointF(cx, cy - 3); break;
    case Look::ArrowDown: tri << QPointF(cx - s, cy - 2) << QPointF(cx + s, cy - 2) << QPointF(cx, cy + 3); break;
    case Look::ArrowLeft: tri << QPointF(cx + 2, cy - s) << QPointF(cx + 2, cy + s) << QPointF(cx - 3, cy); break;
    // Stands for ArrowRight, as draw passes only the four arrow looks here.
    default: tri << QPointF(cx - 2, cy - s) << QPointF(cx - 2, cy + s) << QPointF(cx + 3, cy); break;
    }
    // Without this the triangle would be outlined in the grey pen of the frame.
    p.setPen(Qt::NoPen);
    p.setBrush(ArrowGlyph);
    p.drawPolygon(tri);
}

void drawThumb(QPainter &p, int w, int h)
{
    silverGradient(p, QRectF(0, 0, w, h));
    p.setPen(Edge);
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(SilverDark);
    // The direction follows from the proportions, not from the Look: a 16 x 50 thumb gets
    // horizontal grip lines, a 42 x 16 one vertical lines.
    const bool vertical = h > w;
    // Three grip lines two pixels apart around the middle: at height 42 they lie at y = 19, 21 and
    // 23.
    for (int i = -2; i <= 2; i += 2) {
        if (vertical)
            p.drawLine(4, h / 2 + i, w - 5, h / 2 + i);
        else
            p.drawLine(w / 2 + i, 4, w / 2 + i, h - 5);
    }
}

// For 20 x 12 the body is 17 x 9 starting at 1.5, so its centre is (10, 6), the pixel the check
// box tests compare. The two states use different colours there, and a thin transparent margin
// remains around the body.
void drawLed(QPainter &p, int w, int h, bool on)
{
    const QRectF r(1.5, 1.5, w - 3, h - 3);
    QRadialGradient g(r.center(), r.width() / 2);
    if (on) {
        g.setColorAt(0.0, QColor(0xFF, 0xE0, 0x90));
        g.setColorAt(1.0, QColor(0xE0, 0x60, 0x10));
    } else {
        g.setColorAt(0.0, QColor(0x5A, 0x3A, 0x2A));
        g.setColorAt(1.0, QColor(0x2A, 0x1A, 0x14));
    }
    p.setPen(QColor(0x10, 0x10, 0x10));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
}

// Seven points, starting at the tip. For 28 x 31 the left arrow has its tip at (3, 15.5), its head
// ends at x = 14 between y = 4 and 27, and its shaft runs to x = 25 between y = 10.5 and 20.5. The
// right arrow mirrors each x as w - x.
void drawBigArrow(QPainter &p, int w, int h, bool left)
{
    QPolygonF a;
    const qreal m = h / 2.0;
    if (left)
        a << QPointF(3, m) << QPointF(14, 4) << QPointF(14, m - 5) << QPointF(w - 3, m - 5)
          << QPointF(w - 3, m + 5) << QPointF(14, m + 5) << QPointF(14, h - 4);
    else
        a << QPointF(w - 3, m) << QPointF(w - 14, 4) << QPointF(w - 14, m - 5) << QPointF(3, m - 5)
          << QPointF(3, m + 5) << QPointF(w - 14, m + 5) << QPointF(w - 14, h - 4);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setBrush(QColor(0xE8, 0xB0, 0x30));
    p.drawPolygon(a);
}

void drawLcdBand(QPainter &p, int w, int h)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0.0, QColor(0x1E, 0x2C, 0x3A));
    g.setColorAt(0.5, QColor(0x12, 0x1C, 0x28));
    g.setColorAt(1.0, QColor(0x0A, 0x10, 0x18));
    p.fillRect(0, 0, w, h, g);
    p.setPen(QColor(0x2E, 0x40, 0x52));
    // A line closes each 22-pixel step, the row height the list box test expects: at height 44
    // they lie at y = 21 and 43, so one picture spans two rows.
    for (int y = 21; y < h; y += 22)
        p.drawLine(0, y, w - 1, y);
}

void drawWideLed(QPainter &p, int w, int h, bool on)
{
    p.fillRect(0, 0, w, h, QColor(0x26, 0x26, 0x26));
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawRect(0, 0, w - 1, h - 1);
    // For 49 x 29 this is a 33 x 8 bar at (8, 10.5), centred in the plate.
    const QRectF led(8, h / 2.0 - 4, w - 16, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(0xFF, 0x50, 0x30) : QColor(0x50, 0x22, 0x1A));
    p.drawRoundedRect(led, 2, 2);
}

QImage draw(const PictureRow &row)
{
    QImage img(row.width, row.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage of a given size has uninitialised pixels, and several painters leave corners or
    // margins untouched.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A new Look needs a case here; without one its picture would stay fully transparent.
    switch (row.look) {
    case Look::ButtonLeft: drawButton(p, row.width, row.height, false); break;
    case Look::ButtonRight: drawButton(p, row.width, row.height, true); break;
    case Look::ArrowUp:
    case Look::ArrowDown:
    case Look::ArrowLeft:
    case Look::ArrowRight: drawArrowSquare(p, row.width, row.height, row.look); break;
    case Look::ThumbVertical:
    case Look::ThumbHorizontal: drawThumb(p, row.width, row.height); break;
    case Look::LedOff:
    case Look::LedOn: drawLed(p, row.width, row.height, row.look == Look::LedOn); break;
    case Look::BigArrowLeft:
    case Look::BigArrowRight: drawBigArrow(p, row.width, row.height, row.look == Look::BigArrowLeft); break;
    case Look::LcdBand: drawLcdBand(p, row.width, row.height); break;
    case Look::WideLedOff:
    case Look::WideLedOn: drawWideLed(p, row.width, row.height, row.look == Look::WideLedOn); break;
    }
    return img;
}

} // namespace

// Has the signature of a picture provider and is installed as one by the test kit. The returned
// QImage shares its pixels with the cached one until somebody writes to it, so a caller's change
// does not reach the cache.
inline QImage picture(const QString &item)
{
    static QHash<QString, QImage> cache;
    auto it = cache.constFind(item);
    if (it != cache.constEnd())
        return *it;
    for (const PictureRow &row : PictureTable) {
        if (item == QLatin1String(row.item)) {
            QImage img = draw(row);
            cache.insert(item, img);
            return img;
        }
    }
    // An unknown name gives a null image and is not cached, so the table is searched again on each
    // such request.
    return QImage();
}

} // namespace StandInPictures
