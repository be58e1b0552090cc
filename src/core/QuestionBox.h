#pragma once
// The question box and the plain notice behind one small interface, so that model code can ask
// the user without knowing about widgets and tests can script the answers. The widget
// implementation lives in sysex/ui (DialogQuestionBox); sysex/ScriptedQuestionBox is the
// scripted one.
#include <QString>

class QObject;

class QuestionBox
{
public:
    // Button indexes, as the dialog numbers its buttons.
    enum Answer { Cancel = 0, Ok = 1, No = 2 };

    virtual ~QuestionBox() = default;
    // Shows `text` with the chosen buttons (at least one) and returns the index of the button
    // that closed the dialog.
    virtual int ask(const QString &text, bool showCancel, bool showOk, bool showNo) = 0;
    // The same question asked by `owner` (a run that goes on while it asks): it belongs to the
    // owner and never outlives it. closeQuestionOf(owner), closeOwnedQuestions() and the owner's
    // destruction close it as if its mildest button shown had been pressed (Cancel where shown).
    // The box's own event loop runs while it is open, so the owner may be gone when this
    // returns: the caller checks that first. A box that answers at once needs nothing more.
    virtual int askFor(QObject *owner, const QString &text, bool showCancel, bool showOk, bool showNo)
    {
        (void)owner;
        return ask(text, showCancel, showOk, showNo);
    }
    // Closes the open questions of `owner` (see askFor); nothing when it has none.
    virtual void closeQuestionOf(const QObject *owner) { (void)owner; }
    // Closes every open question that has an owner (the quit).
    virtual void closeOwnedQuestions() {}
    // A plain message with one OK button.
    virtual void notify(const QString &text) = 0;
    // The mildest answer among the buttons shown: what a question closed unanswered gives.
    // A question without a button shows OK.
    static int mildest(bool showCancel, bool showNo) { return showCancel ? Cancel : (showNo ? No : Ok); }
};
