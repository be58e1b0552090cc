#pragma once
// The bank loader's three row arrays: the source-bank buttons PushL, the destination-bank buttons
// PushA and the program-count labels NoP. Member index = bank number 0..31.
#include "transfer/ui/BankChoiceButton.h"

#include <QLabel>

namespace PstLoaderControls {

class PushL : public BankChoiceButton
{
    Q_OBJECT
public:
    using BankChoiceButton::BankChoiceButton;
};

class PushA : public BankChoiceButton
{
    Q_OBJECT
public:
    using BankChoiceButton::BankChoiceButton;
};

class NoP : public QLabel
{
    Q_OBJECT
public:
    NoP(int index, QWidget *parent)
        : QLabel(parent)
        , m_index(index)
    {
    }
    int index() const { return m_index; }

private:
    int m_index;
};

} // namespace PstLoaderControls
