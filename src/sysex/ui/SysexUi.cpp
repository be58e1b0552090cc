/*
 * Creates the question box and the file dialogs and registers them with the model.
 */
#include "sysex/ui/SysexUi.h"

#include "sysex/FileDialogs.h"
#include "core/ZZZZZ.h"
#include "sysex/ui/DialogQuestionBox.h"
#include "sysex/ui/QtFileDialogs.h"

namespace SysexUi {

void install(QWidget *dialogParent)
{
    // Built by the first call only; the parent of a later call is ignored.
    static DialogQuestionBox box(dialogParent);
    static QtFileDialogs dialogs(dialogParent);
    ZZZZZ::setQuestionBox(&box);
    FileDialogsHost::set(&dialogs);
}

} // namespace SysexUi
