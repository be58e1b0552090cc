/*
 * Defines the replaceable calls to the layers above and gives each a default. resetAll installs
 * the defaults during static initialization, after the hooks defined above it, so calling one
 * before it is wired does not hit an empty std::function, which would throw.
 */
#include "phantom/PhantomHooks.h"

#include "core/Services.h"

namespace PhantomHooks {

std::function<int(const QList<MenuItem> &, int, int)> popMenu;
std::function<void(QVL_PROGRAM &)> renameProgram;
std::function<void()> showProgramEditor;
std::function<void(int, const std::array<QVL_PROGRAM, 16> &)> dumpBankToBank;

void resetAll()
{
    popMenu = [](const QList<MenuItem> &, int, int) { return 0; };
    renameProgram = [](QVL_PROGRAM &) {};
    showProgramEditor = [] { Services::showMainWindow(); };
    dumpBankToBank = [](int, const std::array<QVL_PROGRAM, 16> &) {};
}

namespace {
const bool g_installed = [] {
    resetAll();
    return true;
}();
} // namespace

} // namespace PhantomHooks
