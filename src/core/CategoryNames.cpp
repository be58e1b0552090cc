/*
 * Turns a category number into its fixed name, from 0 for "- Not Assigned -" to 15 for "SFX".
 */
#include "core/CategoryNames.h"

#include <QStringList>

namespace CategoryNames {

QString fixedName(int category)
{
    // The position in the list is the category number, so inserting a name shifts all later ones.
    static const QStringList names = {
        QStringLiteral("- Not Assigned -"), QStringLiteral("Pad"),    QStringLiteral("Lead"),
        QStringLiteral("Bass"),             QStringLiteral("Poly"),   QStringLiteral("Keys"),
        QStringLiteral("String"),           QStringLiteral("Pluck"),  QStringLiteral("Bell"),
        QStringLiteral("Arp"),              QStringLiteral("Brass"),  QStringLiteral("Voice"),
        QStringLiteral("Organ"),            QStringLiteral("Percussion"),
        QStringLiteral("Tuned Perc"),       QStringLiteral("SFX")};
    // Negative or too large numbers give an empty string.
    return category >= 0 && category < names.size() ? names.at(category) : QString();
}

} // namespace CategoryNames
