#pragma once
// The shortcut notation of the bar tables: modifiers "Cmd", "Shift", "Option", "Control", each
// followed by "+", then one key ("T", "1", "/", "=", "F3", "Esc"). On this platform "Cmd" is
// the Ctrl key, "Option" Alt and "Control" the Meta key; a key without modifier stays bare.
#include <QString>

namespace MenuShortcut {

// The shortcut in Qt's portable key-sequence text ("Cmd+Shift+Option+C" → "Ctrl+Shift+Alt+C",
// "Esc" → "Escape", "-" → "-"); empty for an empty or unreadable text.
QString toPortableText(const QString &shortcut);

} // namespace MenuShortcut
