/*
 * Fills a list with the values of one numbered item and turns a change of row into an applied,
 * spoken value. The base class runs the cycle and asks virtual methods about the item; the
 * parameter list answers them from the shared table ParV. Show has to come first, since it records
 * the item and the row-to-value table that Action reads.
 */
#include "speech/ui/SpeechValLists.h"

#include "core/Declaration_Module.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "speech/Module_V_I_M.h"

namespace {

// Answers null for a number outside ParV and for an empty slot. The range and text methods
// dereference the result unchecked, so exists has to be asked before them.
QvLVirCont *valueParam(qint64 n)
{
    return n >= 0 && n < qint64(Ror_2_Module::ParV.size()) ? Ror_2_Module::ParV[size_t(n)].get() : nullptr;
}

} // namespace

// ---- shared base ----------------------------------------------------------------------------

SpeechValList::SpeechValList(QWidget *parent)
    : SpeechListBox(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void SpeechValList::Show(qint64 n)
{
    DeleteAllRows();
    P_Values.clear();
    P_Index = n;
    if (exists(n)) {
        for (qint64 v = minOf(n); v <= maxOf(n); ++v) {
            P_Values.push_back(v);
            AddRow(textOf(n, v));
        }
        // Rows count from 0 while values start at Min: with Min -5 and value 3, row 8 is selected.
        // A missing item leaves the list empty but still shown and focused.
        set_ListIndex(valueOf(n) - minOf(n));
    }
    setVisible(true);
    setFocus();
}

void SpeechValList::Action()
{
    const int row = ListIndex();
    if (row < 0 || Blocked || size_t(row) >= P_Values.size() || !exists(P_Index))
        return;
    const QString text = apply(P_Index, P_Values[size_t(row)]);
    Module_V_I_M::TalkNow(text, this);
    // The stored value is read back, so the selection follows what apply really left in the item.
    set_ListIndex(valueOf(P_Index) - minOf(P_Index));
    emit chosen(P_Index);
}

void SpeechValList::set_ListIndex(qint64 row)
{
    Blocked = true;
    if (row >= 0 && row < ListCount())
        setListIndex(int(row));
    Blocked = false;
}

// ---- program parameters -----------------------------------------------------------------------

LIST_VAL_Class::LIST_VAL_Class(QWidget *parent)
    : SpeechValList(parent)
{
}

bool LIST_VAL_Class::exists(qint64 n) const
{
    return valueParam(n) != nullptr;
}

qint64 LIST_VAL_Class::minOf(qint64 n) const
{
    return valueParam(n)->Min;
}

qint64 LIST_VAL_Class::maxOf(qint64 n) const
{
    const qint64 max = valueParam(n)->Max;
    // With Min 0 and Max 127, the category gets 16 rows, 0 to 15.
    return n == CategoryByte ? std::min(max, LastCategory) : max;
}

qint64 LIST_VAL_Class::valueOf(qint64 n) const
{
    return valueParam(n)->xValue;
}

QString LIST_VAL_Class::textOf(qint64 n, qint64 v) const
{
    return Ror_2_Module::SndValDes(valueParam(n)->Param, v);
}

QString LIST_VAL_Class::apply(qint64 n, qint64 v)
{
    QvLVirCont &d = *valueParam(n);
    d.setValue(v, true);
    // What is spoken is what is stored: the name and category bytes go into the edit program
    // here, without sending, since no NRPN carries them.
    if (d.NRPN < 0 && n >= FirstNameChar && n <= CategoryByte)
        Declaration_Module::EVL_EDIT.SetParVoiceChange(int(n), int(d.xValue));
    return d.get_Caption();
}
