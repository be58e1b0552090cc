#include "PrefsWiring.h"

#include "editor/P3_FunctionsModule.h"
#include "mainwindow/EditX.h"
#include "mainwindow/TopFrame.h"
#include "midi/ui/OnLineClass.h"
#include "osupdate/ui/ADOSUP.h"
#include "prefs/Preferences_Module.h"
#include "prefs/ui/IntroCon.h"
#include "sysex/SysexHooks.h"

namespace PrefsWiring {

namespace {

// The top frame's online indicator and lamps move to their working places.
void placeIndicators(int onLineLeft, int onLineTop, int lampTop)
{
    EditX::Window *w = EditX::instance();
    TopFrame *frame = w ? w->DSPL() : nullptr;
    if (!frame)
        return;
    frame->STAT_OnLine()->move(onLineLeft, onLineTop);
    frame->M_INDI()->move(frame->M_INDI()->x(), lampTop);
}

} // namespace

void connect()
{
    // The MIDI layer's settings file.
    Preferences_Module::ConnectServices();
    // The main window's TimerIntr shows the splash in its intro panel; the splash's end starts
    // the window's Timer1 (the first edit-buffer request); a layout parks the panel.
    EditX::hooks().showSplash = [](EditX::Window &) { Splach_Support::ShowSplash(); };
    Splach_Support::panel = [] { return qobject_cast<IntroCon *>(EditX::EditX().IntroPanel()); };
    IntroCon::hooks().splashClosed = [] {
        if (EditX::Window *w = EditX::instance())
            w->introClosed();
    };
    IntroCon::hooks().placeIndicators = &placeIndicators;
    P3_FunctionsModule::hooks().hideIntro = [] {
        if (IntroCon *p = IntroCon::instance())
            p->HideMe();
    };
    // "OS Updater": the chooser, modal above the main window.
    SysexHooks::showOsUpdater = [] { OsUpdater::show(EditX::instance()); };
}

} // namespace PrefsWiring
