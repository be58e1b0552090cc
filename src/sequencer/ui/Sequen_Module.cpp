#include "sequencer/ui/Sequen_Module.h"

#include "core/Resources.h"

#include <QPainter>

namespace Sequen_Module {

namespace {
constexpr int Tile = 100;
const QColor FallbackBack(0x28, 0x28, 0x28);
} // namespace

void MakeBackGround(QPainter &g, int w, int h)
{
    const QImage back = Resources::ParGBack();
    if (back.isNull()) {
        g.fillRect(0, 0, w, h, FallbackBack);
        return;
    }
    const QImage tile = back.copy(0, 0, Tile, Tile);
    for (int x = 0; x <= w; x += Tile)
        for (int y = 0; y <= h; y += Tile)
            g.drawImage(x, y, tile);
}

} // namespace Sequen_Module
