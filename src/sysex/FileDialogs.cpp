/*
 * Keeps one unowned pointer to the installed dialogs, null until set.
 */
#include "sysex/FileDialogs.h"

namespace FileDialogsHost {
namespace {
FileDialogs *g_dialogs = nullptr;
}
void set(FileDialogs *dialogs)
{
    g_dialogs = dialogs;
}
FileDialogs *get()
{
    return g_dialogs;
}
} // namespace FileDialogsHost
