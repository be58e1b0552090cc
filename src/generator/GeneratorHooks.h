#pragma once
// What the exclusion panel asks of a subsystem built elsewhere: the add-to-library dialog.
#include "core/QVL_PROGRAM.h"

#include <functional>

namespace GeneratorHooks {

// Opens the add-to-library dialog for a program (its name and category shown, the user picks
// and confirms). Does nothing until the library wires it.
extern std::function<void(const QVL_PROGRAM &program)> addToLib;

void resetToDefaults();

} // namespace GeneratorHooks
