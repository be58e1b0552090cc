/*
 * Builds a one-menu bar from a table on the first call and returns the same bar afterwards. The
 * "FileMenu" row has to stay first, because the other rows look up their parent among the items
 * already appended.
 */
#include "menus/MenuPst.h"

namespace MenuPst {

namespace {

using K = MenuItem::Kind;

// parent      name                   caption                  shortcut  index              count  later    caption style              kind
constexpr MenuRow kPstRows[] = {
    {"",         "FileMenu",            "&File",                 ""},
    {"FileMenu", "FileLoadAllData",     "Load All DURO 5 Data",  ""},
    {"FileMenu", "FileLoadProgramBank", "Load Program Bank",     ""},
    {"FileMenu", "FileLoadSysexFile",   "Load Sysex File",       ""},
    {"FileMenu", "UntitledSeparator",   "-",                     ""},
    {"FileMenu", "FileQuit",            "&Quit",                 "Cmd+Q", MenuRow::kNoIndex, 1,   nullptr, MenuRow::Caption::Fixed, K::Quit},
};

} // namespace

MenuBar &MenuPst()
{
    // The constructor reads the table once, so later changes go through the items.
    static MenuBar bar(QStringLiteral("MenuPst"), kPstRows);
    return bar;
}

} // namespace MenuPst
