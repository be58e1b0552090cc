#pragma once
// Calls the drawn controls make into folders that come after this one (command dispatch, editor
// layout, zoom, sequencer state). Each is a do-nothing default until the
// application wires it at start-up.
#include <QString>
#include <functional>

namespace WidgetHooks {

// ModuleNew::SendCommandMessage(index, command, a, b): a QvLBut whose CommandFlag is not 9999
// hands its control-array index and command number here when clicked.
extern std::function<void(int, int, int, int)> SendCommandMessage;

// ---- Editor bottom bar ----
// Group_Module::ArrangeEdit(position): lays the editor out for a section scroll position.
extern std::function<void(int)> ArrangeEdit;
// Group_Module::GroupMap(position): the layout position of a scroll position (default: itself).
extern std::function<int(int)> GroupMap;
// Group_Module::SectionName(group): the caption of a section scroll position (default: empty).
extern std::function<QString(int)> SectionName;
// EditX::EditX().VOC()->ScaleVoice(factor): applies the editor's zoom factor.
extern std::function<void(float)> ScaleVoice;

// ---- Step sequencer ----
// MIDI_Module::Value_SeqPlay / Value_SeqRec (default 0).
extern std::function<int()> SeqPlayState;
extern std::function<int()> SeqRecState;

} // namespace WidgetHooks
