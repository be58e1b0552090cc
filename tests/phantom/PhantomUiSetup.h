#pragma once
// What the window tests of the phantom banks and the write dialog set up before each test:
// every hook at its default, an empty library and drag controller, fresh bank memory and edit
// program, the scripted question box, the MIDI layer sending into a loopback port, and a fresh
// collection without a store.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/NewLibrary_Module.h"
#include "library/drag_Class_Prg.h"
#include "midi/MidiTestSupport.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "phantom/FileH.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/ZZZZZ.h"

#include <QFile>
#include <memory>

namespace PhantomUiSetup {

// Once per test program: the catalogue that showing a program needs.
inline void loadCatalogue()
{
    ModelSelect::MODEL_ID = ModelSelect::ModelModule;
    Ror_2_Module::Load_P12_Parameters();
}

inline std::unique_ptr<LoopbackTransport> reset(ScriptedQuestionBox &box)
{
    Services::resetToDefaults();
    SysexHooks::resetAll();
    LibraryHooks::resetAll();
    NewLibrary_Module::resetLibrary();
    Miscellenous::makeDragController();
    Declaration_Module::InitBankMemory();
    Declaration_Module::EVL_EDIT.INITIALIZE();
    Declarations::GONOT = false;
    ZUV_MIDI_Module::clearFollowUps();
    ZZZZZ::setQuestionBox(&box);
    box.clear();
    auto loop = MidiTest::freshMidi({}, {QStringLiteral("RIR-5 In")});
    MidiTest::openOutput(*loop);
    Module_MIDI::ConnectServices();
    N_o_t_e_s::ON_LINE = true;   // the instrument has answered
    QFile::remove(FileH::PhC().Path_PhantomData());
    FileH::makePhC();
    return loop;
}

inline void release(std::unique_ptr<LoopbackTransport> &loop)
{
    ZZZZZ::setQuestionBox(nullptr);
    MIDI_Module::setTransport(nullptr);
    loop.reset();
    Services::resetToDefaults();
    SysexHooks::resetAll();
    LibraryHooks::resetAll();
}

} // namespace PhantomUiSetup
