/*
 * Wraps Qt's static open and save dialogs; both start where startPath says and end in remember, so
 * opening and saving share one last folder.
 */
#include "sysex/ui/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The user's documents folder; the home folder on a system that has none.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // isDir also fails for a path that is empty or names a folder not yet made.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

QString QtFileDialogs::startPath(const QString &suggestedName) const
{
    const QString folder = m_lastFolder.isEmpty() ? documentsFolder() : m_lastFolder;
    if (suggestedName.isEmpty())
        return folder;
    // An absolute suggestion brings its own folder, which wins over the last one.
    if (QFileInfo(suggestedName).isAbsolute())
        return suggestedName;
    return QDir(folder).filePath(suggestedName);
}

QString QtFileDialogs::remember(const QString &chosen)
{
    // Cancelling gives an empty string, which must not replace the folder already remembered.
    if (!chosen.isEmpty())
        m_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString QtFileDialogs::openFile(const QString &title, const QString &filter, const QString &suggestedName)
{
    return remember(QFileDialog::getOpenFileName(m_parent, title, startPath(suggestedName), filter));
}

QString QtFileDialogs::saveFile(const QString &title, const QString &filter, const QString &suggestedName)
{
    return remember(QFileDialog::getSaveFileName(m_parent, title, startPath(suggestedName), filter));
}
