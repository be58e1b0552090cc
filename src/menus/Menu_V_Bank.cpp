#include "menus/Menu_V_Bank.h"

#include "menus/Menu_Bank.h"

#include <cstring>
#include <vector>

namespace Menu_V_Bank {

namespace {

// The bank manager's rows this bar leaves out (the View menu goes with its title).
constexpr const char *kLeftOut[] = {
    "File_LoadFactoryPresets", "UntitledSeparator0", "File_ProgramBanks", "Librarian_EditProgramFromLib",
    "Generator_Morpher",       "ViewMenu",           "Options_Piano",     "Options_XYPad",
};

// Rows that keep their name but take another caption here.
struct Recaption
{
    const char *name;
    const char *text;
};
constexpr Recaption kRecaptions[] = {
    {"Bank_EditProgramFromBank", "Edit Program"},
};

bool leftOut(const MenuRow &row)
{
    for (const char *name : kLeftOut) {
        if (std::strcmp(row.name, name) == 0 || std::strcmp(row.parent, name) == 0)
            return true;
    }
    return false;
}

std::vector<MenuRow> speechRows()
{
    std::vector<MenuRow> out;
    for (MenuRow row : Menu_Bank::rows()) {
        if (leftOut(row))
            continue;
        for (const Recaption &r : kRecaptions) {
            if (std::strcmp(row.name, r.name) == 0)
                row.text = r.text;
        }
        out.push_back(row);
    }
    return out;
}

} // namespace

MenuBar &Menu_V_Bank()
{
    static MenuBar bar(QStringLiteral("Menu_V_Bank"), speechRows());
    return bar;
}

} // namespace Menu_V_Bank
