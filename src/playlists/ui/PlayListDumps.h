#pragma once
// Takes every play-list dump into the four lists and redraws the panel that `panel` finds
// (null: only the lists change). Installed once by the application; tests give their own host.
#include <functional>

class PlayListCont;

namespace PlayListDumps {

void install(const std::function<PlayListCont *()> &panel);

} // namespace PlayListDumps
