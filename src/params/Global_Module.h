#pragma once
// The descriptors of the instrument's global settings (the global-settings page and the speech
// list read them; incoming NRPNs above 4095 are matched against their NRPN).
#include "params/VirMainCont.h"

#include <array>
#include <memory>

namespace Global_Module {

constexpr qint64 GlobalSlots = 101;        // global numbers 0..100
constexpr qint64 GlobalGroup = 77;         // marks a slot that is a global setting
constexpr qint64 FirstGlobalNrpn = 4096;

// Filled by RIR_5_Module::ConstructMain: every slot holds an object, 27 of them set up.
extern std::array<std::unique_ptr<VirMainCont>, GlobalSlots> MprV;

// The global whose NRPN equals nrpn among slots 0..32, or -1.
qint64 GlobalForNrpn(qint64 nrpn);

} // namespace Global_Module
