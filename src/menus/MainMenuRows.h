/*
 * Holds constant tables of menu rows, one table for each menu, and a function that copies chosen
 * tables into a single list for a bar. Each table begins with the menu's own row, whose first
 * field is empty; the rows after it repeat that menu's name in their first field, which ties them
 * to it. The other texts of a row are its own name, its caption and its shortcut, empty where it
 * has none. No row name and no shortcut occurs twice across the tables, so compare a new one with
 * all of them, not just with its own menu.
 */
#pragma once
// The menus that the main window's full bar (MenuEdit) and the speech program view's bar
// (Menu_V_Edit) hold alike, row for row, and the joining of a bar's table from its menus.
#include "menus/MenuBar.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace MainMenuRows {

// The numbers in the separator names follow no order, here or in the other menus; what matters is
// that each name differs.
inline constexpr MenuRow kEdit[] = {
    {"",         "EditMenu",              "&Edit",              ""},
    {"EditMenu", "EditPasteProgram",      "Paste Program",      "Cmd+V"},
    {"EditMenu", "EditCopyProgram",       "Copy Program",       "Cmd+C"},
    {"EditMenu", "EditWriteProgram",      "Write Program",      "Cmd+W"},
    {"EditMenu", "UntitledSeparator6",    "-",                  ""},
    {"EditMenu", "EditCopyArp",           "Copy Arp",           ""},
    {"EditMenu", "EditPasteArp",          "Paste Arp",          ""},
    {"EditMenu", "UntitledSeparator7",    "-",                  ""},
    {"EditMenu", "EditRenameProgram",     "Rename Program",     "Cmd+N"},
    {"EditMenu", "EditInitializeProgram", "Initialize Program", "Cmd+I"},
    {"EditMenu", "UntitledSeparator13",   "-",                  ""},
    {"EditMenu", "EditSearch",            "Search",             "Cmd+F"},
};

// The MIDI menu's first five entries; the full bar adds the bank submenus.
inline constexpr MenuRow kMidiTop[] = {
    {"",        "MIDImnu",                    "MIDI",                     ""},
    {"MIDImnu", "meuMIDISet",                 "MIDI Setup",               "Cmd+M"},
    {"MIDImnu", "mueMainSet",                 "Global Settings",          "Cmd+G"},
    {"MIDImnu", "UntitledMenu14",             "-",                        ""},
    {"MIDImnu", "MIDIReceiveCurrentProgram",  "Receive Current Program",  "Cmd+R"},
    {"MIDImnu", "MIDITransmitCurrentProgram", "Transmit Current Program", "Cmd+T"},
};

// These plain function keys return with Cmd in the Sequencer menu: F5 is GLIDE, while Cmd+F5 is
// Clock Divide.
inline constexpr MenuRow kParameters[] = {
    {"",               "ParametersMenu",        "Parameter Groups", ""},
    {"ParametersMenu", "ParametersGLIDE",       "GLIDE",            "F5"},
    {"ParametersMenu", "ParametersOscillators", "OSCILLATORS",      "F6"},
    {"ParametersMenu", "ParametersEnvelopes",   "ENVELOPES",        "F7"},
    {"ParametersMenu", "ParametersMODULATION",  "MODULATION",       "F8"},
};

// The digits run down the menu without a gap, passing over the separators, so they do not match
// the numbers in the captions: OSC 1 is Cmd+3 and OSC 2 is Cmd+4. All of 1 to 9 are taken, so an
// entry added in the middle either goes without a digit or shifts those below it.
inline constexpr MenuRow kVoice[] = {
    {"",          "VoiceMenu",           "Voice",      ""},
    {"VoiceMenu", "VoiceEffect",         "EFFECT",     "Cmd+1"},
    {"VoiceMenu", "VoiceReverb",         "REVERB",     "Cmd+2"},
    {"VoiceMenu", "UntitledSeparator9",  "-",          ""},
    {"VoiceMenu", "VoiceOSC1",           "OSC 1",      "Cmd+3"},
    {"VoiceMenu", "VoiceOSC2",           "OSC 2",      "Cmd+4"},
    {"VoiceMenu", "VoiceSUB",            "SUB",        "Cmd+5"},
    {"VoiceMenu", "VoiceNoise",          "NOISE",      "Cmd+6"},
    {"VoiceMenu", "UntitledSeparator18", "-",          ""},
    {"VoiceMenu", "VoiceBANDPASS",       "BANDPASS",   "Cmd+7"},
    {"VoiceMenu", "UntitledSeparator20", "-",          ""},
    {"VoiceMenu", "VoiceUnison",         "UNISON",     "Cmd+8"},
    {"VoiceMenu", "VoicePortamento",     "PORTAMENTO", "Cmd+9"},
};

// The prefix of a row's name does not tell its menu: the two rows for copying and pasting a
// sequencer begin with Edit, yet their first field puts them here. Clock Divide alone carries a
// fifth value, 1, in the place where the About row passes MenuRow::kNoIndex.
inline constexpr MenuRow kSequencer[] = {
    {"",              "SequencerMenu",            "Sequencer",        ""},
    {"SequencerMenu", "SequencerShowSequencer",   "Show Sequencer",   "F9"},
    {"SequencerMenu", "UntitledSeparator15",      "-",                ""},
    {"SequencerMenu", "SequencerSequencerPlay",   "Sequencer Play",   "F3"},
    {"SequencerMenu", "SequencerSequencerRecord", "Sequencer Record", "Cmd+Shift+F3"},
    {"SequencerMenu", "UntitledSeparator17",      "-",                ""},
    {"SequencerMenu", "SequencerClockDivide",     "Clock Divide",     "Cmd+F5", 1},
    {"SequencerMenu", "UntitledSeparator19",      "-",                ""},
    {"SequencerMenu", "EditCopySequencer",        "Copy Sequencer",   ""},
    {"SequencerMenu", "EditPasteSequencer",       "Paste Sequencer",  ""},
    {"SequencerMenu", "UntitledSeparator10",      "-",                ""},
    {"SequencerMenu", "SequencerArpOnOff",        "Arp On/Off",       "F4"},
    {"SequencerMenu", "SequencerArpRelatch",      "Arp Relatch",      "Cmd+F6"},
    {"SequencerMenu", "SequencerArpOctave",       "Arp Octave",       "Cmd+F7"},
    {"SequencerMenu", "SequencerArpRepeat",       "Arp Repeat",       "Cmd+F8"},
    {"SequencerMenu", "SequencerArpMode",         "Arp Mode",         "Cmd+F9"},
};

// The two shortcuts share the letter A and differ only in their modifiers.
inline constexpr MenuRow kSnapShots[] = {
    {"",             "SnapShotMenu",          "Snap Shots",      ""},
    {"SnapShotMenu", "SnapShotAddSnapshot",   "Add Snapshot",    "Cmd+A"},
    {"SnapShotMenu", "SnapShotViewSnapShots", "View Snap Shots", "Cmd+Shift+Option+A"},
};

// The Sound Generators menu's first entry; the full bar adds the morpher and the patch maker.
inline constexpr MenuRow kSoundGeneratorsTop[] = {
    {"",                    "SoundGeneratorsMenu",    "Sound Generators", ""},
    {"SoundGeneratorsMenu", "OptionsProgramGenetics", "Program Genetics", "Cmd+Shift+G"},
};

// Neither entry has a shortcut, and both names begin with File although their first field is
// TemplatesMenu.
inline constexpr MenuRow kTemplates[] = {
    {"",              "TemplatesMenu",          "Templates",           ""},
    {"TemplatesMenu", "FileSequencerTemplates", "Sequencer Templates", ""},
    {"TemplatesMenu", "FileFilterTemplates",    "Filter Templates",    ""},
};

// The About row spells out every field up to the last because its item kind stands at the end, and
// an aggregate's values are given by position.
inline constexpr MenuRow kHelp[] = {
    {"",         "HelpMenu",           "Help",             ""},
    {"HelpMenu", "AppleAbout",         "About",            "", MenuRow::kNoIndex, 1, nullptr, MenuRow::Caption::Fixed, MenuItem::Kind::Apple},
    {"HelpMenu", "HelpHelpOnLine",     "User Guide",       ""},
    {"HelpMenu", "HelpEditorHomePage", "Editor Home Page", ""},
};

// A bar's table from its menus' tables, in the order given.
inline std::vector<MenuRow> join(std::initializer_list<std::span<const MenuRow>> parts)
{
    // The result owns copies of the rows, so changing it leaves the shared tables untouched. An
    // empty list of parts gives an empty table.
    std::vector<MenuRow> rows;
    // A span is only a pointer and a length, so taking it by value copies no rows. The rows are
    // appended as they stand, with no check for repeats: joining kSnapShots and kTemplates gives
    // six rows, with SnapShotMenu at index 0 and TemplatesMenu at index 3, and a table passed
    // twice would appear twice.
    for (std::span<const MenuRow> part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

} // namespace MainMenuRows
