/*
 * Draws the columns the engine has collected into a private picture, then copies it to the host's
 * painter. mh_InitializeMe has to come first, since without a picture nothing is painted.
 */
#include "generator/ui/MorphGraph.h"

#include "core/GeneratParClass.h"
#include "core/Resources.h"

#include <QPainter>

namespace {
constexpr int MarkHeight = 4;
} // namespace

// Keeps only a reference, so the engine must outlive the graph.
MorphGraph::MorphGraph(GeneratParClass &engine)
    : m_engine(engine)
{
}

void MorphGraph::mh_InitializeMe(int left, int top, int width, int height)
{
    m_engine.mh_InitializeMe(left, top, width, height);
    // At least one pixel each way, as a QImage of zero size would be null.
    m_image = QImage(qMax(width, 1), qMax(height, 1), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::black);
}

void MorphGraph::mh_SetGraph(QPainter &g, int position)
{
    if (!m_engine.mh_CollectGraph(position))
        return;
    mh_PaintGraph(g);
}

void MorphGraph::mh_PaintGraph(QPainter &g)
{
    // mh_Par_End is the last column's index, so 1 means two columns.
    if (m_engine.mh_Par_End < 1 || m_image.isNull())
        return;
    QPainter p(&m_image);
    const QImage background = Resources::morphpic();
    if (!background.isNull())
        p.drawImage(0, 0, background);
    else
        p.fillRect(m_image.rect(), Qt::black);
    // Kept fractional to avoid rounding drift: a spacer of 6.5 puts column 3 at 19.5.
    const double spacer = double(m_engine.mh_Spacer);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i <= m_engine.mh_Par_End; ++i) {
        p.setPen(QColor(QRgb(GeneratParClass::mh_Kolory(m_engine.mh_Par_G[size_t(i)]))));
        const double x = i * spacer;
        for (int top : {m_engine.mh_Par_MA[size_t(i)], m_engine.mh_Par_DA[size_t(i)], m_engine.mh_Par_RA[size_t(i)]})
            p.drawRect(QRectF(x, top, spacer, MarkHeight));
    }
    p.end();
    g.drawImage(0, 0, m_image);
}
