/*
 * Turns the stored ";"-separated extension text into a list, from which dialog filters are built
 * and paths are matched.
 */
#include "core/T5FileType.h"

QStringList T5FileType::extensionList() const
{
    QStringList out;
    // Skipping empty parts lets a trailing ";" add no extension.
    for (const QString &e : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << e.trimmed();
    return out;
}

QString T5FileType::filter() const
{
    QStringList patterns;
    for (const QString &e : extensionList())
        patterns << QStringLiteral("*") + e;
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

bool T5FileType::matches(const QString &path) const
{
    for (const QString &e : extensionList()) {
        // The whole ending must agree: "A.SYX" matches ".syx", but "a.rir5_bank" does not match
        // ".rir5".
        if (path.endsWith(e, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString T5FileType::join(const QList<const T5FileType *> &types)
{
    if (types.size() == 1)
        return types.first()->filter();
    QStringList names;
    QStringList patterns;
    QStringList singles;
    for (const T5FileType *t : types) {
        names << t->Name;
        for (const QString &e : t->extensionList())
            patterns << QStringLiteral("*") + e;
        singles << t->filter();
    }
    // Types can share an extension, as Raw Sysex Data and RIR-5 Banks share ".syx"; the combined
    // entry lists it once.
    patterns.removeDuplicates();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
           + QStringLiteral(");;") + singles.join(QStringLiteral(";;"));
}
