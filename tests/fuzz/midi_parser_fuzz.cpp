// Feeds arbitrary packets to the MIDI input parser: it must never read past a packet, never
// select a bank or program the instrument does not have, never hand on a parameter slot it was
// not given, leave the echo guard lowered, and hand on exactly the SysEx messages the packets
// carry, as stated below, up to the longest one it keeps (64 KiB), which the input limit and
// the seeds let it reach and pass.
//
// Input: packets, each one length byte t, then
//   t = 0xFF:  a run: one byte b and a 16-bit count n (little-endian), n + 1 bytes b in packets
//              of 4096 (as a driver hands on a long dump), so that a few bytes of input reach a message of 64 KiB (an input of that
//              size is allowed too); runs past 128 KiB in one input are read as packets;
//   otherwise: t % 32 + 1 bytes (fewer at the end), one packet.
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "fuzz/support/Seeds.h"
#include "midi/MidiInParser.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// ---- SysEx messages in packets, as this test states them ------------------------------------
// Real-time bytes (F8..FF) may stand anywhere and belong to no message. A packet whose first
// other byte is a channel status (80..EF) or a system status other than F0 and F7 is no part of
// a SysEx message. In the other packets F0 starts a message (dropping one unfinished), F7 ends
// the one begun and hands it on whole, F0 .. F7; another status byte breaks it off, and so does
// a data byte when the message already holds 65,536 bytes (F0 and 65,535 data bytes).
constexpr int kLongestKept = 64 * 1024;
constexpr size_t kRunBytesPerInput = 128 * 1024;
constexpr size_t kRunPacket = 4096;

class SysexModel
{
public:
    void packet(const QByteArray &p)
    {
        qsizetype first = 0;
        while (first < p.size() && quint8(p.at(first)) >= 0xF8)
            ++first;
        if (first == p.size())
            return;
        const int s = quint8(p.at(first));
        if (s >= 0x80 && s != 0xF0 && s != 0xF7)
            return;
        for (qsizetype i = first; i < p.size(); ++i) {
            const int b = quint8(p.at(i));
            if (b >= 0xF8)
                continue;
            if (b == 0xF0) {
                m_current = QByteArray(1, char(b));
                m_in = true;
            } else if (!m_in) {
                continue;
            } else if (b == 0xF7) {
                m_expected << m_current + char(b);
                m_in = false;
            } else if (b >= 0x80 || m_current.size() >= kLongestKept) {
                m_in = false;
            } else {
                m_current += char(b);
            }
        }
    }
    const QList<QByteArray> &expected() const { return m_expected; }

private:
    bool m_in = false;
    QByteArray m_current;
    QList<QByteArray> m_expected;
};

QList<QByteArray> g_handedOn;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "\n*** %s\n", what);
    std::abort();
}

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
    h.sysex = [](const QByteArray &m) { g_handedOn << m; };
    return MidiInParser(h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MidiInParser parser = makeParser();
    Program_Module::Cur_SBn = 0;
    Program_Module::Cur_SPr = 0;
    // Each input starts outside a message: an unfinished one of the last input is broken off.
    parser.SysexFilter(QByteArray::fromHex("00f4"));
    g_handedOn.clear();
    SysexModel model;
    size_t runBytes = 0;
    // Each packet: one length byte (1..32), then that many bytes (fewer at the end).
    size_t at = 0;
    while (at < size) {
        if (data[at] == 0xFF && runBytes < kRunBytesPerInput) {
            const uint8_t b = at + 1 < size ? data[at + 1] : 0;
            const size_t n = (at + 2 < size ? data[at + 2] : 0) + (at + 3 < size ? size_t(data[at + 3]) << 8 : 0) + 1;
            at += 4;
            runBytes += n;
            for (size_t done = 0; done < n; done += kRunPacket) {
                const QByteArray packet(qsizetype(std::min<size_t>(kRunPacket, n - done)), char(b));
                parser.SysexFilter(packet);
                model.packet(packet);
            }
            continue;
        }
        const size_t length = (data[at] % 32) + 1;
        ++at;
        const size_t take = length < size - at ? length : size - at;
        const QByteArray packet(reinterpret_cast<const char *>(data + at), static_cast<qsizetype>(take));
        parser.SysexFilter(packet);
        model.packet(packet);
        at += take;
    }
    if (g_handedOn.size() != model.expected().size())
        fail("the parser handed on another number of SysEx messages than the packets carry");
    for (qsizetype i = 0; i < g_handedOn.size(); ++i)
        if (g_handedOn[i] != model.expected()[i])
            fail("a SysEx message handed on is not the one the packets carry");
    parser.set_CC();
    if (Declarations::GONOT || parser.PRMC.Count() != 0 || parser.sMIDIMes.size() > 64 * 1024 || parser.PAR_ON != 0)
        std::abort();
    return 0;
}

namespace {

// A SysEx message of `dataBytes` data bytes: its start, a run of data bytes, its end.
QByteArray sysex(int dataBytes)
{
    QByteArray in = QByteArray::fromHex("02f0105a");
    for (int left = dataBytes - 2; left > 0; left -= 65536) {
        const int n = std::min(left, 65536) - 1;
        in += char(0xFF) + QByteArray(1, char(0x11)) + char(n & 0xFF) + char(n >> 8);
    }
    return in + QByteArray::fromHex("00f7");
}

QList<Fuzz::Seed> seeds()
{
    return {
        // A note, a controller, a program change, an NRPN.
        {QStringLiteral("channel"), QByteArray::fromHex("02903c64" "02803c00" "02b00140" "01c005" "02b06310" "02b06201"
                                                        "02b00605" "02b02600")},
        // A program dump's worth with a clock tick inside it, then an identity reply.
        {QStringLiteral("dump"), QByteArray::fromHex("03f0105a02" "ff110010" "00f8" "ff11ff01" "00f7" "05f07e000602f7")},
        // The longest message kept, and one a byte longer, which is dropped.
        {QStringLiteral("longest"), sysex(kLongestKept - 1)},
        {QStringLiteral("too-long"), sysex(kLongestKept)},
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return Fuzz::writeSeedsWhenAsked(*argc, *argv, &seeds) ? 0 : 1;
}
