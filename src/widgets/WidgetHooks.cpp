#include "widgets/WidgetHooks.h"

namespace WidgetHooks {

std::function<void(int, int, int, int)> SendCommandMessage = [](int, int, int, int) {};
std::function<void(int)> ArrangeEdit = [](int) {};
std::function<int(int)> GroupMap = [](int n) { return n; };
std::function<QString(int)> SectionName = [](int) { return QString(); };
std::function<void(float)> ScaleVoice = [](float) {};
std::function<int()> SeqPlayState = [] { return 0; };
std::function<int()> SeqRecState = [] { return 0; };

} // namespace WidgetHooks
