#pragma once
// Open and save dialogs behind one small interface, so that the file operations run without a
// screen and tests script the chosen files. The widget implementation lives in sysex/ui.
#include <QString>

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen file's path, or an empty text when the user cancelled.
    virtual QString openFile(const QString &title, const QString &filter, const QString &suggestedName) = 0;
    virtual QString saveFile(const QString &title, const QString &filter, const QString &suggestedName) = 0;
};

namespace FileDialogsHost {
// Installs the dialogs (nullptr: none, every dialog counts as cancelled).
void set(FileDialogs *dialogs);
FileDialogs *get();
} // namespace FileDialogsHost
