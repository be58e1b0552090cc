#pragma once
// The group list of the speech program view: "All" and the 21 parameter groups, row index =
// group number. A change to a row asks the host to (re)load its parameter list (Action) and
// speaks "Group " with the row.
#include "speech/ui/SpeechListBox.h"

class LIST_GRP_Class : public SpeechListBox
{
    Q_OBJECT
public:
    static constexpr int Groups = 21;
    explicit LIST_GRP_Class(QWidget *parent = nullptr);

    // Raises Action, whatever the selection.
    void RefreshMe();

signals:
    void Action();

protected:
    void Event_Change() override;
    void Event_GotFocus() override;
};
