#pragma once
// A question box that answers from a script and records what it was asked: for tests, and for
// running without a screen. With an empty script it answers `fallback`. With hold(true) every
// question stays open, its own event loop running as a modal dialog's does, until the test
// answers it (answerOpen) or, for one asked by an owner, its owner closes it or goes, or the
// quit closes it.
#include "core/QuestionBox.h"

#include <QList>
#include <QStringList>

class QEventLoop;

class ScriptedQuestionBox : public QuestionBox
{
public:
    explicit ScriptedQuestionBox(int fallback = QuestionBox::Cancel) : m_fallback(fallback) {}

    int ask(const QString &text, bool showCancel, bool showOk, bool showNo) override;
    int askFor(QObject *owner, const QString &text, bool showCancel, bool showOk, bool showNo) override;
    void closeQuestionOf(const QObject *owner) override;
    void closeOwnedQuestions() override;
    void notify(const QString &text) override;

    void push(int answer) { m_script.append(answer); }
    const QStringList &questions() const { return m_questions; }
    const QStringList &notices() const { return m_notices; }
    void clear();

    // Held open: see the top of the file.
    void hold(bool held) { m_hold = held; }
    int openCount() const { return int(m_open.size()); }
    int mostOpenAtOnce() const { return m_mostOpen; }
    // How many held questions were closed without an answer (by their owner or the quit).
    int closedUnanswered() const { return m_closedUnanswered; }
    // Answers the innermost open question with `answer` (the button pressed); false when none is open.
    bool answerOpen(int answer);

private:
    struct Open {
        const QObject *owner;
        QEventLoop *loop;
        int *answer;
        int mildest;
    };
    int askHeld(QObject *owner, const QString &text, bool showCancel, bool showNo);
    void closeOpen(const Open &o);

    int m_fallback;
    QList<int> m_script;
    QStringList m_questions;
    QStringList m_notices;
    bool m_hold = false;
    QList<Open> m_open;
    int m_mostOpen = 0;
    int m_closedUnanswered = 0;
};
