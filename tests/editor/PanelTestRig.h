#pragma once
// What every panel test stands on: the catalogue built, the blank program in the edit program
// and the bank memory, the panel's hooks wired, and a loopback MIDI port that records every
// message the editor sends.
#include "core/App.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Extra_FunctionsModule.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "editor/Group_Module.h"
#include "editor/ModuleNew.h"
#include "editor/PanelHooks.h"
#include "editor/PanelWiring.h"
#include "library/ui/NewLibrary_Lists.h"
#include "midi/Key_Piano_Module.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "prefs/Preferences_Module.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <memory>

namespace PanelTestRig {

inline LoopbackTransport *&port()
{
    static LoopbackTransport *p = nullptr;
    return p;
}

// Builds everything once per process and puts the per-test state back to a known start:
// blank edit program, bank 0 program 0, channel 1, vertical knob drags, wheel step +1, module
// layout, empty clipboards, nothing sent yet.
inline void reset(float zoom = 1.0f)
{
    static bool built = false;
    if (!built) {
        built = true;
        ModelSelect::MODEL_ID = ModelSelect::ModelModule;
        Group_Module::set_Group_LTWH();
        Ror_2_Module::Load_P12_Parameters();
        Declaration_Module::InitBankMemory();
        App::Load_Knob_PH();
        port() = new LoopbackTransport;
        port()->setDestinations({QStringLiteral("rir5:sound")});
        // The editor's own identity requests while off line are not what a panel test compares.
        port()->setUnrecorded(QByteArray::fromHex("F07E7F0601F7"));
        port()->destinations();
        port()->openOutputAt(0);
        MIDI_Module::setTransport(port());
    }
    Services::resetToDefaults();
    PanelHooks::resetToDefaults();
    PanelWiring::installModelHooks();
    PanelHooks::selectBankProgram = &NewLibrary_Module::SelectBankProgram;
    Services::sendSysex = [](const QByteArray &m) { return MIDI_Module::Send_sysex(m); };
    Services::sendNRPN = [](int n, int v) { MIDI_Module::Send_NRPN(n, v); };
    ModuleNew::setValuePopup(nullptr);
    Declarations::GONOT = false;
    Group_Module::ScaleEdit = zoom;
    Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1;
    Preferences_Module::Pref_Control[Preferences_Module::KnobMotionIndex] = 1;
    MIDI_Module::set_MIDI_cH(0);
    MIDI_Module::Value_SeqPlay = 0;
    MIDI_Module::Value_SeqRec = 0;
    Program_Module::Cur_SBn = 0;
    Program_Module::Cur_SPr = 0;
    Extra_FunctionsModule::ResetClipboards();
    Declaration_Module::SEQ_COPY = QVL_PROGRAM();
    Declaration_Module::EVL_EDIT.INITIALIZE();
    Declaration_Module::EVL_EDIT.Display_Sound();
    port()->clearSent();
}

// Sets a parameter as received data would: stored and shown, nothing sent.
inline void receive(int number, int value)
{
    Declarations::GonotGuard guard;
    Declaration_Module::EVL_EDIT.SetParamChange(number, value);
}

inline QList<QByteArray> sent()
{
    return port()->sent();
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// The four control changes of an NRPN on channel 1.
inline QList<QByteArray> nrpn(int number, int value)
{
    return {bytes({0xB0, 0x63, number / 128}), bytes({0xB0, 0x62, number % 128}),
            bytes({0xB0, 0x06, value / 128}), bytes({0xB0, 0x26, value % 128})};
}

inline int editByte(int n)
{
    return Declaration_Module::EVL_EDIT.byteAt(n);
}

} // namespace PanelTestRig
