#include "SequencerWiring.h"

#include "core/Services.h"
#include "mainwindow/EditX.h"
#include "sequencer/SeqNote_Module.h"
#include "sequencer/SequencerHooks.h"
#include "sequencer/newUpdateModule.h"

namespace SequencerWiring {

void connect()
{
    Services::makeSequenceModel = [] { SeqNote_Module::Seq64.Constructor(); };
    Services::makeUndoStore = [] { newUpdateModule::UNDO_PARAM.Constructor(); };
    Services::undoResetTotal = [] { newUpdateModule::UNDO_PARAM.ResetTotal(); };
    Services::undoAddData = [](const QString &description) {
        newUpdateModule::UNDO_PARAM.Add_Data(description);
    };
    // The captions reach the main window only once it exists: the first whole-program load
    // happens before it opens, and asking for it must not create it early.
    SequencerHooks::undoCaption = [](const QString &caption) {
        if (EditX::Window *w = EditX::instance())
            w->SetMenu_Undo(caption);
    };
    SequencerHooks::redoCaption = [](const QString &caption) {
        if (EditX::Window *w = EditX::instance())
            w->SetMenu_Redo(caption);
    };
}

} // namespace SequencerWiring
