#include "widgets/WidgetHooks.h"

#include "core/Declaration_Module.h"

namespace WidgetHooks {

std::function<void(int, int, int, int)> SendCommandMessage = [](int, int, int, int) {};
std::function<void(int)> ArrangeEdit = [](int) {};
std::function<int(int)> GroupMap = [](int n) { return n; };
std::function<QString(int)> SectionName = [](int) { return QString(); };
std::function<void(float)> ScaleVoice = [](float) {};
std::function<int()> SeqPlayState = [] { return 0; };
std::function<int()> SeqRecState = [] { return 0; };
std::function<int()> ClockDivider = [] { return Declaration_Module::EVL_EDIT.getClockDivider(); };
std::function<int()> SequencerLen = [] { return Declaration_Module::EVL_EDIT.SequencerLen(); };

} // namespace WidgetHooks
