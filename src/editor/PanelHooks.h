#pragma once
// What the drawn front panel asks of windows and modules that stand above it (the main window's
// bars and menus, the bank panel, the library's program selection). Each is a std::function the application wires at start; the defaults do nothing.
// What lies below the panel (MIDI out, the parameter pop-up) it calls directly.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace PanelHooks {

// ---- arrangement of the editor (Group_Module::ArrangeEdit) ----
// Bank_Module::DIMMER_PRX and Bank_Module::set_PRX_DIMMER (empty until the bank list panel is
// wired; callers then skip the dimming).
extern std::function<bool()> bankPanelDimmed;
extern std::function<void(bool dim)> setBankPanelDimmer;
// The parameter bar's section scroll bar (ParBar::HorScr of the top frame): SetPosition(position,
// false). The rest of the arrangement is the editor's own.
extern std::function<void(int position)> setParamBarScroll;

// ---- command dispatch (ModuleNew::SendCommandMessage) ----
extern std::function<void(const QString &name)> editorsListMenu; // ModPop::EditorsListMenu
extern std::function<void(int code, int a, int b)> accessPRO;    // ModPop::AccessPRO

// ---- panel function controls ----
// NewLibrary_Module::SelectBankProgram(bank, program, send): the library lives above the panel,
// so the application points this at it. Default: nothing.
extern std::function<void(qint64 bank, qint64 program, bool send)> selectBankProgram;

// Puts every hook back to its default (tests).
void resetToDefaults();

} // namespace PanelHooks
