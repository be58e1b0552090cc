/*
 * Binds the bank manager's actions to the routines in other subsystems that carry them out. The
 * bindings are std::function fields of one shared Hooks object, which is built with its defaults
 * on the first call of hooks(). Callers fetch that object and call a field, so a field replaced at
 * run time takes effect from the next call, until resetHooks() puts the defaults back. The
 * program-list actions and the list look have bodies of their own above the constructor, and the
 * look also updates whichever of the browser and the manager window exist.
 */
#include "banks/ui/P_BANKHooks.h"

#include "banks/ui/CatBankCont.h"
#include "banks/ui/P_BANK.h"
#include "banks/ui/PRBK_cont.h"
#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "editor/ModuleNew.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/PanelHooks.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/NewLibrary_Lists.h"
#include "library/ui/ProgSearch.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "library/ui/List_Box_Class.h"
#include "midi/MIDI_Module.h"
#include "prefs/ui/AboutTexts.h"
#include "prefs/ui/IntroCon.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZZZZZ.h"
#include "sysex/ui/M_REC.h"
#include "transfer/Transmit_Support.h"
#include "widgets/QvLBut.h"

#include <QDesktopServices>
#include <QUrl>

namespace P_BANK {

namespace {

constexpr int kRenameProgram = 9;
constexpr int kEditProgram = 11;
constexpr int kLoadProgramFile = 15;
// Row heights of the three list looks, by view mode.
constexpr qint64 kRowHeights[] = {48, 20, 32};

// The program-list actions the bank manager uses, until the main window's dispatcher takes them.
void programListMenu(int action, qint64 bank, qint64 slot)
{
    // Only rename uses the bank and slot arguments. Edit reads Cur_SBn and Cur_SPr itself, and
    // loading a program file needs neither.
    if (action == kRenameProgram) {
        LibraryHooks::renameBankProgram(bank, slot);
    } else if (action == kEditProgram) {
        const QVL_PROGRAM &p = Declaration_Module::RA5_PROG(int(Program_Module::Cur_SBn), int(Program_Module::Cur_SPr));
        if (p.OK())
            ZZZZZ::Send_Edit_Program(p, true);
    } else if (action == kLoadProgramFile) {
        File_Manager::Load_RAM_Program_As();
    }
}

// Every program list takes the look's row height; the bank manager shows its lists again.
void viewMode(int mode)
{
    // The mode indexes kRowHeights, so a number outside 0 to 2 is dropped before anything changes.
    if (mode < 0 || mode > 2)
        return;
    // Stored before the window is updated, because the setRowHeight calls below read it back: mode
    // 2 stores 32 and both lists get 32.
    NewLibrary_Module::RowsHeight = kRowHeights[mode];
    if (PRBK_cont *browser = PRBK_cont::instance())
        browser->CatBank()->PrCat()->Change_View(mode);
    if (Window *w = instance()) {
        w->PrgGrid()->setRowHeight(int(NewLibrary_Module::RowsHeight));
        w->LibGrid()->setRowHeight(int(NewLibrary_Module::RowsHeight));
        w->DISPLAY_BANK();
        w->DISPLAY_CATS();
    }
}

} // namespace

// Each field gets a default here, so callers invoke a hook without testing it; calling an empty
// std::function would throw. A field added to Hooks needs its default here too.
Hooks::Hooks()
{
    loadBank = [](int bank) { File_Manager::Load_Single_Bank_As(bank); };
    saveBank = [](int bank) {
        File_Manager::Save_Single_Bank_As(
            bank, NewLibrary_Module::SYNTH_NAME + QStringLiteral(" Bank ") + Declaration_Module::FormatBankSmall(bank));
    };
    receiveBank = [](int bank) { M_REC::ShowREC(bank); };
    transmitBank = [](int bank) { Transmit_Support::Transmit_One_Bank(bank); };
    loadAllData = [] { File_Manager::App_Load_ALL_UserData(); };
    saveAllData = [] { NewLibrary_Module::ProgLib_Save_All_Data(); };
    loadFactoryPresets = [] { NewLibrary_Module::ProgLib_Load_Factory_Presets(); };
    showSearch = [] { ProgSearch::instance()->show(); };
    showAbout = [] { Splach_Support::ShowAbout(); };
    osUpdater = [] { ZUV_FileL_Module::OSUPDATER(); };
    openUrl = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
    fileLoad = [](int kind, const QString &name, int target, int spare) {
        Files_Module::F_LOAD(kind, name, target, spare);
    };
    fileSave = [](int kind, const QString &name, int spare) { Files_Module::F_SAVE(kind, name, spare, QByteArray()); };
    organizeEdit = [](int type) { P3_FunctionsModule::OrganizeEdit(type); };
    accessPRO = [](int code, int a, int b) { PanelHooks::accessPRO(code, a, b); };
    editorsListMenu = [](const QString &name) { PanelHooks::editorsListMenu(name); };
    // The qualified name is needed: inside the constructor the plain name means the member being
    // assigned, not the function above.
    programListMenu = &P_BANK::programListMenu;
    sendCommandMessage = [](qint64 index, qint64 code, qint64 a, qint64 b) {
        ModuleNew::SendCommandMessage(index, code, a, b);
    };
    showMainWindow = [] { Services::showMainWindow(); };
    midiSetup = [] { MIDI_Module::Show_MIDI_Setup(); };
    seqPlay = [] { MIDI_Module::Toggle_SeqPlay(); };
    seqRecord = [] { MIDI_Module::Toggle_Record(); };
    arpOnOff = [] { MIDI_Module::Toggle_Arp(); };
    viewMode = &P_BANK::viewMode;
    setBrowserCategoryCaption = [](qint64 cat, const QString &name) {
        // Browser and button are looked up at each call, and when either is null the caption is
        // dropped.
        if (PRBK_cont *browser = PRBK_cont::instance()) {
            if (QvLBut *button = browser->CatBank()->ButC(int(cat)))
                button->SetCaption(name);
        }
    };
}

Hooks &hooks()
{
    // A function-local static is built on first use, so the hooks do not depend on the order in
    // which other files' globals are initialised.
    static Hooks h;
    return h;
}

void resetHooks()
{
    // Assigns into the existing object, so references taken from hooks() earlier stay valid and
    // see the defaults again.
    hooks() = Hooks();
}

QString userGuideUrl()
{
    return QString::fromLatin1(AboutTexts::LinkScheme) + QString::fromLatin1(AboutTexts::SupportAddress)
        + QStringLiteral("/guide");
}

QString homePageUrl()
{
    return QString::fromLatin1(AboutTexts::LinkScheme) + QString::fromLatin1(AboutTexts::SupportAddress);
}

} // namespace P_BANK
