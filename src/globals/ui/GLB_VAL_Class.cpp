/*
 * Gives the speech value list one setting's range, current value and texts, and applies a choice
 * as an edit. Apart from exists(), the methods use the descriptor unchecked, so n must name an
 * existing setting.
 */
#include "globals/ui/GLB_VAL_Class.h"

#include "globals/VirMainContGesture.h"
#include "params/Global_Module.h"

namespace {

VirMainCont *valueGlobal(qint64 g)
{
    return g >= 0 && g < qint64(Global_Module::MprV.size()) ? Global_Module::MprV[size_t(g)].get() : nullptr;
}

} // namespace

GLB_VAL_Class::GLB_VAL_Class(QWidget *parent)
    : SpeechValList(parent)
{
}

bool GLB_VAL_Class::exists(qint64 n) const
{
    return valueGlobal(n) != nullptr;
}

qint64 GLB_VAL_Class::minOf(qint64 n) const
{
    return valueGlobal(n)->Min;
}

qint64 GLB_VAL_Class::maxOf(qint64 n) const
{
    return valueGlobal(n)->Max;
}

qint64 GLB_VAL_Class::valueOf(qint64 n) const
{
    return valueGlobal(n)->xValue;
}

QString GLB_VAL_Class::textOf(qint64 n, qint64 v) const
{
    return Global_Module::MainValDes(valueGlobal(n)->xIndex, v);
}

QString GLB_VAL_Class::apply(qint64 n, qint64 v)
{
    VirMainCont &d = *valueGlobal(n);
    VirMainContGesture::setValue(d, v, true);
    // Worded from xValue, not v, because setValue may have clamped it.
    return Global_Module::MainValDes(d.xIndex, d.xValue);
}
