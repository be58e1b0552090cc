#include "BanksWiring.h"

#include "banks/ui/P_BANK.h"
#include "banks/ui/PRBK_cont.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "editor/PanelHooks.h"
#include "editor/VoicesCont.h"
#include "library/LibraryHooks.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "sysex/SysexHooks.h"

namespace BanksWiring {

namespace {

// Window-access command of the bank manager ("RIR-5 Bank Manager/Librarian", LIBRARIAN).
constexpr int kCmdBankManager = 501;

// The bank manager while it has been opened and speech mode is off: the refreshes from
// outside keep a hidden window up to date and never create one.
P_BANK::Window *openWindow()
{
    if (!P_BANK::Win_Lib_prg || Services::speechOn())
        return nullptr;
    return P_BANK::instance();
}

} // namespace

void connect()
{
    // The editor container's browser pane is the bank browser.
    VoicesCont::hooks().makeBrowser = [](QWidget *container) { return new PRBK_cont(container); };
    VoicesCont::hooks().setBrowserBounds = [](QWidget *browser, int l, int t, int w, int h) {
        if (auto *prx = qobject_cast<PRBK_cont *>(browser))
            prx->set_PrxBounds(l, t, w, h);
    };
    // Each hook keeps what earlier wiring put there and adds the bank manager's part.
    auto access = PanelHooks::accessPRO;
    PanelHooks::accessPRO = [access](int code, int a, int b) {
        if (code != kCmdBankManager) {
            if (access)
                access(code, a, b);
            return;
        }
        if (!Services::speechOn())
            P_BANK::P_BANK().ShowMe();
    };
    auto changed = LibraryHooks::libraryChanged;
    LibraryHooks::libraryChanged = [changed] {
        if (changed)
            changed();
        if (P_BANK::Window *w = openWindow())
            w->DISPLAY_CATS();
    };
    auto update = SysexHooks::updateProgramBanks;
    SysexHooks::updateProgramBanks = [update](int bank) {
        if (update)
            update(bank);
        if (P_BANK::Window *w = openWindow(); w && bank == Program_Module::Cur_SBn)
            w->PrgGrid()->RefreshMe();
    };
}

} // namespace BanksWiring
