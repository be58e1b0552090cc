#pragma once
// The question box of the running editor: questions in the MesQ dialog, notices in a plain
// message box with one OK button. A question asked by an owner is listed while it is open, so
// that the owner (or the quit) can close it.
#include "core/QuestionBox.h"

#include <QList>

class MesQ;
class QWidget;

class DialogQuestionBox : public QuestionBox
{
public:
    explicit DialogQuestionBox(QWidget *parent = nullptr) : m_parent(parent) {}
    int ask(const QString &text, bool showCancel, bool showOk, bool showNo) override;
    int askFor(QObject *owner, const QString &text, bool showCancel, bool showOk, bool showNo) override;
    void closeQuestionOf(const QObject *owner) override;
    void closeOwnedQuestions() override;
    void notify(const QString &text) override;

private:
    struct Open {
        const QObject *owner;
        MesQ *dialog;
    };
    QWidget *m_parent;
    QList<Open> m_open; // the owned questions open now, innermost last
};
