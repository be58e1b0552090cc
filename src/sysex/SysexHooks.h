#pragma once
// Hooks through which the SysEx and file code reaches subsystems that live in later folders
// (library, phantom banks, bank loader, templates, global settings, play lists,
// windows). The MIDI sender and speech are reached through core/Services.h. Each hook has a
// do-nothing default; the application wires them at start.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace SysexHooks {

// ---- MIDI out and online state ----
// Clears the online flag and arms the online indicator's check (N_o_t_e_s::OnLine_test).
extern std::function<void()> onlineTest;
// Sets the online flag (N_o_t_e_s::ON_LINE = 1).
extern std::function<void()> setOnline;
// MIDI setup window: show the connected state / put a text into its status label.
extern std::function<void()> midiSetupSetOnLine;
extern std::function<void(const QString &)> midiSetupStatus;

// ---- Displays ----
// System beep.
extern std::function<void()> beep;

// ---- Follow-ups of the edit-buffer dump ----
// Adds a 4096-byte program to the library in a category (LibGrid.fun_Add_Program).
extern std::function<void(const QByteArray &, int)> addToLibrary;
// Stores the edit program with name and category in the selected phantom slot
// (FileH::PhC.EXE_AddCurrentProg(name, cat, true)).
extern std::function<void(const QString &, int)> addToPhantom;
// Opens the write-program dialog (writesnd::writesnd), which lives above this layer; the
// application wires it. Default: nothing.
extern std::function<void()> showWriteDialog;
// Empties the library's copy buffer and puts the program in it (PLIB.copy_Add_OneProgram).
extern std::function<void(const QByteArray &)> copyToLibraryBuffer;

// ---- Other dumps ----
// Global-settings dump (Global_Module::Main_Dump), whole message.
extern std::function<void(const QByteArray &)> globalDump;
// Hands the 320 play-list bytes to play list 0..3 (Ror_2_Module::PLAY_LIST), then redraws the
// play-list panel. Empty until the application wires them (src/app/PlaylistsWiring.cpp).
extern std::function<void(int, const QByteArray &)> playListData;
extern std::function<void()> displayPlayList;

// ---- Bank receive ----
// The receive type of the run that opened or closed (MIDI_Module::Receive_TYPE = type).
extern std::function<void(qint64)> receiveTypeChanged;

// ---- Bank loader (PstLoader) ----
// Load_BanksToBanks(data, file path, destination bank or -1).
extern std::function<void(const QByteArray &, const QString &, int)> loadBanksToBanks;
// Load_SysexToBanks(messages, file path, destination or -1): the loader takes every 4695-byte
// message into the staging bank/slot named by its bytes 4 and 5 (already range-checked here).
extern std::function<void(const QList<QByteArray> &, const QString &, int)> loadSysexToBanks;

// ---- Library SysEx import (subsystem 13) ----
// Imports the programs of a SysEx file into the library (LibraryImport::Import_Data).
extern std::function<void(const QByteArray &, const QString &)> librarySysexImport;

// ---- Snapshots (QSnapShots) ----
extern std::function<QList<QByteArray>()> snapshots;
extern std::function<void(const QByteArray &)> addSnapshot;

// ---- Template collections (Seq_Module) ----
extern std::function<QList<QByteArray>()> sequencerTemplates;
extern std::function<void(const QByteArray &)> addSequencerTemplate;
extern std::function<QList<QByteArray>()> filterTemplates;
extern std::function<void(const QByteArray &)> addFilterTemplate;

// ---- Windows ----
// Shows the OS update window modally (ADOSUP::ADOSUP).
extern std::function<void()> showOsUpdater;

// Puts every hook back to its do-nothing default (tests).
void resetAll();

} // namespace SysexHooks
