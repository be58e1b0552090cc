#pragma once
// Where the settings files find what they do not own: the values of other modules that they
// carry (MIDI ports and switches, channel, velocity, transfer interval, editor zoom, the carried
// lines of the program settings file), the data folder, the one save helper and the message box.
//
// Each value is reached through a pointer. By default the pointers aim at the owners' variables
// (MIDI_Module, Key_Piano_Module) and the services use App, ZZZZZ; the values whose owners are
// not linked into this model library (the editor's zoom) or do not exist yet are kept here as
// stand-ins until the application points them at their owners at start.
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

namespace SettingsLinks {

inline constexpr int CarriedLineCount = 101;
using CarriedLines = std::array<QString, CarriedLineCount>;

struct Values {
    // MIDI_Module: port positions (-1 none), port names, switches.
    int *MIDI_IN_NUMBER;
    int *MIDI_OUT_NUMBER;
    int *MIDI_KBD_NUMBER;
    QString *MIDI_IN_STRING;
    QString *MIDI_KBD_STRING;
    QString *MIDI_OUT_STRING;
    bool *ClockOn;
    bool *RealTmCnt;
    bool *VsysexOn;
    // Declarations: a stored switch and the program settings lines as last read (stand-ins).
    bool *XP_ON;
    CarriedLines *ssA;
    // Key_Piano_Module: the channel (read only here; it is set through set_MIDI_cH) and the
    // note velocity.
    const int *MIDI_CH;
    int *MIDIVolume;
    // WinPrgSend_supportModule: milliseconds between two program writes (the application points
    // it at the shared transmit interval).
    int *TimerSpoolPeriod;
    // Group_Module: zoom factor of the program editor (stand-in; the editor is a widget library).
    float *ScaleEdit;
    // MIDI_Module::set_MIDI_cH: stores the channel.
    std::function<void(int)> set_MIDI_cH;
};

struct Services {
    // The data folder, ending in "/"; empty when it cannot be formed.
    std::function<QString()> dataFolder;
    // Writes `bytes` whole as the file at `path` (temporary file, then rename); on failure
    // returns false and says why in `*error`. Tells the user nothing itself.
    std::function<bool(const QString &path, const QByteArray &bytes, QString *error)> saveWhole;
};

Values &values();
Services &services();

// Points every value back at its default place and restores the default services.
void useDefaults();
// Gives every carried value, wherever it lives, the value it has when the program loads.
void restoreLoadValues();

// The default services: App::path_Preferences, and ZZZZZ::Save_Settings without its own
// message (the callers of the settings writers tell the user).
QString defaultDataFolder();
bool defaultSaveWhole(const QString &path, const QByteArray &bytes, QString *error);

} // namespace SettingsLinks
