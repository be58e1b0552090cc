#include "BanksWiring.h"

#include "banks/Bank_ModuleExchange.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/P_BANK.h"
#include "banks/ui/PRBK_cont.h"
#include "core/Services.h"
#include "editor/PanelHooks.h"
#include "editor/VoicesCont.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankListViews.h"
#include "library/ui/CurtContainer.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "mainwindow/ModPop.h"
#include "sysex/SysexHooks.h"

#include <QTimer>

namespace BanksWiring {

namespace {

// Window-access command of the bank manager ("RIR-5 Bank Manager/Librarian", LIBRARIAN).
constexpr int kCmdBankManager = 501;

// The bank manager while it has been opened and speech mode is off: the refreshes from
// outside keep a hidden window up to date and never create one.
P_BANK::Window *openWindow()
{
    if (!NewLibrary_Module::Win_Lib_prg || Services::speechOn())
        return nullptr;
    return P_BANK::instance();
}

// The bank list panel of the main window's browser, when there is one.
BankLista_cont *bankPanel()
{
    return PRBK_cont::instance() ? PRBK_cont::instance()->BankHolder() : nullptr;
}

void dimBrowser(bool on)
{
    if (PRBK_cont *prx = PRBK_cont::instance())
        prx->setDimmed(on);
}

// The bank list panel: its grids for the library's services, its slot menu, its exchange timer,
// and the dimming of the browser for the editor's views and the curtain.
void connectBankPanel()
{
    BankListViews::hosts().bankGrid = [](int bank) -> List_Box_Class * {
        BankLista_cont *panel = bankPanel();
        return panel ? panel->PgGrid(bank) : nullptr;
    };
    BankLista_cont::hooks().progBankMenu = [](const QString &name, int bank, int program) {
        ModPop::ProgBankMenu(name, bank, program);
    };
    Bank_Module::armExchangeTimer() = [] {
        if (BankLista_cont *panel = bankPanel())
            panel->TimerEX()->start();
    };
    Bank_Module::set_PRX_DIMMER = &dimBrowser;
    PanelHooks::setBankPanelDimmer = &dimBrowser;
    PanelHooks::bankPanelDimmed = [] { return Bank_Module::DIMMER_PRX; };
}

} // namespace

void connect()
{
    connectBankPanel();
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
}

} // namespace BanksWiring
