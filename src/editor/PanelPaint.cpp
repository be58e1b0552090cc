#include "editor/PanelPaint.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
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

} // namespace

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
    g.setFont(f);
    g.setPen(colour);
    // A line break would make the kept layout a second line that this one-line draw leaves out.
    if (!g_cacheOn || text.contains(QLatin1Char('\n')) || text.contains(QChar::LineSeparator)) {
        g.drawText(QPointF(x, y), text);
        return;
    }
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
    g.drawImage(destination, picture, source);
    return true;
}

} // namespace PanelPaint
