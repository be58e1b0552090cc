#include "transfer/ui/BankChoiceButton.h"

BankChoiceButton::BankChoiceButton(int index, QWidget *parent)
    : QPushButton(parent)
    , m_index(index)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}
