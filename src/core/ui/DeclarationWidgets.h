#pragma once
// The widget side of the shared declarations: the category pop-up menu and window centring.
#include <QString>

class QWidget;

namespace Declaration_Module {

// Pops up the sixteen category names at the mouse; a choice is applied by mode ("RN", "WR",
// "BN"; see ApplyCategoryChoice). Dismissing the menu changes nothing.
void PopCatMenu(const QString &mode, int bank, int program);

// Shows the window centred on the main screen, its top-left kept on the screen.
void CenterWithSize(QWidget *window);

} // namespace Declaration_Module
