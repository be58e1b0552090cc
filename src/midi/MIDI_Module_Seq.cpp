// The sequencer's play and record switches (NRPN 4198 and 4199), shown on the panel and in the
// sequencer windows, and the menu commands that toggle them or step single program parameters.
#include "midi/MIDI_Module.h"

#include "core/Seqen_Module.h"
#include "midi/MidiBytes.h"
#include "midi/MidiHooks.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "sysex/ZUV_MIDI_Module.h"

using namespace MidiBytes;

namespace MIDI_Module {

namespace {

// Parameters the menu commands step.
constexpr int kOsc1On = 13;
constexpr int kOsc2On = 14;
constexpr int kSubOn = 17;
constexpr int kNoiseOn = 19;
constexpr int kGlideOn = 31;
constexpr int kBandPass = 37;
constexpr int kEffectOn = 42;
constexpr int kReverbOn = 50;
constexpr int kLfo1Sync = 64;
constexpr int kLfo2Sync = 65;
constexpr int kUnisonOn = 97;
constexpr int kClockDivide = 158;
constexpr int kArpOn = 183;
constexpr int kArpMode = 184;
constexpr int kArpOctave = 185;
constexpr int kArpRepeat = 186;
constexpr int kArpRelatch = 187;

QvLVirCont *descriptor(int parameter)
{
    if (parameter < 0 || parameter >= static_cast<int>(Ror_2_Module::ParV.size()))
        return nullptr;
    return Ror_2_Module::ParV[static_cast<std::size_t>(parameter)].get();
}

void increment(int parameter)
{
    if (QvLVirCont *d = descriptor(parameter))
        d->Increment();
}

void flip(int parameter)
{
    if (QvLVirCont *d = descriptor(parameter))
        d->setValue(d->xValue != 0 ? 0 : 1, true);
}

} // namespace

void Seq_Start_Stop(int play, bool send)
{
    Value_SeqPlay = play != 0 ? 1 : 0;
    if (Seqen_Module::SeqWin_ON) {
        if (Value_SeqPlay == 1) {
            if (MidiHooks::seqBarStart)
                MidiHooks::seqBarStart();
            // Playing ends recording. Record off goes out at every start, not only when the
            // editor saw recording on: the instrument's switch may have changed unseen.
            Seq_Record(0, true);
        } else if (MidiHooks::seqBarStop) {
            MidiHooks::seqBarStop();
        }
    }
    MidiHooks::panelSeqPlay(Value_SeqPlay);
    if (Seqen_Module::SeqWin_ON && MidiHooks::seqWindowPlay)
        MidiHooks::seqWindowPlay(Value_SeqPlay);
    if (Seqen_Module::Seq_LibWin_ON)
        MidiHooks::seqLibPlay(Value_SeqPlay);
    if (send)
        Send_NRPN(NrpnSeqPlay, Value_SeqPlay);
}

void Seq_Record(int rec, bool send)
{
    const int old = Value_SeqRec;
    Value_SeqRec = rec != 0 ? 1 : 0;
    if (Value_SeqRec == 1)
        Seq_Start_Stop(0, true);
    MidiHooks::panelSeqRec(Value_SeqRec);
    if (Seqen_Module::SeqWin_ON && MidiHooks::seqWindowRec)
        MidiHooks::seqWindowRec(Value_SeqRec);
    if (send)
        Send_NRPN(NrpnSeqRecord, Value_SeqRec);
    // What was recorded comes back from the instrument.
    if (old == 1 && Value_SeqRec == 0)
        ZUV_MIDI_Module::Dump_Request(ZUV_MIDI_Module::ReqEditBuffer, 0, 0);
}

void Reset_Sequencer()
{
    if (Value_SeqRec > 0)
        Seq_Record(0, true);
    if (Value_SeqPlay > 0)
        Seq_Start_Stop(0, true);
}

void Toggle_SeqPlay()
{
    Seq_Start_Stop(Value_SeqPlay == 0 ? 1 : 0, true);
}

void Toggle_Record()
{
    Seq_Record(Value_SeqRec == 0 ? 1 : 0, true);
}

void Toggle_Arp()
{
    Reset_Sequencer();
    flip(kArpOn);
}

void Toggle_Relatch_Arp()
{
    flip(kArpRelatch);
}

void Toggle_V_FX() { increment(kEffectOn); }
void Toggle_V_Reverb() { increment(kReverbOn); }
void Toggle_V_Osc1() { increment(kOsc1On); }
void Toggle_V_Osc2() { increment(kOsc2On); }
void Toggle_V_Sub() { increment(kSubOn); }
void Toggle_V_Noise() { increment(kNoiseOn); }
void Toggle_V_BP() { increment(kBandPass); }
void Toggle_V_Unison() { increment(kUnisonOn); }
void Toggle_V_LFOsync1() { increment(kLfo1Sync); }
void Toggle_V_LFOSync2() { increment(kLfo2Sync); }
// PORTAMENTO is the glide switch.
void Toggle_V_Portam() { increment(kGlideOn); }
void Toggle_V_ClockDivide() { increment(kClockDivide); }
void Toggle_V_Arp_Octave() { increment(kArpOctave); }
void Toggle_V_Arp_repeat() { increment(kArpRepeat); }
void Toggle_V_Arp_mode() { increment(kArpMode); }

} // namespace MIDI_Module
