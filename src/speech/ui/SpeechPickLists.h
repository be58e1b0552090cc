#pragma once
// The bank list and the category list of the speech-mode bank manager. Both select their
// current item silently when they gain the focus and speak it; a change of row made by the user
// is spoken and reported to the host through Action(row). A selection made through
// Set_Listindex is silent and reports nothing (NoGo is raised for its duration).
#include "speech/ui/SpeechListBox.h"

class SpeechPickList : public SpeechListBox
{
    Q_OBJECT
public:
    explicit SpeechPickList(QWidget *parent = nullptr);

    bool NoGo = false;
    // Selects index silently; an index outside the rows clears the selection.
    void Set_Listindex(int index);

signals:
    void Action(int index);

protected:
    void Event_Change() override;
    void Event_GotFocus() override;
    // The item the list selects on focus, and the texts spoken on focus and on a change.
    virtual int currentItem() const = 0;
    virtual QString focusText(int row) const = 0;
    virtual QString changeText(int row) const = 0;
};

// The instrument's 32 banks, "USER 1" … "FACTORY G"; the current bank is Cur_SBn.
class Bank_V_Select : public SpeechPickList
{
    Q_OBJECT
public:
    static constexpr int Rows = 32;
    explicit Bank_V_Select(QWidget *parent = nullptr);

protected:
    int currentItem() const override;
    QString focusText(int row) const override;
    QString changeText(int row) const override;
};

// The library's first 16 categories by their names as they are now (a renamed category reads
// its new name); the current one is the library's Current_Cat. The item count is read when it
// is spoken.
class Cat_V_Select : public SpeechPickList
{
    Q_OBJECT
public:
    static constexpr int Rows = 16;
    explicit Cat_V_Select(QWidget *parent = nullptr);

protected:
    QString liveText(qint64 category) const override;
    int currentItem() const override;
    QString focusText(int row) const override;
    QString changeText(int row) const override;
};
