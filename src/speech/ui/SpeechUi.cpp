#include "speech/ui/SpeechUi.h"

#include "core/Services.h"
#include "editor/P3_FunctionsModule.h"
#include "midi/MidiHooks.h"
#include "speech/Module_V_I_M.h"
#include "speech/SpeechEngine.h"
#include "speech/ui/SpeechParLists.h"
#include "speech/ui/SpeechSwitch.h"
#include "speech/ui/VEDIT_Class.h"
#include "widgets/WidgetHooks.h"

#include <QCoreApplication>
#include <QTimer>

namespace SpeechUi {

namespace {

// Made on the main thread at the first text, and lives as long as the process; its voice is
// let go as the application quits (before the event loop returns, so before the process's own
// end runs the sound system's teardown): the voice's thread closes its sound output and ends,
// waited for a bounded time. A voice that cannot be heard is told once in a notice, after the
// event in hand.
SpeechEngine &engine()
{
    static SpeechEngine *e = [] {
        auto *made = new SpeechEngine;
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, made, &SpeechEngine::close);
        QObject::connect(made, &SpeechEngine::voiceLost, made, [](const QString &words) {
            QTimer::singleShot(0, [words] {
                if (Services::tellUser)
                    Services::tellUser(words);
            });
        }, Qt::QueuedConnection);
        return made;
    }();
    return *e;
}

} // namespace

void install()
{
    Services::speechOn = [] { return Module_V_I_M::SpeechON; };
    Services::talkNow = [](const QString &text) { Module_V_I_M::TalkNow(text); };
    // A program shown in speech mode: the program view's parameter list follows it.
    Services::speechProgramChanged = [] {
        if (auto *view = qobject_cast<VEDIT_Class *>(P3_FunctionsModule::workArea().V_EDIT.made()))
            view->PAR_LIST()->set_Program_par();
    };
    // Every value the panel is told to show (from the wire, a dump or an edit) shows in the
    // speech lists too: their rows read the descriptors when drawn, so a repaint is enough.
    auto showValue = Services::paramSetValue;
    Services::paramSetValue = [showValue](int section, int number, int value) {
        if (showValue)
            showValue(section, number, value);
        SpeechListBox::refreshShown();
    };
    auto showAll = Services::repaintEditArea;
    Services::repaintEditArea = [showAll] {
        if (showAll)
            showAll();
        SpeechListBox::refreshShown();
    };
    MidiHooks::talkNow = [](const QString &text) { Module_V_I_M::TalkNow(text); };
    MidiHooks::talkCont = [](const QString &text) { Module_V_I_M::TalkCont(text); };
    MidiHooks::speechOn = [] { return Module_V_I_M::SpeechON; };
    // A transfer window's status line, each new text whole (the last of a quick run is heard).
    WidgetHooks::statusSaid = [](const QString &text) { Module_V_I_M::TalkNow(text); };

    P3_FunctionsModule::hooks().switchToSpeechEdit = Module_V_I_M::SwitchTo_Edit;
    P3_FunctionsModule::hooks().switchToSpeechBank = Module_V_I_M::SwitchTo_Bank;
    P3_FunctionsModule::hooks().switchToSpeechGlobals = Module_V_I_M::SwitchTo_Globals;

    Module_V_I_M::hooks().speak = [](const QString &text, bool interrupt, const void *control) {
        engine().say(text, interrupt, control);
    };
    Module_V_I_M::hooks().silence = [] { engine().silence(); };
}

} // namespace SpeechUi
