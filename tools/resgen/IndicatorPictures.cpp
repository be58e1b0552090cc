#include "IndicatorPictures.h"

#include "PictureHelpers.h"
#include "PicturePalette.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <array>

using PictureTable::Look;
using namespace PicturePalette;
using namespace PictureHelpers;

namespace {

// Seven-segment strip: one cell of 24 × 33 every 35 pixels down the strip, the first at y 1.
constexpr int CellWidth = 24;
constexpr int CellHeight = 33;
constexpr int CellPitch = 35;
constexpr int CellTop = 1;
// Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left),
// f (upper left), g (middle) as bits 0 to 6; cells 0-9 the digits, 10-16 the letters A to G.
//                                         0     1     2     3     4     5     6     7     8     9
constexpr std::array<quint8, 17> Glyphs{{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F,
//                                         A     b     C     d     E     F     G
                                          0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71, 0x3D}};

// The cutoff knob: 101 frames over 300 degrees, its pointer on a ring round a dark centre
// where the painter writes the value; the wheel of scale marks around it shares the sweep.
constexpr int DiscFrames = 101;
constexpr qreal DiscSweep = 300.0;
constexpr qreal DiscStart = 240.0; // pointer at minimum: lower left
// The wheel's centre sits where the painters put the knob's centre (3 pixels above the
// picture's middle).
constexpr qreal WheelCentreX = 77.0;
constexpr qreal WheelCentreY = 74.0;
constexpr int WheelTicks = 31;

// Where the knobs' centres fall inside the marks pictures (the painters place the marks a
// few pixels left of and above the knob control; the knob film centres its knob in the
// control's width and 23 pixels below its top).
constexpr qreal MarksY = 36.0;
constexpr qreal MinusX = 16.0;
constexpr qreal PlusX = 84.0;
constexpr qreal LowPassX = 16.0;
constexpr qreal HighPassX = 90.0;

// Oscillator wave icons under the three wave switches (49 pixels apart), LFO icons 48
// pixels apart with each icon in the left 28 pixels of its cell.
constexpr qreal OscIconCentres[3] = {15.0, 64.0, 113.0};
constexpr qreal OscIconWidth = 22.0;
constexpr int LfoIconPitch = 48;
constexpr int LfoIconFrame = 28;

QPointF polar(const QPointF &c, qreal degrees, qreal radius)
{
    const qreal a = qDegreesToRadians(degrees);
    return c + QPointF(qCos(a), -qSin(a)) * radius;
}

QPolygonF horizontalSegment(qreal x1, qreal x2, qreal y, qreal t)
{
    return QPolygonF({QPointF(x1, y), QPointF(x1 + t / 2, y - t / 2), QPointF(x2 - t / 2, y - t / 2),
                      QPointF(x2, y), QPointF(x2 - t / 2, y + t / 2), QPointF(x1 + t / 2, y + t / 2)});
}

QPolygonF verticalSegment(qreal x, qreal y1, qreal y2, qreal t)
{
    return QPolygonF({QPointF(x, y1), QPointF(x + t / 2, y1 + t / 2), QPointF(x + t / 2, y2 - t / 2),
                      QPointF(x, y2), QPointF(x - t / 2, y2 - t / 2), QPointF(x - t / 2, y1 + t / 2)});
}

void sevenSegCell(QPainter &p, int top, quint8 lit)
{
    constexpr qreal L = 5.0, R = 19.0, T = 3.5, B = 29.5, t = 3.0;
    const qreal y0 = top, M = (T + B) / 2;
    const std::array<QPolygonF, 7> segments{{
        horizontalSegment(L + 1, R - 1, y0 + T, t), verticalSegment(R, y0 + T + 1, y0 + M - 1, t),
        verticalSegment(R, y0 + M + 1, y0 + B - 1, t), horizontalSegment(L + 1, R - 1, y0 + B, t),
        verticalSegment(L, y0 + M + 1, y0 + B - 1, t), verticalSegment(L, y0 + T + 1, y0 + M - 1, t),
        horizontalSegment(L + 1, R - 1, y0 + M, t),
    }};
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        p.setBrush((lit >> i) & 1 ? SegmentOn : SegmentOff);
        p.drawPolygon(segments[i]);
    }
}

void sevenSegStrip(QPainter &p, int w, int h)
{
    p.fillRect(0, 0, w, h, Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    for (std::size_t k = 0; k < Glyphs.size(); ++k) {
        const int top = CellTop + CellPitch * int(k);
        p.fillRect(0, top, CellWidth, CellHeight, QColor(0x0A, 0x04, 0x04));
        sevenSegCell(p, top, Glyphs[k]);
    }
}

void cutoffFilm(QPainter &p, int h)
{
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < DiscFrames; ++k) {
        const QPointF c(k * h + h / 2.0, h / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0C, 0x0C, 0x0C));
        p.drawEllipse(c, h * 0.48, h * 0.48);
        QRadialGradient body(c - QPointF(h * 0.12, h * 0.12), h * 0.6);
        body.setColorAt(0.0, QColor(0x6A, 0x6E, 0x74));
        body.setColorAt(1.0, QColor(0x1C, 0x1E, 0x22));
        p.setBrush(body);
        p.drawEllipse(c, h * 0.45, h * 0.45);
        // The value window in the middle.
        p.setPen(QPen(QColor(0x2C, 0x3A, 0x4C), 1));
        p.setBrush(LcdBack);
        p.drawEllipse(c, h * 0.27, h * 0.27);
        const qreal a = DiscStart - DiscSweep * k / (DiscFrames - 1);
        p.setPen(QPen(LedAmber, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(polar(c, a, h * 0.32), polar(c, a, h * 0.41));
    }
}

void cutoffWheel(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(WheelCentreX, WheelCentreY);
    for (int i = 0; i < WheelTicks; ++i) {
        const qreal a = DiscStart - DiscSweep * i / (WheelTicks - 1);
        const bool major = i % 5 == 0;
        p.setPen(QPen(major ? LcdText : LcdText.darker(160), major ? 2.0 : 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(polar(c, a, 45), polar(c, a, major ? 56 : 51));
    }
    p.setPen(QPen(QColor(0x00, 0x6B, 0xA7), 1.5));
    p.setBrush(Qt::NoBrush);
    const qreal r = 60;
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int((DiscStart - DiscSweep) * 16), int(DiscSweep * 16));
}

void centredText(QPainter &p, qreal cx, qreal cy, const QString &text, int px)
{
    p.setFont(pixelFont(px, true));
    p.setPen(White);
    p.drawText(QRectF(cx - 20, cy - px, 40, 2 * px), Qt::AlignCenter, text);
}

void minusPlus(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(White, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(MinusX - 4, MarksY), QPointF(MinusX + 4, MarksY));
    p.drawLine(QPointF(PlusX - 4, MarksY), QPointF(PlusX + 4, MarksY));
    p.drawLine(QPointF(PlusX, MarksY - 4), QPointF(PlusX, MarksY + 4));
}

void oscShapes(QPainter &p, int h)
{
    const Wave shapes[3] = {Wave::Triangle, Wave::Saw, Wave::Square};
    for (int i = 0; i < 3; ++i) {
        const qreal x = OscIconCentres[i] - OscIconWidth / 2;
        wave(p, shapes[i], QRectF(x, 3, OscIconWidth, h - 6));
    }
}

void lfoShapes(QPainter &p, int h)
{
    // In the order of the shape strip's positions.
    const Wave shapes[5] = {Wave::Triangle, Wave::Saw, Wave::ReverseSaw, Wave::Square, Wave::Random};
    for (int i = 0; i < 5; ++i)
        wave(p, shapes[i], QRectF(i * LfoIconPitch + 4, 2, LfoIconFrame - 8, h - 4));
}

void keyboardKey(QPainter &p, const QRectF &r, bool white, bool down)
{
    QColor face = white ? White : QColor(0x18, 0x18, 0x18);
    if (down)
        face = white ? QColor(0xC8, 0xD8, 0xE8) : QColor(0x40, 0x50, 0x60);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(face);
    p.drawRoundedRect(r.adjusted(0.5, -2, -0.5, -0.5), 2, 2);
}

bool drawKeyboardLook(QPainter &p, Look look, const QRectF &all)
{
    switch (look) {
    case Look::WhiteKeyDown: keyboardKey(p, all, true, true); break;
    case Look::WhiteKeyUp:   keyboardKey(p, all, true, false); break;
    case Look::BlackKeyDown: keyboardKey(p, all, false, true); break;
    case Look::BlackKeyUp:   keyboardKey(p, all, false, false); break;
    case Look::WheelSlot:
        p.fillRect(all, QColor(0x10, 0x18, 0x28));
        p.setPen(QColor(0x30, 0x50, 0x80));
        p.drawRect(all.adjusted(0, 0, -1, -1));
        break;
    case Look::WheelThumb: {
        QLinearGradient g(all.topLeft(), all.bottomLeft());
        g.setColorAt(0.0, QColor(0x70, 0xA8, 0xFF));
        g.setColorAt(1.0, QColor(0x20, 0x50, 0xA0));
        p.fillRect(all, g);
        break;
    }
    default:
        return false;
    }
    return true;
}

// Where the black keys cover each white key, in the key's own pixels: [from, to) in the black
// band. Black keys are 11 pixels wide and stand at 11, 32, 65, 84 and 104 in the 126-pixel octave.
struct Notch
{
    char letter;
    int leftTo;    // clear from 0 to here (0: none)
    int rightFrom; // clear from here to the key's right edge (the key's width: none)
};
constexpr Notch Notches[] = {
    {'C', 0, 11}, {'D', 4, 14}, {'E', 7, 18}, {'F', 0, 11}, {'G', 4, 12}, {'A', 5, 14}, {'B', 7, 18},
};
constexpr int BlackBand = 63;

} // namespace

namespace IndicatorPictures {

void whiteKey(QPainter &p, char letter, bool down, int w, int h)
{
    keyboardKey(p, QRectF(0, 0, w, h), true, down);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const Notch &n : Notches) {
        if (n.letter != letter)
            continue;
        if (n.leftTo > 0)
            p.fillRect(QRect(0, 0, n.leftTo, BlackBand), Qt::transparent);
        if (n.rightFrom < w)
            p.fillRect(QRect(n.rightFrom, 0, w - n.rightFrom, BlackBand), Qt::transparent);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool draw(QPainter &p, Look look, int w, int h)
{
    switch (look) {
    case Look::SevenSeg: sevenSegStrip(p, w, h); break;
    case Look::KnobFilm78: cutoffFilm(p, h); break;
    case Look::CutoffWheel: cutoffWheel(p); break;
    case Look::LedPair:
        led(p, QRectF(0, 0, h, h), false);
        led(p, QRectF(h, 0, h, h), true);
        break;
    case Look::LpHp:
        centredText(p, LowPassX, MarksY, QStringLiteral("LP"), 10);
        centredText(p, HighPassX, MarksY, QStringLiteral("HP"), 10);
        break;
    case Look::MinPlus: minusPlus(p); break;
    case Look::OscShapes: oscShapes(p, h); break;
    case Look::LfoShapes: lfoShapes(p, h); break;
    default:
        return drawKeyboardLook(p, look, QRectF(0, 0, w, h));
    }
    return true;
}

} // namespace IndicatorPictures
