#pragma once
// The platform's open and save dialogs behind the FileDialogs interface. The first dialog opens
// in the user's documents folder, every later one where the last file was chosen (for this run
// only: nothing is stored), never in the working folder, which after a build is the build tree.
#include "sysex/FileDialogs.h"

class QWidget;

class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    QString openFile(const QString &title, const QString &filter, const QString &suggestedName) override;
    QString saveFile(const QString &title, const QString &filter, const QString &suggestedName) override;

private:
    // The folder a dialog opens in, with the suggested name in it.
    QString startPath(const QString &suggestedName) const;
    // Takes the folder of a chosen file (none when the dialog was cancelled) for the next dialog.
    QString remember(const QString &chosen);

    QWidget *m_parent;
    QString m_lastFolder;
};
