/*
 * Finds the program lists through callbacks kept in one shared Hosts object; each lookup calls its
 * callback anew and stores no list pointer, so a host may answer differently from one call to the
 * next.
 */
#include "library/ui/BankListViews.h"

#include "core/Services.h"
#include "library/NewLibrary_Module.h"

namespace BankListViews {

namespace {
Hosts g_hosts;

// Calling an empty std::function throws, so an unregistered entry is answered with null.
template <typename T>
T *ask(const std::function<T *()> &f)
{
    return f ? f() : nullptr;
}
} // namespace

Hosts &hosts()
{
    return g_hosts;
}

// Empties the callbacks in place; references obtained from hosts() stay valid.
void reset()
{
    g_hosts = Hosts();
}

List_Box_Class *bankGrid(int bank)
{
    return g_hosts.bankGrid ? g_hosts.bankGrid(bank) : nullptr;
}

List_Box_Class *browserList() { return ask(g_hosts.browserList); }
ListBox_Prog_Class *bankManagerPrgGrid() { return ask(g_hosts.bankManagerPrgGrid); }
ListBox_ProgLib_Class *bankManagerLibGrid() { return ask(g_hosts.bankManagerLibGrid); }
ListBox_Prog_Class *speechPrgGrid() { return ask(g_hosts.speechPrgGrid); }
ListBox_ProgLib_Class *speechLibGrid() { return ask(g_hosts.speechLibGrid); }

bool browserVisible()
{
    return g_hosts.browserVisible && g_hosts.browserVisible();
}

bool bankManagerOpen()
{
    return NewLibrary_Module::Win_Lib_prg;
}

bool speechOn()
{
    return Services::speechOn && Services::speechOn();
}

} // namespace BankListViews
