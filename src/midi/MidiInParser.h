#pragma once
// The parser of everything the instrument sends: fed one received packet at a time
// (SysexFilter), it joins NRPNs from CC 99/98/6/38, queues volume changes, selects programs from
// bank select and program change, passes notes, clock, start and stop on, and joins SysEx from
// F0 to F7 for the dispatcher. Its effects leave through the Hooks, so it runs without windows
// and is tested with byte tables. The current bank and program are Program_Module::Cur_SBn and
// Cur_SPr.
//
// Received data never reaches the senders: NRPNs are applied with Declarations::GONOT raised.
// Incomplete messages, data bytes with the high bit set, a CC 38 before both number registers
// are known, and bank/program numbers out of the instrument's range are ignored.
#include "midi/ColClass.h"

#include <QByteArray>
#include <functional>

class MidiInParser
{
public:
    struct Hooks {
        std::function<void(int play)> seqStartStop;   // Seq_Start_Stop(play, false)
        std::function<void(int rec)> seqRecord;       // Seq_Record(rec, false)
        std::function<void()> resetSequencer;         // Reset_Sequencer (sends what it stops)
        std::function<void(int number, int value)> mainParameter;
        std::function<int(int number)> slotOfNrpn;    // PAMP: -1 for none
        std::function<int(int slot, int value)> clampToRange;
        std::function<void(int slot, int value)> voiceChange;
        std::function<void(int slot, int value)> seqChange;
        std::function<void(int bank, int program)> selectProgram;
        std::function<void()> volumeQueued;           // arms the 10 ms volume timer
        std::function<void(int value)> showVolume;    // Send_Volume(MIDI_CH, value, false)
        std::function<void(int note)> noteOn;         // only for the editor's channel
        std::function<void(int note)> noteOff;
        std::function<void()> clock;
        std::function<void(const QByteArray &message)> sysex;
        std::function<void()> inputLamp;
        std::function<int()> channel;                 // the editor's channel 0..15
        std::function<bool()> pianoShown;             // Key_Piano_Module::VPiano_Win
        std::function<bool()> sequencerShown;         // Seqen_Module::SeqWin_ON
    };

    MidiInParser();
    explicit MidiInParser(Hooks hooks);

    Hooks &hooks() { return m_hooks; }

    // One received packet, in arrival order.
    void SysexFilter(const QByteArray &packet);
    // Applies the queued volume changes (the 10 ms timer's action).
    void set_CC();
    // Applies one NRPN.
    void FirePar(int number, int value);

    // Forgets the NRPN number (start-up: both registers "unset").
    void resetNrpn();

    int PAR_MSB = MidiBytesUnset;
    int PAR_LSB = MidiBytesUnset;
    int VAL_MSB = 0;
    int VAL_LSB = 0;
    int PAR_ON = 0;
    ColClass PRMC;
    ColClass CC_MESS;
    // The SysEx message being joined; empty when none is under way.
    QByteArray sMIDIMes;

private:
    static constexpr int MidiBytesUnset = 255;
    void controlChange(int controller, int value, bool fromRun);
    void programChange(const QByteArray &packet);
    void note(const QByteArray &packet, bool on);
    void SepMess(const QByteArray &packet);
    void set_NRPNS();
    void sysexBytes(const QByteArray &packet);
    void realTime(int status);

    Hooks m_hooks;
    bool m_inSysex = false;
};
