#pragma once
// The connected model of the instrument, as its identity reply names it.
#include <QtGlobal>

namespace ModelSelect {

constexpr qint64 ModelKeyboard = 90;
constexpr qint64 ModelModule = 91;

// 0 at process start; the application sets 91 before the catalogue is built, afterwards only
// RIR_5_Module::Reset_Model changes it.
extern qint64 MODEL_ID;

} // namespace ModelSelect
