/*
 * Defines the panel's callbacks and fills in their defaults during static initialisation.
 */
#include "editor/PanelHooks.h"

namespace PanelHooks {

std::function<bool()> bankPanelDimmed;
std::function<void(bool)> setBankPanelDimmer;
std::function<void(int)> setParamBarScroll;
std::function<void(const QString &)> editorsListMenu;
std::function<void(int, int, int)> accessPRO;
std::function<void(qint64, qint64, bool)> selectBankProgram;

void resetToDefaults()
{
    // Set by the bank list panel's wiring; empty until then.
    bankPanelDimmed = nullptr;
    setBankPanelDimmer = nullptr;
    setParamBarScroll = [](int) {};
    editorsListMenu = [](const QString &) {};
    accessPRO = [](int, int, int) {};
    selectBankProgram = [](qint64, qint64, bool) {};
}

namespace {
// Stands below the hooks because statics in one file initialise in order of definition; placed
// above, its defaults could be overwritten by their constructors.
const bool g_defaults = (resetToDefaults(), true);
} // namespace

} // namespace PanelHooks
