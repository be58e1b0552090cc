/*
 * Builds a small bar, File with Exit and Sequencer with play, record and arpeggiator entries, from
 * a constexpr table and returns the same object each time. The rows carry no Index, so a chosen
 * item reaches its handler with 0.
 */
#include "menus/Menu_Generic.h"

namespace Menu_Generic {

namespace {

// parent           name                        caption             shortcut
constexpr MenuRow kGenericRows[] = {
    {"",              "FileMenu",                 "&File",            ""},
    {"FileMenu",      "FileExit",                 "Exit",             "Esc"},
    {"",              "SequencerMenu",            "Sequencer",        ""},
    {"SequencerMenu", "SequencerSequencerPlay",   "Sequencer Play",   "F3"},
    {"SequencerMenu", "SequencerSequencerRecord", "Sequencer Record", "Cmd+Shift+F3"},
    {"SequencerMenu", "UntitledSeparator",        "-",                ""},
    {"SequencerMenu", "SequencerArpOnOff",        "Arp On/Off",       "F4"},
};

} // namespace

MenuBar &Menu_Generic()
{
    static MenuBar bar(QStringLiteral("Menu_Generic"), kGenericRows);
    return bar;
}

} // namespace Menu_Generic
