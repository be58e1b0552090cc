#include "editor/PanelPaint.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QCache>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace PanelPaint {

namespace {

// One text as the panel draws it in one font: its width as the font measures it and its
// shaped glyph runs, placed with the baseline at y = 0.
struct ShapedText
{
    float width = 0.0f;
    bool shaped = false;
    QList<QGlyphRun> runs;
};

bool g_cacheOn = true;
// Captions, value texts and names at the zoom steps in use stay well under this; a window
// that draws ever new texts only restarts the cache.
constexpr qsizetype kMaxCachedTexts = 4096;

QHash<std::pair<QFont, QString>, ShapedText> &cache()
{
    static QHash<std::pair<QFont, QString>, ShapedText> texts;
    return texts;
}

ShapedText &cachedText(const QFont &f, const QString &text)
{
    auto &texts = cache();
    const std::pair<QFont, QString> key(f, text);
    auto it = texts.find(key);
    if (it == texts.end()) {
        if (texts.size() >= kMaxCachedTexts)
            texts.clear();
        it = texts.insert(key, ShapedText{float(QFontMetricsF(f).horizontalAdvance(text)), false, {}});
    }
    return *it;
}

void shape(ShapedText &entry, const QFont &f, const QString &text)
{
    QTextLayout layout(text, f);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        const qreal baseline = line.ascent();
        for (QGlyphRun run : line.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF &p : positions)
                p.ry() -= baseline;
            run.setPositions(positions);
            entry.runs.append(run);
        }
    }
    entry.shaped = true;
}

// A picture drawn scaled, as it lands on the pixel grid: which picture, which part of it, the
// size it is drawn at and where within a pixel its corner falls.
struct ScaledKey
{
    qint64 picture;
    QRectF source;
    QSizeF size;
    QPointF phase;
    int hints;
    bool operator==(const ScaledKey &o) const
    {
        return picture == o.picture && source == o.source && size == o.size && phase == o.phase
            && hints == o.hints;
    }
};

size_t qHash(const ScaledKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.picture, k.source.x(), k.source.y(), k.source.width(), k.source.height(),
                      k.size.width(), k.size.height(), k.phase.x(), k.phase.y(), k.hints);
}

bool g_scaledOn = true;
// The whole panel at the largest zoom and the knob frames a session turns through stay well
// under this; past it the least recently drawn pieces go.
constexpr qsizetype kMaxScaledBytes = 64 * 1024 * 1024;

QCache<ScaledKey, QImage> &scaledPieces()
{
    static QCache<ScaledKey, QImage> pieces(kMaxScaledBytes);
    return pieces;
}

// The picture part scaled onto a transparent piece that starts at the whole pixel under the
// destination's corner, by the same drawing call at the same position within the pixel: the
// raster engine samples it exactly as it would on the device, and drawing the piece over the
// device then gives the same pixels as the scaled draw did.
QImage scaledPiece(const QPainter &g, const QImage &picture, const QSizeF &size, const QPointF &phase,
                   const QRectF &source)
{
    const ScaledKey key{picture.cacheKey(), source, size, phase, int(g.renderHints())};
    if (const QImage *piece = scaledPieces().object(key))
        return *piece;
    const QSize pixels(int(std::ceil(phase.x() + size.width())), int(std::ceil(phase.y() + size.height())));
    auto *piece = new QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    piece->fill(Qt::transparent);
    {
        QPainter p(piece);
        p.setRenderHints(g.renderHints());
        p.drawImage(QRectF(phase, size), picture, source);
    }
    const QImage drawn = *piece;
    scaledPieces().insert(key, piece, qsizetype(piece->sizeInBytes()));
    return drawn;
}

// The raster engine hands a blend of more than about a hundred rows under a clip that is not
// one rectangle (a section partly covered by its neighbour) to worker threads; waking them and
// waiting costs more than the blend itself, and more still on a busy machine. Drawn in bands
// of fewer rows, each blend stays on this thread; the pixels are the same.
constexpr int kBandRows = 64;

} // namespace

void fill(QPainter &g, const QRect &r, const QColor &colour)
{
    for (int top = r.top(); top <= r.bottom(); top += kBandRows)
        g.fillRect(QRect(r.left(), top, r.width(), std::min(kBandRows, r.bottom() + 1 - top)), colour);
}

void setPictureCacheEnabled(bool on)
{
    g_scaledOn = on;
    scaledPieces().clear();
}

void setTextCacheEnabled(bool on)
{
    g_cacheOn = on;
    cache().clear();
}

QFont font(float size)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(std::max(1, int(std::lround(size))));
    return f;
}

float textWidth(const QFont &f, const QString &text)
{
    if (!g_cacheOn)
        return float(QFontMetricsF(f).horizontalAdvance(text));
    return cachedText(f, text).width;
}

void drawText(QPainter &g, float x, float y, const QFont &f, const QColor &colour,
              const QString &text)
{
    if (text.isEmpty())
        return;
    g.setPen(colour);
    // A line break would make the kept layout a second line that this one-line draw leaves out.
    if (!g_cacheOn || text.contains(QLatin1Char('\n')) || text.contains(QChar::LineSeparator)) {
        g.setFont(f);
        g.drawText(QPointF(x, y), text);
        return;
    }
    // The kept runs carry their own font: the painter's is left alone (setting it resolves the
    // font against the device again for every caption).
    ShapedText &entry = cachedText(f, text);
    if (!entry.shaped)
        shape(entry, f, text);
    for (const QGlyphRun &run : std::as_const(entry.runs))
        g.drawGlyphRun(QPointF(x, y), run);
}

bool drawPicture(QPainter &g, const QImage &picture, const QRectF &destination,
                 const QRectF &source)
{
    if (picture.isNull() || destination.width() <= 0 || destination.height() <= 0)
        return false;
    // The panel draws most pictures scaled by the zoom, the same ones at every repaint. A scaled
    // draw samples every pixel through the transform (and hands large ones to worker threads);
    // the scaled piece is kept instead, and a repaint only blends it on whole pixels.
    const QTransform device = g.deviceTransform();
    const bool scaled = destination.size() != source.size();
    if (!g_scaledOn || !scaled || device.type() > QTransform::TxTranslate || g.opacity() != 1.0
        || g.compositionMode() != QPainter::CompositionMode_SourceOver) {
        g.drawImage(destination, picture, source);
        return true;
    }
    const QPointF corner = destination.topLeft() + QPointF(device.dx(), device.dy());
    const QPointF whole(std::floor(corner.x()), std::floor(corner.y()));
    const QImage piece = scaledPiece(g, picture, destination.size(), corner - whole, source);
    const QPointF at = whole - QPointF(device.dx(), device.dy());
    for (int top = 0; top < piece.height(); top += kBandRows)
        g.drawImage(at + QPointF(0, top), piece, QRect(0, top, piece.width(), std::min(kBandRows, piece.height() - top)));
    return true;
}

} // namespace PanelPaint
