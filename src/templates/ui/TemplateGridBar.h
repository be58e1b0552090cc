#pragma once
// The scroll strip of a template grid: the list scroll bar's arrows, thumb and zones on a dark
// track with a light outline.
#include "widgets/LscrollClass.h"

class TemplateGridBar : public LscrollClass
{
    Q_OBJECT
public:
    using LscrollClass::LscrollClass;

protected:
    void paintEvent(QPaintEvent *event) override;
};
