#pragma once
// The panel's dispatch routines: the one road by which a parameter change made in the editor
// reaches the edit program and the instrument, and the command codes of the panel's buttons.
#include <QtGlobal>
#include <functional>

namespace ModuleNew {

// Call types of SendParamChange.
inline constexpr qint64 CallValue = 1;  // the value argument is the new value
inline constexpr qint64 CallPopup = 99; // the value is asked from the parameter's value pop-up

// Section of the parameter last stored into the edit program (the "CHANGED" command shows it).
extern qint64 CurParNo;
// Width left for the editor between the side panels (written by the window layout).
extern qint64 EditWidth;
extern qint64 Updating;

// Stores a parameter value into the edit program and, unless received data is being applied
// (Declarations::GONOT), sends it as NRPN `nrpn`. With call type 99 the value is first chosen
// in the value pop-up of `displayKind`; a dismissed pop-up changes nothing. A value is always
// clamped to the parameter's range before it is stored and sent. `flag` is not used.
void SendParamChange(qint64 callType, qint64 number, qint64 displayKind, qint64 nrpn, qint64 value,
                     bool flag);

// Runs the editor command of a panel button's command code; unknown codes do nothing.
void SendCommandMessage(qint64 index, qint64 code, qint64 a, qint64 b);
// Change notices of the status line: nothing is done with them.
void SendChangeMessage(qint64 index, qint64 code, qint64 x, qint64 y);

// The value pop-up of a display kind (Ror_2_Module::Menu_Parameter(kind, xOffset, yOffset)):
// the chosen value, or -1 when dismissed. Replaceable so tests can choose an entry; the default
// shows the catalogue's pop-up at the mouse position.
using ValuePopup = std::function<qint64(qint64 displayKind, qint64 xOffset, qint64 yOffset)>;
void setValuePopup(ValuePopup popup);
qint64 runValuePopup(qint64 displayKind, qint64 xOffset, qint64 yOffset);

} // namespace ModuleNew
