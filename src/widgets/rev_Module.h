#pragma once
// Drawing a whole picture at its own size with its top-left corner at (x, y). A missing (null)
// picture is skipped, so the rest of a control still draws.
#include <QImage>

class QPainter;

namespace rev_Module {

void draw_picture(QPainter &g, const QImage &picture, double x, double y);

} // namespace rev_Module
