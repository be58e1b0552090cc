/*
 * Answers questions from a script, in one of two ways. Normally ask takes the next scripted
 * answer, or the fallback, and returns at once. While m_hold is set, askHeld blocks in a nested
 * event loop until answerOpen or one of the closing methods, run from an event inside that loop,
 * sets the answer and quits it.
 */
#include "sysex/ScriptedQuestionBox.h"

#include <QEventLoop>
#include <QObject>

int ScriptedQuestionBox::ask(const QString &text, bool showCancel, bool showOk, bool showNo)
{
    if (m_hold)
        return askHeld(nullptr, text, showCancel, showNo);
    m_questions.append(text);
    int answer = m_script.isEmpty() ? m_fallback : m_script.takeFirst();
    // A hidden button cannot be pressed: fall back to the first visible one.
    const bool shown[3] = {showCancel, showOk, showNo};
    // With Cancel shown and No hidden, a scripted 2 becomes Cancel.
    if (answer < 0 || answer > 2 || !shown[answer])
        answer = showCancel ? Cancel : (showOk ? Ok : No);
    return answer;
}

int ScriptedQuestionBox::askFor(QObject *owner, const QString &text, bool showCancel, bool showOk, bool showNo)
{
    if (!m_hold)
        return ask(text, showCancel, showOk, showNo);
    return askHeld(owner, text, showCancel, showNo);
}

int ScriptedQuestionBox::askHeld(QObject *owner, const QString &text, bool showCancel, bool showNo)
{
    m_questions.append(text);
    QEventLoop loop;
    int answer = -1;
    // Points at locals of this call, so the entry must leave m_open before the call returns.
    const Open open{owner, &loop, &answer, mildest(showCancel, showNo)};
    // The question goes with its owner, as the dialog's does.
    if (owner != nullptr)
        QObject::connect(owner, &QObject::destroyed, &loop, [this, open] { closeOpen(open); });
    m_open.append(open);
    m_mostOpen = qMax(m_mostOpen, int(m_open.size()));
    loop.exec();
    m_open.removeIf([&loop](const Open &o) { return o.loop == &loop; });
    return answer < 0 ? open.mildest : answer; // the application ending ends every loop
}

void ScriptedQuestionBox::closeOpen(const Open &o)
{
    // The first answer stands: a later close neither changes it nor counts it as unanswered.
    if (*o.answer >= 0)
        return;
    *o.answer = o.mildest;
    ++m_closedUnanswered;
    o.loop->quit();
}

bool ScriptedQuestionBox::answerOpen(int answer)
{
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it) {
        // Newest first. An answered question can still be listed, because its loop returns only
        // after the loops nested in it have ended, so it is skipped.
        if (*it->answer < 0) {
            *it->answer = answer;
            it->loop->quit();
            return true;
        }
    }
    return false;
}

void ScriptedQuestionBox::closeQuestionOf(const QObject *owner)
{
    const QList<Open> open = m_open;
    for (const Open &o : open) {
        if (o.owner == owner)
            closeOpen(o);
    }
}

void ScriptedQuestionBox::closeOwnedQuestions()
{
    const QList<Open> open = m_open;
    for (const Open &o : open) {
        if (o.owner != nullptr)
            closeOpen(o);
    }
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
    // Questions still open survive the reset, so the peak restarts from their number.
    m_mostOpen = int(m_open.size());
    m_closedUnanswered = 0;
}
