/*
 * Keeps user picks apart from selections made by code: both run through the same change handler,
 * and NoGo stops the latter there. The derived lists supply only the current item and the texts.
 * Each focus gain reads the current item again, so a bank or category changed elsewhere is picked
 * up then.
 */
#include "speech/ui/SpeechPickLists.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "speech/Module_V_I_M.h"

SpeechPickList::SpeechPickList(QWidget *parent)
    : SpeechListBox(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void SpeechPickList::Set_Listindex(int index)
{
    // The change is reported inside setListIndex, so the flag need only stand around that call. It
    // is down afterwards even if the host had raised it before.
    NoGo = true;
    setListIndex(index);
    NoGo = false;
}

void SpeechPickList::Event_Change()
{
    if (NoGo)
        return;
    const int row = ListIndex();
    if (row < 0)
        return;
    // The row is spoken before the host acts on it.
    Module_V_I_M::TalkNow(changeText(row), this);
    emit Action(row);
}

void SpeechPickList::Event_GotFocus()
{
    Set_Listindex(currentItem());
    // A current item outside the rows, such as 32 in the bank list, has cleared the selection, and
    // nothing is spoken.
    const int row = ListIndex();
    if (row < 0)
        return;
    Module_V_I_M::TalkNow(focusText(row), this);
}

Bank_V_Select::Bank_V_Select(QWidget *parent)
    : SpeechPickList(parent)
{
    for (int i = 0; i < Rows; ++i)
        AddRow(Declaration_Module::FormatBank(i));
}

int Bank_V_Select::currentItem() const
{
    return int(Program_Module::Cur_SBn);
}

QString Bank_V_Select::focusText(int) const
{
    return QStringLiteral("Bank List ") + Declaration_Module::FormatBank(Program_Module::Cur_SBn);
}

QString Bank_V_Select::changeText(int row) const
{
    return QStringLiteral("Bank ") + Cell(row);
}

Cat_V_Select::Cat_V_Select(QWidget *parent)
    : SpeechPickList(parent)
{
    // The key is the row index, so row, key and category number stay equal.
    for (int i = 0; i < Rows; ++i)
        AddLiveRow(i);
}

QString Cat_V_Select::liveText(qint64 category) const
{
    const Library_Class &lib = NewLibrary_Module::PLIB();
    return Library_Class::validCategory(category) ? lib.Cat_Label[size_t(category)] : QString();
}

int Cat_V_Select::currentItem() const
{
    return int(NewLibrary_Module::PLIB().Current_Cat);
}

QString Cat_V_Select::focusText(int row) const
{
    return changeText(row);
}

QString Cat_V_Select::changeText(int row) const
{
    const qint64 count = NewLibrary_Module::PLIB().getCatSize(row);
    return QStringLiteral("Category ") + Cell(row) + QLatin1Char(' ') + QString::number(count)
           + QStringLiteral(" items");
}
