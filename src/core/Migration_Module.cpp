#include "core/Migration_Module.h"

#include "sysex/ZZZZZ.h"

#include <QDir>
#include <QFileInfo>

namespace Migration_Module {

bool Save_File(const QString &path, const QByteArray &content)
{
    if (path.isEmpty())
        return false;
    // The project's one save helper: temporary file, renamed only after a complete write.
    return ZZZZZ::Save_Settings(path, content, ZZZZZ::Report::Silent);
}

QString GetFolderPath(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
}

bool Check_Path(const QString &folder)
{
    return !GetFolderPath(folder).isEmpty();
}

} // namespace Migration_Module
