#include "editor/PanelPaint.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace PanelPaint {

QFont font(float size)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(std::max(1, int(std::lround(size))));
    return f;
}

float textWidth(const QFont &f, const QString &text)
{
    return float(QFontMetricsF(f).horizontalAdvance(text));
}

void drawText(QPainter &g, float x, float y, const QFont &f, const QColor &colour,
              const QString &text)
{
    if (text.isEmpty())
        return;
    g.setFont(f);
    g.setPen(colour);
    g.drawText(QPointF(x, y), text);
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
