#pragma once
// The one phantom bank collection and the file helpers of the phantom views: whole-file load and
// the open and save dialogs (through FileDialogsHost, scripted in tests).
#include "phantom/PhantomClass.h"

#include <QByteArray>
#include <QString>

namespace FileH {

// The collection, made by the start-up step (Services::makePhantomBanks).
PhantomClass &PhC();
// Makes the collection anew and runs its constructor (the start-up step; tests).
void makePhC();

// The whole file; empty for no file, an empty file or one that cannot be read (told, and
// *failed set).
QByteArray Load_Binary_File(const QString &path, bool *failed = nullptr);
// The chosen path, or empty after a cancel.
QString Dialog_Load(const QString &title, const QString &filter, const QString &suggestedName);
// The chosen path (the suggested name cleaned, the filter's first extension added to a name
// typed without one), or empty after a cancel.
QString Dialog_Save(const QString &title, const QString &filter, const QString &suggestedName);

} // namespace FileH
