/*
 * Paints one picture for a table row, choosing the drawing by the row's look. draw() prepares an
 * image of the row's size on a transparent or panel-coloured ground, sends the two white-key looks
 * straight to their own painter, and offers the others to drawControlLook(), then drawPanelLook(),
 * then IndicatorPictures::draw(). The first two return false without painting when a look is not
 * theirs, which is what passes it on.
 */
#include "Pictures.h"

#include "IndicatorPictures.h"
#include "PictureHelpers.h"
#include "PicturePalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

using PictureTable::Look;
using namespace PicturePalette;
using namespace PictureHelpers;

namespace {

// Arrow pairs: the released key at x 0 and the pressed one beside it, each as high as the
// picture.
void arrowPair(QPainter &p, int h, qreal angleDegrees)
{
    // Only the height counts here, so the picture has to be twice as wide as it is high: at h 20
    // the halves cover x 0 to 20 and 20 to 40.
    arrow(p, QRectF(0, 0, h, h), angleDegrees);
    arrow(p, QRectF(h, 0, h, h), angleDegrees, true);
}

// Scales the lock to its cell. In a 20 × 20 cell at the origin the body covers x 3.6 to 16.4 and y
// 9 to 19; the locked shackle starts at x 5.6, y 1.6, the open one at x 8, y 0.6. save() and
// restore() keep pen, brush and antialiasing from reaching whatever is drawn next.
void padlock(QPainter &p, const QRectF &cell, bool locked)
{
    const QColor colour = locked ? LedAmber : SilverDark;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    const qreal w = cell.width(), h = cell.height();
    // An open lock lifts its shackle to the right.
    const QRectF shackle(cell.left() + w * 0.28 + (locked ? 0 : w * 0.12), cell.top() + h * 0.08 - (locked ? 0 : 1),
                         w * 0.44, h * 0.6);
    // Qt counts arc angles in sixteenths of a degree from three o'clock, so 0 to 180 * 16 is the
    // upper half of the ellipse.
    p.drawArc(shackle, 0, 180 * 16);
    p.fillRect(QRectF(cell.left() + w * 0.18, cell.top() + h * 0.45, w * 0.64, h * 0.5), colour);
    p.restore();
}

// LEDs, buttons, arrows and thumbs of the drawn controls.
bool drawControlLook(QPainter &p, Look look, int w, int h)
{
    const QRectF all(0, 0, w, h);
    switch (look) {
    case Look::LedOff: case Look::LedOn: {
        // The largest centred square: in a 30 × 20 picture the side is 20 and the light starts at
        // x 5. The side is a qreal, so an odd remainder is halved exactly.
        const qreal side = std::min(w, h);
        led(p, QRectF((w - side) / 2, (h - side) / 2, side, side), look == Look::LedOn);
        break;
    }
    case Look::CheckOff: case Look::CheckOn:
        led(p, QRectF(0, 0, h, h), look == Look::CheckOn);
        break;
    case Look::ButtonLeft: case Look::ButtonRight:
        // The bar reaches 8 pixels past one edge of the picture, where it is clipped, so that only
        // the outer end of each half shows.
        silverBar(p, look == Look::ButtonLeft ? all.adjusted(0, 0, 8, 0) : all.adjusted(-8, 0, 0, 0), 4);
        break;
    case Look::LockPair:
        padlock(p, QRectF(0, 0, h, h), false);
        padlock(p, QRectF(h, 0, h, h), true);
        break;
    case Look::SendButton:
        silverBar(p, all, 3);
        p.setPen(QColor(0x20, 0x20, 0x20));
        p.setFont(pixelFont(9, true));
        p.drawText(all, Qt::AlignCenter, QStringLiteral("SEND"));
        break;
    case Look::ThumbH: case Look::ThumbV: silverBar(p, all, 3); break;
    case Look::ArrowUp:    arrow(p, all, 0); break;
    case Look::ArrowRight: arrow(p, all, 90); break;
    case Look::ArrowDown:  arrow(p, all, 180); break;
    case Look::ArrowLeft:  arrow(p, all, 270); break;
    case Look::ArrowUpPair:    arrowPair(p, h, 0); break;
    case Look::ArrowRightPair: arrowPair(p, h, 90); break;
    case Look::ArrowDownPair:  arrowPair(p, h, 180); break;
    case Look::ArrowLeftPair:  arrowPair(p, h, 270); break;
    case Look::RectOff: case Look::RectOn: {
        silverBar(p, all.adjusted(1, 1, -1, -1), 3);
        led(p, QRectF(w / 2.0 - 5, 4, 10, 10), look == Look::RectOn);
        break;
    }
    case Look::SquareOff: case Look::SquareOn: {
        // The painters draw the top-left 33 × 33 (the routing selector 34 × 34).
        constexpr int Face = 33;
        silverBar(p, QRectF(1, 1, Face - 2, Face - 2), 3);
        // The light is centred on the face and not on the picture: 33 / 2.0 - 5 puts it at x 11.5
        // whatever w is.
        led(p, QRectF(Face / 2.0 - 5, 5, 10, 10), look == Look::SquareOn);
        break;
    }
    // Nothing has been painted at this point, so the next drawing function starts on an untouched
    // ground.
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
    case Look::Splash: {
        // The about panel scrolls its credits over the field at (352, 76)-(504, 156) and puts
        // its OK button at (420, 400)-(500, 422).
        lcd(p, QRectF(20, 20, w - 40, h - 80));
        p.setPen(LcdText);
        p.setFont(pixelFont(44, true));
        p.drawText(QRectF(30, 170, w - 60, 120), Qt::AlignCenter, QStringLiteral("RIR-5 Editor"));
        // Leaves a margin of 4 pixels around the credits: 348 to 508 encloses 352 to 504, and 72
        // to 160 encloses 76 to 156.
        lcd(p, QRectF(348, 72, 160, 88));
        break;
    }
    case Look::ListRow: case Look::LcdSmall: case Look::LabelPlate: case Look::Lcd:
        lcd(p, all);
        break;
    case Look::Morph: case Look::Envelope: {
        lcd(p, all);
        const int grid = look == Look::Morph ? 17 : 16;
        p.setPen(QPen(LcdGrid, 1));
        // Grid lines keep off the outermost pixels. With w 120 and a grid of 17 they stand at 17,
        // 34 and so on to 102; 119 is the last column and is left out.
        for (int x = grid; x < w - 1; x += grid)
            p.drawLine(x, 1, x, h - 2);
        for (int y = grid; y < h - 1; y += grid)
            p.drawLine(1, y, w - 2, y);
        break;
    }
    case Look::Groove:
        p.fillRect(all, QColor(0x14, 0x14, 0x14));
        p.setPen(PanelLine);
        // A one-pixel outline covers one pixel more than its rectangle to the right and below, so
        // without the -1 those two sides would fall outside the picture.
        p.drawRect(all.adjusted(0, 0, -1, -1));
        break;
    case Look::SeqKeys: {
        // One octave, stamped every 120 pixels beside the step grid: twelve 10-pixel rows,
        // the lowest note at the bottom, black keys dark.
        constexpr int Notes = 12;
        // Whole pixels per row: h 120 gives 10, with pc 0 at y 110 and pc 11 at y 0. If h is not a
        // multiple of 12, the remainder stays unpainted at the top.
        const int row = h / Notes;
        for (int pc = 0; pc < Notes; ++pc) {
            const bool black = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
            const int y = h - (pc + 1) * row;
            p.fillRect(QRect(0, y, w, row), black ? QColor(0x20, 0x20, 0x20) : QColor(0xD8, 0xD8, 0xD8));
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.drawLine(0, y + row - 1, w, y + row - 1);
        }
        break;
    }
    // Draws the lines alone; the ground between them is the fill made in draw().
    case Look::Panel:
        p.setPen(QColor(0x26, 0x26, 0x26));
        // Lines every 5 pixels: a period that divides 10 both ways, so tiles of 100 pixels and
        // a control's copy of the area under it join the background seamlessly.
        for (int y = 0; y < h; y += 5)
            p.drawLine(0, y, w, y); // brushed-metal lines
        break;
    case Look::Wood: {
        QLinearGradient g(0, 0, w, 0);
        g.setColorAt(0.0, QColor(0x4A, 0x2C, 0x18));
        g.setColorAt(0.5, QColor(0x7A, 0x4C, 0x2A));
        g.setColorAt(1.0, QColor(0x4A, 0x2C, 0x18));
        p.fillRect(all, g);
        p.setPen(QColor(0x3A, 0x22, 0x12));
        // Each grain line falls 9 pixels on its way across, so the lowest ones may run out of the
        // picture and are clipped.
        for (int y = 7; y < h; y += 23)
            p.drawLine(QPointF(2, y), QPointF(w - 2, y + 9));
        break;
    }
    case Look::Logo:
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

} // namespace

namespace Pictures {

QImage draw(const PictureTable::Row &row)
{
    QImage image(row.width, row.height, row.clear ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and several looks paint only part of their area, so the
    // fill has to come first.
    image.fill(row.clear ? QColor(Qt::transparent) : PanelDark);
    QPainter p(&image);
    if (row.look == Look::WhiteKeyDown || row.look == Look::WhiteKeyUp) {
        // "key_Cu.png": the letter after "key_".
        IndicatorPictures::whiteKey(p, row.file[4], row.look == Look::WhiteKeyDown, row.width, row.height);
        p.end();
        return image;
    }
    // The && stops at the first function that accepts the look. A look without a case in either
    // switch ends up in IndicatorPictures::draw().
    if (!drawControlLook(p, row.look, row.width, row.height) && !drawPanelLook(p, row.look, row.width, row.height))
        IndicatorPictures::draw(p, row.look, row.width, row.height);
    p.end();
    return image;
}

} // namespace Pictures
