#pragma once
// The editor's one dark look: the palette every window, menu, list, text area, message box and
// file dialog is drawn in (the background of the bank views, light texts, buttons, sliders and
// bars in matching greys, one highlight colour), and the style that draws the standard widgets.
class QPalette;
class QWidget;

namespace DarkPanelStyle {

// The dark palette, every role set (active, inactive and disabled groups).
QPalette palette();
// Sets the application's look once at start, before the first window: Qt's own Fusion style
// (the same on every desktop), the dark palette for every widget and tool tip, and Qt's own
// dialogs (file dialogs and message boxes in that palette, not the desktop's). Tests that look
// at windows call it too, so that they see what the editor shows.
void applyToApplication();
// Gives one window the dark palette and lets it fill its background with it.
void apply(QWidget &window);
// Whether a window is drawn dark (its palette's window colour is dark).
bool isDark(const QWidget &window);

} // namespace DarkPanelStyle
