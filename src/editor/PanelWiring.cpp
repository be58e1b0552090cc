/*
 * Fills the hook slots of the parameter, service, MIDI, widget and edit area modules with
 * functions that act on the section canvases, ModuleNew and Group_Module. Installing only stores
 * these functions; the work happens later, when a hook is called. Hooks that target a section look
 * it up by number at that moment, so a section need not exist yet at install time.
 * ModuleNew::CurParNo is shared state: one hook writes the section number there and another reads
 * it for the edit area.
 */
#include "editor/PanelWiring.h"

#include "core/Services.h"
#include "editor/EditACon.h"
#include "editor/Group_Module.h"
#include "editor/ModuleNew.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/PanelHooks.h"
#include "editor/PanelRules.h"
#include "editor/Section_Class.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "params/ParamHooks.h"
#include "params/QvLOtherCont.h"
#include "params/Ror_2_Module.h"
#include "widgets/WidgetHooks.h"

namespace PanelWiring {

namespace {

constexpr int kVolumeSection = 5;
constexpr int kLfoSection = 12;
constexpr int kSequencerSection = 18;

void forEachSection(const std::function<void(Section_Class &)> &f)
{
    // Section numbers start at 1 and kLastSection itself is included. Numbers without a section
    // are skipped, so f receives an existing one.
    for (int n = 1; n <= Section_Class::kLastSection; ++n)
        if (Section_Class *s = Section_Class::section(n))
            f(*s);
}

void otherControlAct(qint64 code, qint64 value)
{
    // Other codes fall through without effect here; BANK, FACTORY and PROGRAM run their actions in
    // QvLOtherContView::Send_Change.
    if (code == QvLOtherCont::CodeVolume)
        MIDI_Module::Send_Volume(Key_Piano_Module::MIDI_CH, int(value), true);
    else if (code == QvLOtherCont::CodePlay)
        MIDI_Module::Seq_Start_Stop(int(value), true);
    else if (code == QvLOtherCont::CodeRecord)
        MIDI_Module::Seq_Record(int(value), true);
}

} // namespace

void installModelHooks()
{
    ParamHooks::sendParamChange = &ModuleNew::SendParamChange;
    ParamHooks::otherControlAct = &otherControlAct;
    ParamHooks::relayoutLfoSection = [] {
        // The rates are applied before the lookup, so they take effect even when the LFO section
        // is absent, and the rescale comes after them.
        PanelRules::applyLfoRates();
        if (Section_Class *lfo = Section_Class::section(kLfoSection))
            lfo->Scale_Me(Group_Module::ScaleEdit);
    };

    Services::paramChangeDispatch = [](int number, int nrpn, int value) {
        // The 0 fills the place where a control's own gesture passes its Param; this route has
        // none to give.
        ModuleNew::SendParamChange(ModuleNew::CallValue, number, 0, nrpn, value, true);
    };
    Services::setCurParNo = [](int section) { ModuleNew::CurParNo = section; };
    Services::paramSetValue = [](int section, int number, int value) {
        // The rules run before the control gets its value, and also when the section does not
        // exist.
        PanelRules::parameterChanged(number);
        if (Section_Class *s = Section_Class::section(section))
            s->Param_SetValue(number, value);
    };
    Services::sectionRepaint = [](int section) {
        if (Section_Class *s = Section_Class::section(section))
            s->reDraw(false);
    };
    Services::repaintEditArea = [] {
        // Rules first, then the redraw, so the sections are painted in the state the rules leave.
        PanelRules::applyAll();
        forEachSection([](Section_Class &s) { s.reDraw(false); });
    };
    Services::sectionVisible = [](int section) {
        const Section_Class *s = Section_Class::section(section);
        // A missing section counts as not visible.
        return s != nullptr && s->isVisible;
    };

    MidiHooks::panelVolume = [](int value) {
        // The section takes precedence; VolCntr is used only without it, and with neither the
        // value is dropped.
        if (Section_Class *s = Section_Class::section(kVolumeSection))
            s->Par_Set_Volume(value);
        else if (Ror_2_Module::VolCntr)
            Ror_2_Module::VolCntr->setValue(value, false);
    };
    MidiHooks::panelSeqPlay = [](int value) {
        // PLAY and RECORD share section 18, each with its own fallback control.
        if (Section_Class *s = Section_Class::section(kSequencerSection))
            s->Par_Set_SeqPlay(value);
        else if (Ror_2_Module::SeqPlayCntr)
            Ror_2_Module::SeqPlayCntr->setValue(value, false);
    };
    MidiHooks::panelSeqRec = [](int value) {
        if (Section_Class *s = Section_Class::section(kSequencerSection))
            s->Par_SetSeqRec(value);
        else if (Ror_2_Module::SeqRecCntr)
            Ror_2_Module::SeqRecCntr->setValue(value, false);
    };
    // A program change from the instrument shows that bank program (nothing is sent back).
    MidiHooks::selectBankProgram = [](int bank, int program) {
        PanelHooks::selectBankProgram(bank, program, false);
    };

    WidgetHooks::SendCommandMessage = [](int index, int code, int a, int b) {
        ModuleNew::SendCommandMessage(index, code, a, b);
    };
}

void installWindowHooks()
{
    EditACon::Hooks &area = EditACon::hooks();
    // Read through a lambda at each call, so the edit area gets the current number and not the one
    // at install time.
    area.lastChangedSection = [] { return int(ModuleNew::CurParNo); };
    area.arrangeEdit = &Group_Module::ArrangeEdit;
    area.displayIndex = [] { return int(Ror_2_Module::DispIndex); };
    P3_FunctionsModule::hooks().arrangeEdit = &Group_Module::ArrangeEdit;
}

void install()
{
    installModelHooks();
    installWindowHooks();
}

} // namespace PanelWiring
