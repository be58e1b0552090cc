#include "menus/MenuShortcut.h"

#include <QStringList>

namespace MenuShortcut {

QString toPortableText(const QString &shortcut)
{
    static const std::pair<const char *, const char *> kModifiers[] = {
        {"Cmd+", "Ctrl+"}, {"Shift+", "Shift+"}, {"Option+", "Alt+"}, {"Control+", "Meta+"}};
    QString rest = shortcut.trimmed();
    QString out;
    // Modifiers come in a fixed order; a key such as "-" or "+" is never mistaken for one,
    // since each modifier must be followed by something.
    for (const auto &[from, to] : kModifiers) {
        const QLatin1String prefix(from);
        if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
            out += QLatin1String(to);
            rest = rest.mid(prefix.size());
        }
    }
    if (rest.isEmpty())
        return QString();
    if (rest.compare(QLatin1String("Esc"), Qt::CaseInsensitive) == 0)
        rest = QStringLiteral("Escape");
    else if (rest.size() == 1)
        rest = rest.toUpper();
    return out + rest;
}

} // namespace MenuShortcut
