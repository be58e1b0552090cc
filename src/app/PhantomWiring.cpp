#include "PhantomWiring.h"

#include "core/Services.h"
#include "editor/ModuleNew.h"
#include "phantom/FileH.h"
#include "phantom/PhantomHooks.h"
#include "sysex/SysexHooks.h"

namespace PhantomWiring {

namespace {
// The panel command that shows the program editor in its first arrangement.
constexpr qint64 kCmdProgramEditor = 1000;
} // namespace

void connect()
{
    Services::makePhantomBanks = [] { FileH::makePhC(); };
    Services::savePhantomBanks = [] {
        PhantomClass &phc = FileH::PhC();
        return phc.PreSave_PHANTOM(phc.Path_PhantomData());
    };
    SysexHooks::addToPhantom = [](const QString &name, int category) {
        FileH::PhC().EXE_AddCurrentProg(name, category, true);
    };
    PhantomHooks::showProgramEditor = [] {
        ModuleNew::SendCommandMessage(0, kCmdProgramEditor, 0, 0);
        Services::showMainWindow();
    };
}

} // namespace PhantomWiring
