/*
 * Turns each selected row into a reload request and a spoken group name, while a cleared selection
 * does neither.
 */
#include "speech/ui/LIST_GRP_Class.h"

#include "params/RIR_5_Module.h"
#include "speech/Module_V_I_M.h"

LIST_GRP_Class::LIST_GRP_Class(QWidget *parent)
    : SpeechListBox(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AddRow(QStringLiteral("All"));
    for (int g = 1; g <= Groups; ++g)
        AddRow(RIR_5_Module::ParGroupName(g));
}

void LIST_GRP_Class::RefreshMe()
{
    emit Action();
}

void LIST_GRP_Class::Event_Change()
{
    const int row = ListIndex();
    if (row < 0)
        return;
    // Action goes out before the row is spoken, so anything a directly connected host says while
    // reloading comes ahead of the group.
    RefreshMe();
    Module_V_I_M::TalkNow(QStringLiteral("Group ") + Cell(row), this);
}

void LIST_GRP_Class::Event_GotFocus()
{
    const int row = ListIndex();
    const QString title = QStringLiteral("Voice Parameter group");
    Module_V_I_M::TalkNow(row < 0 ? title : title + QLatin1Char(' ') + Cell(row), this);
}
