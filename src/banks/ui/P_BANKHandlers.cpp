// The bank manager's control handlers: the bank-select buttons and bank buttons, the two
// program lists' questions, the library buttons, the arrows, the category boxes and their menu.
#include "banks/ui/P_BANK.h"

#include "banks/ui/P_BANKHooks.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "library/LibraryImport.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankLibraryOps.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZZZZZ.h"
#include "widgets/LedCheckClassLb.h"

#include <QLabel>
#include <QLineEdit>

namespace P_BANK {

namespace {

// Command of the main window: the program editor view at its first section.
constexpr qint64 kCmdEditorFirstSection = 1000;
constexpr int kLedCaptionSize = 10;
constexpr int kActionEditProgram = 11;

Library_Class &handlerLibrary()
{
    return NewLibrary_Module::PLIB();
}

qint64 handlerBank()
{
    return Program_Module::Cur_SBn;
}

} // namespace

// ---- The library list ----

bool Window::LibGrid_isAUTO()
{
    return m_autoLAA->Value;
}

qint64 Window::LibGrid_getParentHeight()
{
    return m_face->height();
}

qint64 Window::LibGrid_getCurProgram()
{
    return m_prgGrid->listIndex();
}

void Window::LibGrid_MouseEnter()
{
    CatText_Hide();
}

void Window::LibGrid_ChangeCategory()
{
    DISPLAY_CATS();
}

void Window::AutoLAA_OpenMe()
{
    m_autoLAA->Caption = QStringLiteral("Auto Audition");
    m_autoLAA->tSize = kLedCaptionSize;
}

// Repaints every row of the list: the send spots follow the switch. The list stays hidden or
// shown as it was (an empty category keeps it hidden).
void Window::AutoLAA_Clicked()
{
    m_libGrid->viewport()->update();
}

void Window::NotifyT_MouseEnter()
{
    CatText_Hide();
}

// ---- The bank list ----

bool Window::PrgGrid_isAUTO()
{
    return m_autoBLD->Value;
}

void Window::PrgGrid_MouseEnter()
{
    CatText_Hide();
}

void Window::AutoBLD_OpenMe()
{
    m_autoBLD->Caption = QStringLiteral("Use Loaded Data");
    m_autoBLD->tSize = kLedCaptionSize;
}

// Edits the current program (Cur_SBn, Cur_SPr), not a selected row; a slot without a whole
// program is not sent, so the editor never takes a malformed dump.
void Window::PushEdB_Changed()
{
    const QVL_PROGRAM &program = Declaration_Module::RA5_PROG(int(handlerBank()), int(Program_Module::Cur_SPr));
    if (!program.OK())
        return;
    hooks().sendCommandMessage(0, kCmdEditorFirstSection, 0, 0);
    hooks().programListMenu(kActionEditProgram, handlerBank(), Program_Module::Cur_SPr);
    hide();
    hooks().showMainWindow();
}

// ---- Bank selection and the bank buttons ----

void Window::ButB_OpenMe(QvLBut *button)
{
    button->SetMe(QString(), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
    button->SetCaption(Declaration_Module::FormatBankSmall(button->index()));
}

void Window::ButB_Changed(QvLBut *button)
{
    Program_Module::Cur_SBn = button->index();
    DISPLAY_BANK();
}

void Window::but_Bank_LOAD_Changed()
{
    hooks().loadBank(int(handlerBank()));
}

void Window::but_Bank_SAVE_Changed()
{
    hooks().saveBank(int(handlerBank()));
}

void Window::but_Bank_REC_Changed()
{
    hooks().receiveBank(int(handlerBank()));
}

void Window::but_Bank_TRAN_Changed()
{
    hooks().transmitBank(int(handlerBank()));
}

// ---- Library buttons and arrows ----

void Window::but_Lib_LOAD_Changed()
{
    LibraryImport::Load_LibraryPrg_As();
}

void Window::but_Lib_AddCur_Changed()
{
    ZUV_MIDI_Module::req_DUMP_toLIB();
}

void Window::but_Lib_NEW_Changed()
{
    m_libGrid->fun_New_Library();
}

void Window::but_Lib_SAVE_Changed()
{
    handlerLibrary().file_Save_Library_As(QString());
}

void Window::but_Lib_IMPORT_Changed()
{
    LibraryImport::Load_LibraryPrg_Import_As();
}

void Window::PushEdL_Changed()
{
    const qint64 r = m_libGrid->listIndex();
    if (m_libGrid->notAsserted(r))
        return;
    hooks().sendCommandMessage(0, kCmdEditorFirstSection, 0, 0);
    m_libGrid->SEND(r);
    hide();
    hooks().showMainWindow();
}

void Window::but_ARROW_toLib_Action()
{
    if (m_prgGrid->assert_())
        Add_FromBankToLib();
}

void Window::but_ARROW_toBank_Action()
{
    m_libGrid->fun_WriteProgramsFromLib();
}

void Window::but_ARROW_LibtoCatx_Action()
{
    m_libGrid->fun_MoveFromCurCatToOtherCat(m_libGrid->Cur_MoveTo);
}

// ---- Category boxes (their other handlers are the shared ones of BankCategoryBoxes) ----

QStringList Window::categoryMenuRows(int cat) const
{
    return BankLibraryOps::categoryMenuRows(cat);
}

} // namespace P_BANK
