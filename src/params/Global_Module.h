#pragma once
// The descriptors of the instrument's global settings (the global-settings page and the speech
// list read them; incoming NRPNs above 4095 are matched against their NRPN).
#include "params/VirMainCont.h"

#include <QString>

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

// The display text of value for global setting global ("-12", "All Channels", "Curve 3",
// "65. Young-T WellTmp" …); empty where the setting has no such value, which also ends its
// list of choices.
QString MainValDes(qint64 global, qint64 value);
// The name of alternative tuning 0..64; empty for any other index.
QString MasterScale(qint64 index);

} // namespace Global_Module
