/*
 * Builds a bar with a single File menu of two commands from its row table, once, and hands out
 * that one instance afterwards.
 */
#include "menus/Menu_Glob.h"

namespace Menu_Glob {

namespace {

constexpr MenuRow kGlobRows[] = {
    {"",         "FileMenu",                     "&File",                  ""},
    {"FileMenu", "FileRIR5BankManagerLibrarian", "Bank Manager/Librarian", "Cmd+B"},
    {"FileMenu", "FileExitGlobals",              "Exit Globals",           "Cmd+W"},
};

} // namespace

MenuBar &Menu_Glob()
{
    static MenuBar bar(QStringLiteral("Menu_Glob"), kGlobRows);
    return bar;
}

} // namespace Menu_Glob
