#include "speech/SoundOutput.h"

#ifdef RIR5_HAVE_FLITE
#include <pulse/pulseaudio.h>

#include <algorithm>

namespace {
// Passes of the main loop one poll() makes at most (each handles what is ready, without waiting).
constexpr int kPassesPerPoll = 64;
} // namespace

SoundOutput::SoundOutput(int sampleRate, int bufferBytes)
    : m_rate(sampleRate)
    , m_bufferBytes(bufferBytes)
{
    m_loop = pa_mainloop_new();
    if (!m_loop) {
        fail(QStringLiteral("the sound system could not be started"));
        return;
    }
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "RIR-5 Editor");
    if (!m_context) {
        fail(QStringLiteral("the sound system could not be started"));
        return;
    }
    // Never a server started for us: none running is said as such.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        fail(QStringLiteral("the sound server could not be reached (%1)")
                 .arg(QString::fromUtf8(pa_strerror(pa_context_errno(m_context)))));
}

SoundOutput::~SoundOutput()
{
    close();
}

void SoundOutput::close()
{
    if (m_timing) {
        pa_operation_cancel(m_timing);
        pa_operation_unref(m_timing);
        m_timing = nullptr;
    }
    if (m_stream) {
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)))
            pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        if (PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_loop) {
        pa_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

void SoundOutput::fail(const QString &why)
{
    if (m_state == State::Failed)
        return;
    m_state = State::Failed;
    m_failure = why;
    close();
}

SoundOutput::State SoundOutput::poll()
{
    if (m_state == State::Failed)
        return m_state;
    for (int i = 0; i < kPassesPerPoll; ++i) {
        const int handled = pa_mainloop_iterate(m_loop, 0, nullptr);
        if (handled < 0) {
            fail(QStringLiteral("the sound output failed"));
            return m_state;
        }
        if (handled == 0)
            break;
    }
    const pa_context_state_t context = pa_context_get_state(m_context);
    if (!PA_CONTEXT_IS_GOOD(context)) {
        fail(m_wasReady ? QStringLiteral("the sound output failed")
                        : QStringLiteral("the sound server could not be reached (%1)")
                              .arg(QString::fromUtf8(pa_strerror(pa_context_errno(m_context)))));
        return m_state;
    }
    if (context != PA_CONTEXT_READY)
        return m_state;
    if (!m_stream) {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_S16LE;
        spec.rate = std::uint32_t(m_rate);
        spec.channels = 1;
        m_stream = pa_stream_new(m_context, "Speech", &spec, nullptr);
        if (!m_stream) {
            fail(QStringLiteral("the sound output could not be opened"));
            return m_state;
        }
        // The buffer asked; the server's own start and latency. Asked to adjust its latency to
        // ours, or to reckon the time heard between its reports, a server told to buffer long
        // (PULSE_LATENCY_MSEC) plays later, not sooner.
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = std::uint32_t(m_bufferBytes);
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(-1);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, pa_stream_flags_t(0), nullptr, nullptr) < 0) {
            fail(QStringLiteral("the sound output could not be opened"));
            return m_state;
        }
        return m_state;
    }
    const pa_stream_state_t stream = pa_stream_get_state(m_stream);
    if (!PA_STREAM_IS_GOOD(stream)) {
        fail(m_wasReady ? QStringLiteral("the sound output failed") : QStringLiteral("the sound output could not be opened"));
        return m_state;
    }
    if (stream == PA_STREAM_READY) {
        m_state = State::Ready;
        m_wasReady = true;
        // The time heard as the server last told it, asked anew once the last question was
        // answered (a stopped server never answers: one question waits, not one a poll).
        if (m_timing && pa_operation_get_state(m_timing) != PA_OPERATION_RUNNING) {
            pa_operation_unref(m_timing);
            m_timing = nullptr;
        }
        if (!m_timing)
            m_timing = pa_stream_update_timing_info(m_stream, nullptr, nullptr);
        // After a flush the server writes on from where it was playing: known once it answers
        // a question asked after the flush (the library keeps its write index up to date with
        // what was written since, and marks it unsure meanwhile).
        if (m_base < 0) {
            const pa_timing_info *timing = pa_stream_get_timing_info(m_stream);
            if (timing && !timing->write_index_corrupt)
                m_base = timing->write_index - m_written;
        }
    }
    return m_state;
}

void SoundOutput::flush()
{
    if (m_state != State::Ready)
        return;
    if (pa_operation *op = pa_stream_flush(m_stream, nullptr, nullptr))
        pa_operation_unref(op);
    m_written = 0;
    m_base = -1;
}

std::int64_t SoundOutput::heard() const
{
    if (m_state != State::Ready || m_base < 0)
        return -1;
    pa_usec_t usec = 0;
    if (pa_stream_get_time(m_stream, &usec) < 0)
        return -1;
    const std::int64_t bytes = std::int64_t(usec) * m_rate / 1000000 * 2;
    return std::clamp<std::int64_t>(bytes - m_base, 0, m_written);
}

std::int64_t SoundOutput::serverBuffer() const
{
    if (m_state != State::Ready)
        return 0;
    const pa_buffer_attr *attr = pa_stream_get_buffer_attr(m_stream);
    if (!attr)
        return m_bufferBytes;
    const std::uint32_t none = std::uint32_t(-1);
    return std::max<std::int64_t>(attr->tlength == none ? 0 : attr->tlength, attr->prebuf == none ? 0 : attr->prebuf);
}

std::int64_t SoundOutput::writable() const
{
    if (m_state != State::Ready)
        return 0;
    const std::size_t n = pa_stream_writable_size(m_stream);
    return n == std::size_t(-1) ? 0 : std::int64_t(n);
}

std::int64_t SoundOutput::room() const
{
    if (m_state != State::Ready)
        return 0;
    const pa_buffer_attr *attr = pa_stream_get_buffer_attr(m_stream);
    // Half the server's bound on its queue (a minute at least by its default of 4 MB).
    const std::int64_t bound = attr && attr->maxlength != std::uint32_t(-1) ? attr->maxlength / 2 : 4 * m_bufferBytes;
    const std::int64_t held = m_written - std::max<std::int64_t>(heard(), 0);
    return std::max<std::int64_t>(bound - held, 0);
}

std::int64_t SoundOutput::write(const char *data, std::int64_t bytes)
{
    if (m_state != State::Ready || bytes <= 0)
        return 0;
    bytes = std::min(bytes, room()) / 2 * 2;
    if (bytes <= 0)
        return 0;
    if (pa_stream_write(m_stream, data, std::size_t(bytes), nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        fail(QStringLiteral("the sound output failed"));
        return 0;
    }
    m_written += bytes;
    return bytes;
}
#endif
