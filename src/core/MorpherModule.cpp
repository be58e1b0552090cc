/*
 * Holds the one shared array that a morph's steps fill.
 */
#include "core/MorpherModule.h"

namespace MorpherModule {

std::array<QVL_PROGRAM, 128> Morphers;

} // namespace MorpherModule
