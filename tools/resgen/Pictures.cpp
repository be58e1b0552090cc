#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

using PictureTable::Look;

namespace {

// The palette of the whole editor.
const QColor PanelDark(0x24, 0x24, 0x24);
const QColor PanelLine(0x3A, 0x3A, 0x3A);
const QColor Silver(0xC8, 0xCC, 0xD0);
const QColor SilverDark(0x80, 0x86, 0x8C);
const QColor LcdBack(0x0C, 0x12, 0x1C);
const QColor LcdText(0x9F, 0xE0, 0xFF);
const QColor LedAmber(0xFF, 0xA8, 0x20);
const QColor LedOffColour(0x4A, 0x30, 0x12);
const QColor White(0xF4, 0xF4, 0xF4);

constexpr int DiscFrames = 101;      // second knob style: 3 degrees a frame over 300
constexpr qreal DiscSweep = 300.0;

QFont pixelFont(int px, bool bold = false)
{
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

void silverBar(QPainter &p, const QRectF &r, qreal radius)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, Silver.lighter(115));
    g.setColorAt(1.0, SilverDark);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void led(QPainter &p, const QRectF &r, bool on)
{
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0.0, on ? LedAmber.lighter(140) : LedOffColour.lighter(120));
    g.setColorAt(1.0, on ? LedAmber.darker(130) : LedOffColour.darker(150));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(g);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
}

void arrow(QPainter &p, const QRectF &r, qreal angleDegrees)
{
    silverBar(p, r, 2);
    p.save();
    p.translate(r.center());
    p.rotate(angleDegrees);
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

void keyboardKey(QPainter &p, const QRectF &r, bool white, bool down)
{
    QColor face = white ? White : QColor(0x18, 0x18, 0x18);
    if (down)
        face = white ? QColor(0xC8, 0xD8, 0xE8) : QColor(0x40, 0x50, 0x60);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(face);
    p.drawRoundedRect(r.adjusted(0.5, -2, -0.5, -0.5), 2, 2);
}

void sevenSegDigits(QPainter &p, int w, int h)
{
    // Digits 0..9, then a blank and a minus, 21 pixels apart.
    p.fillRect(0, 0, w, h, Qt::black);
    p.setFont(pixelFont(26, true));
    p.setPen(QColor(0xFF, 0x3C, 0x28));
    const QString glyphs = QStringLiteral("0123456789 -");
    for (int i = 0; i < glyphs.size(); ++i)
        p.drawText(QRect(i * 21, 0, 21, h), Qt::AlignCenter, glyphs.mid(i, 1));
}

void discFilm(QPainter &p, int h)
{
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < DiscFrames; ++k) {
        const QPointF c(k * h + h / 2.0, h / 2.0);
        QRadialGradient g(c - QPointF(8, 8), h * 0.7);
        g.setColorAt(0.0, QColor(0x6A, 0x6E, 0x74));
        g.setColorAt(1.0, QColor(0x18, 0x1A, 0x1E));
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(g);
        p.drawEllipse(c, h * 0.44, h * 0.44);
        const qreal a = qDegreesToRadians(240.0 - DiscSweep * k / (DiscFrames - 1));
        p.setPen(QPen(LedAmber, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(qCos(a), -qSin(a)) * h * 0.12, c + QPointF(qCos(a), -qSin(a)) * h * 0.38);
    }
}

void shapesStrip(QPainter &p, int w, int h, int count)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(LcdText, 1.5));
    const qreal cell = qreal(w) / count;
    for (int i = 0; i < count; ++i) {
        const qreal x0 = i * cell + 3, x1 = (i + 1) * cell - 3, top = 3, bottom = h - 3;
        const qreal mid = (x0 + x1) / 2;
        QPainterPath path;
        switch (i % 5) {
        case 0: path.moveTo(x0, bottom); path.lineTo(mid, top); path.lineTo(x1, bottom); break;
        case 1: path.moveTo(x0, bottom); path.lineTo(x1, top); path.lineTo(x1, bottom); break;
        case 2: path.moveTo(x0, top); path.lineTo(x1, bottom); path.lineTo(x1, top); break;
        case 3: path.moveTo(x0, bottom); path.lineTo(x0, top); path.lineTo(mid, top);
                path.lineTo(mid, bottom); path.lineTo(x1, bottom); break;
        default: path.moveTo(x0, h / 2.0); path.lineTo(x0 + (x1 - x0) / 3, top);
                 path.lineTo(x0 + 2 * (x1 - x0) / 3, bottom - 2); path.lineTo(x1, top + 3); break;
        }
        p.drawPath(path);
    }
}

// LEDs, buttons, arrows and thumbs of the drawn controls.
bool drawControlLook(QPainter &p, Look look, int w, int h)
{
    const QRectF all(0, 0, w, h);
    switch (look) {
    case Look::LedOff: case Look::LedOn: case Look::SmallLed:
        p.fillRect(all, PanelDark);
        led(p, all, look == Look::LedOn);
        break;
    case Look::CheckOff: case Look::CheckOn:
        p.fillRect(all, PanelDark);
        led(p, QRectF(0, 0, h, h), look == Look::CheckOn);
        break;
    case Look::ButtonLeft: case Look::ButtonRight:
        p.fillRect(all, PanelDark);
        silverBar(p, look == Look::ButtonLeft ? all.adjusted(0, 0, 8, 0) : all.adjusted(-8, 0, 0, 0), 4);
        break;
    case Look::Lock:
        p.fillRect(all, PanelDark);
        p.setPen(QPen(Silver, 2));
        p.drawArc(QRectF(w * 0.25, h * 0.1, w * 0.5, h * 0.6), 0, 180 * 16);
        p.fillRect(QRectF(w * 0.2, h * 0.45, w * 0.6, h * 0.45), Silver);
        break;
    case Look::ThumbH: case Look::ThumbV:
        p.fillRect(all, PanelDark);
        silverBar(p, all, 3);
        break;
    case Look::ArrowUp:    p.fillRect(all, PanelDark); arrow(p, all, 0); break;
    case Look::ArrowRight: p.fillRect(all, PanelDark); arrow(p, all, 90); break;
    case Look::ArrowDown:  p.fillRect(all, PanelDark); arrow(p, all, 180); break;
    case Look::ArrowLeft:  p.fillRect(all, PanelDark); arrow(p, all, 270); break;
    case Look::RectOff: case Look::RectOn: case Look::SquareOff: case Look::SquareOn: {
        const bool on = look == Look::RectOn || look == Look::SquareOn;
        p.fillRect(all, PanelDark);
        silverBar(p, all.adjusted(1, 1, -1, -1), 3);
        led(p, QRectF(w / 2.0 - 5, 4, 10, 10), on);
        break;
    }
    default:
        return false;
    }
    return true;
}

// Panels, display fields, scroll grooves and the logo.
bool drawPanelLook(QPainter &p, Look look, int w, int h)
{
    const QRectF all(0, 0, w, h);
    switch (look) {
    case Look::Splash:
        p.fillRect(all, PanelDark);
        lcd(p, all.adjusted(20, 20, -20, -20));
        p.setPen(LcdText);
        p.setFont(pixelFont(48, true));
        p.drawText(all, Qt::AlignCenter, QStringLiteral("RIR-5 Editor"));
        break;
    case Look::ListCell: case Look::ListRow: case Look::LcdSmall:
        lcd(p, all);
        break;
    case Look::Morph:
        lcd(p, all);
        p.setPen(QPen(PanelLine, 1));
        for (int i = 1; i < 10; ++i) {
            p.drawLine(QPointF(i * w / 10.0, 0), QPointF(i * w / 10.0, h));
            p.drawLine(QPointF(0, i * h / 10.0), QPointF(w, i * h / 10.0));
        }
        break;
    case Look::LabelPlate: case Look::Lcd:
        lcd(p, all);
        break;
    case Look::Groove:
        p.fillRect(all, QColor(0x14, 0x14, 0x14));
        p.setPen(PanelLine);
        p.drawRect(all.adjusted(0, 0, -1, -1));
        break;
    case Look::SeqKeys: {
        // 128 notes, 12 pixels each, highest at the top; black keys dark.
        const int rows = h / 12;
        for (int i = 0; i < rows; ++i) {
            const int note = 127 - i;
            const int pc = note % 12;
            const bool black = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
            p.fillRect(QRect(0, i * 12, w, 12), black ? QColor(0x20, 0x20, 0x20) : QColor(0xD8, 0xD8, 0xD8));
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.drawLine(0, i * 12 + 11, w, i * 12 + 11);
        }
        break;
    }
    case Look::Panel: {
        p.fillRect(all, PanelDark);
        p.setPen(QColor(0x2A, 0x2A, 0x2A));
        for (int y = 0; y < h; y += 3)
            p.drawLine(0, y, w, y); // brushed-metal lines
        break;
    }
    case Look::Wood: {
        QLinearGradient g(0, 0, w, 0);
        g.setColorAt(0.0, QColor(0x4A, 0x2C, 0x18));
        g.setColorAt(0.5, QColor(0x7A, 0x4C, 0x2A));
        g.setColorAt(1.0, QColor(0x4A, 0x2C, 0x18));
        p.fillRect(all, g);
        p.setPen(QColor(0x3A, 0x22, 0x12));
        for (int y = 7; y < h; y += 23)
            p.drawLine(QPointF(2, y), QPointF(w - 2, y + 9));
        break;
    }
    case Look::Envelope:
        lcd(p, all);
        p.setPen(QPen(QColor(0x1E, 0x2C, 0x3C), 1));
        for (int x = 0; x < w; x += 20)
            p.drawLine(x, 0, x, h);
        for (int y = 0; y < h; y += 20)
            p.drawLine(0, y, w, y);
        break;
    case Look::Logo:
        p.fillRect(all, PanelDark);
        p.setPen(White);
        p.setFont(pixelFont(int(h * 0.8), true));
        p.drawText(all, Qt::AlignCenter, QStringLiteral("RIR-5"));
        break;
    case Look::Border: {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0.0, SilverDark);
        g.setColorAt(1.0, QColor(0x30, 0x30, 0x30));
        p.fillRect(all, g);
        break;
    }

    default:
        return false;
    }
    return true;
}

// Keys, wheels, digits, the second knob film and the section indicators.
bool drawIndicatorLook(QPainter &p, Look look, int w, int h)
{
    const QRectF all(0, 0, w, h);
    switch (look) {
    case Look::SevenSeg: sevenSegDigits(p, w, h); break;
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
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0.0, QColor(0x70, 0xA8, 0xFF));
        g.setColorAt(1.0, QColor(0x20, 0x50, 0xA0));
        p.fillRect(all, g);
        break;
    }
    case Look::KnobFilm78: p.fillRect(all, PanelDark); discFilm(p, h); break;
    case Look::CutoffWheel:
        p.fillRect(all, PanelDark);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(LcdText, 2));
        p.drawArc(all.adjusted(6, 6, -6, -6), -60 * 16, 300 * 16);
        break;
    case Look::LpHp:
        p.fillRect(all, PanelDark);
        p.setPen(White);
        p.setFont(pixelFont(10, true));
        p.drawText(QRectF(0, 0, w / 2.0, h), Qt::AlignCenter, QStringLiteral("LP"));
        p.drawText(QRectF(w / 2.0, 0, w / 2.0, h), Qt::AlignCenter, QStringLiteral("HP"));
        break;
    case Look::MinPlus:
        p.fillRect(all, PanelDark);
        p.setPen(White);
        p.setFont(pixelFont(11, true));
        p.drawText(QRectF(0, 0, w / 2.0, h), Qt::AlignCenter, QStringLiteral("-"));
        p.drawText(QRectF(w / 2.0, 0, w / 2.0, h), Qt::AlignCenter, QStringLiteral("+"));
        break;
    case Look::OscShapes: p.fillRect(all, PanelDark); shapesStrip(p, w, h, 4); break;
    case Look::LfoShapes: p.fillRect(all, PanelDark); shapesStrip(p, w, h, 5); break;
    default:
        return false;
    }
    return true;
}

void drawLook(QPainter &p, Look look, int w, int h)
{
    if (!drawControlLook(p, look, w, h) && !drawPanelLook(p, look, w, h))
        drawIndicatorLook(p, look, w, h);
}

} // namespace

namespace Pictures {

QImage draw(const PictureTable::Row &row)
{
    QImage image(row.width, row.height, QImage::Format_RGB32);
    image.fill(PanelDark);
    QPainter p(&image);
    drawLook(p, row.look, row.width, row.height);
    p.end();
    return image;
}

} // namespace Pictures
