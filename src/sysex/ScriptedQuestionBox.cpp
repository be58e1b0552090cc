#include "sysex/ScriptedQuestionBox.h"

int ScriptedQuestionBox::ask(const QString &text, bool showCancel, bool showOk, bool showNo)
{
    m_questions.append(text);
    int answer = m_script.isEmpty() ? m_fallback : m_script.takeFirst();
    // A hidden button cannot be pressed: fall back to the first visible one.
    const bool shown[3] = {showCancel, showOk, showNo};
    if (answer < 0 || answer > 2 || !shown[answer])
        answer = showCancel ? Cancel : (showOk ? Ok : No);
    return answer;
}

void ScriptedQuestionBox::notify(const QString &text)
{
    m_notices.append(text);
}

void ScriptedQuestionBox::clear()
{
    m_script.clear();
    m_questions.clear();
    m_notices.clear();
}
