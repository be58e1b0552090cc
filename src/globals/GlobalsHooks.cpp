/*
 * Holds the replaceable callbacks by which the globals model reaches its widgets, and gives each a
 * harmless default at start-up.
 */
#include "globals/GlobalsHooks.h"

#include "globals/VirMainContGesture.h"
#include "params/Global_Module.h"

namespace GlobalsHooks {

std::function<void(int, qint64)> showValue;
std::function<void()> displayMain;
std::function<qint64(int)> valueMenu;
std::function<void(int)> showMidiWindowChannel;

void resetAll()
{
    // Without a pane the control still takes the value.
    showValue = [](int index, qint64 value) {
        if (index >= 0 && index < int(Global_Module::GlobalSlots) && Global_Module::MprV[size_t(index)])
            VirMainContGesture::setValue(*Global_Module::MprV[size_t(index)], value, false);
    };
    displayMain = [] {};
    // -1 counts as nothing chosen, so SendGlobalChange stops there.
    valueMenu = [](int) { return qint64(-1); };
    showMidiWindowChannel = [](int) {};
}

namespace {
// Must stay below the four definitions: objects in one source file are initialised in order.
const bool initialised = (resetAll(), true);
}

} // namespace GlobalsHooks
