// The speech bank view's control handlers: the keyboard chain bank list → program list → EDIT
// with its spoken texts, the library list's questions and text, the arrows and switches kept
// out of view, and the category boxes.
#include "speech/ui/VBANK_class.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankLibraryOps.h"
#include "library/ui/CatBox_Class.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "speech/Module_V_I_M.h"
#include "speech/ui/SpeechPickLists.h"
#include "speech/ui/VButton_Class.h"
#include "widgets/LedCheckClassLb.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kLedCaptionSize = 10;
const QString kHelpKey = QStringLiteral("h");

Library_Class &lib()
{
    return NewLibrary_Module::PLIB();
}

} // namespace

// ---- The bank list, the program list and EDIT ----

void VBANK_class::BankSel_List_Action(int bank)
{
    Program_Module::Cur_SBn = bank;
    DISPLAY_BANK();
}

// Every key goes on its way afterwards (false), the ones acted on included.
bool VBANK_class::BankSel_List_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_LETTER(key, kHelpKey))
        Module_V_I_M::TalkNow(m_bankSel->toolTip());
    if (Module_V_I_M::is_ARR_Right(key))
        m_prgGrid->setFocus(Qt::OtherFocusReason);
    return false;
}

bool VBANK_class::PrgGrid_isAUTO()
{
    return m_autoBLD->Value;
}

void VBANK_class::PrgGrid_MouseEnter()
{
    CatText_Hide();
}

void VBANK_class::PrgGrid_GotFocus()
{
    Module_V_I_M::TalkNow(QStringLiteral("Program List"));
}

bool VBANK_class::PrgGrid_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_LETTER(key, kHelpKey))
        Module_V_I_M::TalkNow(m_prgGrid->toolTip());
    if (Module_V_I_M::is_ARR_Left(key))
        m_bankSel->setFocus(Qt::OtherFocusReason);
    if (Module_V_I_M::is_ARR_Right(key))
        m_pushEdit->setFocus(Qt::OtherFocusReason);
    return false;
}

// The edit program's name as stored, trailing blanks included.
void VBANK_class::PushEdit_GotFocus()
{
    Module_V_I_M::TalkNow(QStringLiteral("Edit ") + Declaration_Module::EVL_EDIT.nameText());
}

bool VBANK_class::PushEdit_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_ENTER(key))
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
    return false;
}

void VBANK_class::PushEdit_Action()
{
    P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
}

void VBANK_class::CatSel_List_Action(int category)
{
    m_libGrid->Select_CurCat(category);
}

// ---- The library list ----

bool VBANK_class::LibGrid_isAUTO()
{
    return m_autoLAA->Value;
}

qint64 VBANK_class::LibGrid_getParentHeight()
{
    return height();
}

qint64 VBANK_class::LibGrid_getCurProgram()
{
    return m_prgGrid->listIndex();
}

void VBANK_class::LibGrid_MouseEnter()
{
    CatText_Hide();
}

void VBANK_class::LibGrid_ChangeCategory()
{
    DISPLAY_CATS();
}

// The name and the count are joined without a blank: "…Category Bass12 items".
void VBANK_class::LibGrid_GotFocus()
{
    const qint64 cat = lib().Current_Cat;
    const QString name = Library_Class::validCategory(cat) ? lib().Cat_Label[size_t(cat)] : QString();
    const QString head = QStringLiteral("Librarian List for Category ") + name;
    const int rows = m_libGrid->rowCount();
    Module_V_I_M::TalkNow(rows > 0 ? head + QString::number(rows) + QStringLiteral(" items")
                                   : head + QStringLiteral(" empty"));
}

// ---- Arrows and switches (out of view) ----

void VBANK_class::but_ARROW_LibtoCatx_Action()
{
    m_libGrid->fun_MoveFromCurCatToOtherCat(m_libGrid->Cur_MoveTo);
}

void VBANK_class::but_ARROW_toLib_Action()
{
    if (m_prgGrid->assert_())
        Add_FromBankToLib();
}

void VBANK_class::but_ARROW_toBank_Action()
{
    m_libGrid->fun_WriteProgramsFromLib();
}

void VBANK_class::NotifyT_MouseEnter()
{
    CatText_Hide();
}

void VBANK_class::AutoLAA_OpenMe()
{
    m_autoLAA->Caption = QStringLiteral("Auto Audition");
    m_autoLAA->tSize = kLedCaptionSize;
}

// Repaints every row of the list: the send spots follow the switch.
void VBANK_class::AutoLAA_Clicked()
{
    m_libGrid->viewport()->update();
}

void VBANK_class::AutoBLD_OpenMe()
{
    m_autoBLD->Caption = QStringLiteral("Use Loaded Data");
    m_autoBLD->tSize = kLedCaptionSize;
}
