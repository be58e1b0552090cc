#pragma once
// One playback stream of 16-bit mono samples to the sound server (PulseAudio's protocol, through
// its client library), for the offline voice. The stream has a connection of its own and a main
// loop of its own that only its owner's thread runs, in poll(), which never waits: no thread of
// the sound system's runs beside it, so nothing is torn down under a call still being handled,
// and a server that goes and comes back is simply connected to again by a new SoundOutput. A
// server that is stopped or slow only keeps the stream Connecting (or its time still); the owner
// decides how long that may last.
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
    // How much of what was written has been heard, as the server last told it (asked anew at
    // each poll once answered): microseconds of samples, never more than was written.
    std::int64_t heardUSecs() const;
    // How many bytes the server takes now (0 when not Ready).
    std::int64_t writable() const;
    // Writes `bytes` (an even count, at most writable()): how many were taken.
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
    std::int64_t m_written = 0;
    QString m_failure;
};
#endif
