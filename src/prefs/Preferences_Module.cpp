/*
 * Reads and writes three text settings files in which a line's position alone tells what it holds.
 * Reading passes through readLines, picks values by line number, checks some of them and stores
 * them in the globals here or through the pointers in SettingsLinks::values(), which must be set
 * beforehand. A file that yields no lines leaves the current values alone. Writing builds the
 * complete list of lines from the same places and hands it to writeLines. The ReadWrite functions
 * are the entry points for both directions.
 */
#include "prefs/Preferences_Module.h"

#include "core/DataStore.h"
#include "midi/Module_MIDI.h"
#include "prefs/SettingsLinks.h"
#include "prefs/SettingsText.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Preferences_Module {

std::array<QString, PrefCount> PrefColor;
std::array<int, PrefCount> Pref_Control{};
// ED_H_SCALE is the zoom in thousandths. Unlike its neighbours it is recalculated from ScaleEdit
// whenever the view settings are written, so a value assigned to it elsewhere does not reach the
// file.
int ED_TYPE = 0;
int ED_V_SCALE = 0;
int ED_H_SCALE = 0;
int ED_WIN_L = 0;
int ED_WIN_T = 0;
int ED_WIN_W = 0;
int ED_WIN_H = 0;
int ED_Bank_Mode = 0;

namespace {

using SettingsLinks::values;
using namespace SettingsText;

// Program settings file: line numbers counted from 0.
namespace Ini {
constexpr int LineCount = 49;
constexpr qsizetype Capacity = 101; // a longer file is not taken at all
// These lines are written back from the text kept at reading, after oneLine. The last of them, 48,
// sets the line count of 49.
constexpr int CarriedLines[] = {0, 1, 33, 48};
constexpr int InNumber = 2;
constexpr int OutNumber = 3;
constexpr int KbdNumber = 4;
constexpr int Channel = 29;
constexpr int SpoolPeriod = 30;
constexpr int Velocity = 32;
} // namespace Ini

// MIDI settings file. The names come in the order input, keyboard, output.
namespace Midi {
constexpr int LineCount = 10;
constexpr qsizetype Capacity = 41;
constexpr int InNumber = 0;
constexpr int OutNumber = 1;
constexpr int KbdNumber = 2;
constexpr int InName = 3;
constexpr int KbdName = 4;
constexpr int OutName = 5;
constexpr int Clock = 6;
constexpr int RealTime = 7;
constexpr int VirtualSysex = 8;
constexpr int Xp = 9;
} // namespace Midi

// View settings file. Lines past 34 carry nothing and are ignored.
namespace View {
constexpr int LineCount = 35;
constexpr int FirstColor = 0;
constexpr int StoredColors = 6;
constexpr int FirstControl = 6; // line 6 + n holds Pref_Control element n
constexpr int Type = 27;
constexpr int VScale = 28;
constexpr int HScale = 29;
constexpr int WinLeft = 30;
constexpr int WinTop = 31;
constexpr int WinWidth = 32;
constexpr int WinHeight = 33;
constexpr int BankMode = 34;
} // namespace View

// Accepted ranges of the values read, and what stands in for a value outside them.
constexpr int LowestChannel = 0;
constexpr int HighestChannel = 15;
constexpr int LowestVelocity = 1;
constexpr int HighestVelocity = 127;
constexpr int DefaultVelocity = 100;
constexpr float LowestZoom = 0.25f;
constexpr float HighestZoom = 1.5f;
constexpr float DefaultZoom = 0.5f;
constexpr int HighestKnobMotion = 2;
constexpr int HighestBankMode = 1;
constexpr double ThousandthsPerUnit = 1000.0;

// A file shorter than expected is accepted: a line past its end reads as empty text, and the
// checks of each setting decide what that means.
QString lineAt(const QStringList &lines, int index)
{
    return index < lines.size() ? lines[index] : QString();
}

int numberAt(const QStringList &lines, int index)
{
    return numberOrZero(lineAt(lines, index));
}

QString dataFolder()
{
    // Without a folder service the result is empty, which reading takes as "no file" and writing
    // reports as a failure.
    const auto &folder = SettingsLinks::services().dataFolder;
    return folder ? folder() : QString();
}

// The lines of a settings file. Missing: nothing. Unreadable: told and kept by the reader, so
// the quit never writes over it. Far too large or too many lines: not one of ours, set aside.
std::optional<QStringList> readLines(const QString &name, qsizetype capacity)
{
    const QString folder = dataFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const QString path = QDir(folder).filePath(name);
    const DataStore::Reading r = DataStore::read(path, DataStore::LargestSmallStore);
    // Neither case is set aside here; the caller simply gets no lines.
    if (r.outcome == DataStore::Outcome::Missing || r.outcome == DataStore::Outcome::Unreadable)
        return std::nullopt;
    std::optional<QStringList> lines;
    // Lines stay absent in two cases: the file was not read in full, or splitLines refused it for
    // exceeding the capacity. Both lead to setting the file aside below.
    if (r.outcome == DataStore::Outcome::Read)
        lines = splitLines(r.bytes, capacity);
    if (!lines)
        DataStore::setAsideDamaged(path, QStringLiteral("the settings it held are not used"));
    return lines;
}

SettingsResult writeLines(const QString &name, const QStringList &lines)
{
    const QString folder = dataFolder();
    if (folder.isEmpty())
        return SettingsResult::failure(name, QStringLiteral("The settings folder could not be found."));
    // A first run has no data folder yet; without it every setting of the run would be lost.
    if (!QDir().mkpath(folder))
        return SettingsResult::failure(
            name, QStringLiteral("Couldn't create the folder %1.").arg(QDir::toNativeSeparators(folder)));
    const auto &save = SettingsLinks::services().saveWhole;
    QString error;
    // With no save service the error text stays empty, and WriteFailureText then leaves out its
    // second line.
    if (!save || !save(QDir(folder).filePath(name), joinLines(lines), &error))
        return SettingsResult::failure(name, error);
    return SettingsResult::success(name);
}

// A channel outside 0..15 becomes 0 rather than the nearest valid one: 16 gives 0, not 15.
int checkedChannel(int channel)
{
    return (channel >= LowestChannel && channel <= HighestChannel) ? channel : LowestChannel;
}

// A number out of range goes to the nearest limit, so "0" gives 1 and "200" gives 127. The default
// of 100 is for a line without a number, such as a missing one.
int checkedVelocity(const QString &line)
{
    const std::optional<int> velocity = leadingNumber(line);
    return velocity ? std::clamp(*velocity, LowestVelocity, HighestVelocity) : DefaultVelocity;
}

// Both limits are accepted: 250 gives 0.25 and 1500 gives 1.5. A stored 0 falls below the range
// and gives 0.5, not 0.25.
float zoomFromThousandths(int thousandths)
{
    const float zoom = float(thousandths / ThousandthsPerUnit);
    return (zoom >= LowestZoom && zoom <= HighestZoom) ? zoom : DefaultZoom;
}

// The zoom in thousandths, the fraction dropped: a single-precision 0.7 (a little below 0.7)
// gives 699.
int zoomInThousandths(float zoom)
{
    const double thousandths = std::trunc(double(zoom) * ThousandthsPerUnit);
    // Infinity and NaN have no integer form. The 0 stored for them reads back as the default zoom.
    if (!std::isfinite(thousandths))
        return 0;
    // The clamp has to come before the conversion, because converting a double outside the range
    // of int is undefined behaviour in C++.
    return int(std::clamp(thousandths, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

void readProgramSettings()
{
    const std::optional<QStringList> lines = readLines(INI_File_Name(), Ini::Capacity);
    if (!lines)
        return;
    SettingsLinks::Values &v = values();
    SettingsLinks::CarriedLines &kept = *v.ssA;
    // Keeps the leading lines as raw text, including those whose numbers are also read below.
    // programSettingsLines takes back just the ones named in CarriedLines.
    for (int i = 0; i < SettingsLinks::CarriedLineCount; ++i)
        kept[i] = lineAt(*lines, i);
    *v.MIDI_IN_NUMBER = numberAt(*lines, Ini::InNumber);
    *v.MIDI_OUT_NUMBER = numberAt(*lines, Ini::OutNumber);
    *v.MIDI_KBD_NUMBER = numberAt(*lines, Ini::KbdNumber);
    // The channel goes through a setter instead of a pointer, and stays unchanged if no setter is
    // linked. Writing reads it from MIDI_CH.
    if (v.set_MIDI_cH)
        v.set_MIDI_cH(checkedChannel(numberAt(*lines, Ini::Channel)));
    *v.TimerSpoolPeriod = numberAt(*lines, Ini::SpoolPeriod);
    *v.MIDIVolume = checkedVelocity(lineAt(*lines, Ini::Velocity));
}

QStringList programSettingsLines()
{
    const SettingsLinks::Values &v = values();
    // Starts with 49 empty strings, so positions not filled below are written as blank lines and
    // the later ones keep their numbers.
    QStringList lines(Ini::LineCount);
    // oneLine matters because a line break inside a kept text would push the following settings to
    // wrong line numbers.
    for (int carried : Ini::CarriedLines)
        lines[carried] = oneLine((*v.ssA)[carried]);
    lines[Ini::InNumber] = QString::number(*v.MIDI_IN_NUMBER);
    lines[Ini::OutNumber] = QString::number(*v.MIDI_OUT_NUMBER);
    lines[Ini::KbdNumber] = QString::number(*v.MIDI_KBD_NUMBER);
    lines[Ini::Channel] = QString::number(*v.MIDI_CH);
    lines[Ini::SpoolPeriod] = QString::number(*v.TimerSpoolPeriod);
    lines[Ini::Velocity] = QString::number(*v.MIDIVolume);
    return lines;
}

// The three device numbers are also in the program settings file, so whichever of the two files is
// read last decides them.
void readMidiSettings()
{
    const std::optional<QStringList> lines = readLines(MIDI_File_Name(), Midi::Capacity);
    if (!lines)
        return;
    SettingsLinks::Values &v = values();
    *v.MIDI_IN_NUMBER = numberAt(*lines, Midi::InNumber);
    *v.MIDI_OUT_NUMBER = numberAt(*lines, Midi::OutNumber);
    *v.MIDI_KBD_NUMBER = numberAt(*lines, Midi::KbdNumber);
    *v.MIDI_IN_STRING = lineAt(*lines, Midi::InName);
    *v.MIDI_KBD_STRING = lineAt(*lines, Midi::KbdName);
    *v.MIDI_OUT_STRING = lineAt(*lines, Midi::OutName);
    // The clock switch is only ever turned on by the file; the real-time switch is on unless
    // the file says "off".
    if (isOn(lineAt(*lines, Midi::Clock)))
        *v.ClockOn = true;
    *v.RealTmCnt = !isOff(lineAt(*lines, Midi::RealTime));
    *v.VsysexOn = isOn(lineAt(*lines, Midi::VirtualSysex));
    *v.XP_ON = isOn(lineAt(*lines, Midi::Xp));
}

QStringList midiSettingsLines()
{
    const SettingsLinks::Values &v = values();
    QStringList lines(Midi::LineCount);
    lines[Midi::InNumber] = QString::number(*v.MIDI_IN_NUMBER);
    lines[Midi::OutNumber] = QString::number(*v.MIDI_OUT_NUMBER);
    lines[Midi::KbdNumber] = QString::number(*v.MIDI_KBD_NUMBER);
    // Device names come from outside; a line break in one would shift the switches that follow.
    lines[Midi::InName] = oneLine(*v.MIDI_IN_STRING);
    lines[Midi::KbdName] = oneLine(*v.MIDI_KBD_STRING);
    lines[Midi::OutName] = oneLine(*v.MIDI_OUT_STRING);
    lines[Midi::Clock] = switchText(*v.ClockOn);
    lines[Midi::RealTime] = switchText(*v.RealTmCnt);
    lines[Midi::VirtualSysex] = switchText(*v.VsysexOn);
    lines[Midi::Xp] = switchText(*v.XP_ON);
    return lines;
}

void readViewSettings()
{
    // No limit on the number of lines applies here, but the size limit in readLines still does.
    const std::optional<QStringList> lines = readLines(PREF_File_Name(), NoLineLimit);
    if (!lines)
        return;
    for (int i = 0; i < View::StoredColors; ++i)
        PrefColor[i] = lineAt(*lines, View::FirstColor + i);
    for (int i = 0; i < PrefCount; ++i)
        Pref_Control[i] = numberAt(*lines, View::FirstControl + i);
    // The reference changes the array element itself. Anything but 1 or -1, including the value of
    // a missing line, becomes 1.
    int &wheel = Pref_Control[WheelStepIndex];
    if (wheel != 1 && wheel != -1)
        wheel = 1;
    // Values 0 to 2 are kept; a 3 or a negative number becomes 0 rather than the nearest limit.
    int &knob = Pref_Control[KnobMotionIndex];
    if (knob < 0 || knob > HighestKnobMotion)
        knob = 0;
    ED_TYPE = numberAt(*lines, View::Type);
    ED_V_SCALE = numberAt(*lines, View::VScale);
    // Holds the raw number, while ScaleEdit gets the checked zoom. A stored 3000 stays 3000 here
    // with a zoom of 0.5, and the next write turns it into 500.
    ED_H_SCALE = numberAt(*lines, View::HScale);
    *values().ScaleEdit = zoomFromThousandths(ED_H_SCALE);
    ED_WIN_L = numberAt(*lines, View::WinLeft);
    ED_WIN_T = numberAt(*lines, View::WinTop);
    ED_WIN_W = numberAt(*lines, View::WinWidth);
    ED_WIN_H = numberAt(*lines, View::WinHeight);
    ED_Bank_Mode = numberAt(*lines, View::BankMode);
    // Only 0 and 1 are accepted; a different number falls back to 0.
    if (ED_Bank_Mode < 0 || ED_Bank_Mode > HighestBankMode)
        ED_Bank_Mode = 0;
}

QStringList viewSettingsLines()
{
    QStringList lines(View::LineCount);
    for (int i = 0; i < View::StoredColors; ++i)
        lines[View::FirstColor + i] = oneLine(PrefColor[i]);
    for (int i = 0; i < PrefCount; ++i)
        lines[View::FirstControl + i] = QString::number(Pref_Control[i]);
    ED_H_SCALE = zoomInThousandths(*values().ScaleEdit);
    lines[View::Type] = QString::number(ED_TYPE);
    lines[View::VScale] = QString::number(ED_V_SCALE);
    lines[View::HScale] = QString::number(ED_H_SCALE);
    lines[View::WinLeft] = QString::number(ED_WIN_L);
    lines[View::WinTop] = QString::number(ED_WIN_T);
    lines[View::WinWidth] = QString::number(ED_WIN_W);
    lines[View::WinHeight] = QString::number(ED_WIN_H);
    lines[View::BankMode] = QString::number(ED_Bank_Mode);
    return lines;
}

} // namespace

QString INI_File_Name()
{
    return QStringLiteral("zor5ezu.ini");
}

QString MIDI_File_Name()
{
    return QStringLiteral("vudazidiz5.ini");
}

QString PREF_File_Name()
{
    return QStringLiteral("rir5rf.ini");
}

QString PAD_File_Name()
{
    return QStringLiteral("soundPadT.prfn");
}

// The mode is compared exactly: "R" reads, "W" writes, and another text does nothing and reports
// success. Reading reports success even when the file was missing or set aside, so a failure
// result refers to writing.
SettingsResult ReadWriteIni(const QString &mode)
{
    if (mode == u"R")
        readProgramSettings();
    else if (mode == u"W")
        return writeLines(INI_File_Name(), programSettingsLines());
    return SettingsResult::success(INI_File_Name());
}

// Follows the same rules as ReadWriteIni for modes and results.
SettingsResult ReadWriteMIDI(const QString &mode)
{
    if (mode == u"R")
        readMidiSettings();
    else if (mode == u"W")
        return writeLines(MIDI_File_Name(), midiSettingsLines());
    return SettingsResult::success(MIDI_File_Name());
}

// With a bool there is no do-nothing case: false writes. Reading again reports success whatever
// became of the file.
SettingsResult ReadWrite_PREF(bool read)
{
    if (!read)
        return writeLines(PREF_File_Name(), viewSettingsLines());
    readViewSettings();
    return SettingsResult::success(PREF_File_Name());
}

// The reason goes on a second line, and only if there is one.
QString WriteFailureText(const SettingsResult &result)
{
    QString text = QStringLiteral("Couldn't save the settings file \"%1\".").arg(result.fileName);
    if (!result.error.isEmpty())
        text += QStringLiteral("\n") + result.error;
    return text;
}

// Resets the globals of this module alone. Values reached through SettingsLinks, such as the zoom
// in ScaleEdit, keep their state, and no file is touched.
void RestoreInitialValues()
{
    PrefColor.fill(QString());
    Pref_Control.fill(0);
    ED_TYPE = 0;
    ED_V_SCALE = 0;
    ED_H_SCALE = 0;
    ED_WIN_L = 0;
    ED_WIN_T = 0;
    ED_WIN_W = 0;
    ED_WIN_H = 0;
    ED_Bank_Mode = 0;
}

// Lets the MIDI module load and save its settings through two function hooks, which have to be set
// before it uses them. The read hook drops its result; the write hook passes on success or failure
// but not the error text.
void ConnectServices()
{
    Module_MIDI::readSettings = [] { ReadWriteMIDI(QStringLiteral("R")); };
    Module_MIDI::writeSettings = [] { return ReadWriteMIDI(QStringLiteral("W")).ok; };
}

} // namespace Preferences_Module
