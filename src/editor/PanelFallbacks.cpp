/*
 * Selects a program in two halves: the current numbers, the edit program and the bank display
 * change first, and only then, if sending is allowed, is the instrument told.
 */
#include "editor/PanelFallbacks.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "editor/PanelHooks.h"
#include "editor/Section_Class.h"
#include "sysex/ZUV_MIDI_Module.h"

#include <algorithm>

namespace PanelFallbacks {

namespace {
constexpr qint64 kLastBank = Declaration_Module::InstrumentBanks - 1;
constexpr qint64 kLastProgram = Declaration_Module::BankSlots - 1;
constexpr int kChannelMask = 0x0F;
constexpr int kBankSection = 20;
} // namespace

void SelectBankProgram(qint64 bank, qint64 program, bool send)
{
    // Tested before the clamp, which would turn -1 into program 0.
    if (program == -1)
        return;
    bank = std::clamp<qint64>(bank, 0, kLastBank);
    program = std::clamp<qint64>(program, 0, kLastProgram);
    Program_Module::Cur_SBn = bank;
    Program_Module::Cur_SPr = program;
    QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
    edit.CopyFrom(Declaration_Module::RA5_PROG(int(bank), int(program)));
    edit.Display_Sound();
    if (Section_Class *display = Section_Class::section(kBankSection))
        display->reDraw(false);
    // GONOT blocks the output even with send set; the display has already changed by here.
    if (!send || Declarations::GONOT)
        return;
    if (PanelHooks::seqRecState() != 0)
        PanelHooks::seqRecord(0, true);
    if (PanelHooks::seqPlayState() != 0)
        PanelHooks::seqStartStop(0, true);
    const int channel = int(PanelHooks::midiChannel()) & kChannelMask;
    // Bank select goes first because a program change picks from the bank selected last; channel 2
    // gives status bytes 0xB2 and 0xC2.
    PanelHooks::sendCC(kControlChange | channel, kCcBankSelectLsb, int(bank));
    PanelHooks::sendPR(kProgramChange | channel, int(program));
    ZUV_MIDI_Module::Dump_Request(ZUV_MIDI_Module::ReqProgram, int(bank), int(program));
}

} // namespace PanelFallbacks
