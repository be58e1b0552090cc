// The store's own drag buffer and its drops. The program lists drag through the drag
// controller instead; this buffer serves windows that hand programs to the library directly.
#include "library/Library_Class.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "core/ZZZZZ.h"

namespace {

constexpr qint64 kDragLastSlot = 15;
constexpr qint64 kDragLastBank = 31;

// Slots count from 0 in the code and from 1 on screen, padded to two digits: slot 0 reads "01",
// slot 15 reads "16".
QString slotNumber(qint64 slot)
{
    return QString::number(slot + 1).rightJustified(2, QLatin1Char('0'));
}

} // namespace

void Library_Class::drag_Add_Programs(const QList<QVL_PROGRAM> &programs, bool reset)
{
    if (reset)
        m_drag.clear();
    for (const QVL_PROGRAM &p : programs) {
        // False means the buffer is full, so the rest is dropped and what went in before stays. A
        // program that fails OK() is skipped without ending the loop.
        if (!addToBuffer(m_drag, p))
            return;
    }
}

void Library_Class::drag_Add_Program(const QVL_PROGRAM &program, bool reset)
{
    drag_Add_Programs({program}, reset);
}

void Library_Class::drag_ToLib(qint64 category)
{
    for (QVL_PROGRAM &p : m_drag) {
        // Cat() repairs a category byte above 15 to 0, so this branch fills 0..15 only.
        const qint64 target = category < 0 ? p.Cat() : category;
        QByteArray block = p.GetData();
        AddItem(block, target);
    }
    // A drop uses the buffer up, unlike a paste from the copy buffer, which can be repeated.
    m_drag.clear();
}

void Library_Class::drag_ToTopOffsptring()
{
    for (const QVL_PROGRAM &p : m_drag)
        LibraryHooks::addToTopOffspring(p);
    m_drag.clear();
}

// Dropping here stores nothing: the dragged programs are just discarded.
void Library_Class::drag_ToPhantom()
{
    m_drag.clear();
}

void Library_Class::drag_ToBankProgram(const QString &kind, qint64 bank, qint64 first)
{
    if (kind != QLatin1String("Obj_Program") && kind != QLatin1String("Obj_Library"))
        return;
    if (m_drag.isEmpty() || bank < 0 || bank > kDragLastBank || first < 0 || first > kDragLastSlot)
        return;
    const auto name = [bank](qint64 s) { return Declaration_Module::RA5_PROG(int(bank), int(s)).trimName(); };
    QString question = QStringLiteral("Replace: ") + slotNumber(first) + QLatin1Char(' ') + name(first);
    if (m_drag.size() > 1) {
        // The range stops at the bank's last slot: four programs dropped on slot 14 give min(17,
        // 15) = 15, so the question names 14 and 15, shown as 15 and 16.
        const qint64 last = qMin(first + qint64(m_drag.size()) - 1, kDragLastSlot);
        question += QStringLiteral("...  ...") + slotNumber(last) + QLatin1Char(' ') + name(last);
    }
    // A refusal returns before the clear, so the buffer keeps its programs.
    if (!Services::askYesNo(question + QLatin1Char('?')))
        return;
    QList<ZZZZZ::SlotWrite> writes;
    // Same limit as in the question: with first = 14 only i = 0 and 1 are written, and the clear
    // below discards the programs that did not fit.
    for (qint64 i = 0; i < m_drag.size() && first + i <= kDragLastSlot; ++i)
        writes.append({m_drag.at(i), int(bank), int(first + i)});
    ZZZZZ::Write_Programs(writes, true);
    m_drag.clear();
}

qint64 Library_Class::pop_Category() const
{
    return LibraryHooks::popCategory();
}
