#pragma once
// What the main-window tests share: the model the window shows (section geometry, catalogue,
// edit program) made once per process, and a fresh main window with recorded requests.
#include "core/App.h"
#include "core/Declaration_Module.h"
#include "editor/Group_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/PanelWiring.h"
#include "editor/VoicesCont.h"
#include "mainwindow/EditX.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "params/Ror_2_Module.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QtTest>
#include <vector>

namespace WindowFixture {

struct Request
{
    int type, b1, b2;
};

inline std::vector<Request> &requests()
{
    static std::vector<Request> r;
    return r;
}

// The model the editor needs, made once.
inline void prepareModel()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Group_Module::set_Group_LTWH();
    Ror_2_Module::Load_P12_Parameters();
    PanelWiring::install();
    Declaration_Module::EVL_EDIT.INITIALIZE();
    App::Load_Knob_PH();
}

// The MIDI layer started on a loopback port pair ("RIR-5 Out" in, "RIR-5 In" out), both open, so a
// test sees every byte the editor sends and can play the instrument's side. Null when MIDI could
// not start.
inline LoopbackTransport *startLoopbackMidi()
{
    prepareModel();
    Module_MIDI::ConnectServices();
    auto *loop = new LoopbackTransport;
    loop->setSources({QStringLiteral("RIR-5 Out")});
    loop->setDestinations({QStringLiteral("RIR-5 In")});
    // The identity request the editor sends on its own every few seconds while no instrument has
    // answered still goes out, but is left out of what the window tests compare: on a slow
    // machine it would fall inside any of their checks.
    loop->setUnrecorded(QByteArray::fromHex("F07E7F0601F7"));
    Module_MIDI::makeTransport = [loop] { return loop; };
    if (!Module_MIDI::Initialize_MIDI())
        return nullptr;
    loop->sources();
    loop->destinations();
    if (!loop->openOutputAt(0) || !loop->openInputAt(MidiTransport::Input::Instrument, 0))
        return nullptr;
    return loop;
}

// Lets the event loop run until every single SysEx send handed over (a request, an edit-buffer
// dump) has been told, and the plain messages held behind them have gone, 2 s at most: what the
// window sent is then all in the loopback's record. False when one is still out then.
inline bool singleSendsTold()
{
    QElapsedTimer t;
    t.start();
    while (MIDI_Module::singlesOut() > 0 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return MIDI_Module::singlesOut() == 0;
}

// What the window has sent, once the single sends handed over are told (singleSendsTold).
inline QByteArray sentOnceTold(const LoopbackTransport *loop)
{
    singleSendsTold();
    return loop->sentBytes();
}

// Clears the loopback's record once the single sends handed over are told: a send still on its
// way would land after the clear.
inline void clearOnceTold(LoopbackTransport *loop)
{
    singleSendsTold();
    loop->clearSent();
}

// A new main window, opened and shown, with the intro left out and requests recorded.
inline EditX::Window &freshWindow()
{
    prepareModel();
    delete EditX::instance();
    P3_FunctionsModule::resetState();
    Group_Module::ScaleEdit = 0.5f;
    requests().clear();
    EditX::hooks().showSplash = [](EditX::Window &) {};
    EditX::hooks().dumpRequest = [](int t, int a, int b) { requests().push_back({t, a, b}); };
    EditX::Window &w = EditX::EditX();
    w.show();
    return w;
}

} // namespace WindowFixture
