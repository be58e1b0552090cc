#pragma once
// The data folder ("…/Larkspire/" in the user's preferences folder) and the whole-file stores
// that live in it.
#include <QByteArray>
#include <QString>

namespace NewRejModule {

QString FILE_SEP();      // "/"
QString app_Pref_Path(); // the preferences folder, with a trailing "/"
QString PREFER_FOLDER(); // the data folder, with a trailing "/"; creates nothing
QString app_App_Path();  // the same as PREFER_FOLDER

// The whole content of a store of the data folder, whatever its size; empty when missing, empty
// or unreadable (an unreadable one is reported to the user and kept: DataStore::read).
QByteArray Load_PREFER(const QString &fileName);
// Writes a store whole (creating the data folder); a failure keeps the old file, is reported
// to the user unless `tellUser` is false, and gives false.
bool Save_PREFER(const QString &fileName, const QByteArray &content, bool tellUser = true);

} // namespace NewRejModule
