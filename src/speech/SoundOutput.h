#pragma once
// One playback stream of 16-bit mono samples to the sound server (PulseAudio's protocol, through
// its client library), for the offline voice. The stream has a connection of its own and a main
// loop of its own that only its owner's thread runs, in poll(), which never waits: no thread of
// the sound system's runs beside it, so nothing is torn down under a call still being handled,
// and a server that goes and comes back is simply connected to again by a new SoundOutput. A
// server that is stopped or slow only keeps the stream Connecting (or its time still); the owner
// decides how long that may last. What is written may reach far ahead of what is heard (a busy
// moment of the writer's never leaves the server without sound); flush() drops it at once.
//
// Built with the offline voice only (RIR5_HAVE_FLITE).
#ifdef RIR5_HAVE_FLITE
#include <QString>

#include <cstdint>

struct pa_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

class SoundOutput
{
public:
    // `bufferBytes`: the buffer asked of the server.
    SoundOutput(int sampleRate, int bufferBytes);
    ~SoundOutput();
    SoundOutput(const SoundOutput &) = delete;
    SoundOutput &operator=(const SoundOutput &) = delete;

    enum class State { Connecting, Ready, Failed };
    // Runs what the server sent and what is due, without waiting: where the stream stands.
    State poll();
    // Why it failed, in plain words (Failed).
    QString failure() const { return m_failure; }
    // Whether it was Ready once (a failure after that is a loss, not a refusal).
    bool wasReady() const { return m_wasReady; }
    // Drops everything written that the server has not played yet (what its device took
    // already, a few ms, still sounds): what is written next plays at once. Counting starts
    // anew from there (written(), heard()).
    void flush();
    // Bytes written since the output opened or was last flushed.
    std::int64_t written() const { return m_written; }
    // How many of those have been heard, as the server last told it: never more than written;
    // -1 while not known (just after a flush, until the server tells where it stands).
    std::int64_t heard() const;
    // The server's buffer in bytes (what it wants to hold ahead, and holds before it plays after
    // a flush or when it ran dry); 0 when not Ready.
    std::int64_t serverBuffer() const;
    // How many bytes the server asks for now (0 when not Ready).
    std::int64_t writable() const;
    // Bytes the output may still take beyond what it holds, far more than the server's buffer
    // (its queue's bound, kept well clear of): 0 when not Ready.
    std::int64_t room() const;
    // Writes `bytes` (an even count, at most room()): how many were taken.
    std::int64_t write(const char *data, std::int64_t bytes);

private:
    void fail(const QString &why);
    void close();

    int m_rate;
    int m_bufferBytes;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    pa_operation *m_timing = nullptr; // the last question for the time heard
    State m_state = State::Connecting;
    bool m_wasReady = false;
    // Bytes written since the opening or the last flush, and where they begin in the stream as
    // the server counts it (-1: not known yet after a flush).
    std::int64_t m_written = 0;
    std::int64_t m_base = 0;
    QString m_failure;
};
#endif
