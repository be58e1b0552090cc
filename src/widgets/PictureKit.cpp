/*
 * Makes new 32-bit pictures for drawing code: blank ones, and brightened or darkened copies that
 * leave the source untouched.
 */
#include "widgets/PictureKit.h"

#include <QtGlobal>

namespace PictureKit {

namespace {
constexpr int FullScale = 255;
constexpr int Percent = 100;
} // namespace

QImage ChangeBrightnessAbsoluteKit(const QImage &picture, int amount)
{
    if (picture.isNull())
        return QImage();
    // Unpremultiplied, so a colour channel may be shifted without regard to its alpha.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // Truncates toward zero: 15 gives 38, -30 gives -76.
    const int shift = amount * FullScale / Percent;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(qBound(0, qRed(p) + shift, FullScale), qBound(0, qGreen(p) + shift, FullScale),
                            qBound(0, qBlue(p) + shift, FullScale), qAlpha(p));
        }
    }
    return out;
}

// Sizes below 1 become 1, avoiding a null picture.
QImage NewPicture(int width, int height)
{
    QImage img(qMax(1, width), qMax(1, height), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

} // namespace PictureKit
