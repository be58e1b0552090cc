/*
 * Builds a two-row bar on the first call and returns that same object on later calls.
 */
#include "menus/MenuBarApp.h"

namespace MenuBarApp {

namespace {

constexpr MenuRow kAppRows[] = {
    {"",         "EditMenu",  "Edit",  ""},
    {"EditMenu", "VoiceMenu", "Voice", ""},
};

} // namespace

MenuBar &MenuBarApp()
{
    static MenuBar bar(QStringLiteral("MenuBarApp"), kAppRows);
    return bar;
}

} // namespace MenuBarApp
