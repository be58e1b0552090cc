/*
 * Gives each hook a callable default, because calling an empty std::function would throw; the two
 * state queries answer 0.
 */
#include "widgets/WidgetHooks.h"

namespace WidgetHooks {

std::function<void(int, int, int, int)> SendCommandMessage = [](int, int, int, int) {};
std::function<int()> SeqPlayState = [] { return 0; };
std::function<int()> SeqRecState = [] { return 0; };
std::function<void(const QString &)> statusSaid = [](const QString &) {};

} // namespace WidgetHooks
