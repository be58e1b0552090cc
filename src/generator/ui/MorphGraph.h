#pragma once
// The morph graph of an engine: one column per included parameter with three 4-pixel marks
// (program A, program B, the step at the morph position) in the colour of the parameter's panel
// section, over the background picture. The engine collects the columns; this draws them into
// its own picture and copies that into the host's painter.
#include <QImage>

class GeneratParClass;
class QPainter;

class MorphGraph
{
public:
    explicit MorphGraph(GeneratParClass &engine);

    // Place and size of the graph (the morpher passes 10, 10, 607, 130); a new picture.
    void mh_InitializeMe(int left, int top, int width, int height);
    // Collects the columns for `position` and paints; draws nothing while that step, A or B
    // does not exist, or fewer than two columns are included (g keeps what it had).
    void mh_SetGraph(QPainter &g, int position);
    void mh_PaintGraph(QPainter &g);

    const QImage &mh_PPP_image() const { return m_image; }

private:
    GeneratParClass &m_engine;
    QImage m_image;
};
