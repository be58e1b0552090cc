/*
 * Holds two global lists of program records with their counts and hands them out as TemplateStore
 * views. A view holds references, so a change made through it is a change of the globals.
 */
#include "templates/Seq_Module.h"

namespace Seq_Module {

QList<QVL_PROGRAM> SEQ_COL(1);
int SEQ_COL_count = 0;
QList<QVL_PROGRAM> FLT_COL(1);
int FLT_COL_count = 0;

TemplateStore sequencerStore()
{
    return {SEQ_COL, SEQ_COL_count};
}

TemplateStore filterStore()
{
    return {FLT_COL, FLT_COL_count};
}

bool TemplateStore::add(const QByteArray &block)
{
    QVL_PROGRAM entry;
    if (!entry.SetData(block))
        return false;
    // Slots left over by remove are cut off here: count 2 in a list of 5 gives 3 slots.
    list.resize(qMax(1, count + 1));
    list[count] = entry;
    ++count;
    return true;
}

bool TemplateStore::remove(int index)
{
    if (count <= 0 || !has(index))
        return false;
    for (int i = index; i < count - 1; ++i)
        list[i].CopyFrom(list[i + 1]);
    // The last slot keeps its old record, which has() and records() no longer reach.
    --count;
    return true;
}

void TemplateStore::clear()
{
    count = 0;
    list.resize(1);
    list[0] = QVL_PROGRAM();
}

QList<QByteArray> TemplateStore::records() const
{
    QList<QByteArray> out;
    for (int i = 0; i < count && i < list.size(); ++i)
        out << list[i].Data();
    return out;
}

} // namespace Seq_Module
