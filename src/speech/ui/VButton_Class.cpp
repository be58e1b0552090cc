/*
 * Offers a key press to the holder's keyDown first and leaves QPushButton the keys it declines;
 * clicks and arriving focus go out as signals.
 */
#include "speech/ui/VButton_Class.h"

#include "speech/ui/SpeechKeys.h"

#include <QKeyEvent>

VButton_Class::VButton_Class(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    // In a dialog, an auto-default button could be pressed by Enter.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &VButton_Class::Action);
}

void VButton_Class::keyPressEvent(QKeyEvent *event)
{
    if (keyDown && keyDown(SpeechKeys::keyText(event))) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void VButton_Class::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    emit GotFocus();
}
