/*
 * Defines the shared callbacks through which MIDI code reaches windows, lamps and speech, and
 * gives them their starting values. resetAll runs once while this file's statics are initialised,
 * so most hooks can be called before anything is wired. Wiring is plain assignment over these
 * globals, and a later resetAll discards it.
 */
#include "midi/MidiHooks.h"

#include "core/Services.h"

namespace MidiHooks {

std::function<void(int)> panelVolume;
std::function<void(int)> panelSeqPlay;
std::function<void(int)> panelSeqRec;
std::function<void()> seqBarStart;
std::function<void()> seqBarStop;
std::function<void()> seqBarClock;
std::function<void(int)> seqWindowPlay;
std::function<void(int)> seqWindowRec;
std::function<void(int)> seqLibPlay;
std::function<void(int, int)> mainParameter;
std::function<void(int)> setMidiChan;
std::function<void(int)> pianoNoteOn;
std::function<void(int)> pianoNoteOff;
std::function<void(int)> pianoNoteOnR;
std::function<void(int)> pianoNoteOffR;
std::function<void()> inputLamp;
std::function<void()> outputLamp;
std::function<void()> keyboardLamp;
std::function<void(int, int)> selectBankProgram;
std::function<void()> armOnlineIndicator;
std::function<void()> showOnline;
std::function<void(const QString &)> statusWindow;
std::function<bool(const QString &, const QString &)> addToNotice;
std::function<void()> showMidiSetup;
std::function<void(const QString &)> talkNow;
std::function<void(const QString &)> talkCont;
std::function<bool()> speechOn;

void resetAll()
{
    panelVolume = [](int) {};
    panelSeqPlay = [](int) {};
    panelSeqRec = [](int) {};
    // The sequencer window's hooks have no stand-in: the callers skip them until wired.
    seqBarStart = nullptr;
    seqBarStop = nullptr;
    seqBarClock = nullptr;
    seqWindowPlay = nullptr;
    seqWindowRec = nullptr;
    // Unlike the five hooks above, this one may be called unwired: an empty std::function would
    // throw std::bad_function_call.
    seqLibPlay = [](int) {};
    mainParameter = [](int, int) {};
    setMidiChan = [](int) {};
    pianoNoteOn = [](int) {};
    pianoNoteOff = [](int) {};
    pianoNoteOnR = [](int) {};
    pianoNoteOffR = [](int) {};
    inputLamp = [] {};
    outputLamp = [] {};
    keyboardLamp = [] {};
    selectBankProgram = [](int, int) {};
    armOnlineIndicator = [] {};
    showOnline = [] {};
    statusWindow = [](const QString &) {};
    // False tells the caller that no open box took the text.
    addToNotice = [](const QString &, const QString &) { return false; };
    showMidiSetup = [] {};
    talkNow = [](const QString &text) {
        // Looked up at each call, so a speech service wired after resetAll is still used.
        if (Services::talkNow)
            Services::talkNow(text);
    };
    // Spoken after the speech in progress once speech is wired; until then as any text.
    talkCont = [](const QString &text) {
        if (Services::talkNow)
            Services::talkNow(text);
    };
    // Reads as off while the service is unwired; the left test keeps an empty function from being
    // called.
    speechOn = [] { return Services::speechOn && Services::speechOn(); };
}

namespace {
// Must stay below the hooks: statics in one file are constructed in order of definition, and
// resetAll assigns to them.
const bool initialised = (resetAll(), true);
}

} // namespace MidiHooks
