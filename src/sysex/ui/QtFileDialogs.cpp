#include "sysex/ui/QtFileDialogs.h"

#include <QFileDialog>

QString QtFileDialogs::openFile(const QString &title, const QString &filter, const QString &suggestedName)
{
    return QFileDialog::getOpenFileName(m_parent, title, suggestedName, filter);
}

QString QtFileDialogs::saveFile(const QString &title, const QString &filter, const QString &suggestedName)
{
    return QFileDialog::getSaveFileName(m_parent, title, suggestedName, filter);
}
