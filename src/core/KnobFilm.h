#pragma once
// The knob film drawn by our own code: 55 frames of 56 × 56 pixels in one row, a dark knob
// with a light pointer turning through 290 degrees, and its mask (black = knob, white = clear).
// The resource generator encodes these into "basicez"; the editor draws them itself when that
// file is damaged.
#include <QImage>

namespace KnobFilm {

QImage drawFilm();
QImage drawMask();
// The film with the mask's darkness as its opacity (black opaque, white transparent),
// premultiplied.
QImage compose(const QImage &film, const QImage &mask);
// The composed film from the bytes of "basicez" (film and mask decoded from their slots), or a
// null image when the file is damaged.
QImage fromFile(const QByteArray &basicez);

} // namespace KnobFilm
