#include "widgets/LedCheckBase.h"

#include "widgets/WidgetPictures.h"

LedCheckBase::LedCheckBase(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void LedCheckBase::SetValue(bool value)
{
    Value = value;
    reDraw(false);
}

QImage LedCheckBase::ledPicture() const
{
    return Value ? WidgetPictures::LED_Ch1() : WidgetPictures::LED_Ch0();
}

bool LedCheckBase::mouseDownEvent(const QPoint &, bool)
{
    SetValue(!Value);
    emit Clicked();
    return false;
}
