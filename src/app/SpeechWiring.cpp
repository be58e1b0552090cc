#include "SpeechWiring.h"

#include "core/Services.h"
#include "mainwindow/EditX.h"
#include "midi/MidiHooks.h"
#include "speech/Module_V_I_M.h"
#include "speech/SpeechEngine.h"

#include <QTimer>

namespace SpeechWiring {

namespace {

SpeechEngine &engine()
{
    static SpeechEngine *e = new SpeechEngine;
    return *e;
}

} // namespace

void connect()
{
    Services::speechOn = [] { return Module_V_I_M::SpeechON; };
    Services::talkNow = [](const QString &text) { Module_V_I_M::TalkNow(text); };
    MidiHooks::talkNow = [](const QString &text) { Module_V_I_M::TalkNow(text); };
    MidiHooks::talkCont = [](const QString &text) { Module_V_I_M::TalkCont(text); };
    MidiHooks::speechOn = [] { return Module_V_I_M::SpeechON; };

    Module_V_I_M::hooks().speak = [](const QString &text, bool interrupt) { engine().say(text, interrupt); };
    // The main window's timer once the window exists; the module's own before.
    const auto ownTimer = Module_V_I_M::hooks().armSpeakTimer;
    Module_V_I_M::hooks().armSpeakTimer = [ownTimer] {
        if (EditX::Window *w = EditX::instance())
            w->SpeakTmr()->start();
        else
            ownTimer();
    };
    EditX::hooks().speechOn = [] { return Module_V_I_M::SpeechON; };
    EditX::hooks().toggleSpeech = [] { Module_V_I_M::Speech_Enable(); };
    EditX::hooks().speakWaitingText = [] { Module_V_I_M::SpeakNow(Module_V_I_M::Speaktext); };
}

} // namespace SpeechWiring
