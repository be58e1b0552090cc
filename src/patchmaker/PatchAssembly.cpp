/*
 * Carries out a pick of the patch maker on the edit program and words the matching status texts.
 * The copying itself is done by the edit program's own PM_Fun_ methods, and the text builders
 * change nothing.
 */
#include "patchmaker/PatchAssembly.h"

#include "core/QVL_PROGRAM.h"
#include "params/RIR_5_Module.h"

namespace PatchAssembly {

void applyPick(int group, const QVL_PROGRAM &source, QVL_PROGRAM &edit)
{
    // 0 takes the whole program and 1 to 22 a single group; a negative number or one above 22
    // leaves the edit program unchanged.
    if (group == WholeProgram)
        edit.PM_Fun_SetLayer(source);
    else if (group > 0 && group <= LastGroup)
        edit.PM_Fun_SetGroup(group, source);
}

QString lowerGroupName(int group)
{
    return RIR_5_Module::ParGroupName(group).toLower();
}

QString groupPickText(int group, const QString &label, const QVL_PROGRAM &source)
{
    return QStringLiteral("Replace ") + lowerGroupName(group) + QStringLiteral(" group  with parameters from  ") + label
           + QStringLiteral("  ") + source.trimName();
}

QString wholePickText(const QString &label, const QVL_PROGRAM &source)
{
    return QStringLiteral("Replace with Voice  form: ") + label + QStringLiteral("  ") + source.trimName();
}

QString groupHoverText(int group, const QString &label, const QString &layer, const QVL_PROGRAM &source)
{
    // Unlike the other texts, this one shows nameText(), the full 20 characters, instead of the
    // trimmed name.
    return QStringLiteral("Replace ") + lowerGroupName(group) + QStringLiteral(" group with paramers from voice ")
           + layer + QStringLiteral(" ") + label + QStringLiteral(" ") + source.nameText();
}

QString wholeHoverText(const QString &label, const QVL_PROGRAM &source)
{
    return QStringLiteral("Replace current voice with the voice form: ") + label + QStringLiteral("  ")
           + source.trimName();
}

} // namespace PatchAssembly
