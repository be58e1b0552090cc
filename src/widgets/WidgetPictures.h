#pragma once
// The resource pictures the drawn controls ask for at every paint, one accessor per item. By
// default each comes from the core's resource accessor of the same name (Resources::ButtSlvL
// and so on), which loads the file once and keeps it. A null picture means "missing": the
// control skips that picture and draws the rest. The provider can be replaced (tests use a
// fixed stand-in set so their pixel checks do not depend on the artwork).
#include <QImage>
#include <QString>
#include <functional>

namespace WidgetPictures {

using Provider = std::function<QImage(const QString &item)>;

// An empty provider restores the core's resource accessors.
void setProvider(Provider provider);
QImage picture(const QString &item);
// The core's resource picture of an item name; null for an unknown item or a missing file.
QImage resourcePicture(const QString &item);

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
