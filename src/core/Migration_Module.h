#pragma once
// Writing a file whole: a temporary file in the same folder, renamed into place, so an old
// file survives any failure untouched.
#include <QByteArray>
#include <QString>

namespace Migration_Module {

bool Save_File(const QString &path, const QByteArray &content);
QString GetFolderPath(const QString &folder); // native path, empty when none
bool Check_Path(const QString &folder);

} // namespace Migration_Module
