#pragma once
// The question box and the plain notice behind one small interface, so that model code can ask
// the user without knowing about widgets and tests can script the answers. The widget
// implementation lives in sysex/ui (DialogQuestionBox); sysex/ScriptedQuestionBox is the
// scripted one.
#include <QString>

class QuestionBox
{
public:
    // Button indexes, as the dialog numbers its buttons.
    enum Answer { Cancel = 0, Ok = 1, No = 2 };

    virtual ~QuestionBox() = default;
    // Shows `text` with the chosen buttons (at least one) and returns the index of the button
    // that closed the dialog.
    virtual int ask(const QString &text, bool showCancel, bool showOk, bool showNo) = 0;
    // A plain message with one OK button.
    virtual void notify(const QString &text) = 0;
};
