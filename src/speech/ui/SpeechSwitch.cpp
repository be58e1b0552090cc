#include "speech/ui/SpeechSwitch.h"

#include "editor/P3_FunctionsModule.h"
#include "speech/ui/LIST_GRP_Class.h"
#include "speech/ui/SpeechParLists.h"
#include "speech/ui/VButton_Class.h"
#include "speech/ui/VEDIT_Class.h"

namespace Module_V_I_M {

namespace {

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
    hide(area.GlbC);
    hide(area.V_EDIT);
    fill(area.V_EDIT);
    hide(area.V_BANK);
    showOnTop(area.V_EDIT);
    if (auto *view = qobject_cast<VEDIT_Class *>(area.V_EDIT.data())) {
        view->GRP_LIST()->setFocus(Qt::OtherFocusReason);
        view->GRP_LIST()->setListIndex(kFirstGroupRow);
    }
    P3_FunctionsModule::hooks().installSpeechMenus(P3_FunctionsModule::kTypeEditor);
}

void SwitchTo_Bank()
{
    const auto &area = P3_FunctionsModule::workArea();
    hide(area.GlbC);
    hide(area.V_EDIT);
    fill(area.V_BANK);
    showOnTop(area.V_BANK);
    if (area.V_BANK) {
        // The bank view's list, when the view has one; else the view itself.
        if (auto *list = area.V_BANK->findChild<QWidget *>(QStringLiteral("BankSel_List")))
            list->setFocus(Qt::OtherFocusReason);
        else
            area.V_BANK->setFocus(Qt::OtherFocusReason);
    }
    P3_FunctionsModule::hooks().installSpeechMenus(P3_FunctionsModule::kTypeBanks);
}

void SwitchTo_Globals()
{
    const auto &area = P3_FunctionsModule::workArea();
    fill(area.GlbC);
    hide(area.V_EDIT);
    hide(area.V_BANK);
    P3_FunctionsModule::hooks().installSpeechMenus(P3_FunctionsModule::kTypeGlobals);
    if (!area.GlbC)
        return;
    // A hidden control cannot take the focus: the pane's list and button come out first.
    auto *list = area.GlbC->findChild<SpeechParList *>(QStringLiteral("PAR_LIST"));
    if (auto *button = area.GlbC->findChild<VButton_Class *>(QStringLiteral("PushBanks")))
        button->show();
    if (list)
        list->show();
    showOnTop(area.GlbC);
    if (list) {
        list->setFocus(Qt::OtherFocusReason);
        list->setListIndex(-1);
    }
}

} // namespace Module_V_I_M
