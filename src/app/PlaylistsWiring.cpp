#include "PlaylistsWiring.h"

#include "banks/ui/CatBankCont.h"
#include "banks/ui/PRBK_cont.h"
#include "editor/VoicesCont.h"
#include "mainwindow/EditX.h"
#include "mainwindow/ModPop.h"
#include "playlists/ui/BankPreview.h"
#include "playlists/ui/PlayListDumps.h"

namespace PlaylistsWiring {

namespace {

// The panel inside the main window's bank browser, when the window exists.
PlayListCont *browserPanel()
{
    EditX::Window *w = EditX::instance();
    if (!w || !w->VOC())
        return nullptr;
    auto *browser = qobject_cast<PRBK_cont *>(w->VOC()->PRX());
    return browser && browser->CatBank() ? browser->CatBank()->PlayListC() : nullptr;
}

} // namespace

void connect()
{
    PlayListDumps::install(&browserPanel);
    ModPop::hooks().showBankNames = [] { BankPreview::open(); };
}

} // namespace PlaylistsWiring
