/*
 * Fills the speech list with the global settings and words their rows. Load_ALL picks the settings
 * by group, the texts are built from the live descriptors when asked for, and a wheel step takes
 * the same path as one on the drawn control.
 */
#include "globals/ui/GLB_PAR_Class.h"

#include "globals/VirMainContGesture.h"
#include "params/Global_Module.h"

namespace {

VirMainCont *global(qint64 g)
{
    // Null for a number out of range as well as for a slot without a descriptor.
    return g >= 0 && g < qint64(Global_Module::MprV.size()) ? Global_Module::MprV[size_t(g)].get() : nullptr;
}

} // namespace

GLB_PAR_Class::GLB_PAR_Class(QWidget *parent)
    : SpeechParList(parent)
{
    Load_ALL();
}

void GLB_PAR_Class::Load_ALL()
{
    DeleteAllRows();
    // g numbers the globals, k the rows: if just 0 and 2 belonged to the group, they would get
    // rows 0 and 1.
    qint64 k = 0;
    for (qint64 g = 0; g <= LastScanned; ++g) {
        if (groupOf(g) == GlobalGroup)
            Add_Param(g, k++);
    }
}

QString GLB_PAR_Class::get_MAIN_LV(qint64 g)
{
    const VirMainCont *d = global(g);
    if (!d)
        return QString();
    return QStringLiteral("(") + QString::number(g) + QStringLiteral(") ") + d->Caption + QLatin1Char(' ')
           + Global_Module::MainValDes(d->xIndex, d->xValue);
}

QString GLB_PAR_Class::get_MAIN_EQ(qint64 g)
{
    const VirMainCont *d = global(g);
    if (!d)
        return QString();
    return d->Caption + QStringLiteral(" Equal ") + Global_Module::MainValDes(d->xIndex, d->xValue);
}

QString GLB_PAR_Class::rowText(qint64 n) const
{
    return get_MAIN_LV(n);
}

QString GLB_PAR_Class::spokenText(qint64 n) const
{
    return get_MAIN_EQ(n);
}

qint64 GLB_PAR_Class::groupOf(qint64 n) const
{
    const VirMainCont *d = global(n);
    // 0 differs from GlobalGroup, so Load_ALL skips missing settings.
    return d ? d->Group : 0;
}

QString GLB_PAR_Class::title() const
{
    return QStringLiteral("Global Parameter List ");
}

bool GLB_PAR_Class::stepItem(qint64 n, int delta)
{
    VirMainCont *d = global(n);
    return d ? VirMainContGesture::MouseWheel(*d, delta) : false;
}
