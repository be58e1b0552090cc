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

    // Nothing is written (not even the name) without a bank and a slot. True when the write was
    // handed over: writeTold follows once the instrument's slot has it, or it failed (the user
    // told why).
    bool action() override;

signals:
    void writeTold(bool written);

private:
    void Combo_BNK_Change();
};
