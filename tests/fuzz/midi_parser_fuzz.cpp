// Feeds arbitrary packets to the MIDI input parser: it must never read past a packet, never
// select a bank or program the instrument does not have, never hand on a parameter slot it was
// not given, keep its SysEx buffer bounded, and leave the echo guard lowered.
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "midi/MidiInParser.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

MidiInParser makeParser()
{
    MidiInParser::Hooks h;
    h.slotOfNrpn = [](int n) { return n < 4096 && n % 3 == 0 ? n : -1; };
    h.clampToRange = [](int, int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    h.voiceChange = [](int slot, int v) {
        if (slot < 0 || slot > 188 || v < 0 || v > 255 || !Declarations::GONOT)
            std::abort();
    };
    h.seqChange = [](int slot, int v) {
        if (slot < 189 || slot >= 4096 || v < 0 || v > 255 || !Declarations::GONOT)
            std::abort();
    };
    h.mainParameter = [](int n, int v) {
        if (n < 4096 || n > 16383 || v < 0 || v > 16383)
            std::abort();
    };
    h.seqStartStop = [](int v) {
        if (v != 0 && v != 1)
            std::abort();
    };
    h.seqRecord = h.seqStartStop;
    h.selectProgram = [](int bank, int program) {
        if (bank < 0 || bank > 31 || program < 0 || program > 15)
            std::abort();
    };
    h.noteOn = [](int note) {
        if (note < 0 || note > 127)
            std::abort();
    };
    h.noteOff = h.noteOn;
    h.pianoShown = [] { return true; };
    h.sequencerShown = [] { return true; };
    h.sysex = [](const QByteArray &m) {
        if (m.size() < 2 || quint8(m.front()) != 0xF0 || quint8(m.back()) != 0xF7 || m.size() > 64 * 1024 + 1)
            std::abort();
        for (int i = 1; i + 1 < m.size(); ++i)
            if (quint8(m.at(i)) >= 0x80)
                std::abort();
    };
    return MidiInParser(h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MidiInParser parser = makeParser();
    Program_Module::Cur_SBn = 0;
    Program_Module::Cur_SPr = 0;
    // Each packet: one length byte (1..32), then that many bytes (fewer at the end).
    size_t at = 0;
    while (at < size) {
        const size_t length = (data[at] % 32) + 1;
        ++at;
        const size_t take = length < size - at ? length : size - at;
        parser.SysexFilter(QByteArray(reinterpret_cast<const char *>(data + at), static_cast<qsizetype>(take)));
        at += take;
    }
    parser.set_CC();
    if (Declarations::GONOT || parser.PRMC.Count() != 0 || parser.sMIDIMes.size() > 64 * 1024 || parser.PAR_ON != 0)
        std::abort();
    return 0;
}
