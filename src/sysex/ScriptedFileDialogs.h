#pragma once
// File dialogs that answer from a script (paths; an empty one cancels) and record what they
// showed: for tests.
#include "sysex/FileDialogs.h"

#include <QStringList>

class ScriptedFileDialogs : public FileDialogs
{
public:
    QString openFile(const QString &title, const QString &filter, const QString &suggestedName) override;
    QString saveFile(const QString &title, const QString &filter, const QString &suggestedName) override;

    void push(const QString &path) { m_script.append(path); }
    struct Shown
    {
        bool save;
        QString title;
        QString filter;
        QString suggested;
    };
    const QList<Shown> &shown() const { return m_shown; }
    void clear();

private:
    QString next(bool save, const QString &title, const QString &filter, const QString &suggested);
    QStringList m_script;
    QList<Shown> m_shown;
};
