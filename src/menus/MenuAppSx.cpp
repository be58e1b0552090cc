#include "menus/MenuAppSx.h"

namespace MenuAppSx {

namespace {

// parent      name        caption  shortcut  index              count  later    caption style              kind
constexpr MenuRow kRows[] = {
    {"",         "FileMenu", "&File", ""},
    {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", MenuRow::kNoIndex, 1,     nullptr, MenuRow::Caption::Fixed, MenuItem::Kind::Quit},
};

} // namespace

MenuBar &MenuAppSx()
{
    static MenuBar bar(QStringLiteral("MenuAppSx"), kRows);
    return bar;
}

} // namespace MenuAppSx
