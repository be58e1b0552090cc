#pragma once
// Small drawing helpers shared by the panel's controls and sections: the panel font at a
// size, text measured and drawn at a baseline, and pictures (or one frame of a strip) drawn
// scaled with floating-point coordinates. A missing picture is skipped: nothing is drawn.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace PanelPaint {

inline const QColor kWhite{255, 255, 255};
inline const QColor kLabelText{0xDB, 0xE3, 0xF9};
inline const QColor kBackground{34, 34, 34};
inline const QColor kRule{0, 107, 167};
inline const QColor kGrey{128, 128, 128};

// Fills the rectangle with a plain colour, in bands that the raster engine blends on this
// thread whatever the clip.
void fill(QPainter &g, const QRect &r, const QColor &colour);
// The panel's text face at `size` pixels (rounded to whole pixels, at least 1).
QFont font(float size);
float textWidth(const QFont &f, const QString &text);
// Draws text with its left edge at x and its baseline at y, in the colour (the painter's pen).
void drawText(QPainter &g, float x, float y, const QFont &f, const QColor &colour,
              const QString &text);
// The panel draws the same few hundred captions at every repaint: their shaping (glyphs,
// positions and width) is kept per font and text, so that a repaint only places glyphs.
// Switched off, every text is shaped where it is drawn (the same pixels, more slowly).
void setTextCacheEnabled(bool on);
// Draws the source rectangle of the picture into the destination; false when the picture is
// missing (nothing drawn). A scaled draw is kept as its scaled piece (per picture, part, size
// and position within a pixel) and later draws blend that piece: the same pixels, without
// scaling again at every repaint.
bool drawPicture(QPainter &g, const QImage &picture, const QRectF &destination,
                 const QRectF &source);
// Switched off, every picture is scaled where it is drawn (the same pixels, more slowly).
void setPictureCacheEnabled(bool on);

} // namespace PanelPaint
