/*
 * Keeps one replaceable callback, callable before wiring because its default does nothing.
 */
#include "generator/GeneratorHooks.h"

namespace GeneratorHooks {

std::function<void(const QVL_PROGRAM &)> addToLib = [](const QVL_PROGRAM &) {};

void resetToDefaults()
{
    addToLib = [](const QVL_PROGRAM &) {};
}

} // namespace GeneratorHooks
