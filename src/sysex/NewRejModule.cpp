/*
 * Derives the data folder from App::path_Preferences and reads and writes whole files by name
 * inside it. The paths all start from PREFER_FOLDER; when that is empty the folder is not known,
 * so loading gives nothing and saving fails.
 */
#include "sysex/NewRejModule.h"

#include "core/App.h"
#include "core/DataStore.h"
#include "core/ZZZZZ.h"

#include <QDir>

namespace NewRejModule {

QString FILE_SEP()
{
    return QStringLiteral("/");
}

QString app_Pref_Path()
{
    QString folder = PREFER_FOLDER();
    if (folder.endsWith(FILE_SEP()))
        folder.chop(1);
    // "/a/b/" was chopped to "/a/b" and is now cut after its last separator, giving "/a/". Without
    // a separator the result is empty.
    const int cut = folder.lastIndexOf(FILE_SEP());
    return cut < 0 ? QString() : folder.left(cut + 1);
}

QString PREFER_FOLDER()
{
    QString folder = App::path_Preferences();
    // An empty folder stays empty: a lone "/" would point at the root.
    if (!folder.isEmpty() && !folder.endsWith(FILE_SEP()))
        folder += FILE_SEP();
    return folder;
}

QString app_App_Path()
{
    return PREFER_FOLDER();
}

QByteArray Load_PREFER(const QString &fileName)
{
    const QString folder = PREFER_FOLDER();
    if (folder.isEmpty() || fileName.isEmpty())
        return {};
    return DataStore::read(folder + fileName).bytes;
}

bool Save_PREFER(const QString &fileName, const QByteArray &content, bool tellUser)
{
    const QString folder = PREFER_FOLDER();
    const ZZZZZ::Report report = tellUser ? ZZZZZ::Report::Tell : ZZZZZ::Report::Silent;
    if (folder.isEmpty() || fileName.isEmpty()) {
        if (tellUser)
            ZZZZZ::Notice(QStringLiteral("Could not save \"%1\": the data folder is not known").arg(fileName));
        return false;
    }
    return ZZZZZ::Save_Settings(folder + fileName, content, report);
}

} // namespace NewRejModule
