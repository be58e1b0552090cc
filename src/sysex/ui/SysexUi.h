#pragma once
// Puts the widget question box and the platform's file dialogs behind the model's interfaces.
class QWidget;

namespace SysexUi {
// Call once at start, after the application object exists.
void install(QWidget *dialogParent = nullptr);
} // namespace SysexUi
