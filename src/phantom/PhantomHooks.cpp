#include "phantom/PhantomHooks.h"

#include "core/Services.h"

namespace PhantomHooks {

std::function<int(const QList<MenuItem> &, int, int)> popMenu;
std::function<void(QVL_PROGRAM &)> renameProgram;
std::function<void()> showProgramEditor;

void resetAll()
{
    popMenu = [](const QList<MenuItem> &, int, int) { return 0; };
    renameProgram = [](QVL_PROGRAM &) {};
    showProgramEditor = [] { Services::showMainWindow(); };
}

namespace {
const bool g_installed = [] {
    resetAll();
    return true;
}();
} // namespace

} // namespace PhantomHooks
