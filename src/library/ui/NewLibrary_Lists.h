#pragma once
// The library module's services that reach the program lists on screen: the one road from a bank
// slot to the edit program (with the instrument following), the refresh of every list that shows
// a bank, the switch of all lists' view, and the bank shortcuts of the menus and buttons.
#include <QtGlobal>

namespace NewLibrary_Module {

// Makes (bank, program) current, selects it quietly in every bank list, copies it into the edit
// program, shows it and, with `send`, stops the sequencer where it runs and sends bank select
// (CC 32), program change and the program request. Program -1 does nothing; so does a bank
// outside 0..31 or a program outside 0..15 (values from the wire are not trusted).
void SelectBankProgram(qint64 bank, qint64 program, bool send);
// The bank manager's own list's variant: leaves the bank managers' lists alone, and in speech
// mode the display and the bank-button section too.
void SelectBankProgram_B(qint64 bank, qint64 program, bool send);
// Repaints every visible list that shows `bank`; opens nothing, selects nothing.
void UpdateProgramBanks(qint64 bank);
// 0 expanded (48), 1 names only (20), anything else names and categories (32), for every list.
void Change_List_View_Mode(qint64 mode);

// The bank shortcuts of the menus and the bank manager's buttons.
void ProgLib_Transmit_Bank(qint64 bank);
void ProgLib_Receive_Bank(qint64 bank);
void ProgLib_Save_Bank(qint64 bank);
void ProgLib_Load_Bank(qint64 bank);
void ProgLib_Load_ALL_Data();
void ProgLib_Save_All_Data();
void ProgLib_Load_Factory_Presets();

} // namespace NewLibrary_Module
