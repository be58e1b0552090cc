#pragma once
// The connected model of the instrument, as its identity reply names it.
#include <QtGlobal>

namespace ModelSelect {

constexpr qint64 ModelKeyboard = 90;
constexpr qint64 ModelModule = 91;

// 0 at process start; the application sets 91 before the catalogue is built, afterwards only
// RIR_5_Module::Reset_Model changes it.
extern qint64 MODEL_ID;

// Background of the edit area and the main window, and of the banks' program grids, as 0xRRGGBB
// (the model links no GUI module; painters build their colour from it).
constexpr quint32 back_edit_color() { return 0x242424; }
constexpr quint32 back_bank_color() { return 0x242424; }

} // namespace ModelSelect
