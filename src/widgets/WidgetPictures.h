#pragma once
// The resource pictures the drawn controls ask for at every paint, one accessor per item. The
// pictures live in the resource folder, which the core reads: the application installs the
// core's accessor (Resources::itemPicture, one accessor per item name, each file loaded once
// and kept) as the resource provider at start; until then every picture is missing. A null
// picture means "missing": the control skips that picture and draws the rest. The provider can
// be replaced for a while (tests use a fixed stand-in set so their pixel checks do not depend
// on the artwork).
#include <QImage>
#include <QString>
#include <functional>

namespace WidgetPictures {

using Provider = std::function<QImage(const QString &item)>;

// The pictures of the resource folder, installed at start (an empty one: none).
void setResourceProvider(Provider provider);
// Draws with `provider` instead; an empty provider restores the resource provider.
void setProvider(Provider provider);
QImage picture(const QString &item);

QImage ButtSlvL();
QImage ButtSlvR();
QImage ButtSlvL18();
QImage ButtSlvR18();
QImage msButtSlvL();
QImage msButtSlvR();
QImage ButtSver();
QImage ButtSver_T();
QImage ButtSver_B();
QImage Top_Ver();
QImage Bottom_Ver();
QImage Thumb_Ver();
QImage Left_Hor();
QImage right_Hor();
QImage Thumb_Hor();
QImage LED_Ch0();
QImage LED_Ch1();
QImage Arrowleft();
QImage Arrowright();
QImage MoLCD();
QImage vev_but_rect();
QImage vev_but_rect_on();

} // namespace WidgetPictures
