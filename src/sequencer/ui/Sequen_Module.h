#pragma once
// Painting shared by the sequencer's windows.
class QPainter;

namespace Sequen_Module {

// Tiles the top-left 100 × 100 of the panel picture ParGBack over w × h (a tile starts at every
// multiple of 100 up to and including w and h). A missing picture leaves a plain dark fill.
void MakeBackGround(QPainter &g, int w, int h);

} // namespace Sequen_Module
