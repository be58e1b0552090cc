#include "midi/MidiInParser.h"

#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "midi/MidiBytes.h"

#include <exception>

using namespace MidiBytes;

namespace {

int byteAt(const QByteArray &p, int i)
{
    return static_cast<quint8>(p.at(i));
}

bool isData(int b)
{
    return (b & StatusBit) == 0;
}

MidiInParser::Hooks quietHooks()
{
    MidiInParser::Hooks h;
    h.seqStartStop = [](int) {};
    h.seqRecord = [](int) {};
    h.resetSequencer = [] {};
    h.mainParameter = [](int, int) {};
    h.slotOfNrpn = [](int) { return -1; };
    h.clampToRange = [](int, int value) { return value; };
    h.voiceChange = [](int, int) {};
    h.seqChange = [](int, int) {};
    h.selectProgram = [](int, int) {};
    h.volumeQueued = [] {};
    h.showVolume = [](int) {};
    h.noteOn = [](int) {};
    h.noteOff = [](int) {};
    h.clock = [] {};
    h.sysex = [](const QByteArray &) {};
    h.inputLamp = [] {};
    h.channel = [] { return 0; };
    h.pianoShown = [] { return false; };
    h.sequencerShown = [] { return false; };
    return h;
}

// Fills the hooks a caller left empty with quiet ones.
MidiInParser::Hooks completed(MidiInParser::Hooks h)
{
    const MidiInParser::Hooks q = quietHooks();
    if (!h.seqStartStop) h.seqStartStop = q.seqStartStop;
    if (!h.seqRecord) h.seqRecord = q.seqRecord;
    if (!h.resetSequencer) h.resetSequencer = q.resetSequencer;
    if (!h.mainParameter) h.mainParameter = q.mainParameter;
    if (!h.slotOfNrpn) h.slotOfNrpn = q.slotOfNrpn;
    if (!h.clampToRange) h.clampToRange = q.clampToRange;
    if (!h.voiceChange) h.voiceChange = q.voiceChange;
    if (!h.seqChange) h.seqChange = q.seqChange;
    if (!h.selectProgram) h.selectProgram = q.selectProgram;
    if (!h.volumeQueued) h.volumeQueued = q.volumeQueued;
    if (!h.showVolume) h.showVolume = q.showVolume;
    if (!h.noteOn) h.noteOn = q.noteOn;
    if (!h.noteOff) h.noteOff = q.noteOff;
    if (!h.clock) h.clock = q.clock;
    if (!h.sysex) h.sysex = q.sysex;
    if (!h.inputLamp) h.inputLamp = q.inputLamp;
    if (!h.channel) h.channel = q.channel;
    if (!h.pianoShown) h.pianoShown = q.pianoShown;
    if (!h.sequencerShown) h.sequencerShown = q.sequencerShown;
    return h;
}

} // namespace

MidiInParser::MidiInParser()
    : m_hooks(quietHooks())
{
}

MidiInParser::MidiInParser(Hooks hooks)
    : m_hooks(completed(std::move(hooks)))
{
}

void MidiInParser::resetNrpn()
{
    PAR_MSB = MidiBytesUnset;
    PAR_LSB = MidiBytesUnset;
}

void MidiInParser::SysexFilter(const QByteArray &packet)
{
    // Real-time bytes may come ahead of a message (a clock tick in front of a SysEx continuation):
    // they are handled on their own and the rest of the packet is read as if they were not there.
    int leading = 0;
    while (leading < packet.size() && byteAt(packet, leading) >= FirstRealTime) {
        realTime(byteAt(packet, leading));
        ++leading;
    }
    if (leading == packet.size())
        return;
    if (leading > 0) {
        SysexFilter(packet.mid(leading));
        return;
    }
    const int s = byteAt(packet, 0);
    const int kind = s & StatusMask;
    // The IN lamp shows messages, not bytes: a channel message or the start of a SysEx message,
    // never a data-byte or F7 continuation of a long dump, nor a system byte.
    bool lamp = (s >= StatusBit && s < SysexStart) || s == SysexStart;
    if (kind == ControlChange) {
        if (packet.size() > 3) {
            SepMess(packet);
            lamp = false;
        } else if (packet.size() == 3 && isData(byteAt(packet, 1)) && isData(byteAt(packet, 2))) {
            controlChange(byteAt(packet, 1), byteAt(packet, 2), false);
        }
    } else if (kind == ProgramChange) {
        programChange(packet);
    } else if (kind == NoteOff) {
        note(packet, false);
    } else if (kind == NoteOn) {
        note(packet, true);
    } else if (s == SysexStart || s == SysexEnd || isData(s)) {
        sysexBytes(packet);
    }
    if (lamp)
        m_hooks.inputLamp();
}

void MidiInParser::realTime(int status)
{
    if (status == Clock) {
        if (m_hooks.sequencerShown())
            m_hooks.clock();
    } else if (status == Start) {
        m_hooks.seqStartStop(1);
    } else if (status == Stop) {
        m_hooks.seqStartStop(0);
    }
}

void MidiInParser::controlChange(int controller, int value, bool fromRun)
{
    switch (controller) {
    case CcNrpnMsb:
        PAR_MSB = value;
        break;
    case CcNrpnLsb:
        PAR_LSB = value;
        break;
    case CcDataEntryMsb:
        VAL_MSB = value;
        break;
    case CcDataEntryLsb:
        VAL_LSB = value;
        // Without both number registers there is no parameter to apply the value to.
        if (PAR_MSB == MidiBytesUnset || PAR_LSB == MidiBytesUnset)
            break;
        PAR_ON = 1;
        PRMC.Add(PAR_MSB * 128 + PAR_LSB, VAL_MSB * 128 + VAL_LSB);
        set_NRPNS();
        break;
    case CcVolume:
        if (!fromRun) {
            CC_MESS.Add(CcVolume, value);
            m_hooks.volumeQueued();
        }
        break;
    case CcBankSelectLsb:
        // Any device may send bank select: only the instrument's banks are taken.
        if (value > MaxBank)
            break;
        Program_Module::Cur_SBn = value;
        PAR_ON = 2;
        set_NRPNS();
        break;
    default:
        break;
    }
}

void MidiInParser::SepMess(const QByteArray &packet)
{
    // The packet is a run of three-byte control changes. Each group's first byte is not looked
    // at: the instrument sends such runs whole, so a group is taken as a control change whatever
    // its status byte says. A trailing incomplete group is left alone.
    for (int p = 0; p + 2 < packet.size(); p += 3) {
        const int cc = byteAt(packet, p + 1);
        const int v = byteAt(packet, p + 2);
        if (!isData(cc) || !isData(v))
            continue;
        controlChange(cc, v, true);
    }
}

void MidiInParser::programChange(const QByteArray &packet)
{
    if (packet.size() < 2 || !isData(byteAt(packet, 1)))
        return;
    const int program = byteAt(packet, 1);
    if (program > MaxProgram || Program_Module::Cur_SBn < 0 || Program_Module::Cur_SBn > MaxBank)
        return;
    m_hooks.resetSequencer();
    Program_Module::Cur_SPr = program;
    PAR_ON = 2;
    set_NRPNS();
}

void MidiInParser::note(const QByteArray &packet, bool on)
{
    if (packet.size() < 3 || !isData(byteAt(packet, 1)) || !isData(byteAt(packet, 2)))
        return;
    const int channel = byteAt(packet, 0) & ChannelMask;
    if (!m_hooks.pianoShown() || channel != m_hooks.channel())
        return;
    const int key = byteAt(packet, 1);
    // A note on with velocity 0 is a note off.
    if (on && byteAt(packet, 2) > 0)
        m_hooks.noteOn(key);
    else
        m_hooks.noteOff(key);
}

void MidiInParser::set_NRPNS()
{
    if (PAR_ON == 1) {
        PAR_ON = 0;
        Declarations::GonotGuard guard;
        while (PRMC.Count() > 0) {
            const int number = PRMC.A(0);
            const int value = PRMC.B(0);
            PRMC.Remove();
            try {
                FirePar(number, value);
            } catch (const std::exception &) {
                // One failing parameter does not stop the others; the guard is restored anyway.
            }
        }
    } else if (PAR_ON == 2) {
        PAR_ON = 0;
        const auto bank = Program_Module::Cur_SBn;
        const auto program = Program_Module::Cur_SPr;
        if (bank >= 0 && bank <= MaxBank && program >= 0 && program <= MaxProgram)
            m_hooks.selectProgram(static_cast<int>(bank), static_cast<int>(program));
    }
}

void MidiInParser::FirePar(int number, int value)
{
    if (number == NrpnSeqPlay) {
        m_hooks.seqStartStop(value != 0 ? 1 : 0);
    } else if (number == NrpnSeqRecord) {
        m_hooks.seqRecord(value != 0 ? 1 : 0);
    } else if (number >= NrpnFirstGlobal) {
        m_hooks.mainParameter(number, value);
    } else {
        const int slot = m_hooks.slotOfNrpn(number);
        if (slot < 0)
            return;
        const int clamped = m_hooks.clampToRange(slot, value);
        if (slot <= LastVoiceSlot)
            m_hooks.voiceChange(slot, clamped);
        else
            m_hooks.seqChange(slot, clamped);
    }
}

void MidiInParser::set_CC()
{
    while (CC_MESS.Count() > 0) {
        const int controller = CC_MESS.A(0);
        const int value = CC_MESS.B(0);
        CC_MESS.Remove();
        if (controller == CcVolume)
            m_hooks.showVolume(value);
    }
}

void MidiInParser::sysexBytes(const QByteArray &packet)
{
    for (const char c : packet) {
        const int b = static_cast<quint8>(c);
        if (b >= FirstRealTime) {
            // Real-time bytes may sit anywhere, even inside a SysEx message.
            realTime(b);
            continue;
        }
        if (b == SysexStart) {
            sMIDIMes = QByteArray(1, c);
            m_inSysex = true;
            continue;
        }
        if (!m_inSysex)
            continue;
        if (b == SysexEnd) {
            sMIDIMes.append(c);
            const QByteArray message = sMIDIMes;
            sMIDIMes.clear();
            m_inSysex = false;
            m_hooks.sysex(message);
            continue;
        }
        if (!isData(b) || sMIDIMes.size() >= MaxSysexSize) {
            // Another status byte breaks the message off; an endless one is dropped.
            sMIDIMes.clear();
            m_inSysex = false;
            continue;
        }
        sMIDIMes.append(c);
    }
}
