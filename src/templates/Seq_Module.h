#pragma once
// The template stores: whole 4096-byte program records kept as templates for the whole run,
// the sequencer templates (SEQ_COL) and the filter templates (FLT_COL). Entry i < count is
// template i + 1; each entry owns its own copy of the record it was added from. The stores
// change only through the template grids, which call the operations below.
#include "core/QVL_PROGRAM.h"

#include <QByteArray>
#include <QList>

namespace Seq_Module {

// One store: the list keeps at least one slot; only entries below Count are templates.
struct TemplateStore
{
    QList<QVL_PROGRAM> &list;
    int &count;

    // True when index names a template.
    bool has(int index) const { return index >= 0 && index < count; }
    // Appends a copy of a whole record; anything but 4096 bytes is refused (false, no change).
    bool add(const QByteArray &block);
    // Removes template index: the later templates move one place to the front.
    bool remove(int index);
    // No template left; the list is cut back to one slot.
    void clear();
    // The records of templates 0..count-1, in order.
    QList<QByteArray> records() const;
};

extern QList<QVL_PROGRAM> SEQ_COL;
extern int SEQ_COL_count;
extern QList<QVL_PROGRAM> FLT_COL;
extern int FLT_COL_count;

TemplateStore sequencerStore();
TemplateStore filterStore();

} // namespace Seq_Module
