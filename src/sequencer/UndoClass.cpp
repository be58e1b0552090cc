/*
 * Keeps two stacks of whole program snapshots in flat byte arrays, with the newest at the end of
 * each. A push saves the program as it stands, so it has to come before the edit it is meant to
 * take back. Undo and redo move in opposite directions: each takes the newest snapshot of one
 * stack, saves the current program on the other and sends the snapshot to the edit program.
 * Descriptions are found by position in the history, so they must move whenever the history is
 * trimmed.
 */
#include "sequencer/UndoClass.h"

#include "core/Declaration_Module.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "sequencer/SequencerHooks.h"

namespace {

constexpr int DescriptionEntries = 201;

QVL_PROGRAM &undoEdit()
{
    return Declaration_Module::EVL_EDIT;
}

// The edit program's record as a snapshot. A missing record (before start-up made it) is kept
// as a blank-sized block, so the store's arithmetic by whole snapshots never breaks.
QByteArray currentSnapshot()
{
    const QByteArray &d = undoEdit().Data();
    return d.size() == UndoClass::SnapshotSize ? d : QByteArray(UndoClass::SnapshotSize, '\0');
}

} // namespace

UndoClass::UndoClass()
{
    // Filled up front because completePush assigns by index, which needs an existing entry.
    for (int i = 0; i < DescriptionEntries; ++i)
        Description << QString();
}

void UndoClass::Constructor()
{
    DATA_U.clear();
    DATA_R.clear();
}

void UndoClass::Data_U_Add()
{
    if (undoCount() >= MaxSnapshots) {
        // With 101 snapshots the ten oldest go and the append below makes 92. The descriptions
        // move down by the same ten, so entry i still belongs to snapshot i.
        DATA_U.remove(0, TrimCount * SnapshotSize);
        for (int i = 0; i + TrimCount < Description.size(); ++i)
            Description[i] = Description[i + TrimCount];
    }
    // A new edit starts another line of history, so the states taken back earlier no longer follow
    // from it.
    if (!DATA_R.isEmpty()) {
        DATA_R.clear();
        SequencerHooks::redoCaption(QStringLiteral("Can't Redo"));
    }
    DATA_U.append(currentSnapshot());
}

void UndoClass::completePush(const QString &description)
{
    // Data_U_Add must have run just before: the new snapshot is the last one, at index k - 1, and
    // an empty history would give -1.
    const qint64 k = undoCount();
    Description[k - 1] = description;
    SequencerHooks::undoCaption(QStringLiteral("Undo ") + description);
}

void UndoClass::Add_Param(qint64 parameter)
{
    Reseted = false;
    // A run of changes to one parameter leaves one snapshot, taken before the first of them. Undo
    // and redo set the number back to -1, so the next change pushes again.
    if (parameter == previous_ParNo)
        return;
    previous_ParNo = parameter;
    Data_U_Add();
    const QvLVirCont *d = Ror_2_Module::Par(parameter);
    completePush(d != nullptr ? d->get_Label() : QString());
}

void UndoClass::Add_Once(qint64 tag, const QString &description)
{
    Reseted = false;
    if (tag == previous_Desc)
        return;
    previous_Desc = tag;
    Data_U_Add();
    completePush(description);
}

void UndoClass::Add_mParams(qint64, const QString &description)
{
    Add_Data(description);
}

void UndoClass::Add_Data(const QString &description)
{
    Reseted = false;
    Data_U_Add();
    completePush(description);
}

void UndoClass::Reset()
{
    if (Reseted)
        return;
    Reseted = true;
    DATA_U.clear();
    previous_ParNo = -1;
    previous_Desc = -1;
    SequencerHooks::redoCaption(QStringLiteral("Redo"));
    SequencerHooks::undoCaption(QStringLiteral("Undo"));
}

void UndoClass::ResetTotal()
{
    // The flag is shared with Reset: after either of them has run, both do nothing until one of
    // the Add functions clears it.
    if (Reseted)
        return;
    Reseted = true;
    SequencerHooks::undoCaption(QStringLiteral("Can't Undo "));
    SequencerHooks::redoCaption(QStringLiteral("Can't Redo "));
}

void UndoClass::Function_Undo()
{
    const qint64 n = undoCount();
    previous_ParNo = -1;
    if (n == 0)
        return;
    const QByteArray snapshot = DATA_U.right(SnapshotSize);
    if (n == 1) {
        DATA_U.clear();
        previous_Desc = -1;
    } else {
        DATA_U.chop(SnapshotSize);
    }
    // The current program must be saved before Send_UNDO replaces it, or redo would have nothing
    // to return to.
    DATA_R.append(currentSnapshot());
    undoEdit().Send_UNDO(snapshot);
    // n is the count before the step. With n = 3, snapshot 2 was restored, so the next undo is
    // named by Description[1] and the redo by Description[2].
    SequencerHooks::undoCaption(QStringLiteral("Undo ") + (n >= 2 ? Description[n - 2] : QString()));
    SequencerHooks::redoCaption(QStringLiteral("Redo ") + Description[n - 1]);
}

void UndoClass::Function_Redo()
{
    const qint64 m = redoCount();
    previous_ParNo = -1;
    if (m == 0)
        return;
    const QByteArray snapshot = DATA_R.right(SnapshotSize);
    DATA_R.chop(SnapshotSize);
    DATA_U.append(currentSnapshot());
    undoEdit().Send_UNDO(snapshot);
    // The history's description at the restored position still names the step taken back
    // and then redone, and the next redo's text stands right above it.
    const qint64 k = undoCount();
    SequencerHooks::undoCaption(QStringLiteral("Undo ") + Description[k - 1]);
    SequencerHooks::redoCaption(redoCount() > 0 ? QStringLiteral("Redo ") + Description[k]
                                                : QStringLiteral("Can't Redo"));
}
