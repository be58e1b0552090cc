#pragma once
// What the bank manager's buttons and menu commands call in other subsystems. Each call has a
// default: the real routine where it exists, else a notice that the window behind it is not
// built yet. Tests replace them to see each call and its arguments.
#include <QString>
#include <functional>

namespace P_BANK {

struct Hooks
{
    // ---- The current bank (NewLibrary_Module::ProgLib_*) ----
    // Open dialog for a bank file; its 16 programs go to the bank loader with `bank` preset.
    std::function<void(int bank)> loadBank;
    // The bank's 16 programs as a bank file, suggesting "RIR-5 Bank " + its short name.
    std::function<void(int bank)> saveBank;
    std::function<void(int bank)> receiveBank;
    std::function<void(int bank)> transmitBank;

    // ---- All data (NewLibrary_Module::ProgLib_*) and other windows ----
    std::function<void()> loadAllData;
    std::function<void()> saveAllData;
    std::function<void()> loadFactoryPresets;
    std::function<void()> showSearch;
    std::function<void()> showAbout;
    std::function<void()> osUpdater;
    std::function<void(const QString &url)> openUrl;
    // Files_Module::F_LOAD / F_SAVE.
    std::function<void(int kind, const QString &name, int target, int spare)> fileLoad;
    std::function<void(int kind, const QString &name, int spare)> fileSave;

    // ---- The main window's dispatchers ----
    std::function<void(int type)> organizeEdit;             // P3_FunctionsModule::OrganizeEdit
    std::function<void(int code, int a, int b)> accessPRO;  // ModPop::AccessPRO
    std::function<void(const QString &name)> editorsListMenu;
    // ModPop::ProgramListMenu: 9 rename the bank program, 11 edit it, 15 load a program file.
    std::function<void(int action, qint64 bank, qint64 slot)> programListMenu;
    std::function<void(qint64 index, qint64 code, qint64 a, qint64 b)> sendCommandMessage;
    std::function<void()> showMainWindow;

    // ---- MIDI ----
    std::function<void()> midiSetup;
    std::function<void()> seqPlay;
    std::function<void()> seqRecord;
    std::function<void()> arpOnOff;

    // Every program list's look: 0 expanded, 1 names only, 2 names and categories
    // (NewLibrary_Module::Change_List_View_Mode). Default: the row height of the lists, this
    // window's and the browser's lists.
    std::function<void(int mode)> viewMode;

    // Caption of category button `cat` in the main window's category and bank browser (its
    // ButC array), after a category was renamed here. Default: that browser's button.
    std::function<void(qint64 cat, const QString &name)> setBrowserCategoryCaption;

    Hooks();
};

Hooks &hooks();
void resetHooks();

// The addresses the Help menu opens.
QString userGuideUrl();
QString homePageUrl();

} // namespace P_BANK
