/*
 * Supplies the thumb pictures and caption colour to SilverScrollBar; user moves reach SetPosition
 * with notify true, while a host calling it chooses for itself.
 */
#include "widgets/HorScrollClass.h"

#include "widgets/WidgetPictures.h"

namespace {
const SilverScrollBar::Look FixedThumbLook{&WidgetPictures::Thumb_Ver, &WidgetPictures::Top_Ver,
                                           &WidgetPictures::Bottom_Ver, QColor(QRgb(0xFFFFFF))};
} // namespace

HorScrollClass::HorScrollClass(QWidget *parent)
    : SilverScrollBar(FixedThumbLook, parent)
{
}

void HorScrollClass::SetPosition(int n, bool notify)
{
    movePosition(n, ChangedOrder::AfterStore, notify);
}
