#include "widgets/DarkPanelStyle.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace DarkPanelStyle {

namespace {
const QColor kBackground(36, 36, 36);   // the bank views' background
const QColor kText(220, 220, 220);
const QColor kButton(62, 62, 62);
const QColor kBase(24, 24, 24);
const QColor kHighlight(190, 120, 40);
} // namespace

void apply(QWidget &window)
{
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::WindowText, kText);
    pal.setColor(QPalette::Button, kButton);
    pal.setColor(QPalette::ButtonText, kText);
    pal.setColor(QPalette::Base, kBase);
    pal.setColor(QPalette::Text, kText);
    pal.setColor(QPalette::Highlight, kHighlight);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, kText.darker(180));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, kText.darker(180));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
}

bool isDark(const QWidget &window)
{
    constexpr int kHalfLightness = 128;
    return window.palette().color(QPalette::Window).lightness() < kHalfLightness;
}

} // namespace DarkPanelStyle
