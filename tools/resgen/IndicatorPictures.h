#pragma once
// The pictures of the panel sections: the seven-segment strip of the bank display, the
// cutoff knob's film and wheel, the LED pair, the low-pass/high-pass and minus/plus marks, the
// wave-shape icons, and the keys and wheels of the on-screen keyboard.
#include "PictureTable.h"

#include <QPainter>

namespace IndicatorPictures {

// Draws the look into a picture of w × h already filled with its background; false when the
// look is not one of these.
bool draw(QPainter &p, PictureTable::Look look, int w, int h);

// A white key of the on-screen keyboard ('C' … 'B'), released or pressed, w × h, with the
// upper rows left clear where the black keys beside it lie: the keyboard draws each black key
// before the white key to its right.
void whiteKey(QPainter &p, char letter, bool down, int w, int h);

} // namespace IndicatorPictures
