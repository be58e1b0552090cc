#pragma once
// The 41 staging banks (0..31 used: entry n stands for instrument bank n), the two loaders that
// fill them from file data, and the entry points of the transmit commands.
#include "transfer/BankClass.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <memory>

namespace Transmit_Support {

inline constexpr int StagingEntries = 41;
inline constexpr int StagingBanks = 32;

extern std::array<std::shared_ptr<BankClass>, StagingEntries> P5_Bank;

// Replaces entry `bank` by a new, empty staging bank and returns it (bank 0..40).
BankClass &stage(int bank);
// Empties every entry (tests, and nothing else).
void clearAll();

// Recreates staging banks 0..31, then puts every 4695-byte dump into the bank and slot its own
// bytes 5 and 6 name (whatever its header). Dumps naming a bank above 31 or a slot above 15 are
// skipped and not counted; a later dump for a slot replaces an earlier one (both counted).
void LoadSysexColection(const QList<QByteArray> &messages);
// Recreates staging banks 0..31, then bank i of the data (65,536 bytes each) into staging bank i;
// a trailing partial bank and any bank after the 32nd are ignored.
void LoadBankColection(const QByteArray &data);

// The transmit commands of the menus.
void Transmit_One_Bank(int bank);   // the bank memory's bank 0..31 to the same bank
void Transmit_User_Banks();
// Stages 16..31 only: staging bank 0 (perhaps loaded from a file) is left as it is.
void Transmit_Factory_Banks();
void Transmit_All_Banks();

// Every quit, first (Services::endSends): the bank transmission and every send window end as
// Stop ends them, a dump under way given its bound to finish, and so do the single writes and
// requests of the windows (MIDI_Module::endSinglesForQuit); each slot the instrument got is in
// the bank memory before the stores are written, and none it did not get.
void endSendsForQuit();

} // namespace Transmit_Support
