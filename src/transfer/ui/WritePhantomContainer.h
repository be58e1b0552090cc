#pragma once
// The phantom pane of the write-program window: the phantom banks and the 16 slots of the one
// chosen, bound to the collection while the window is active; OK stores the edit program in the
// chosen slot (nothing is sent).
#include "transfer/ui/WritePane.h"

class PhantomBankListClass;
class PhantomListBox;

class WritePhantomContainer : public WritePane
{
    Q_OBJECT
public:
    explicit WritePhantomContainer(QWidget *parent = nullptr);

    PhantomBankListClass *Combo_Bank;
    PhantomListBox *Combo_Prog;

    bool action() override;
};
