/*
 * Gives each hook a callable default, because invoking an empty std::function throws
 * std::bad_function_call. Until editProgramValue is wired, Reset_Model therefore stores 0, clamped
 * to each row's range.
 */
#include "params/ParamHooks.h"

namespace ParamHooks {

std::function<void(qint64, qint64, qint64, qint64, qint64, bool)> sendParamChange =
    [](qint64, qint64, qint64, qint64, qint64, bool) {};
std::function<void(qint64, qint64)> otherControlAct = [](qint64, qint64) {};
std::function<void()> resetNrpnReceiver = [] {};
std::function<QByteArray()> blankProgramResource = [] { return QByteArray(); };
std::function<qint64(qint64)> editProgramValue = [](qint64) { return qint64(0); };
std::function<void()> relayoutLfoSection = [] {};

} // namespace ParamHooks
