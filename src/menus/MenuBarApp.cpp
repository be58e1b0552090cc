#include "menus/MenuBarApp.h"

namespace MenuBarApp {

namespace {

constexpr MenuRow kRows[] = {
    {"",         "EditMenu",  "Edit",  ""},
    {"EditMenu", "VoiceMenu", "Voice", ""},
};

} // namespace

MenuBar &MenuBarApp()
{
    static MenuBar bar(QStringLiteral("MenuBarApp"), kRows);
    return bar;
}

} // namespace MenuBarApp
