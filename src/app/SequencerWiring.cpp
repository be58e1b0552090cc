#include "SequencerWiring.h"

#include "core/Seqen_Module.h"
#include "core/Services.h"
#include "editor/HostedOtherCont.h"
#include "editor/P3_FunctionsModule.h"
#include "mainwindow/EditX.h"
#include "midi/MidiHooks.h"
#include "sequencer/SeqNote_Module.h"
#include "sequencer/SequencerHooks.h"
#include "sequencer/newUpdateModule.h"
#include "sequencer/ui/SeqEditCon.h"
#include "sequencer/ui/SeqGP.h"
#include "sequencer/ui/SqS_Surface_Control.h"
#include "widgets/BarIndicClass.h"
#include "widgets/OtherContainerClass.h"

namespace SequencerWiring {

namespace {
// The editor of the open sequencer window; null while it is closed (nothing is created).
SeqEditCon *openEditor()
{
    SeqGP::Window *w = SeqGP::existing();
    return w && Seqen_Module::SeqWin_ON ? w->SeqPE() : nullptr;
}
} // namespace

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

    // The step-sequencer window: opened by "Show Sequencer"; everything else touches it only
    // while it is open and never creates it.
    P3_FunctionsModule::hooks().showSequencer = [](int layer) { SeqGP::showSequencer(layer); };
    Services::sequencerWindowRefresh = [] {
        if (SeqGP::Window *w = SeqGP::existing(); w && Seqen_Module::SeqWin_ON)
            w->Sequencer_SetValue_All();
    };
    SequencerHooks::currentTrackChanged = [](qint64) {
        if (SeqGP::Window *w = SeqGP::existing()) {
            w->SeqPE()->SetCurTrackButtons();
            w->SeqPE()->SetTracks();
        }
    };
    SequencerHooks::gridMarkStepRange = [](bool marked) {
        if (SeqGP::Window *w = SeqGP::existing())
            w->SeqPE()->SqS_Surf->HasStepsSelected = marked;
    };
    // The PLAY / REC lamps of the sequencer windows are the panel's own switches.
    OtherContainerClass::setFactory([] { return std::make_unique<HostedOtherCont>(); });
    // The instrument's start, stop and clock drive the run position; its play and record
    // states light the lamps.
    MidiHooks::seqBarStart = [] {
        if (SeqEditCon *e = openEditor())
            e->BIC->Runner_START();
    };
    MidiHooks::seqBarStop = [] {
        if (SeqEditCon *e = openEditor())
            e->BIC->Runner_STOP();
    };
    MidiHooks::seqBarClock = [] {
        if (SeqEditCon *e = openEditor())
            e->BIC->Runner_RUN();
    };
    MidiHooks::seqWindowPlay = [](int value) {
        if (SeqEditCon *e = openEditor())
            e->showPlayState(value);
    };
    MidiHooks::seqWindowRec = [](int value) {
        if (SeqEditCon *e = openEditor())
            e->showRecordState(value);
    };
    // After the functions window changed the sequence, every lane shows it again.
    SequencerHooks::gridRedraw = [] {
        if (SeqGP::Window *w = SeqGP::existing())
            w->SeqPE()->SetTracks();
    };
}

} // namespace SequencerWiring
