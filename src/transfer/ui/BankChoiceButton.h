#pragma once
// A small bank button of the transfer windows whose pressed state shows the window's choice: a
// click raises clicked() but never latches or releases the button by itself; only the window's
// code sets the state (setChecked). It carries its member index (the bank number) and never
// takes the keyboard focus.
#include <QPushButton>

class BankChoiceButton : public QPushButton
{
    Q_OBJECT
public:
    BankChoiceButton(int index, QWidget *parent);
    int index() const { return m_index; }

protected:
    void nextCheckState() override {}

private:
    int m_index;
};
