/*
 * Answers open and save dialogs from one shared queue of paths, in the order they are asked, and
 * logs each request before answering it.
 */
#include "sysex/ScriptedFileDialogs.h"

QString ScriptedFileDialogs::next(bool save, const QString &title, const QString &filter, const QString &suggested)
{
    m_shown.append({save, title, filter, suggested});
    // A used-up script gives an empty path, which counts as a cancel.
    return m_script.isEmpty() ? QString() : m_script.takeFirst();
}

QString ScriptedFileDialogs::openFile(const QString &title, const QString &filter, const QString &suggestedName)
{
    return next(false, title, filter, suggestedName);
}

QString ScriptedFileDialogs::saveFile(const QString &title, const QString &filter, const QString &suggestedName)
{
    return next(true, title, filter, suggestedName);
}

void ScriptedFileDialogs::clear()
{
    m_script.clear();
    m_shown.clear();
}
