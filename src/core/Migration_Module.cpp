#include "core/Migration_Module.h"

#include "core/DataStore.h"

#include <QDir>
#include <QFileInfo>

namespace Migration_Module {

bool Save_File(const QString &path, const QByteArray &content)
{
    if (path.isEmpty())
        return false;
    // The project's one writer: temporary file, renamed only after a complete write.
    return DataStore::write(path, content);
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
