#pragma once
// Open and save dialogs by numeric file kind: SysEx files into banks or the library, all banks
// as one SysEx file, sequencer and filter templates, the all-data save, raw SysEx data.
#include <QByteArray>
#include <QString>
#include <optional>

namespace Files_Module {

inline constexpr int KindSeqTemplates = 12;
inline constexpr int KindDuro5SeqTemplates = 53; // read by the sequencer template loader
inline constexpr int KindSysex = 15;
inline constexpr int KindFltTemplates = 17;
inline constexpr int KindAllData = 77;
inline constexpr int KindRawSysex = 151;
inline constexpr int ModeOpen = 1;
inline constexpr int ModeSave = 2;
inline constexpr int TargetLibrary = 99;
inline constexpr int TargetBanks = 98;

// After an open: the file's content (empty after a cancel, nullopt after a read failure).
// Before a save: the bytes to write.
extern std::optional<QByteArray> FILEMANData;
// The default extension of the current kind (".syx", ".rir5", …): the one such global.
extern QString DefExt;

void F_LOAD(int kind, const QString &name, int target, int spare);
void F_SAVE(int kind, const QString &name, int spare, const QByteArray &data);
void Save_Sysex_As(const QString &name, const QByteArray &data);
bool SetFileDial(int kind, int mode, const QString &name);
bool ShowMeOpen(int mode, const QString &filter, const QString &typeName, const QString &name);
std::optional<QByteArray> Load_File(const QString &path);
bool CheckExtensions(const QString &tail);
// The default-extension rule: `path` with the kind's extension appended unless it already
// ends in a known one.
QString withDefaultExtension(const QString &path, const QString &defExt);

} // namespace Files_Module
