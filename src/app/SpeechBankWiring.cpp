/*
 * Fills the speech bank view's hooks and adds a redraw behind two shared hooks, the library change
 * and the program bank update. Each wrapper first runs the handler it found, then redraws the view
 * if shownView() yields one. A plain assignment to either shared hook after connect() would drop
 * that redraw.
 */
#include "SpeechBankWiring.h"

#include "banks/ui/P_BANKHooks.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "library/NewLibrary_Module.h"
#include "mainwindow/EditX.h"
#include "mainwindow/ModPop.h"
#include "speech/ui/VBANK_class.h"
#include "sysex/SysexHooks.h"

#include <QDesktopServices>
#include <QUrl>

namespace SpeechBankWiring {

namespace {

// The bank view while speech mode shows it: refreshes from outside touch it only then.
VBANK_class *shownView()
{
    if (!Services::speechOn())
        return nullptr;
    EditX::Window *w = EditX::instance();
    return w ? w->madeV_BANK() : nullptr;
}

} // namespace

void connect()
{
    VBANK_class::Hooks &h = VBANK_class::hooks();
    h.editorsListMenu = [](const QString &name) { ModPop::EditorsListMenu(name); };
    // The browser's hook is looked up at each call, so it may be set after connect() has run.
    h.setBrowserCategoryCaption = [](qint64 cat, const QString &name) {
        if (P_BANK::hooks().setBrowserCategoryCaption)
            P_BANK::hooks().setBrowserCategoryCaption(cat, name);
    };
    h.openUserGuide = [] { QDesktopServices::openUrl(QUrl(P_BANK::userGuideUrl())); };
    h.viewMode = [](int mode) {
        if (P_BANK::hooks().viewMode)
            P_BANK::hooks().viewMode(mode);
        if (VBANK_class *v = shownView()) {
            v->PrgGrid()->setRowHeight(int(NewLibrary_Module::RowsHeight));
            v->LibGrid()->setRowHeight(int(NewLibrary_Module::RowsHeight));
            v->DISPLAY_BANK();
            v->DISPLAY_CATS();
        }
    };
    // The present handler is copied before the hook is replaced. A second connect() would wrap
    // this wrapper and redraw twice.
    auto changed = LibraryHooks::libraryChanged;
    LibraryHooks::libraryChanged = [changed] {
        if (changed)
            changed();
        if (VBANK_class *v = shownView())
            v->DISPLAY_CATS();
    };
    auto update = Services::updateProgramBanks;
    Services::updateProgramBanks = [update](int bank) {
        if (update)
            update(bank);
        // An update of bank 5 while Cur_SBn is 3 redraws nothing here.
        if (VBANK_class *v = shownView(); v && bank == Program_Module::Cur_SBn)
            v->DISPLAY_BANK();
    };
}

} // namespace SpeechBankWiring
