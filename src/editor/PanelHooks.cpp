#include "editor/PanelHooks.h"

namespace PanelHooks {

std::function<bool()> bankPanelDimmed;
std::function<void(bool)> setBankPanelDimmer;
std::function<void(int)> organizeEdit;
std::function<void()> hideEnvelopes;
std::function<void(int, const QRect &)> placeEnvelope;
std::function<void(int)> setParamBarScroll;
std::function<void(int)> setEditFrameScroll;
std::function<void(int)> setEditFrameRange;
std::function<QSize()> editPaneSize;
std::function<void()> showEditArea;
std::function<int()> programDisplayWidth;
std::function<void(int, int)> placeProgramDisplay;
std::function<void()> focusMainWindow;
std::function<void(const QString &)> editorsListMenu;
std::function<void(int, int, int)> accessPRO;
std::function<void()> showSequencer;
std::function<void()> lastChanged;
std::function<void(qint64, qint64, bool)> selectBankProgram;

void resetToDefaults()
{
    // Set by the bank list panel's wiring; empty until then.
    bankPanelDimmed = nullptr;
    setBankPanelDimmer = nullptr;
    organizeEdit = [](int) {};
    hideEnvelopes = [] {};
    placeEnvelope = [](int, const QRect &) {};
    setParamBarScroll = [](int) {};
    setEditFrameScroll = [](int) {};
    setEditFrameRange = [](int) {};
    editPaneSize = [] { return QSize(); };
    showEditArea = [] {};
    programDisplayWidth = [] { return 0; };
    placeProgramDisplay = [](int, int) {};
    focusMainWindow = [] {};
    editorsListMenu = [](const QString &) {};
    accessPRO = [](int, int, int) {};
    showSequencer = [] {};
    lastChanged = [] {};
    selectBankProgram = [](qint64, qint64, bool) {};
}

namespace {
const bool g_defaults = (resetToDefaults(), true);
} // namespace

} // namespace PanelHooks
