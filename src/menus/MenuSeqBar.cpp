/*
 * Declares a bar of three menus as one table and builds it the first time the accessor is called.
 * Each row with an empty parent opens a menu, and the rows below name that menu as their parent,
 * so a menu's row has to come before its items. The five tracks are single rows and not an item
 * array: each has a name of its own and no Index, and a lookup by name alone finds it. The Quit
 * row names its kind and so becomes a QuitMenuItem.
 */
#include "menus/MenuSeqBar.h"

namespace MenuSeqBar {

namespace {

using K = MenuItem::Kind;
using C = MenuRow::Caption;

// parent           name                          caption                     shortcut  index             count later    style     kind
constexpr MenuRow kSeqBarRows[] = {
    {"",              "FileMenu",                   "&File",                    ""},
    {"FileMenu",      "FileQuit",                   "&Quit",                    "Cmd+Q",  MenuRow::kNoIndex, 1,   nullptr, C::Fixed, K::Quit},
    {"",              "MIDIMenu",                   "MIDI",                     ""},
    {"MIDIMenu",      "MIDIMIDISetup",              "MIDI Setup",               "Cmd+M"},
    {"MIDIMenu",      "MIDIGlobalSettings",         "Global Settings",          "Cmd+G"},
    {"MIDIMenu",      "UntitledSeparator",          "-",                        ""},
    {"MIDIMenu",      "MIDIReceiveCurrentProgram",  "Receive Current Program",  "Cmd+R"},
    {"MIDIMenu",      "MIDITransmitCurrentProgram", "Transmit Current Program", "Cmd+T"},
    {"MIDIMenu",      "UntitledSeparator0",         "-",                        ""},
    {"MIDIMenu",      "MIDIWriteProgram",           "Write Program",            "Cmd+W"},
    {"",              "SequencerMenu",              "Sequencer",                ""},
    {"SequencerMenu", "SequencerSequencerPlay",     "Sequencer Play",           "F3"},
    {"SequencerMenu", "SequencerSequencerRecord",   "Sequencer Record",         "Shift+F3"},
    {"SequencerMenu", "UntitledSeparator1",         "-",                        ""},
    {"SequencerMenu", "SequencerSelectTrack1",      "Select Track 1",           "1"},
    {"SequencerMenu", "SequencerSelectTrack2",      "Select Track 2",           "2"},
    {"SequencerMenu", "SequencerSelectTrack3",      "Select Track 3",           "3"},
    {"SequencerMenu", "SequencerSelectTrack4",      "Select Track 4",           "4"},
    {"SequencerMenu", "SequencerSelectTrack5",      "Select Track 5",           "5"},
    {"SequencerMenu", "UntitledSeparator2",         "-",                        ""},
    {"SequencerMenu", "SequencerScrollLeft",        "Scroll Left",              "["},
    {"SequencerMenu", "SequencerScrollRight",       "Scroll Right",             "]"},
    {"SequencerMenu", "SequencerScrollUp",          "Scroll Up",                "-"},
    {"SequencerMenu", "SequencerScrollDown",        "Scroll Down",              "="},
};

} // namespace

MenuBar &MenuSeqBar()
{
    // A separator is known by its caption and not by its shortcut, so "Scroll Up" with the key "-"
    // remains a command.
    static MenuBar bar(QStringLiteral("MenuSeqBar"), kSeqBarRows);
    // Callers share this one object: a caption or check mark set through one reference shows in
    // all of them.
    return bar;
}

} // namespace MenuSeqBar
