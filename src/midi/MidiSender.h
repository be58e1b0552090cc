#pragma once
// Every byte the editor sends to the instrument leaves here: control change, program change,
// NRPN (four control changes), the volume, SysEx messages and the packets of the OS update. The
// bytes go to a sink (the MIDI transport's send), which is true only when it handed on every
// byte; each send that went out lights the output lamp. While the OS update holds the output,
// every other send is refused.
//
// Channels outside 0..15 become 0, data bytes are masked to 7 bits, and an NRPN number or value
// outside 0..16383 is not sent. SysEx messages leave whole; the OS update leaves in the packets
// of osPlan().
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class MidiSender
{
public:
    struct Chunk {
        int offset = 0;
        int length = 0;
        int pauseAfterMs = 0;
    };

    using Sink = std::function<bool(const QByteArray &message)>;
    // Hands a paced message over with its pause (MidiTransport::sendPaced): its number, 0 when
    // refused at once.
    using PacedSink = std::function<quint64(const QByteArray &message, int pauseMs)>;

    MidiSender();

    void setSink(Sink sink) { m_sink = std::move(sink); }
    void setPacedSink(PacedSink sink) { m_pacedSink = std::move(sink); }
    // The editor's channel 0..15 (Key_Piano_Module::MIDI_CH).
    void setChannelSource(std::function<int()> channel) { m_channel = std::move(channel); }
    // The name of the open output, which chooses the chunk size.
    void setOutputName(std::function<QString()> name) { m_outputName = std::move(name); }
    void setLamp(std::function<void()> lamp) { m_lamp = std::move(lamp); }
    void setShowVolume(std::function<void(int)> show) { m_showVolume = std::move(show); }
    // True while the OS update holds the output: only its own messages go out then.
    void setHeld(std::function<bool()> held) { m_held = std::move(held); }
    // Whether the output takes a piece of a SysEx message as a packet of its own
    // (MidiTransport::takesSysexPieces).
    void setTakesPieces(std::function<bool()> takes) { m_takesPieces = std::move(takes); }

    bool Send_CC(int status, int data1, int data2);
    bool Send_PR(int status, int program);
    // Four control changes on the editor's channel: CC 99 = n / 128, CC 98 = n % 128,
    // CC 6 = v / 128, CC 38 = v % 128. Nothing for n < 0 or n / v above 16383 or v < 0.
    bool Send_NRPN(int number, int value);
    // CC 7 when `send`; the panel shows the value when `channel` is the editor's channel.
    void Send_Volume(int channel, int value, bool send);
    // One complete SysEx message, sent whole. False when it did not go out.
    bool Send_sysex(const QByteArray &message);
    // One complete SysEx message that is to leave no sooner than `pauseMs` after the previous
    // paced one, handed to the paced sink as every send goes (refused while the OS update holds
    // the output; the lamp lit when it was taken): its number, 0 when it was refused at once.
    quint64 Send_sysex_paced(const QByteArray &message, int pauseMs);
    // One packet of the OS update (a piece of osPlan()), sent as it stands, also while the
    // output is held for it. False when the output did not take it. The caller waits the
    // packet's pause before the next one (on a timer: nothing here blocks).
    bool Send_sysex_os(const QByteArray &packet);
    // How the OS update file, given as its messages, goes out: each message cut on its own by
    // chunkPlan() (under 50 bytes one packet; else pieces of 3 bytes, 12 when the output's name
    // begins with "pr"), so that no packet reaches past its message's F7; an output that takes
    // whole messages only gets each message as one packet. After each packet the time its pieces
    // take (osPauseMs: 1 ms a piece).
    QList<Chunk> osPlan(const QList<QByteArray> &messages) const;
    // The time the pieces of `length` bytes take: 1 ms for each (12 bytes when the output's
    // name begins with "pr", any case, else 3).
    int osPauseMs(int length) const;

    // How a port that takes packets cuts a string of `length` bytes: whole below 50 bytes, else
    // 12-byte chunks when the output's name begins with "pr" (any case), 3-byte chunks
    // otherwise; 1 ms after each chunk for strings above 5000 bytes, and after every chunk of
    // the OS-update file.
    static QList<Chunk> chunkPlan(int length, const QString &outputName, bool osUpdate);

    // Bytes sent since the last reset, for tests and the debug log.
    static constexpr int WholeBelow = 50;
    static constexpr int PacedAbove = 5000;
    static constexpr int SmallChunk = 3;
    static constexpr int WideChunk = 12;
    static constexpr int PauseMs = 1;

private:
    bool emitMessage(const QByteArray &message, bool fromHolder = false);
    int channel() const;

    Sink m_sink;
    PacedSink m_pacedSink;
    std::function<int()> m_channel;
    std::function<QString()> m_outputName;
    std::function<void()> m_lamp;
    std::function<void(int)> m_showVolume;
    std::function<bool()> m_held;
    std::function<bool()> m_takesPieces;
};
