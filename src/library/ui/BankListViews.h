#pragma once
// Where the library's services find the program lists that show banks: the bank list panel's 32
// grids and the browser's list (inside the program bank browser of the main window), the bank
// manager window's lists and the speech-mode bank manager's. Each host registers what it has when
// it is built; an unanswered entry (or a null list) is a list that does not exist.
#include <functional>

class List_Box_Class;
class ListBox_Prog_Class;
class ListBox_ProgLib_Class;

namespace BankListViews {

struct Hosts
{
    // The program bank browser is shown (its grids are repainted only then).
    std::function<bool()> browserVisible;
    // The grid of bank 0..31 of the bank list panel, and the browser's category/bank list.
    std::function<List_Box_Class *(int bank)> bankGrid;
    std::function<List_Box_Class *()> browserList;
    // The bank manager window's lists and category redisplay (DISPLAY_CATS), reached only while
    // NewLibrary_Module::Win_Lib_prg is set, except openBankManagerLibrary, which opens it.
    std::function<ListBox_Prog_Class *()> bankManagerPrgGrid;
    std::function<ListBox_ProgLib_Class *()> bankManagerLibGrid;
    std::function<void()> bankManagerDisplayCats;
    std::function<ListBox_ProgLib_Class *()> openBankManagerLibrary;
    // The speech-mode bank manager (a part of the main window): its lists and redisplays.
    std::function<ListBox_Prog_Class *()> speechPrgGrid;
    std::function<ListBox_ProgLib_Class *()> speechLibGrid;
    std::function<void()> speechDisplayBank;
    std::function<void()> speechDisplayCats;
};

Hosts &hosts();
// Forgets every registration (tests, and the hosts' own teardown).
void reset();

// Null-safe readers of the registrations.
List_Box_Class *bankGrid(int bank);
List_Box_Class *browserList();
ListBox_Prog_Class *bankManagerPrgGrid();
ListBox_ProgLib_Class *bankManagerLibGrid();
ListBox_Prog_Class *speechPrgGrid();
ListBox_ProgLib_Class *speechLibGrid();
bool browserVisible();
// NewLibrary_Module::Win_Lib_prg.
bool bankManagerOpen();
bool speechOn();

} // namespace BankListViews
