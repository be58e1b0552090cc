#pragma once
// The device pane of the write-program window: the 32 banks of the bank memory, the 16 slots of
// the chosen bank with their names and categories; OK writes the edit program into the slot of
// the instrument and of the bank memory and makes it the current program without sending more.
#include "transfer/ui/WritePane.h"

class List_BoxClass;

class WriteProgContainer : public WritePane
{
    Q_OBJECT
public:
    explicit WriteProgContainer(QWidget *parent = nullptr);

    List_BoxClass *Combo_BNK;
    List_BoxClass *Combo_PRG;

    // Nothing is written (not even the name) without a bank and a slot.
    bool action() override;

private:
    void Combo_BNK_Change();
};
