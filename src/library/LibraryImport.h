#pragma once
// Programs from files into the library: library files, single programs (a bare record, an
// edit-buffer dump or a program dump) and SysEx files of program dumps.
#include <QByteArray>
#include <QString>

namespace LibraryImport {

// The Load button: a library file; any other content is tried as SysEx data, then as a
// single program. "&Cancel" to the sort question ends it. A chosen file the library takes
// nothing from is told, with why, in one message.
bool Load_LibraryPrg_As();
// The Import button and Librarian ▸ Load File: SysEx, program, bank and library files.
bool Load_LibraryPrg_Import_As();
// A library file, else a single program (added without a question), else SysEx data.
// Content holding the library's open marker is only ever read as a library file. Content
// the library takes nothing from is told, with why, in one message (not after "&Cancel").
bool Import_Data(const QByteArray &content);
// A file dropped on the library list (4096 bytes or more).
void Drop_File_toLib(const QString &path);
// One program of 4096, 4693 or 4695 bytes into the category its byte 179 names (above 15: 0).
bool Load_Program_Single_to_Lib(const QByteArray &content);
// The SysEx import with the sort question; true when answered "&OK" or "&NO". `told` (when
// given) is set when the import itself told the user why it took nothing.
bool Load_LibraryPrgSysex_File(const QByteArray &content, int *answer = nullptr, bool *told = nullptr);

} // namespace LibraryImport
