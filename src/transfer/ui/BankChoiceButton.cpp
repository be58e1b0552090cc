#include "transfer/ui/BankChoiceButton.h"

namespace {

// The chosen bank stands out in the panel's amber; the others are plain dark bevels.
const char *const kLook =
    "BankChoiceButton { background: #3e3e3e; color: #dcdcdc; border: 1px solid #5a5a5a; border-radius: 2px; }"
    "BankChoiceButton:pressed { background: #2a2a2a; }"
    "BankChoiceButton:checked { background: #be7828; color: #000000; border-color: #e0a050; }";

} // namespace

BankChoiceButton::BankChoiceButton(int index, QWidget *parent)
    : QPushButton(parent)
    , m_index(index)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setStyleSheet(QString::fromLatin1(kLook));
}
