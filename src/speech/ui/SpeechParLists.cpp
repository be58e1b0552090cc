/*
 * Ties rows to parameter numbers through a pair of maps, so that speech, the wheel and repaints go
 * from the selected row to a number and from there to its descriptor. Loading a group removes the
 * old rows, then appends the matches in rising number order. Removing rows does not reset the
 * maps, so a row found from a number has to be checked backwards before it is used.
 */
#include "speech/ui/SpeechParLists.h"

#include "editor/QvLVirContGesture.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "speech/Module_V_I_M.h"

namespace {

QvLVirCont *param(qint64 n)
{
    return n >= 0 && n < qint64(Ror_2_Module::ParV.size()) ? Ror_2_Module::ParV[size_t(n)].get() : nullptr;
}

} // namespace

// ---- shared base ----------------------------------------------------------------------------

SpeechParList::SpeechParList(QWidget *parent)
    : SpeechListBox(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SpeechParList::Add_Param(qint64 n, qint64)
{
    // Taken before the append, the row count is the index of the new row.
    const qint64 r = ListCount();
    if (n < 0 || n >= MapSize || r >= MapSize)
        return;
    AddLiveRow(n);
    m_listGroup[size_t(r)] = groupOf(n);
    m_listToPar[size_t(r)] = n;
    m_parToList[size_t(n)] = r;
}

qint64 SpeechParList::selectedItem() const
{
    const int row = ListIndex();
    return row < 0 ? -1 : List_to_Par(row);
}

void SpeechParList::Action()
{
    const qint64 n = selectedItem();
    if (n >= 0)
        Module_V_I_M::TalkNow(spokenText(n), this);
}

void SpeechParList::ShowValues()
{
    const qint64 n = selectedItem();
    if (n >= 0)
        emit show_Values(n);
}

void SpeechParList::refreshRow(qint64 n)
{
    if (n < 0 || n >= MapSize)
        return;
    const qint64 r = Par_to_List(n);
    // The map may be out of date: under "All" parameter 40 sits at row 39, and after a group of
    // ten rows is loaded it still maps to 39. A number never listed maps to row 0, which the
    // backward check catches.
    if (r < 0 || r >= ListCount() || List_to_Par(r) != n)
        return;
    refreshRows();
}

void SpeechParList::Event_Change()
{
    if (ListIndex() >= 0)
        Action();
    else
        emit Hide_Par_List();
}

void SpeechParList::Event_GotFocus()
{
    const int row = ListIndex();
    Module_V_I_M::TalkNow(row < 0 ? title() : title() + QLatin1Char(' ') + Cell(row), this);
}

bool SpeechParList::Event_MouseWheel(int delta)
{
    const qint64 n = selectedItem();
    if (n < 0)
        return false;
    const bool answer = stepItem(n, delta);
    // The repaint does not depend on the answer, which only decides whether the list scrolls as
    // well.
    refreshRow(n);
    return answer;
}

// ---- program parameters -----------------------------------------------------------------------

LIST_PAR_Class::LIST_PAR_Class(QWidget *parent)
    : SpeechParList(parent)
{
    AddRow(QStringLiteral(" "));
    for (qint64 n = 0; n <= 3; ++n)
        Add_Param(n, n);
}

// Appends to the rows already there; after the clearing in Load_GROUP, parameter n lands at row n
// - 1.
void LIST_PAR_Class::Load_ALL()
{
    for (qint64 n = 1; n <= LastListed; ++n)
        Add_Param(n, n - 1);
}

void LIST_PAR_Class::Load_GROUP(qint64 group)
{
    // If a row was selected, Hide_Par_List goes out here, before the new rows exist.
    DeleteAllRows();
    if (group == 0) {
        Load_ALL();
        return;
    }
    qint64 count = 0;
    for (qint64 n = 1; n <= GroupScanLimit; ++n) {
        if (groupOf(n) == group)
            Add_Param(n, count++);
    }
}

void LIST_PAR_Class::set_Program_par()
{
    emit set_Program();
}

QString LIST_PAR_Class::rowText(qint64 n) const
{
    return Module_V_I_M::get_Param_LV(n);
}

QString LIST_PAR_Class::spokenText(qint64 n) const
{
    return Module_V_I_M::get_Param_EQ(n);
}

qint64 LIST_PAR_Class::groupOf(qint64 n) const
{
    const QvLVirCont *d = param(n);
    return d ? d->Group : 0;
}

QString LIST_PAR_Class::title() const
{
    return QStringLiteral("Parameter List ");
}

bool LIST_PAR_Class::stepItem(qint64 n, int delta)
{
    QvLVirCont *d = param(n);
    return d ? QvLVirContGesture::MouseWheel(*d, delta) : false;
}
