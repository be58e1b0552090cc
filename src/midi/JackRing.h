#pragma once
// The JACK ring buffers of JackMidiClient's queues (its output queues and its input's event
// queue), used through these helpers only. Internal to the client's source files.
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace jackring {

inline jack_ringbuffer_t *ringOf(void *r)
{
    return static_cast<jack_ringbuffer_t *>(r);
}

// Calls `each(place, length)` for the parts of the `n` bytes from `offset` in a ring buffer's
// read or write vector (two parts when they wrap around its end).
template<typename Each>
inline void eachPart(const jack_ringbuffer_data_t vec[2], std::size_t offset, std::size_t n, Each each)
{
    while (n > 0) {
        const int v = offset < vec[0].len ? 0 : 1;
        const std::size_t at = v == 0 ? offset : offset - vec[0].len;
        const std::size_t part = std::min(n, vec[v].len - at);
        each(vec[v].buf + at, part);
        offset += part;
        n -= part;
    }
}

// Copies `n` bytes to `offset` of the space a ring buffer's write vector offers.
inline void copyInto(const jack_ringbuffer_data_t vec[2], std::size_t offset, const char *from, std::size_t n)
{
    eachPart(vec, offset, n, [&from](char *place, std::size_t part) {
        std::memcpy(place, from, part);
        from += part;
    });
}

// ---- the ring buffers' positions ------------------------------------------------------------
// The JACK library moves a ring buffer's read and write positions with plain stores and reads
// them with plain loads: on a processor that reorders memory (arm64) a reader could see the
// write position move before the bytes behind it, and a writer see room freed before the reader
// has copied the bytes out of it. Every use of the positions goes through these four, which put
// the fences in: the bytes before the position that hands them over (release), the position
// before the bytes it announced (acquire). The copies in between never go through the library's
// read and write, which move the position without a fence.

// Reader: the bytes there, each of them readable once this returns.
inline std::size_t readSpace(const jack_ringbuffer_t *ring)
{
    const std::size_t n = jack_ringbuffer_read_space(ring);
    std::atomic_thread_fence(std::memory_order_acquire);
    return n;
}

// Writer: the room there, none of it still being read once this returns.
inline std::size_t writeSpace(const jack_ringbuffer_t *ring)
{
    const std::size_t n = jack_ringbuffer_write_space(ring);
    std::atomic_thread_fence(std::memory_order_acquire);
    return n;
}

// Writer: hands over `n` bytes written.
inline void handOver(jack_ringbuffer_t *ring, std::size_t n)
{
    std::atomic_thread_fence(std::memory_order_release);
    jack_ringbuffer_write_advance(ring, n);
}

// Reader: frees `n` bytes read (or passed over).
inline void freeRead(jack_ringbuffer_t *ring, std::size_t n)
{
    std::atomic_thread_fence(std::memory_order_release);
    jack_ringbuffer_read_advance(ring, n);
}

// Reader: copies `n` bytes from `offset` past the read position, leaving the position where it is.
inline void copyOut(jack_ringbuffer_t *ring, std::size_t offset, char *to, std::size_t n)
{
    jack_ringbuffer_data_t vec[2];
    jack_ringbuffer_get_read_vector(ring, vec);
    eachPart(vec, offset, n, [&to](const char *place, std::size_t part) {
        std::memcpy(to, place, part);
        to += part;
    });
}

// The same, for a ring kept as an opaque pointer (the output half's queues).
inline std::size_t readSpace(const void *ring)
{
    return readSpace(static_cast<const jack_ringbuffer_t *>(ring));
}
inline std::size_t writeSpace(const void *ring)
{
    return writeSpace(static_cast<const jack_ringbuffer_t *>(ring));
}
inline void handOver(void *ring, std::size_t n)
{
    handOver(ringOf(ring), n);
}
inline void freeRead(void *ring, std::size_t n)
{
    freeRead(ringOf(ring), n);
}
inline void copyOut(void *ring, std::size_t offset, char *to, std::size_t n)
{
    copyOut(ringOf(ring), offset, to, n);
}

// Writer: copies `n` bytes to `offset` past the write position, handing nothing over yet.
inline void copyIn(void *ring, std::size_t offset, const char *from, std::size_t n)
{
    jack_ringbuffer_data_t vec[2];
    jack_ringbuffer_get_write_vector(ringOf(ring), vec);
    copyInto(vec, offset, from, n);
}

} // namespace jackring
