/*
 * Holds one program and one copied flag per section; a reset clears both together.
 */
#include "core/Extra_FunctionsModule.h"

namespace Extra_FunctionsModule {

std::array<QVL_PROGRAM, GroupSlots> Copy_Group;
std::array<bool, GroupSlots> Copy_OK_GRP{};

void ResetClipboards()
{
    Copy_Group.fill(QVL_PROGRAM());
    Copy_OK_GRP.fill(false);
}

} // namespace Extra_FunctionsModule
