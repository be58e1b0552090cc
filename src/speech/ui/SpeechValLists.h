#pragma once
// The value lists of speech mode: every value of one program parameter (LIST_VAL_Class) or
// of one global setting (GLB_VAL_Class in globals/ui), one row per value from Min to Max. Show fills, selects
// the current value, shows and focuses the list without applying anything; every change of row
// made by the user applies that value at once through the item's descriptor (written and sent
// as a turn of the drawn control would) and speaks its text. Selections the list makes itself
// go through set_ListIndex, which raises Blocked, and are never applied.
#include "speech/ui/SpeechListBox.h"

#include <vector>

class SpeechValList : public SpeechListBox
{
    Q_OBJECT
public:
    explicit SpeechValList(QWidget *parent = nullptr);

    qint64 P_Index = 0;
    bool Blocked = false;
    // Row r stands for value P_Values[r]: as many rows as the range has values.
    std::vector<qint64> P_Values;

    void Show(qint64 n);
    void Action();
    // Selects row without applying it; a row outside the list leaves the selection as it is.
    void set_ListIndex(qint64 row);

signals:
    // A value was applied to item n (the host rewrites the item's row).
    void chosen(qint64 n);

protected:
    void Event_Change() override { Action(); }
    virtual bool exists(qint64 n) const = 0;
    virtual qint64 minOf(qint64 n) const = 0;
    virtual qint64 maxOf(qint64 n) const = 0;
    virtual qint64 valueOf(qint64 n) const = 0;
    virtual QString textOf(qint64 n, qint64 v) const = 0;
    // Applies v to item n with sending and answers the text to speak.
    virtual QString apply(qint64 n, qint64 v) = 0;
};

class LIST_VAL_Class : public SpeechValList
{
    Q_OBJECT
public:
    // The program name's characters and the category travel in no NRPN: a choice is written
    // into the edit program alone. The category takes only 0..15.
    static constexpr qint64 FirstNameChar = 159;
    static constexpr qint64 CategoryByte = 179;
    static constexpr qint64 LastCategory = 15;

    explicit LIST_VAL_Class(QWidget *parent = nullptr);

protected:
    bool exists(qint64 n) const override;
    qint64 minOf(qint64 n) const override;
    qint64 maxOf(qint64 n) const override;
    qint64 valueOf(qint64 n) const override;
    QString textOf(qint64 n, qint64 v) const override;
    QString apply(qint64 n, qint64 v) override;
};
