/*
 * Picks the text by key code, since Qt itself gives the arrow keys none.
 */
#include "speech/ui/SpeechKeys.h"

#include "speech/Module_V_I_M.h"

#include <QKeyEvent>

namespace SpeechKeys {

QString keyText(const QKeyEvent *e)
{
    using namespace Module_V_I_M;
    auto byte = [](int b) { return QString(QChar(b)); };
    switch (e->key()) {
    case Qt::Key_Left: return byte(kKeyLeft);
    case Qt::Key_Right: return byte(kKeyRight);
    case Qt::Key_Up: return byte(kKeyUp);
    case Qt::Key_Down: return byte(kKeyDown);
    case Qt::Key_Return: return byte(kKeyReturn);
    case Qt::Key_Enter: return byte(kKeyEnter);
    // Shift+Tab gives the same byte as Tab, so the text alone does not tell the direction.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return byte(kKeyTab);
    default: return e->text();
    }
}

} // namespace SpeechKeys
