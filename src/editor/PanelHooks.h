#pragma once
// What the drawn front panel asks of windows and modules that are built elsewhere (the main
// window's containers and bars, the bank panel, the command module, the library's program
// selection). Each is a std::function the application wires at start; the defaults do nothing.
// What lies below the panel (MIDI out, the parameter pop-up) it calls directly.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace PanelHooks {

// ---- arrangement of the editor (Group_Module::ArrangeEdit) ----
// Bank_Module::DIMMER_PRX and Bank_Module::set_PRX_DIMMER (empty until the bank list panel is
// wired; callers then skip the dimming).
extern std::function<bool()> bankPanelDimmed;
extern std::function<void(bool dim)> setBankPanelDimmer;
// P3_FunctionsModule::OrganizeEdit(type): the work area shows the program editor for type 2.
extern std::function<void(int type)> organizeEdit;
// Hides both envelope graphs of the edit area.
extern std::function<void()> hideEnvelopes;
// Envelope graph 0 (A) or 1 (B): setBounds, show, then SetEnvelopes_A / SetEnvelopes_B.
extern std::function<void(int graph, const QRect &bounds)> placeEnvelope;
// The section scroll bars, each SetPosition(position, false): the parameter bar's
// (ParBar::HorScr of the top frame), then the edit frame's (ScrollCont::HorEScr).
extern std::function<void(int position)> setParamBarScroll;
extern std::function<void(int position)> setEditFrameScroll;
// The last position the edit frame's section bar offers (it grows where the pane is too narrow
// for the stops to reach every part of the panel).
extern std::function<void(int lastPosition)> setEditFrameRange;
// The size of the pane the panel is shown in, in screen pixels; an empty size when there is
// none (the arrangement then uses the stops as they stand).
extern std::function<QSize()> editPaneSize;
// Shows the edit area when it is hidden, then redraws the left side panel.
extern std::function<void()> showEditArea;
// The program display (OLED) of the edit area: its width, and hide-move-show to (left, top).
extern std::function<int()> programDisplayWidth;
extern std::function<void(int left, int top)> placeProgramDisplay;
// Gives the main window the keyboard focus.
extern std::function<void()> focusMainWindow;

// ---- command dispatch (ModuleNew::SendCommandMessage) ----
extern std::function<void(const QString &name)> editorsListMenu; // ModPop::EditorsListMenu
extern std::function<void(int code, int a, int b)> accessPRO;    // ModPop::AccessPRO
extern std::function<void()> showSequencer;                      // P3_FunctionsModule::ShowSequencer
extern std::function<void()> lastChanged;                        // EditACon::LastChanged

// ---- panel function controls ----
// NewLibrary_Module::SelectBankProgram(bank, program, send): the library lives above the panel,
// so the application points this at it. Default: nothing.
extern std::function<void(qint64 bank, qint64 program, bool send)> selectBankProgram;

// Puts every hook back to its default (tests).
void resetToDefaults();

} // namespace PanelHooks
