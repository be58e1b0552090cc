/*
 * Keeps one table of pointers to the values the settings files carry and one table of service
 * functions. Each is built from defaults on first use and handed out by reference, so re-pointing
 * an entry takes effect for later callers. useDefaults rebuilds both tables, while
 * restoreLoadValues leaves the pointers alone and writes through them.
 */
#include "prefs/SettingsLinks.h"

#include "core/App.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "core/ZZZZZ.h"

namespace SettingsLinks {

namespace {

// Values whose owners this library does not reach.
struct StandIns {
    bool xpOn = false;
    CarriedLines ssA;
    int timerSpoolPeriod = 0;
    float scaleEdit = 0.5f;
};

StandIns &standIns()
{
    // Lives until the program ends at one fixed address, so the pointers taken in
    // makeDefaultValues stay valid. Rebuilding the table does not reset what is stored here.
    static StandIns s;
    return s;
}

Values makeDefaultValues()
{
    StandIns &s = standIns();
    Values v{};
    v.MIDI_IN_NUMBER = &MIDI_Module::MIDI_IN_NUMBER;
    v.MIDI_OUT_NUMBER = &MIDI_Module::MIDI_OUT_NUMBER;
    v.MIDI_KBD_NUMBER = &MIDI_Module::MIDI_KBD_NUMBER;
    v.MIDI_IN_STRING = &MIDI_Module::MIDI_IN_STRING;
    v.MIDI_KBD_STRING = &MIDI_Module::MIDI_KBD_STRING;
    v.MIDI_OUT_STRING = &MIDI_Module::MIDI_OUT_STRING;
    v.ClockOn = &MIDI_Module::ClockOn;
    v.RealTmCnt = &MIDI_Module::RealTmCnt;
    v.VsysexOn = &MIDI_Module::VsysexOn;
    v.XP_ON = &s.xpOn;
    v.ssA = &s.ssA;
    v.MIDI_CH = &Key_Piano_Module::MIDI_CH;
    v.MIDIVolume = &Key_Piano_Module::MIDIVolume;
    v.TimerSpoolPeriod = &s.timerSpoolPeriod;
    v.ScaleEdit = &s.scaleEdit;
    v.set_MIDI_cH = &MIDI_Module::set_MIDI_cH;
    return v;
}

Services makeDefaultServices()
{
    return {&defaultDataFolder, &defaultSaveWhole};
}

} // namespace

Values &values()
{
    static Values v = makeDefaultValues();
    return v;
}

Services &services()
{
    static Services s = makeDefaultServices();
    return s;
}

void useDefaults()
{
    values() = makeDefaultValues();
    services() = makeDefaultServices();
}

// Every pointer must be set, since each is followed without a test; a re-pointed entry has its new
// owner's variable reset.
void restoreLoadValues()
{
    Values &v = values();
    *v.MIDI_IN_NUMBER = 0;
    *v.MIDI_OUT_NUMBER = 0;
    *v.MIDI_KBD_NUMBER = 0;
    *v.MIDI_IN_STRING = QString();
    *v.MIDI_KBD_STRING = QString();
    *v.MIDI_OUT_STRING = QString();
    *v.ClockOn = false;
    *v.RealTmCnt = false;
    *v.VsysexOn = false;
    *v.XP_ON = false;
    v.ssA->fill(QString());
    // MIDI_CH points to const, so the channel is reset through its setter and stays as it is when
    // there is none.
    if (v.set_MIDI_cH)
        v.set_MIDI_cH(0);
    *v.MIDIVolume = Key_Piano_Module::StartVelocity;
    *v.TimerSpoolPeriod = 0;
    *v.ScaleEdit = 0.5f;
}

QString defaultDataFolder()
{
    return App::path_Preferences();
}

bool defaultSaveWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    // The caller of the settings writer names the file to the user, in its own words.
    if (ZZZZZ::Save_Settings(path, bytes, ZZZZZ::Report::Silent))
        return true;
    if (error)
        *error = ZZZZZ::lastError();
    return false;
}

} // namespace SettingsLinks
