#pragma once
// Open and save dialogs for programs, banks, all banks and snapshots, the single-program save,
// file-name cleaning, and dropped files. The dialogs come from FileDialogsHost.
#include <QByteArray>
#include <QString>
#include <optional>

namespace File_Manager {

// Path chosen in the last dialog of this module; empty after a cancel.
extern QString FILEMAN_FileName;

// What a chosen file that gives nothing tells, in one message: "<why>; nothing was loaded."
void tellNothingLoaded(const QString &why);

// The whole content of the chosen file: an empty array after a cancel or for an empty file;
// std::nullopt when the chosen file could not be read (the user is told).
std::optional<QByteArray> File_Load_As(const QString &title, const QString &filter, const QString &name);
// Writes `content` whole to the chosen file; false after a cancel or a failed write (told).
bool File_Save_As(const QByteArray &content, const QString &title, const QString &filter, const QString &name);
// Replaces each of / \ | . , : ; by a blank, then trims white space at both ends.
QString checkFileName(const QString &name);
// The name a save dialog proposes: `name` cleaned, without an extension of its own that it
// already carried, followed by `extension` once ("RIR-5 All Banks.syx" -> "RIR-5 All Banks.syx").
// An empty name stays empty.
QString proposedName(const QString &name, const QString &extension);
// The first extension a dialog filter offers ("… (*.rir5_prog *.syx);;…" -> ".rir5_prog").
QString firstExtension(const QString &filter);
// The save dialog every save goes through: proposes `name` with `extension`, appends the
// extension to a typed name that has no known one, and asks before replacing a file under the
// name it changed (the dialog only asked about the typed one). Empty after a cancel.
QString askSavePath(const QString &title, const QString &filter, const QString &name, const QString &extension);
bool Save_Single_Program_As(const QByteArray &content, const QString &name);

bool Load_RAM_Program_As();
bool Load_Single_Bank_As(int targetBank);
bool Save_Single_Bank_As(int bank, const QString &name);
void App_Load_ALL_UserData();
void App_Save_ALL_UserData();

bool Save_Snap_Shots(const QString &name);
bool Load_Snap_Shots();

// A file dropped on the program editor ("ProgEdit") or on the bank list ("AllData"). One the
// target takes nothing from is told once, with why ("… nothing was loaded.").
void Drop_File(const QString &path, const QString &kind, int bank);

} // namespace File_Manager
