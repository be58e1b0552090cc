// The main window's bars and the handlers of its panel, view and option commands. The bar is
// the model's (MenuEdit, or a speech view's); the window registers one handler per item name.
#include "mainwindow/EditX.h"

#include "editor/Group_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/VoicesCont.h"
#include "mainwindow/MenuAnswers.h"
#include "mainwindow/ModPop.h"
#include "menus/MenuEdit.h"
#include "menus/Menu_Glob.h"
#include "menus/Menu_V_Bank.h"
#include "menus/Menu_V_Edit.h"
#include "menus/ui/Menus.h"
#include "midi/MIDI_Module.h"
#include "prefs/ui/IntroCon.h"

#include <QMenuBar>

namespace EditX {

namespace {

// Display positions of the parameter bar's group buttons.
constexpr int kPosGlide = 0;
constexpr int kPosOscillators = 2;
constexpr int kPosEnvelopes = 9;
constexpr int kPosModulation = 12;

} // namespace

void Window::installEditorMenus()
{
    Menus::setMenuBar(this, MenuEdit::MenuEdit());
}

void Window::installSpeechMenus(int type)
{
    if (type == P3_FunctionsModule::kTypeEditor)
        Menus::setMenuBar(this, Menu_V_Edit::Menu_V_Edit());
    else if (type == P3_FunctionsModule::kTypeGlobals)
        Menus::setMenuBar(this, Menu_Glob::Menu_Glob());
    else if (type == P3_FunctionsModule::kTypeBanks)
        Menus::setMenuBar(this, Menu_V_Bank::Menu_V_Bank());
}

MenuItem *Window::OptionsSpeechEnable() const
{
    return Menus::item(this, QStringLiteral("OptionsSpeechEnable"));
}

void Window::AddMenuHandlers()
{
    addFileHandlers();
    addEditMidiHandlers();
    addPanelHandlers();
    addViewHandlers();
    addProgramHandlers();
    addTransferHandlers();
    addWindowHandlers();
    addSpeechHandlers();
}

void Window::addPanelHandlers()
{
    const std::pair<const char *, int> groups[] = {{"ParametersGLIDE", kPosGlide},
                                                   {"ParametersOscillators", kPosOscillators},
                                                   {"ParametersEnvelopes", kPosEnvelopes},
                                                   {"ParametersMODULATION", kPosModulation}};
    for (const auto &[name, position] : groups) {
        const int at = position;
        Menus::addHandler(this, QLatin1String(name), [at] {
            P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
            Group_Module::ArrangeEdit(at);
            return true;
        });
    }
    // Each voice and arpeggiator command steps its parameter through its panel control, which
    // sends the change as any panel change does.
    const std::pair<const char *, void (*)()> steps[] = {
        {"VoiceEffect", MIDI_Module::Toggle_V_FX},           {"VoiceReverb", MIDI_Module::Toggle_V_Reverb},
        {"VoiceOSC1", MIDI_Module::Toggle_V_Osc1},           {"VoiceOSC2", MIDI_Module::Toggle_V_Osc2},
        {"VoiceSUB", MIDI_Module::Toggle_V_Sub},             {"VoiceNoise", MIDI_Module::Toggle_V_Noise},
        {"VoiceBANDPASS", MIDI_Module::Toggle_V_BP},         {"VoiceUnison", MIDI_Module::Toggle_V_Unison},
        {"VoicePortamento", MIDI_Module::Toggle_V_Portam},   {"SequencerSequencerPlay", MIDI_Module::Toggle_SeqPlay},
        {"SequencerSequencerRecord", MIDI_Module::Toggle_Record},
        {"SequencerClockDivide", MIDI_Module::Toggle_V_ClockDivide},
        {"SequencerArpOnOff", MIDI_Module::Toggle_Arp},      {"SequencerArpRelatch", MIDI_Module::Toggle_Relatch_Arp},
        {"SequencerArpOctave", MIDI_Module::Toggle_V_Arp_Octave},
        {"SequencerArpRepeat", MIDI_Module::Toggle_V_Arp_repeat},
        {"SequencerArpMode", MIDI_Module::Toggle_V_Arp_mode},
        {"SequencerShowSequencer", P3_FunctionsModule::ShowSequencer},
    };
    for (const auto &[name, step] : steps)
        Menus::addHandler(this, QLatin1String(name), answer(true, step));
    Menus::addHandler(this, QStringLiteral("EditCopySequencer"), &Window::_EditCopySequencer_Action);
    Menus::addHandler(this, QStringLiteral("EditPasteSequencer"), &Window::_EditPasteSequencer_Action);
    // The generators take the work area; the choice is passed on.
    Menus::addHandler(this, QStringLiteral("OptionsProgramGenetics"), [] {
        ModPop::AccessPRO(ModPop::kGenerator, 0, 0);
        return false;
    });
    Menus::addHandler(this, QStringLiteral("OptionsMorpher"), [] {
        ModPop::AccessPRO(ModPop::kMorpher, 0, 0);
        return false;
    });
}

void Window::addViewHandlers()
{
    const std::pair<const char *, float> scales[] = {
        {"View50", 0.5f}, {"View75", 0.75f}, {"View100", 1.0f}, {"View125", 1.25f}, {"View150", 1.5f}};
    for (const auto &[name, factor] : scales) {
        const float f = factor;
        Menus::addHandler(this, QLatin1String(name), [this, f] {
            m_voc->ScaleVoice(f);
            return true;
        });
    }
    Menus::addHandler(this, QStringLiteral("ViewZoomIn"), [this] {
        m_voc->ZoomIn(VoicesCont::kZoomStep);
        return true;
    });
    Menus::addHandler(this, QStringLiteral("ViewZoomOut"), [this] {
        m_voc->ZoomOut(VoicesCont::kZoomStep);
        return true;
    });
    Menus::addHandler(this, QStringLiteral("DisplayFullScreen"), &Window::_DisplayFullScreen_Action);
    Menus::addIndexHandler(this, QStringLiteral("OptionsSpeechEnable"), &Window::_OptionsSpeechEnable_Action);
    Menus::addHandler(this, QStringLiteral("AppleAbout"), answer(true, Splach_Support::ShowAbout));
}

bool Window::_OptionsSpeechEnable_Action(int)
{
    hooks().toggleSpeech();
    // The item of whichever bar is in effect: hidden, marked while speech mode is on. A bar
    // without it is left alone; the switch above has happened once either way.
    if (MenuItem *speech = OptionsSpeechEnable()) {
        speech->setVisible(false);
        speech->setChecked(hooks().speechOn());
    }
    return true;
}

bool Window::_FileQuit_Action()
{
    // The close asks the quit question; the choice is passed on (nobody else closes).
    close();
    return false;
}

bool Window::_DisplayFullScreen_Action()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    menuBar()->setVisible(!isFullScreen());
    return true;
}

} // namespace EditX
