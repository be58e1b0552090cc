#pragma once
// The three settings files and the view settings they hold.
//
//   "zor5ezu.ini"     program settings (ports, channel, transfer interval, velocity)  ReadWriteIni
//   "vudazidiz5.ini"  MIDI settings (port numbers and names, four switches)           ReadWriteMIDI
//   "rir5rf.ini"      view settings (control behaviour, zoom, window, bank layout)    ReadWrite_PREF
//
// Each routine reads its whole file and sets the values from fixed lines, or writes the whole
// file anew from the current values. Values owned by other modules are reached through
// SettingsLinks. Reading a missing file changes nothing; values read are checked before use.
// Writing creates the data folder when needed and replaces the file whole; a file that could not
// be saved is named in the result, for the caller to tell the user (WriteFailureText).
#include "prefs/SettingsResult.h"

#include <QString>
#include <array>

namespace Preferences_Module {

inline constexpr int PrefCount = 21;

// Elements of Pref_Control that the drawn controls read on every wheel and drag event.
inline constexpr int WheelStepIndex = 0;  // +1: scrolling down raises a value; -1: up raises it
inline constexpr int KnobMotionIndex = 1; // 0 circular, 1 vertical, 2 vertical and horizontal

// Only elements 0 to 5 are kept in the view settings file; nothing else reads them.
extern std::array<QString, PrefCount> PrefColor;
extern std::array<int, PrefCount> Pref_Control;
extern int ED_TYPE;      // only stored
extern int ED_V_SCALE;   // only stored
extern int ED_H_SCALE;   // editor zoom in thousandths, as it goes to and comes from the file
extern int ED_WIN_L;     // main window left and top, stored at close
extern int ED_WIN_T;
extern int ED_WIN_W;     // main window width and height, applied at the next start
extern int ED_WIN_H;
extern int ED_Bank_Mode; // bank list layout: 0 one row of 32 grids, 1 two rows of 16

QString INI_File_Name();  // "zor5ezu.ini"
QString MIDI_File_Name(); // "vudazidiz5.ini"
QString PREF_File_Name(); // "rir5rf.ini"
QString PAD_File_Name();  // "soundPadT.prfn", the X-Y pad window's 100-byte pad record

// mode "R" reads the program settings file, "W" writes it; any other mode does nothing.
SettingsResult ReadWriteIni(const QString &mode);
// The same for the MIDI settings file.
SettingsResult ReadWriteMIDI(const QString &mode);
// true reads the view settings file, false writes it.
SettingsResult ReadWrite_PREF(bool read);

// The message that tells the user a settings file could not be saved.
QString WriteFailureText(const SettingsResult &result);

// Puts this module's own values back to what they are when the program loads.
void RestoreInitialValues();

// Points the MIDI layer's settings file (Module_MIDI::readSettings / writeSettings) at
// ReadWriteMIDI "R" / "W": the MIDI start reads its ports and switches there, the MIDI setup's
// changes and the quit write them back.
void ConnectServices();

} // namespace Preferences_Module
