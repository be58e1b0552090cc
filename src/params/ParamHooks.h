#pragma once
// The calls the catalogue makes into folders that come after it (change dispatch, MIDI receiver,
// program resources, the editor's LFO section). Each is a do-nothing default until the
// application wires it at start-up.
#include <QByteArray>
#include <QtGlobal>
#include <functional>

namespace ParamHooks {

// ModuleNew::SendParamChange(callType, parameter, displayKind, nrpn, value, flag): a control's
// value leaves through here when it is set with sending.
extern std::function<void(qint64, qint64, qint64, qint64, qint64, bool)> sendParamChange;

// A panel function control set with act = true: (code, value). The MIDI side sends the volume
// (9998), the sequencer play (7777) or record (8888) state.
extern std::function<void(qint64, qint64)> otherControlAct;

// Sets the NRPN receiver's pending parameter bytes (MIDI_Module::PAR_MSB / PAR_LSB) to 255.
extern std::function<void()> resetNrpnReceiver;

// The whole content of the blank program resource "Basic ProgramRir5.rir5_prog".
extern std::function<QByteArray()> blankProgramResource;

// The value of parameter n in the edit program (two-byte values joined), used to show the
// rebuilt LFO rows again after a model switch. The default answers 0.
extern std::function<qint64(qint64)> editProgramValue;

// Lays out and redraws the editor's LFO section (section 12) at the current zoom.
extern std::function<void()> relayoutLfoSection;

} // namespace ParamHooks
