#pragma once
// The dark panel look of the editor's small windows (transfer and bank windows): the background
// of the bank views, light texts, and buttons, sliders and bars in matching greys.
class QWidget;

namespace DarkPanelStyle {

void apply(QWidget &window);
// Whether a window is drawn dark (its palette's window colour is dark): the system's dark mode,
// or this look applied.
bool isDark(const QWidget &window);

} // namespace DarkPanelStyle
