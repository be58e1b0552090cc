/*
 * Connects the global settings to the widgets by filling function hooks, so that the model and the
 * MIDI and SysEx layers can reach the screen without including it. install() sets the hooks once,
 * and the lambdas look up the pane or window at each call, so they can be set before either
 * exists. Values travel from the hooks to Glob_Con or Global_Module, while valueMenu brings a
 * choice back.
 */
#include "globals/ui/GlobalsUi.h"

#include "editor/P3_FunctionsModule.h"
#include "globals/GlobalStore.h"
#include "globals/GlobalsHooks.h"
#include "globals/ui/GlbWarning.h"
#include "globals/ui/Glob_Con.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/ui/MIDI_IO.h"
#include "params/Global_Module.h"
#include "sysex/SysexHooks.h"
#include "widgets/MChannelClass.h"
#include "widgets/PopupMenu.h"

#include <QCursor>

namespace Global_Module {

namespace {
constexpr qint64 MaxChoices = 65;
}

// Values are offered from 0 up to the first empty text, at most 0 to 64. A setting with texts for
// 0, 1 and 2 gets three entries, and a gap in the texts would hide all later values.
qint64 Main_Menu_Parameter(qint64 global, qint64 xOffset, qint64 /*third*/)
{
    QList<PopupEntry> entries;
    for (qint64 v = 0; v < MaxChoices; ++v) {
        const QString t = MainValDes(global, v);
        if (t.isEmpty())
            break;
        entries.append(PopupEntry{t, int(v), false});
    }
    const QPoint at = QCursor::pos() - QPoint(int(xOffset), 0);
    const int chosen = PopupMenu::show(entries, at);
    return chosen < 0 ? -1 : chosen;
}

} // namespace Global_Module

namespace GlobalsUi {

void install()
{
    GlobalsHooks::showValue = [](int index, qint64 value) {
        if (Glob_Con *pane = Glob_Con::instance())
            pane->Par_SetValue(index, value);
    };
    GlobalsHooks::displayMain = [] {
        if (Glob_Con *pane = Glob_Con::instance())
            pane->Display_Main();
    };
    GlobalsHooks::valueMenu = [](int global) { return Global_Module::Main_Menu_Parameter(global, 0, 0); };
    // The window is asked for only when it is flagged open and exists, so a channel change does
    // not reach for it otherwise.
    GlobalsHooks::showMidiWindowChannel = [](int value) {
        if (MIDI_Module::Win_MIDI_IO == 1 && MIDI_IO::exists())
            MIDI_IO::instance()->MChannel()->SetChannel(value);
    };
    SysexHooks::globalDump = [](const QByteArray &message) { Global_Module::Main_Dump(message); };
    // Without a pane the value is still stored, so settings received early are not lost.
    MidiHooks::mainParameter = [](int number, int value) {
        if (Glob_Con *pane = Glob_Con::instance())
            pane->MAIN_Parameter(number, value);
        else
            Global_Module::storeReceived(number, value);
    };
    MidiHooks::setMidiChan = [](int channel) { Global_Module::SetMidiChan(channel); };
    P3_FunctionsModule::hooks().showGlobalsNotice = [] {
        const auto &area = P3_FunctionsModule::workArea();
        GlbWarning::showModal(area.content ? area.content->window() : nullptr);
    };
}

} // namespace GlobalsUi
