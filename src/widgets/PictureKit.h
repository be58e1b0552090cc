#pragma once
// Picture helpers of the drawn buttons.
#include <QImage>

namespace PictureKit {

// A new picture of the same size, lighter for a positive amount and darker for a negative one
// (amount in percent of full scale, added to each colour channel); alpha is kept and the given
// picture is left as it was.
QImage ChangeBrightnessAbsoluteKit(const QImage &picture, int amount);

// A new blank (fully transparent) 32-bit picture of the given size.
QImage NewPicture(int width, int height);

} // namespace PictureKit
