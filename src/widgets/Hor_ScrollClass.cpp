/*
 * Supplies a look with black text and sends both host and user moves through SetPosition, so both
 * keep the same BeforeStore order.
 */
#include "widgets/Hor_ScrollClass.h"

#include "widgets/WidgetPictures.h"

namespace {
const SilverScrollBar::Look SliderLook{&WidgetPictures::ButtSver, &WidgetPictures::ButtSver_T,
                                       &WidgetPictures::ButtSver_B, QColor(QRgb(0x000000))};
} // namespace

Hor_ScrollClass::Hor_ScrollClass(QWidget *parent)
    : SilverScrollBar(SliderLook, parent)
{
}

void Hor_ScrollClass::SetPosition(int n, bool notify)
{
    movePosition(n, ChangedOrder::BeforeStore, notify);
}
