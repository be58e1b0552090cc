#pragma once
// Drawing pieces shared by the generated pictures: fonts, silver bars, LEDs, arrows, LCD
// fields and the wave-shape icons.
#include <QFont>
#include <QPainter>
#include <QRectF>

namespace PictureHelpers {

enum class Wave { Triangle, Saw, ReverseSaw, Square, Random };

QFont pixelFont(int px, bool bold = false);
void silverBar(QPainter &p, const QRectF &r, qreal radius, bool pressed = false);
void led(QPainter &p, const QRectF &r, bool on);
// A silver key with a dark triangle pointing up turned by the angle (0 up, 90 right, ...).
void arrow(QPainter &p, const QRectF &r, qreal angleDegrees, bool pressed = false);
void lcd(QPainter &p, const QRectF &r);
// One wave-shape icon drawn as a line inside r.
void wave(QPainter &p, Wave shape, const QRectF &r);

} // namespace PictureHelpers
