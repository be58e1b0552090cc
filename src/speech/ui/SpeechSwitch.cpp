/*
 * Brings one speech panel forward and hides the other two, then hands over the keyboard. The order
 * matters: a panel is sized and shown before one of its controls takes the focus, and the
 * selection is set last, so its speech follows that of the focus. Panels may be null; the helpers
 * skip those, and the menus are installed all the same.
 */
#include "speech/ui/SpeechSwitch.h"

#include "editor/P3_FunctionsModule.h"
#include "speech/ui/LIST_GRP_Class.h"
#include "speech/ui/SpeechParLists.h"
#include "speech/ui/VButton_Class.h"
#include "speech/ui/VEDIT_Class.h"

namespace Module_V_I_M {

namespace {

// Row 0 is "All", so row 1 is group 1.
constexpr int kFirstGroupRow = 1;

void hide(QWidget *w)
{
    if (w)
        w->hide();
}

// Left 0, top 0, the content area's width and height.
void fill(QWidget *w)
{
    const auto &area = P3_FunctionsModule::workArea();
    if (!w || !area.content)
        return;
    w->move(0, 0);
    w->resize(area.content->width(), area.content->height());
}

void showOnTop(QWidget *w)
{
    if (!w)
        return;
    w->show();
    w->raise();
}

} // namespace

void SwitchTo_Edit()
{
    const auto &area = P3_FunctionsModule::workArea();
    QWidget *edit = area.V_EDIT.get();
    hide(area.GlbC.made());
    // Hidden during the resize, a panel already on screen reappears only at its new size.
    hide(edit);
    fill(edit);
    hide(area.V_BANK.made());
    showOnTop(edit);
    if (auto *view = qobject_cast<VEDIT_Class *>(edit)) {
        view->GRP_LIST()->setFocus(Qt::OtherFocusReason);
        // Selecting the row after the focus requests the parameter reload and speaks the group. If
        // row 1 was selected already, no change is reported and the focus text alone names it.
        view->GRP_LIST()->setListIndex(kFirstGroupRow);
    }
    P3_FunctionsModule::hooks().installSpeechMenus(P3_FunctionsModule::kTypeEditor);
}

void SwitchTo_Bank()
{
    const auto &area = P3_FunctionsModule::workArea();
    QWidget *bank = area.V_BANK.get();
    hide(area.GlbC.made());
    hide(area.V_EDIT.made());
    fill(bank);
    showOnTop(bank);
    if (bank) {
        // The bank view's list, when the view has one; else the view itself.
        if (auto *list = bank->findChild<QWidget *>(QStringLiteral("BankSel_List")))
            list->setFocus(Qt::OtherFocusReason);
        else
            bank->setFocus(Qt::OtherFocusReason);
    }
    P3_FunctionsModule::hooks().installSpeechMenus(P3_FunctionsModule::kTypeBanks);
}

void SwitchTo_Globals()
{
    const auto &area = P3_FunctionsModule::workArea();
    QWidget *globals = area.GlbC.get();
    fill(globals);
    hide(area.V_EDIT.made());
    hide(area.V_BANK.made());
    // Placed ahead of the null test, so the menu bar changes even when there is no pane.
    P3_FunctionsModule::hooks().installSpeechMenus(P3_FunctionsModule::kTypeGlobals);
    if (!globals)
        return;
    // A hidden control cannot take the focus: the pane's list and button come out first.
    auto *list = globals->findChild<SpeechParList *>(QStringLiteral("PAR_LIST"));
    if (auto *button = globals->findChild<VButton_Class *>(QStringLiteral("PushBanks")))
        button->show();
    if (list)
        list->show();
    showOnTop(globals);
    if (list) {
        list->setFocus(Qt::OtherFocusReason);
        // Clearing a selected row makes the list emit Hide_Par_List; if none was selected, nothing
        // is reported.
        list->setListIndex(-1);
    }
}

} // namespace Module_V_I_M
