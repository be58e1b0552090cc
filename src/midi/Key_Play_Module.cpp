/*
 * Turns key-down text and key-up codes into MIDI notes, octave steps and velocity steps by way of
 * one key table. A key-down finds its row by character, marks the row's code as held in NOTE_KEY
 * and either sends a note on or steps a value. The key-up clears the mark and, when the row found
 * by code is a note, sends the note off. Note and channel are stored at the note on, because the
 * octave and MIDI_CH may change while a key is down.
 */
#include "midi/Key_Play_Module.h"

#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiBytes.h"
#include "midi/MidiHooks.h"

#include <algorithm>

namespace Key_Play_Module {

std::array<bool, KeyCodes> NOTE_KEY{};

namespace {

enum class Action { Note, OctaveDown, OctaveUp, VelocityDown, VelocityUp };

// keyCode indexes NOTE_KEY and both played arrays, so a new row needs a unique code below
// KeyCodes. offset counts semitones above the octave's lowest note and is read for Action::Note
// rows only.
struct KeyRow {
    char character;
    int keyCode;
    Action action;
    int offset;
};

//  char  code  action                 offset
const KeyRow kKeys[] = {
    {'z',  6,  Action::Note,          0},
    {'s',  1,  Action::Note,          1},
    {'x',  7,  Action::Note,          2},
    {'d',  2,  Action::Note,          3},
    {'c',  8,  Action::Note,          4},
    {'v',  9,  Action::Note,          5},
    {'g',  5,  Action::Note,          6},
    {'b', 11,  Action::Note,          7},
    {'h',  4,  Action::Note,          8},
    {'n', 45,  Action::Note,          9},
    {'j', 38,  Action::Note,         10},
    {'m', 46,  Action::Note,         11},
    {'o', 31,  Action::OctaveDown,    0},
    {'p', 35,  Action::OctaveUp,      0},
    {'u', 32,  Action::VelocityDown,  0},
    {'i', 34,  Action::VelocityUp,    0},
};

constexpr int kOctaveStep = 12;
constexpr int kOctaveTop = 115;     // p steps up only below this
constexpr int kVelocityStep = 5;
constexpr int kVelocityFloor = 4;   // u steps down only above this
constexpr int kVelocityTop = 122;   // i steps up only below this
constexpr int kMaxNote = 127;
constexpr char kSilence = ' ';

// The note each held note key played, so its release turns off exactly that note.
std::array<int, KeyCodes> g_playedNote{};
std::array<int, KeyCodes> g_playedChannel{};

// Only the first character counts and case matters: "z" finds the first row, "Z" finds none.
const KeyRow *rowOf(const QString &keyText)
{
    if (keyText.isEmpty())
        return nullptr;
    const QChar c = keyText.at(0);
    for (const KeyRow &row : kKeys) {
        if (c == QLatin1Char(row.character))
            return &row;
    }
    return nullptr;
}

const KeyRow *rowOfCode(int keyCode)
{
    for (const KeyRow &row : kKeys) {
        if (row.keyCode == keyCode)
            return &row;
    }
    return nullptr;
}

void stepValue(const KeyRow &row)
{
    int &oct = Key_Piano_Module::octave;
    int &vel = Key_Piano_Module::MIDIVolume;
    switch (row.action) {
    case Action::OctaveDown:
        if (oct > 0)
            oct -= kOctaveStep;
        break;
    case Action::OctaveUp:
        // The octave moves in twelves, so the last step up goes from 108 to 120, and at 120 the
        // key changes nothing.
        if (oct < kOctaveTop)
            oct += kOctaveStep;
        break;
    case Action::VelocityDown:
        // The limits keep the result in range without a clamp: 5 steps down to 0 while 4 stays,
        // and 121 steps up to 126 while 122 stays.
        if (vel > kVelocityFloor)
            vel -= kVelocityStep;
        break;
    case Action::VelocityUp:
        if (vel < kVelocityTop)
            vel += kVelocityStep;
        break;
    case Action::Note:
        break;
    }
    const bool isOctave = row.action == Action::OctaveDown || row.action == Action::OctaveUp;
    // Shown even when a limit stopped the step. Octave 36 reads as "Octave 1" (36 / 12 - 2).
    MidiHooks::statusWindow(isOctave ? QStringLiteral("Octave %1").arg(oct / 12 - 2)
                                     : QStringLiteral("Note Velocity: %1").arg(vel));
}

} // namespace

int keyCodeOf(const QString &keyText)
{
    const KeyRow *row = rowOf(keyText);
    return row ? row->keyCode : -1;
}

bool PlayNoteON(const QString &keyText)
{
    // Silencing leaves NOTE_KEY alone, so keys still held send their note off as usual when they
    // go up.
    if (!keyText.isEmpty() && keyText.at(0) == QLatin1Char(kSilence)) {
        Key_Piano_Module::Set_Silence();
        return true;
    }
    const KeyRow *row = rowOf(keyText);
    if (row == nullptr)
        return false;
    const auto code = static_cast<std::size_t>(row->keyCode);
    if (row->action == Action::Note) {
        // The auto-repeat of a held key is used up without a second note.
        if (!NOTE_KEY[code])
            Play_Key_Note_On(row->offset, row->keyCode);
        return true;
    }
    // One press makes one step. Unlike a repeated note key, the repeat is reported as not used.
    if (NOTE_KEY[code])
        return false;
    NOTE_KEY[code] = true;
    stepValue(*row);
    return true;
}

void Play_Key_Note_On(int offset, int keyCode)
{
    if (keyCode < 0 || keyCode >= KeyCodes)
        return;
    // At octave 120 the offsets 7 to 11 all end on note 127; "m" would otherwise give 131, which
    // is no MIDI note.
    const int note = std::min(offset + Key_Piano_Module::octave, kMaxNote);
    const int channel = Key_Piano_Module::MIDI_CH;
    // A note on of velocity 0 would be read as a note off.
    const int velocity = std::clamp(Key_Piano_Module::MIDIVolume, 1, 127);
    MIDI_Module::Send_CC(MidiBytes::NoteOn + channel, note, velocity);
    const auto code = static_cast<std::size_t>(keyCode);
    NOTE_KEY[code] = true;
    g_playedNote[code] = note;
    g_playedChannel[code] = channel;
    if (Key_Piano_Module::VPiano_Win)
        MidiHooks::pianoNoteOn(note);
}

void PlayNoteOff(int keyCode)
{
    if (keyCode < 0 || keyCode >= KeyCodes)
        return;
    const auto code = static_cast<std::size_t>(keyCode);
    if (!NOTE_KEY[code])
        return;
    // Cleared before the row is looked at, so that the octave and velocity keys, which send
    // nothing on release, can step again at the next press.
    NOTE_KEY[code] = false;
    const KeyRow *row = rowOfCode(keyCode);
    if (row == nullptr || row->action != Action::Note)
        return;
    Play_Key_Note_Off(keyCode);
}

// Checks the code's range only; testing and clearing the held flag is left to PlayNoteOff.
void Play_Key_Note_Off(int keyCode)
{
    if (keyCode < 0 || keyCode >= KeyCodes)
        return;
    const auto code = static_cast<std::size_t>(keyCode);
    const int note = g_playedNote[code];
    const int velocity = std::clamp(Key_Piano_Module::MIDIVolume, 0, 127);
    MIDI_Module::Send_CC(MidiBytes::NoteOff + g_playedChannel[code], note, velocity);
    if (Key_Piano_Module::VPiano_Win)
        MidiHooks::pianoNoteOff(note);
}

void ReleaseAll()
{
    // PlayNoteOff passes over codes that are not held, so the whole range can be walked.
    for (int code = 0; code < KeyCodes; ++code)
        PlayNoteOff(code);
}

} // namespace Key_Play_Module
