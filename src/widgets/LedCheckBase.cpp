/*
 * Holds the on/off state shared by the LED check boxes and paints the LED with its optional
 * caption. A press stores the flipped state through SetValue before Clicked is raised, so a
 * handler already reads the new Value.
 */
#include "widgets/LedCheckBase.h"

#include "widgets/WidgetPictures.h"
#include "widgets/rev_Module.h"

#include <QPainter>

namespace {
constexpr int LedBand = 12;
constexpr int CaptionX = 24;
} // namespace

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

int LedCheckBase::ledTop() const
{
    // A height of 21 gives 4.5 and so 4; a height of 9 gives -1.5 and so -1, above the top edge.
    return static_cast<int>((height() - LedBand) / 2.0);
}

void LedCheckBase::paintLedAndCaption(QPainter &g, const QString &caption, const QColor &colour, int size) const
{
    if (caption.isEmpty()) {
        rev_Module::draw_picture(g, ledPicture(), 0, 0);
        return;
    }
    const int top = ledTop();
    rev_Module::draw_picture(g, ledPicture(), 0, top);
    g.setPen(colour);
    g.setFont(systemFont(size));
    g.drawText(QPoint(CaptionX, top + size), caption);
}
