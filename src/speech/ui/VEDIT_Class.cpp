/*
 * Builds the four controls of the view and wires them so that the arrow keys lead from group to
 * parameter to value and back. A chosen group row goes to the parameter list through Load_GROUP;
 * that list's show_Values signal opens the value list, and a value chosen there returns to it
 * through set_Param_val. Keys arrive by two ways: a control's keyDown callback, and the view's own
 * keyPressEvent for those that a focused child ignores. The value list starts hidden and hides
 * again when it loses the focus.
 */
#include "speech/ui/VEDIT_Class.h"

#include "editor/P3_FunctionsModule.h"
#include "midi/Key_Piano_Module.h"
#include "speech/Module_V_I_M.h"
#include "speech/ui/LIST_GRP_Class.h"
#include "speech/ui/SpeechKeys.h"
#include "speech/ui/SpeechLook.h"
#include "speech/ui/SpeechParLists.h"
#include "speech/ui/SpeechValLists.h"
#include "speech/ui/VButton_Class.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Pixels within the 682 by 458 view. The group list ends at 36 + 171 = 207, 12 before the
// parameter list at 219; that one ends at 390, 19 before the value list at 409. The button ends at
// 14 + 22 = 36, 12 above the lists, so a wider or taller control needs the others moved.
constexpr int kListTop = 48;
constexpr int kListWidth = 171;
constexpr int kListHeight = 207;
constexpr int kGroupLeft = 36;
constexpr int kParamLeft = 219;
constexpr int kValueLeft = 409;
constexpr int kButtonTop = 14;
constexpr int kButtonHeight = 22;
constexpr int kDefaultPlace = 32;

const QString kHelp = QStringLiteral("h");

const QString kGroupHelp =
    QStringLiteral("Use up and down arrows to select group. Use right arrow to select parameter.");
const QString kParamHelp = QStringLiteral(
                               "Use left arrow to go back to group selector. Use up and down Arrows to select "
                               "parameter. Use right arrow to select parameter values")
                           + QChar(13) + QStringLiteral("Use mouse wheel to change values. ");
const QString kButtonHelp = QStringLiteral("Press Enter to switch to bank program select");
const QString kValueHelp =
    QStringLiteral("Use left arrow to go back to Parameter selector. Use up and down Arrows to select value.");

} // namespace

VEDIT_Class::VEDIT_Class(QWidget *parent)
    : QWidget(parent)
{
    setGeometry(kDefaultPlace, kDefaultPlace, DesignWidth, DesignHeight);
    // Neither Tab nor a click gives the view itself the focus; its keyPressEvent runs for keys
    // that a focused child has ignored, which Qt then offers to the parent.
    setFocusPolicy(Qt::NoFocus);
    // It fills every pixel of itself over the program editor it covers, which then paints nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    CreateControls();
}

// The controls are Qt children of the view and are deleted with it. The handlers use the four
// pointers unchecked, so all must be created here.
void VEDIT_Class::CreateControls()
{
    m_grp = new LIST_GRP_Class(this);
    m_grp->setObjectName(QStringLiteral("GRP_LIST"));
    m_grp->setGeometry(kGroupLeft, kListTop, kListWidth, kListHeight);
    m_grp->setToolTip(kGroupHelp);
    m_grp->keyDown = [this](const QString &k) { return GRP_LIST_KeyDown(k); };
    connect(m_grp, &LIST_GRP_Class::Action, this, &VEDIT_Class::GRP_LIST_Action);

    m_par = new LIST_PAR_Class(this);
    m_par->setObjectName(QStringLiteral("PAR_LIST"));
    m_par->setGeometry(kParamLeft, kListTop, kListWidth, kListHeight);
    m_par->setToolTip(kParamHelp);
    m_par->keyDown = [this](const QString &k) { return PAR_LIST_KeyDown(k); };
    connect(m_par, &LIST_PAR_Class::set_Program, this, &VEDIT_Class::PAR_LIST_set_Program);
    connect(m_par, &SpeechParList::Hide_Par_List, this, &VEDIT_Class::PAR_LIST_Hide_Par_List);
    connect(m_par, &SpeechParList::show_Values, this, &VEDIT_Class::PAR_LIST_show_Values);

    m_pushBanks = new VButton_Class(QStringLiteral("PROGRAM BANKS"), this);
    m_pushBanks->setObjectName(QStringLiteral("PushBanks"));
    m_pushBanks->setGeometry(kGroupLeft, kButtonTop, kListWidth, kButtonHeight);
    m_pushBanks->setToolTip(kButtonHelp);
    // The lists take their size themselves; the button is set to the same.
    SpeechListBox::setFontPixels(*m_pushBanks, SpeechListBox::FontPixels);
    m_pushBanks->keyDown = [this](const QString &k) { return PushBanks_KeyDown(k); };
    connect(m_pushBanks, &VButton_Class::GotFocus, this, &VEDIT_Class::PushBanks_GotFocus);
    connect(m_pushBanks, &VButton_Class::Action, this, &VEDIT_Class::PushBanks_Action);

    m_val = new LIST_VAL_Class(this);
    m_val->setObjectName(QStringLiteral("VAL_LIST"));
    m_val->setGeometry(kValueLeft, kListTop, kListWidth, kListHeight);
    m_val->setToolTip(kValueHelp);
    m_val->keyDown = [this](const QString &k) { return VAL_LIST_KeyDown(k); };
    connect(m_val, &SpeechListBox::lostFocus, this, &VEDIT_Class::VAL_LIST_LostFocus);
    // The chosen value's row is repainted at once.
    connect(m_val, &SpeechValList::chosen, m_par, &LIST_PAR_Class::set_Param_val);
    m_val->hide();

    // The casts give the braces one element type; a range-for cannot deduce a list from four
    // different pointer types.
    for (QWidget *w : {static_cast<QWidget *>(m_grp), static_cast<QWidget *>(m_par),
                       static_cast<QWidget *>(m_pushBanks), static_cast<QWidget *>(m_val)})
        SpeechLook::apply(*w);
    // Each call continues from the second widget of the call before, so the order of the calls
    // matters. Qt skips hidden widgets, which leaves the value list out of the Tab round while it
    // is closed.
    setTabOrder(m_grp, m_par);
    setTabOrder(m_par, m_pushBanks);
    setTabOrder(m_pushBanks, m_val);
}

void VEDIT_Class::GRP_LIST_Action()
{
    // A negative index loads nothing, and the parameter list keeps what it shows.
    const int r = m_grp->ListIndex();
    if (r >= 0)
        m_par->Load_GROUP(r);
}

// The result is false even when Right or h was acted on. Among the four controls' handlers, just
// the button's Enter is reported as used.
bool VEDIT_Class::GRP_LIST_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_ARR_Right(key))
        m_par->setFocus(Qt::OtherFocusReason);
    else if (Module_V_I_M::is_LETTER(key, kHelp))
        Module_V_I_M::TalkNow(m_grp->helpText());
    return false;
}

void VEDIT_Class::PAR_LIST_set_Program()
{
    m_grp->RefreshMe();
}

// Right does not open the value list directly: it asks the parameter list, and
// PAR_LIST_show_Values opens the value list when the show_Values signal brings the number to show.
bool VEDIT_Class::PAR_LIST_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_ARR_Left(key))
        m_grp->setFocus(Qt::OtherFocusReason);
    else if (Module_V_I_M::is_ARR_Right(key))
        m_par->ShowValues();
    else if (Module_V_I_M::is_LETTER(key, kHelp))
        Module_V_I_M::TalkNow(m_par->helpText());
    return false;
}

void VEDIT_Class::PAR_LIST_Hide_Par_List()
{
    m_val->hide();
}

void VEDIT_Class::PAR_LIST_show_Values(qint64 n)
{
    m_val->Show(n);
}

void VEDIT_Class::PushBanks_GotFocus()
{
    Module_V_I_M::TalkNow(m_pushBanks->text());
}

// The tooltip doubles as the spoken help, so a change to kButtonHelp changes both.
bool VEDIT_Class::PushBanks_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_LETTER(key, kHelp))
        Module_V_I_M::TalkNow(m_pushBanks->toolTip());
    else if (Module_V_I_M::is_ENTER(key)) {
        // QPushButton clicks on Space, but the constructor of VButton_Class has switched off the
        // default-button behaviour that would make it click on Enter. Enter is therefore handled
        // here, and true keeps it from going on to the view.
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        return true;
    }
    return false;
}

void VEDIT_Class::PushBanks_Action()
{
    P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
}

bool VEDIT_Class::VAL_LIST_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_ARR_Left(key))
        m_par->setFocus(Qt::OtherFocusReason);
    else if (Module_V_I_M::is_LETTER(key, kHelp))
        Module_V_I_M::TalkNow(m_val->helpText());
    return false;
}

// Closes the list wherever the focus went, which is why VAL_LIST_KeyDown just moves the focus on
// Left and hides nothing.
void VEDIT_Class::VAL_LIST_LostFocus()
{
    m_val->hide();
}

// Apart from Tab, a key counts as used whether or not it meant anything to Key_Piano_Module, so
// the widgets around the view do not see it.
bool VEDIT_Class::Event_KeyDown(const QString &key)
{
    if (Module_V_I_M::is_TAB(key))
        return false;
    Key_Piano_Module::isShortcut(key, false);
    return true;
}

void VEDIT_Class::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(SpeechKeys::keyText(event)))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void VEDIT_Class::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    SpeechLook::paintBackground(p, rect());
}
