#pragma once
// Losses of MIDI input are said once per episode: a loss that comes within kEpisodeMs of the
// input's last one belongs to the same episode and is not said again. Each loss is timed when it
// happened (in the JACK process cycle, on the ALSA input's thread), never when the notice is
// written, so an input whose notices are held up for long still says one episode once.
#include <atomic>
#include <cstdint>
#include <ctime>

class LossEpisodes
{
public:
    static constexpr int kEpisodeMs = 10000;

    // The monotonic clock in milliseconds: no lock, no allocation (safe in a JACK process cycle).
    static std::int64_t nowMs()
    {
        if (std::int64_t (*clock)() = clockForTests.load(std::memory_order_relaxed))
            return clock();
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    // A loss at `atMs`: true when it begins a new episode.
    bool begins(std::int64_t atMs)
    {
        const bool first = !m_any || atMs - m_lastMs >= kEpisodeMs;
        m_any = true;
        m_lastMs = atMs;
        return first;
    }

    // Tests: the clock nowMs() reads instead of the system's.
    static inline std::atomic<std::int64_t (*)()> clockForTests{nullptr};

private:
    bool m_any = false;
    std::int64_t m_lastMs = 0;
};
