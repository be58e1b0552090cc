#include "mainwindow/ModPop.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "midi/MIDI_Module.h"
#include "sysex/File_Manager.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZZZZZ.h"

namespace ModPop {

namespace {

constexpr int kRequestEditBuffer = 6;
const QString kEditNotSent = QStringLiteral(
    "The program was not sent: the MIDI output did not take it (the RIR-5 is OFF-LINE or no MIDI output is "
    "open). Check the MIDI connection and try again.");

// A program sent at the user's word that did not leave: said once its notice comes, with what
// kept it back when the MIDI layer knows.
void tellEditNotSent(bool left, const QString &cause)
{
    if (left)
        return;
    ZZZZZ::Notice(cause.isEmpty() ? kEditNotSent
                                  : QStringLiteral("The program was not sent: %1.").arg(cause));
}

void tellRequestNotSent(bool left, const QString &cause)
{
    if (left)
        return;
    ZZZZZ::Notice(QStringLiteral("The RIR-5 was not asked for its program: %1.")
                      .arg(cause.isEmpty() ? QStringLiteral("the MIDI output did not send the request") : cause));
}

// Runs the hook, or says that the window cannot be opened here (an unwired test window).
void run(const std::function<void()> &hook, const char *what)
{
    if (hook)
        hook();
    else
        ZZZZZ::Notice(QLatin1String(what) + QStringLiteral(" is not available."));
}

bool speechOn()
{
    return Services::speechOn && Services::speechOn();
}

} // namespace

Hooks &hooks()
{
    static Hooks h;
    return h;
}

void resetHooks()
{
    hooks() = Hooks();
}

void EditorsListMenu(const QString &name)
{
    using P3_FunctionsModule::OrganizeEdit;
    if (name == QLatin1String("Receive"))
        ZUV_MIDI_Module::Dump_Request(kRequestEditBuffer, 0, 0, tellRequestNotSent);
    else if (name == QLatin1String("Send")) {
        // Shown again first, so that a display out of step with the program is mended. Handed
        // over without waiting for the wire; a failure is said when the output tells it.
        ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, true, tellEditNotSent);
    }
    else if (name == QLatin1String("Snap"))
        AccessPRO(kAddSnapshot, 0, 0);
    else if (name == QLatin1String("Write"))
        ZUV_MIDI_Module::req_DUMP_toWRITE();
    else if (name == QLatin1String("Layer A")) {
        if (Services::showMainWindow)
            Services::showMainWindow();
    } else if (name == QLatin1String("Controls"))
        return;
    else if (name == QLatin1String("Global"))
        OrganizeEdit(P3_FunctionsModule::kTypeGlobals);
    else if (name == QLatin1String("Piano"))
        run(hooks().showPiano, "The V-Piano window");
    else if (name == QLatin1String("Pad")) {
        if (hooks().showPad)
            hooks().showPad();
    }
    else if (name == QLatin1String("MIDI"))
        MIDI_Module::Show_MIDI_Setup();
    else if (name == QLatin1String("Save All"))
        File_Manager::App_Save_ALL_UserData();
    else if (name == QLatin1String("Load All"))
        File_Manager::App_Load_ALL_UserData();
    else if (name == QLatin1String("Morpher"))
        AccessPRO(kMorpher, 0, 0);
    else if (name == QLatin1String("Genetics"))
        AccessPRO(kGenerator, 0, 0);
    else if (name == QLatin1String("Banks"))
        OrganizeEdit(P3_FunctionsModule::kTypeBanks);
}

void AccessPRO(int code, int, int)
{
    switch (code) {
    case kBankManager:
        // In speech mode the speech bank view stands in for the window.
        if (!speechOn())
            run(hooks().showBankManager, "The Program Bank Manager window");
        break;
    case kGenerator:
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGenerator);
        break;
    case kMorpher:
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeMorpher);
        break;
    case kSnapshots:
        run(hooks().showSnapshots, "The Snapshots window");
        break;
    case kPhantomBanks:
        run(hooks().showPhantomBanks, "The Phantom Banks window");
        break;
    case kAddSnapshot:
        run(hooks().addSnapshot, "The snapshot store");
        break;
    default:
        break;
    }
}

} // namespace ModPop
