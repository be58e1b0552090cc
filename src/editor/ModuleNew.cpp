#include "editor/ModuleNew.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "editor/EditACon.h"
#include "editor/Group_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/PanelHooks.h"
#include "editor/VoicesCont.h"
#include "midi/MIDI_Module.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "params/ui/Ror_2_Module_Menus.h"
#include "sysex/ZUV_MIDI_Module.h"

namespace ModuleNew {

qint64 CurParNo = 0;
qint64 EditWidth = 0;
qint64 Updating = 0;

namespace {

ValuePopup g_popup;

// Command codes of the panel's buttons.
constexpr qint64 kCmdReceive = 71;
constexpr qint64 kCmdSend = 70;
constexpr qint64 kCmdSnapshot = 800;
constexpr qint64 kCmdWrite = 104;
constexpr qint64 kCmdGenerator = 503;
constexpr qint64 kCmdGlobals = 106;
constexpr qint64 kCmdMidiSetup = 1061;
constexpr qint64 kCmdMorpher = 505;
constexpr qint64 kCmdNothing = 76;
constexpr qint64 kCmdPiano = 200;
constexpr qint64 kCmdPhantom = 508;
constexpr qint64 kCmdBanks = 99;
constexpr qint64 kCmdSequencer = 67;
constexpr qint64 kCmdArrangeFirst = 1000;
constexpr qint64 kCmdArrangeLast = 1020;
constexpr qint64 kCmdLastChanged = 776;

} // namespace

void setValuePopup(ValuePopup popup)
{
    g_popup = std::move(popup);
}

qint64 runValuePopup(qint64 displayKind, qint64 xOffset, qint64 yOffset)
{
    if (g_popup)
        return g_popup(displayKind, xOffset, yOffset);
    return Ror_2_Module::Menu_Parameter(displayKind, xOffset, yOffset);
}

void SendParamChange(qint64 callType, qint64 number, qint64 displayKind, qint64 nrpn, qint64 value,
                     bool /*flag*/)
{
    const QvLVirCont *control = Ror_2_Module::Par(number);
    if (control == nullptr)
        return; // not a parameter of the catalogue (function codes never reach the program)
    qint64 v = value;
    if (callType == CallPopup) {
        v = runValuePopup(displayKind, 0, 0);
        if (v < 0)
            return;
    }
    // A descriptor without a range (Max not above Min) keeps the raw value, as the program does.
    if (control->Max > control->Min)
        v = control->clampToRange(v);
    // The instrument hears the change first; the program, and with it the envelope graph's
    // redraw, follow.
    if (!Declarations::GONOT && nrpn >= 0) {
        MIDI_Module::Send_NRPN(int(nrpn), int(v));
        // An edit-buffer answer still to come must not undo it.
        ZUV_MIDI_Module::parameterSent(int(number), int(nrpn), int(v));
    }
    Declaration_Module::EVL_EDIT.SetParamChange(int(number), int(v));
}

void SendCommandMessage(qint64 /*index*/, qint64 code, qint64 /*a*/, qint64 /*b*/)
{
    switch (code) {
    case kCmdReceive: PanelHooks::editorsListMenu(QStringLiteral("Receive")); return;
    case kCmdSend: PanelHooks::editorsListMenu(QStringLiteral("Send")); return;
    case kCmdSnapshot: PanelHooks::accessPRO(int(kCmdSnapshot), 0, 0); return;
    case kCmdWrite: PanelHooks::editorsListMenu(QStringLiteral("Write")); return;
    case kCmdGenerator: PanelHooks::accessPRO(int(kCmdGenerator), 0, 0); return;
    case kCmdGlobals: PanelHooks::editorsListMenu(QStringLiteral("Global")); return;
    case kCmdMidiSetup: MIDI_Module::Show_MIDI_Setup(); return;
    case kCmdMorpher: PanelHooks::accessPRO(int(kCmdMorpher), 0, 0); return;
    case kCmdNothing: return;
    case kCmdPiano: PanelHooks::editorsListMenu(QStringLiteral("Piano")); return;
    case kCmdPhantom: PanelHooks::accessPRO(int(kCmdPhantom), 0, 0); return;
    case kCmdBanks: PanelHooks::editorsListMenu(QStringLiteral("Banks")); return;
    case kCmdSequencer: P3_FunctionsModule::ShowSequencer(); return;
    case kCmdLastChanged:
        if (const VoicesCont *voc = P3_FunctionsModule::workArea().VOC.data())
            if (EditACon *edp = voc->EdP())
                edp->LastChanged();
        return;
    default: break;
    }
    if (code >= kCmdArrangeFirst && code <= kCmdArrangeLast)
        Group_Module::ArrangeAtStop(int(code - kCmdArrangeFirst));
    // 500..520 (other than the three above) and every other code: nothing.
}

void SendChangeMessage(qint64, qint64, qint64, qint64)
{
}

} // namespace ModuleNew
