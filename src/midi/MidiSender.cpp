/*
 * Builds outgoing MIDI messages and gives them to callbacks set from outside. Plain sends end in
 * emitMessage, which checks the hold, calls the sink and lights the lamp on success; paced ones go
 * to a sink of their own under the same rules. osPlan only works out offsets and pauses and sends
 * nothing: its packets go through Send_sysex_os, which passes the hold.
 */
#include "midi/MidiSender.h"

#include "midi/MidiBytes.h"

#include <limits>

using namespace MidiBytes;

// These defaults make the callbacks callable before any setter has run, and the sink's false means
// nothing counts as sent. m_pacedSink alone starts empty, so Send_sysex_paced has to test it.
MidiSender::MidiSender()
    : m_sink([](const QByteArray &) { return false; })
    , m_channel([] { return 0; })
    , m_outputName([] { return QString(); })
    , m_lamp([] {})
    , m_showVolume([](int) {})
    , m_held([] { return false; })
    , m_takesPieces([] { return true; })
{
}

int MidiSender::channel() const
{
    const int ch = m_channel();
    return ch >= 0 && ch <= MaxChannel ? ch : 0;
}

bool MidiSender::emitMessage(const QByteArray &message, bool fromHolder)
{
    if (!fromHolder && m_held())
        return false;
    const bool ok = m_sink(message);
    if (ok)
        m_lamp();
    return ok;
}

bool MidiSender::Send_CC(int status, int data1, int data2)
{
    if (status < StatusBit || status > 0xFF)
        return false;
    QByteArray m;
    m.append(char(status)).append(char(data1 & DataMask)).append(char(data2 & DataMask));
    return emitMessage(m);
}

bool MidiSender::Send_PR(int status, int program)
{
    if (status < StatusBit || status > 0xFF)
        return false;
    QByteArray m;
    m.append(char(status)).append(char(program & DataMask));
    return emitMessage(m);
}

bool MidiSender::Send_NRPN(int number, int value)
{
    if (number < 0 || number > NrpnMax || value < 0 || value > NrpnMax)
        return false;
    const int s = ControlChange + channel();
    // Send_CC stands to the left of &&, so the later control changes are still tried after one
    // fails, while the result is true only if all four went out. Number 300 with value 1000 sends
    // 2, 44, 7 and 104.
    bool ok = Send_CC(s, CcNrpnMsb, number / 128);
    ok = Send_CC(s, CcNrpnLsb, number % 128) && ok;
    ok = Send_CC(s, CcDataEntryMsb, value / 128) && ok;
    ok = Send_CC(s, CcDataEntryLsb, value % 128) && ok;
    return ok;
}

void MidiSender::Send_Volume(int ch, int value, bool send)
{
    const int target = ch >= 0 && ch <= MaxChannel ? ch : 0;
    if (send)
        Send_CC(ControlChange + target, CcVolume, value);
    // Does not depend on the send's result. The mask is the one Send_CC applies, so the value
    // shown equals the data byte.
    if (target == channel())
        m_showVolume(value & DataMask);
}

bool MidiSender::Send_sysex(const QByteArray &message)
{
    if (message.isEmpty())
        return false;
    return emitMessage(message);
}

quint64 MidiSender::Send_sysex_paced(const QByteArray &message, int pauseMs)
{
    if (message.isEmpty() || m_held() || !m_pacedSink)
        return 0;
    const quint64 number = m_pacedSink(message, pauseMs);
    if (number != 0)
        m_lamp();
    return number;
}

bool MidiSender::Send_sysex_os(const QByteArray &packet)
{
    if (packet.isEmpty())
        return false;
    return emitMessage(packet, true);
}

QList<MidiSender::Chunk> MidiSender::osPlan(const QList<QByteArray> &messages) const
{
    qint64 total = 0;
    for (const QByteArray &m : messages)
        total += m.size();
    // Chunk offsets are int, so a larger total is refused before any length is narrowed.
    if (total <= 0 || total > std::numeric_limits<int>::max())
        return {};
    // Each message is cut on its own, so that every packet ends at or before its message's F7:
    // a packet holding the end of one message and the start of the next is read as one
    // malformed message by a receiver that joins SysEx by its packets.
    const bool pieces = m_takesPieces();
    const QString output = m_outputName();
    QList<Chunk> plan;
    int offset = 0;
    for (const QByteArray &m : messages) {
        const int length = int(m.size());
        const QList<Chunk> cut = pieces ? chunkPlan(length, output, true) : QList<Chunk>{{0, length, 0}};
        // Offsets count from the start of all messages joined together, and chunkPlan's own pause
        // is replaced. Messages of 10 and 60 bytes cut in threes give {0, 10, 4 ms}, then {10, 3,
        // 1 ms}, {13, 3, 1 ms} and so on.
        for (const Chunk &c : cut)
            plan.append({offset + c.offset, c.length, osPauseMs(c.length)});
        offset += length;
    }
    return plan;
}

int MidiSender::osPauseMs(int length) const
{
    if (length <= 0)
        return 0;
    const bool wide = m_outputName().left(2).compare(QStringLiteral("pr"), Qt::CaseInsensitive) == 0;
    const int piece = wide ? WideChunk : SmallChunk;
    // Rounds up, so a partial piece costs a full pause: 10 bytes take 4 ms in threes, 1 ms in
    // twelves.
    return (length + piece - 1) / piece * PauseMs;
}

QList<MidiSender::Chunk> MidiSender::chunkPlan(int length, const QString &outputName, bool osUpdate)
{
    QList<Chunk> plan;
    if (length <= 0)
        return plan;
    if (length < WholeBelow) {
        plan.append({0, length, 0});
        return plan;
    }
    const int size = outputName.left(2).compare(QStringLiteral("pr"), Qt::CaseInsensitive) == 0 ? WideChunk : SmallChunk;
    const int pause = (osUpdate || length > PacedAbove) ? PauseMs : 0;
    // The last chunk holds what remains: 50 bytes in twelves end with 2 bytes at offset 48.
    for (int offset = 0; offset < length; offset += size)
        plan.append({offset, qMin(size, length - offset), pause});
    return plan;
}
