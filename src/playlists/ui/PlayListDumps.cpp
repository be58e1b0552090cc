/*
 * Connects the play-list hooks to the model and the panel: one loads the dumped list, the other
 * redraws.
 */
#include "playlists/ui/PlayListDumps.h"

#include "playlists/PlayList_Class.h"
#include "playlists/ui/PlayListCont.h"
#include "sysex/SysexHooks.h"

namespace PlayListDumps {

void install(const std::function<PlayListCont *()> &panel)
{
    SysexHooks::playListData = [](int list, const QByteArray &payload) {
        Ror_2_Module::PLAY_LIST(list).Load_Dump(list, payload);
    };
    // The finder is copied and asked at each redraw, so a panel created or closed later is handled
    // as it then stands.
    SysexHooks::displayPlayList = [panel] {
        if (PlayListCont *p = panel ? panel() : nullptr)
            p->DisplayList();
    };
}

} // namespace PlayListDumps
