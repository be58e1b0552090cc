#pragma once
// The one controller that carries dragged programs from the list where a drag starts to the
// list where it is dropped (Miscellenous::DRAG_P()). A drag start copies the list's selected
// programs into the buffer and names the kind of source list with a tag; the drop on a target
// exchanges two programs, replaces programs from the target slot on, or appends them.
//
// A drop counts only while the controller holds a live drag of this process: set when a drag
// starts, cleared when it ends (dropped, abandoned or refused). The drop target is given by the
// list the drag lands on, never left over from another list.
#include "core/QVL_PROGRAM.h"

#include <QList>
#include <QString>

class drag_Class_Prg
{
public:
    // Tags of the source lists (three hold two blanks in a row).
    static const QString TagBank;    // "drag bank prg": the bank manager's list of the current bank
    static const QString TagPrx;     // "drag prx prg": a bank grid of the bank list panel
    static const QString TagLib;     // "drag lib  prg": the library list
    static const QString TagTop;     // "drag top  prg": the generator's "Top Offspring"
    static const QString TagKid;     // "drag kid  prg": the generator's offspring
    static const QString TagPhan;    // "drag phan prg": the phantom bank's program list
    static constexpr qint64 MaxPrograms = 1001;

    qint64 exBn_A = -1, exPr_A = -1, exBn_B = -1, exPr_B = -1;
    const QList<QVL_PROGRAM> &D_RAG() const { return m_buffer; }
    qint64 DRAG_COUNT() const { return m_buffer.size(); }
    // The tag of the drag in flight (empty when none).
    const QString &tag() const { return m_tag; }
    bool isLive() const { return m_live; }
    // The drag ended without a drop on a program list (released elsewhere, or cancelled).
    void dragEnded() { m_live = false; }

    void Source_A(qint64 group, qint64 row);
    void Source_B(qint64 group, qint64 row);
    void reset();

    // Drag starts, with the source list's selected rows: true when a drag begins (the tag is
    // then set and the drag is live); false when there is nothing to drag.
    bool drag_row_PRG(const QList<qint64> &selected, const QString &tag, qint64 bank, qint64 row);
    bool drag_row_LIBLIST(const QList<qint64> &selected, qint64 category, qint64 row);
    bool drag_row_TOPKIDS(const QList<qint64> &selected, qint64 row);
    bool drag_row_KIDS(const QList<qint64> &selected, qint64 row);
    bool drag_row_PHAN(const QList<QVL_PROGRAM> &selectedPrograms, qint64 row);

    // Drops. `itemTag` is the tag the drag carries. Each returns whether it acted.
    // On a bank list showing `bank`, at `row` (the list's own target row, 0..15).
    bool drop_toBanks(const QString &itemTag, qint64 bank, qint64 row, const QString &targetTag);
    // On the library list (category = the current one, row = the item under the drop, or -1),
    // or on a category box (the box's category, targetTag = the item's own tag).
    bool drop_toLibList(const QString &itemTag, qint64 category, qint64 row, const QString &targetTag);
    bool drop_toLibCat(const QString &itemTag, qint64 category);
    bool drop_toTopKids(const QString &itemTag);

private:
    bool start(const QList<QVL_PROGRAM> &programs, const QString &tag);
    bool accepts(const QString &itemTag) const;
    bool DRAG_CANCEL(const QString &sourceTag, const QString &targetTag);
    void Drag_End();
    void Drag_End_Lib(qint64 category);
    void finish();
    QList<QVL_PROGRAM> m_buffer;
    QString m_tag;
    bool m_live = false;
};

namespace Miscellenous {

// The one drag controller, made by the start-up step (Services::makeDragController).
drag_Class_Prg &DRAG_P();
void makeDragController();

} // namespace Miscellenous
