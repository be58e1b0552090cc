#pragma once
// The undo store of the edit program: whole 4096-byte snapshots of its record with one
// description each (at most 101 kept; the ten oldest go when a push finds more than 100), and
// a redo store of the snapshots taken back. Captions for the undo and redo commands are reported
// through SequencerHooks after each change of the history.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class UndoClass
{
public:
    static constexpr qint64 SnapshotSize = 4096;
    static constexpr qint64 MaxSnapshots = 101;
    static constexpr qint64 TrimCount = 10;

    UndoClass();

    QStringList Description;  // Description[i] describes snapshot i of DATA_U (201 entries)
    QByteArray DATA_U;        // undo history, oldest first
    qint64 previous_ParNo = -1;
    qint64 previous_Desc = -1;
    QByteArray DATA_R;        // redo store, the most recently undone last
    bool Reseted = false;

    // Empties the history (not the redo store) unless already reset.
    void Reset();
    // Pushes once for a run of changes to one parameter, described by its label.
    void Add_Param(qint64 parameter);
    // Restores the newest snapshot (the current program goes to the redo store).
    void Function_Undo();
    // Restores the newest redo snapshot (the current program goes back to the history).
    void Function_Redo();
    // After a whole program was loaded: the "can't" captions, stores kept.
    void ResetTotal();
    void Constructor();
    // Unconditional pushes; the integer of Add_mParams is not used.
    void Add_mParams(qint64 unused, const QString &description);
    // Pushes once for a run of calls with one tag.
    void Add_Once(qint64 tag, const QString &description);
    void Add_Data(const QString &description);

    qint64 undoCount() const { return DATA_U.size() / SnapshotSize; }
    qint64 redoCount() const { return DATA_R.size() / SnapshotSize; }

private:
    void Data_U_Add();
    void completePush(const QString &description);
};
