// The main window's program, bank-transfer, window and help commands, through the editor's
// dispatchers (ModPop). A command whose window does not exist yet is left without a handler, so
// its item shows disabled.
#include "mainwindow/EditX.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/VoicesCont.h"
#include "mainwindow/MenuAnswers.h"
#include "mainwindow/ModPop.h"
#include "mainwindow/renwin.h"
#include "menus/ui/Menus.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "transfer/Transmit_Support.h"

#include <QDesktopServices>
#include <QUrl>

namespace EditX {

namespace {

// Program-slot actions (ModPop::ProgramListMenu).
constexpr int kCopySlot = 1;
// Copy and paste come in pairs: 1 and 4 act on a bank slot, 2 and 3 on the edit program.
constexpr int kCopyEdit = 2;
constexpr int kPasteEdit = 3;
constexpr int kPasteBank = 4;
constexpr int kRenameSlot = 9;
// The raw SysEx file kind of the file dispatcher, and its "bank loader" target.
constexpr int kRawSysex = 15;
constexpr int kToBankLoader = 98;

const QUrl kUserGuide(QStringLiteral("https://larkspire.app/guide"));
const QUrl kHomePage(QStringLiteral("https://larkspire.app/"));

// Registers `name` only when its window exists (the hook is wired).
void addIfWired(QObject *owner, const char *name, const std::function<void()> &hook, bool result,
                std::function<void()> action)
{
    // The hook is tested once, at registration; filling it in later does not add the handler. The
    // result is the handler's fixed answer, where false passes the choice on.
    if (hook)
        Menus::addHandler(owner, QLatin1String(name), answer(result, std::move(action)));
}

} // namespace

bool Window::inBankView() const
{
    // Any other mode of the container counts as not being the bank view, so the commands then turn
    // to the edit program.
    return m_voc->V_Mode() == VoicesCont::kBankView;
}

void Window::addProgramHandlers()
{
    using ModPop::ProgramListMenu;
    // The view and the current slot are read when the command is chosen, not when it is
    // registered. Copy, for example, sends action 1 with the current bank and program in the bank
    // view, and action 2 with 0, 0 elsewhere.
    auto slotOr = [this](int slotAction, int editAction) {
        if (inBankView())
            ProgramListMenu(slotAction, int(Program_Module::Cur_SBn), int(Program_Module::Cur_SPr));
        else
            ProgramListMenu(editAction, 0, 0);
    };
    // The handler runs long after this method has returned, so it holds slotOr by value; a
    // reference to the local would dangle.
    Menus::addHandler(this, QStringLiteral("EditCopyProgram"), answer(true, [slotOr] { slotOr(kCopySlot, kCopyEdit); }));
    Menus::addHandler(this, QStringLiteral("EditPasteProgram"), answer(false, [slotOr] { slotOr(kPasteBank, kPasteEdit); }));
    // Rename cannot go through slotOr: only the bank view has a dispatcher action for it, while
    // the edit program is handed straight to the rename window.
    Menus::addHandler(this, QStringLiteral("EditRenameProgram"), answer(true, [this] {
        if (inBankView())
            ModPop::ProgramListMenu(kRenameSlot, int(Program_Module::Cur_SBn), int(Program_Module::Cur_SPr));
        else
            renwin::get().Set_Rename(Declaration_Module::EVL_EDIT, 0, 0, QStringLiteral("ED"));
    }));
    Menus::addHandler(this, QStringLiteral("EditWriteProgram"), answer(true, [] { ModPop::EditorsListMenu(QStringLiteral("Write")); }));
    Menus::addHandler(this, QStringLiteral("FileLoadAllRIR5Data"), answer(true, File_Manager::App_Load_ALL_UserData));
    Menus::addHandler(this, QStringLiteral("FileSaveAllRIR5Data"), answer(true, File_Manager::App_Save_ALL_UserData));
    // The 15 passed here is a file kind of F_LOAD; it is unrelated to the program-slot action 15
    // of ProgramListMenu.
    Menus::addHandler(this, QStringLiteral("FileLoadSysexFile"),
                      answer(true, [] { Files_Module::F_LOAD(kRawSysex, QString(), kToBankLoader, 0); }));
    // One handler serves the whole group of bank items: the index of the chosen item arrives as
    // the bank and is passed on unchanged.
    Menus::addIndexHandler(this, QStringLiteral("LoadProgramBankTo"), [](int bank) {
        File_Manager::Load_Single_Bank_As(bank);
        return true;
    });
}

void Window::addTransferHandlers()
{
    // As with loading, the item's index is the bank to send; the three commands below take no
    // index because each covers a fixed set of banks.
    Menus::addIndexHandler(this, QStringLiteral("TransmitBankProgramBank"), [](int bank) {
        Transmit_Support::Transmit_One_Bank(bank);
        return true;
    });
    Menus::addHandler(this, QStringLiteral("TransmitBankUserProgramBanks"), answer(true, Transmit_Support::Transmit_User_Banks));
    Menus::addHandler(this, QStringLiteral("TransmitBankFactoryProgramBanks"),
                      answer(true, Transmit_Support::Transmit_Factory_Banks));
    Menus::addHandler(this, QStringLiteral("TransmitBankAllRIR5Banks"), answer(true, Transmit_Support::Transmit_All_Banks));
}

void Window::addWindowHandlers()
{
    using ModPop::AccessPRO;
    // This reference serves the tests made during registration. The actions that call a hook
    // directly fetch hooks() again, so they run whatever function is set at the time of the
    // choice.
    const ModPop::Hooks &h = ModPop::hooks();
    addIfWired(this, "FileRIR5BankManagerLibrarian", h.showBankManager, true, [] { AccessPRO(ModPop::kBankManager, 0, 0); });
    addIfWired(this, "FilePhantomBanks", h.showPhantomBanks, true, [] { AccessPRO(ModPop::kPhantomBanks, 0, 0); });
    addIfWired(this, "SnapShotAddSnapshot", h.addSnapshot, false, [] { AccessPRO(ModPop::kAddSnapshot, 0, 0); });
    addIfWired(this, "SnapShotViewSnapShots", h.showSnapshots, false, [] { AccessPRO(ModPop::kSnapshots, 0, 0); });
    addIfWired(this, "OptionsVPiano", h.showPiano, false, [] { ModPop::EditorsListMenu(QStringLiteral("Piano")); });
    addIfWired(this, "OptionsXYPad", h.showPad, true, [] { ModPop::EditorsListMenu(QStringLiteral("Pad")); });
    addIfWired(this, "FileSequencerTemplates", h.showSequencerTemplates, true, [] { ModPop::hooks().showSequencerTemplates(); });
    addIfWired(this, "FileFilterTemplates", h.showFilterTemplates, true, [] { ModPop::hooks().showFilterTemplates(); });
    // The hook is tested again when the item is chosen: if it was emptied after registration the
    // command does nothing, where calling an empty std::function would throw.
    addIfWired(this, "FileSaveAppendedBanksasSysExFile", h.showSysexSaver, true, [] { if (ModPop::hooks().showSysexSaver) ModPop::hooks().showSysexSaver(); });
    addIfWired(this, "EditSearch", h.showSearch, true, [] { if (ModPop::hooks().showSearch) ModPop::hooks().showSearch(); });
    addIfWired(this, "FileProgramBankNames", h.showBankNames, true, [] { if (ModPop::hooks().showBankNames) ModPop::hooks().showBankNames(); });
    addIfWired(this, "SoundGeneratorsPatchMaker", h.showPatchMaker, true, [] { ModPop::hooks().showPatchMaker(); });
    // Both help commands ignore what openUrl returns, so their answers stay the same even when no
    // page could be opened.
    Menus::addHandler(this, QStringLiteral("HelpHelpOnLine"), answer(false, [] { QDesktopServices::openUrl(kUserGuide); }));
    Menus::addHandler(this, QStringLiteral("HelpEditorHomePage"), answer(true, [] { QDesktopServices::openUrl(kHomePage); }));
    // The globals view of speech mode leads back to the bank view.
    Menus::addHandler(this, QStringLiteral("FileExitGlobals"),
                      answer(true, [] { P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks); }));
}

} // namespace EditX
