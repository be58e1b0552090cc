/*
 * Hands the built-in factory presets to the SysEx loader, with bank 16 as the first destination
 * bank.
 */
#include "library/NewLibrary_Module.h"

#include "core/Resources.h"
#include "sysex/SysexHooks.h"

namespace NewLibrary_Module {

void ProgLib_Load_Factory_Presets()
{
    constexpr int FirstFactoryBank = 16;
    SysexHooks::loadBanksToBanks(Resources::FactoryPayload(), QStringLiteral("Factory Presets"), FirstFactoryBank);
}

} // namespace NewLibrary_Module
