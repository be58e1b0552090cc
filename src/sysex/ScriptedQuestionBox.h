#pragma once
// A question box that answers from a script and records what it was asked: for tests, and for
// running without a screen. With an empty script it answers `fallback`.
#include "core/QuestionBox.h"

#include <QList>
#include <QStringList>

class ScriptedQuestionBox : public QuestionBox
{
public:
    explicit ScriptedQuestionBox(int fallback = QuestionBox::Cancel) : m_fallback(fallback) {}

    int ask(const QString &text, bool showCancel, bool showOk, bool showNo) override;
    void notify(const QString &text) override;

    void push(int answer) { m_script.append(answer); }
    const QStringList &questions() const { return m_questions; }
    const QStringList &notices() const { return m_notices; }
    void clear();

private:
    int m_fallback;
    QList<int> m_script;
    QStringList m_questions;
    QStringList m_notices;
};
