#include "core/KnobFilm.h"

#include "core/Miscellenous.h"
#include "core/Resources.h"

#include <QPainter>
#include <QtMath>

namespace KnobFilm {

namespace {

constexpr int Frame = Miscellenous::KnobFrameSize;
constexpr int Frames = Miscellenous::KnobFrames;
constexpr qreal SweepDegrees = 290.0;
constexpr qreal StartDegrees = 235.0; // pointer at minimum: lower left
// The painters draw a frame 1.2 times enlarged from 55.2 / 2 pixels left of the control's
// middle and write the value text 57 pixels below its top, so the knob stands at x 23 of its
// frame (the control's middle) and keeps clear of the frame's lower part (the text).
constexpr qreal CentreX = 23.0;
constexpr qreal CentreY = 20.0;
constexpr qreal BodyRadius = 17.0;
constexpr qreal RimRadius = 19.0;

QPointF centre(int frame)
{
    return QPointF(frame * Frame + CentreX, CentreY);
}

} // namespace

QImage drawFilm()
{
    QImage film(Frame * Frames, Frame, QImage::Format_RGB32);
    film.fill(QColor(0x22, 0x22, 0x22));
    QPainter p(&film);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < Frames; ++k) {
        const QPointF c = centre(k);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x10, 0x10));
        p.drawEllipse(c, RimRadius, RimRadius);
        QRadialGradient body(c - QPointF(5, 5), BodyRadius * 1.6);
        body.setColorAt(0.0, QColor(0x5A, 0x5E, 0x64));
        body.setColorAt(1.0, QColor(0x1C, 0x1E, 0x22));
        p.setBrush(body);
        p.drawEllipse(c, BodyRadius, BodyRadius);
        const qreal angle = qDegreesToRadians(StartDegrees - SweepDegrees * k / (Frames - 1));
        const QPointF tip = c + QPointF(qCos(angle), -qSin(angle)) * (BodyRadius - 3);
        const QPointF root = c + QPointF(qCos(angle), -qSin(angle)) * (BodyRadius * 0.35);
        p.setPen(QPen(QColor(0xF2, 0xF2, 0xF2), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(root, tip);
    }
    return film;
}

QImage drawMask()
{
    QImage mask(Frame * Frames, Frame, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int k = 0; k < Frames; ++k)
        p.drawEllipse(centre(k), RimRadius, RimRadius);
    return mask;
}

QImage compose(const QImage &film, const QImage &mask)
{
    if (film.isNull())
        return QImage();
    QImage out = film.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const QRgb *maskLine = y < m.height() ? reinterpret_cast<const QRgb *>(m.constScanLine(y)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = (maskLine && x < m.width()) ? 255 - qGray(maskLine[x]) : 255;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
    // Premultiplied once here, so that the scaled knob frames draw on the painter's fast path.
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage fromFile(const QByteArray &basicez)
{
    const QImage film = QImage::fromData(basicez.mid(Resources::KnobImageOffset, Resources::KnobImageLength));
    const QImage mask = QImage::fromData(basicez.mid(Resources::KnobMaskOffset, Resources::KnobImageLength));
    const bool usable = !film.isNull() && !mask.isNull() && film.size() == mask.size()
        && film.width() >= Frame * Frames && film.height() >= Frame;
    return usable ? compose(film, mask) : QImage();
}

} // namespace KnobFilm
