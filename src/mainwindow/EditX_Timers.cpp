// The main window's timers: what each does when it fires, and the intro that ends in the first
// edit-buffer request.
#include "mainwindow/EditX.h"

#include "editor/VoicesCont.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "sysex/ZUV_MIDI_Module.h"

namespace EditX {

void Window::introClosed()
{
    startTimer1();
}

void Window::startTimer1()
{
    m_requestsBeforeTimer1 = ZUV_MIDI_Module::editBufferRequestsSent();
    m_timer1.start();
}

void Window::Timer1_Action()
{
    // The start's MIDI client still in the making (a busy or paused JACK server): a request now
    // would find no output and be lost, so it goes out once the client and its saved ports are
    // there.
    if (Module_MIDI::StartPortsWaiting()) {
        Module_MIDI::WhenStartPortsOpen(this, [this] { Timer1_Action(); });
        return;
    }
    // A command's own request that went out since the timer started (Ctrl+R pressed as the window
    // came to the front) already asks for the edit buffer: a second one would only repeat it.
    const bool asked = ZUV_MIDI_Module::editBufferRequestsSent() != m_requestsBeforeTimer1;
    if (asked || m_voc->V_Mode() == VoicesCont::kBankView) {
        // Nothing is requested in the bank view, but a pending suppression after a declined
        // quit question is used up all the same.
        if (hooks().consumeRequestSuppression)
            hooks().consumeRequestSuppression();
        return;
    }
    hooks().dumpRequest(Window::kRequestEditBuffer, 0, 0);
}

void Window::TimerIntr_Action()
{
    hooks().showSplash(*this);
}

void Window::TimerNote_Action()
{
    bool anyDown = false;
    for (int k = 0; k <= Window::kHighestScannedKey; ++k) {
        if (m_keysDown.contains(k)) {
            anyDown = true;
            continue;
        }
        if (hooks().keyHeld(k))
            hooks().playNoteOff(k);
    }
    if (!anyDown)
        m_timerNote.stop();
}

QTimer *Window::CCMIDITimer()
{
    return MIDI_Module::volumeTimer();
}

QTimer *Window::TimerED()
{
    return ZUV_MIDI_Module::followUpTimer();
}

void Window::SpeakTmr_Action()
{
    hooks().speakWaitingText();
}

} // namespace EditX
