// The global-settings pane's speech-mode controls and their handlers: the list of the globals
// (PAR_LIST), the list of one global's values (VAL_LIST) and the button "PROGRAM BANKS".
#include "globals/ui/Glob_Con.h"

#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "speech/Module_V_I_M.h"
#include "speech/ui/SpeechLook.h"
#include "globals/ui/GLB_PAR_Class.h"
#include "globals/ui/GLB_VAL_Class.h"
#include "speech/ui/VButton_Class.h"

namespace {

// The button spans 311 to 333 and the lists start at 345, which leaves 12 pixels between them.
// Across, the left list ends at 26 + 171 = 197 and the right one starts at 209, again 12 pixels
// apart. Changing one of these numbers means checking its neighbours.
constexpr int kListTop = 345;
constexpr int kListWidth = 171;
constexpr int kListHeight = 207;
constexpr int kParLeft = 26;
constexpr int kValLeft = 209;
constexpr int kButtonTop = 311;
constexpr int kButtonHeight = 22;
// The pane's lists are laid out for 14-point text on a screen where a point is a pixel.
constexpr int kListPixels = 14;

const QString kHelp = QStringLiteral("h");

const QString kParHelp = QStringLiteral(
                             "Use up and down Arrows to select Global parameter. Use right arrow to select "
                             "parameter values")
                         + QChar(13) + QStringLiteral("Use mouse wheel to change values. ");
const QString kValHelp = QStringLiteral(
    "Use left arrow to go back to Global Parameter selector. Use up and down Arrows to select value.");
const QString kButtonHelp = QStringLiteral("Press Enter to switch to bank program select");

} // namespace

// The pane is the parent of all three controls, so Qt deletes them with it and the handlers that
// capture this do not outlive it. The lists and the button report through two routes: keys come in
// through the keyDown callbacks, everything else through signals.
void Glob_Con::makeSpeechControls()
{
    m_parList = new GLB_PAR_Class(this);
    m_parList->setObjectName(QStringLiteral("PAR_LIST"));
    m_parList->setGeometry(kParLeft, kListTop, kListWidth, kListHeight);
    m_parList->setToolTip(kParHelp);
    m_parList->keyDown = [this](const QString &k) { return PAR_LIST_KeyDown(k); };
    connect(m_parList, &SpeechParList::Hide_Par_List, this, &Glob_Con::PAR_LIST_Hide_Par_List);
    connect(m_parList, &SpeechParList::show_Values, this, &Glob_Con::PAR_LIST_show_Values);

    m_valList = new GLB_VAL_Class(this);
    m_valList->setObjectName(QStringLiteral("VAL_LIST"));
    m_valList->setGeometry(kValLeft, kListTop, kListWidth, kListHeight);
    m_valList->setToolTip(kValHelp);
    m_valList->keyDown = [this](const QString &k) { return VAL_LIST_KeyDown(k); };
    // The chosen value's row is repainted at once.
    connect(m_valList, &SpeechValList::chosen, m_parList, &GLB_PAR_Class::set_Main_val);

    m_pushBanks = new VButton_Class(QStringLiteral("PROGRAM BANKS"), this);
    m_pushBanks->setObjectName(QStringLiteral("PushBanks"));
    m_pushBanks->setGeometry(kParLeft, kButtonTop, kListWidth, kButtonHeight);
    m_pushBanks->setToolTip(kButtonHelp);
    m_pushBanks->keyDown = [this](const QString &k) { return PushBanks_KeyDown(k); };
    connect(m_pushBanks, &VButton_Class::GotFocus, this, &Glob_Con::PushBanks_GotFocus);
    connect(m_pushBanks, &VButton_Class::Action, this, &Glob_Con::PushBanks_Action);

    // Hiding is explicit because a child widget that was never hidden would appear together with
    // its parent when the pane is first shown.
    for (QWidget *w : {static_cast<QWidget *>(m_parList), static_cast<QWidget *>(m_valList),
                       static_cast<QWidget *>(m_pushBanks)}) {
        SpeechLook::apply(*w);
        w->hide();
    }
    SpeechListBox::setFontPixels(*m_parList, kListPixels);
    SpeechListBox::setFontPixels(*m_valList, kListPixels);
    // Tab goes from the globals to their values and then to the button, whatever the order in
    // which the widgets were created.
    setTabOrder(m_parList, m_valList);
    setTabOrder(m_valList, m_pushBanks);
}

// This only ever hides. With speech on, the controls keep the visibility they already have, so
// bringing them out is left to other code. An unset speechOn hook counts as speech off.
void Glob_Con::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Outside speech mode the pane is the drawn one alone.
    if (!(Services::speechOn && Services::speechOn())) {
        m_parList->hide();
        m_valList->hide();
        m_pushBanks->hide();
    }
}

// Left moves to the button, Right opens the values and the help key speaks the list's help. The
// result is false even for keys acted on here, unlike PushBanks_KeyDown, which returns true for
// Enter.
bool Glob_Con::PAR_LIST_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_ARR_Left(key))
        m_pushBanks->setFocus(Qt::OtherFocusReason);
    // With no row selected ListIndex() is negative and there is no global whose values could be
    // shown, so Right does nothing.
    if (Module_V_I_M::is_ARR_Right(key) && m_parList->ListIndex() >= 0)
        m_parList->ShowValues();
    if (Module_V_I_M::is_LETTER(key, kHelp))
        Module_V_I_M::TalkNow(m_parList->helpText());
    return false;
}

// What gets hidden is the value list; the list of the globals, which sends the signal, stays as it
// is.
void Glob_Con::PAR_LIST_Hide_Par_List()
{
    m_valList->hide();
}

void Glob_Con::PAR_LIST_show_Values(qint64 global)
{
    m_valList->Show(global);
}

// Left only moves the focus back to the globals; the value list is not hidden here.
bool Glob_Con::VAL_LIST_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_ARR_Left(key))
        m_parList->setFocus(Qt::OtherFocusReason);
    if (Module_V_I_M::is_LETTER(key, kHelp))
        Module_V_I_M::TalkNow(m_valList->helpText());
    return false;
}

// Speaking the caption tells the user where the focus went, for example after Left in the list of
// the globals.
void Glob_Con::PushBanks_GotFocus()
{
    Module_V_I_M::TalkNow(m_pushBanks->text());
}

// The help key speaks the tooltip itself, so changing the tooltip also changes what is heard.
// Enter opens the bank view and is the one key answered with true.
bool Glob_Con::PushBanks_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_LETTER(key, kHelp)) {
        Module_V_I_M::TalkNow(m_pushBanks->toolTip());
        return false;
    }
    if (Module_V_I_M::is_ENTER(key)) {
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        return true;
    }
    return false;
}

// Does the same switch as the Enter branch of PushBanks_KeyDown; a change to one belongs in the
// other too.
void Glob_Con::PushBanks_Action()
{
    P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
}
