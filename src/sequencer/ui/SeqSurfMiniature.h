#pragma once
// The miniature of the whole sequence drawn from the sequence surface: 64 steps of 6 pixels
// against 128 notes of 5, every note an orange box, steps past the end shaded. Nothing shows it
// yet; it is kept with the surface for a future overview.
#include <QImage>

class QPainter;
class SeqSurf_Class;

class SeqSurfMiniature
{
public:
    QImage BGRD;    // note-row bands and step lines
    QImage SURFACE; // the last rendering
    QImage SHADE;   // laid over each step past the end

    void PREPARE_SURFACE();
    // Refreshes the surface's notes (Center_it) and draws them over the background.
    void RENDER(SeqSurf_Class &surface);
    // Renders, then paints a 250-pixel band from 6 rows above the highest note at (x, y).
    void PaintSequencer(SeqSurf_Class &surface, QPainter &g, int x, int y);
};
