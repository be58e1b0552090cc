#pragma once
// One JACK client of our own with MIDI ports, on the JACK library's C API. Used by the editor's
// JACK transport, the simulated instrument and the test probe alike.
//
// Output: each output port has a lock-free queue (one writer, the process cycle the one reader)
// of whole messages behind a 4-byte length. send() queues a message whole or refuses it: when it
// is larger than the queue, when the server has stopped, or when no room came within its short
// bound; it never blocks for longer. The process cycle writes as many whole messages as fit in
// the port's buffer and carries a message larger than what is left over several cycles, in
// order, in pieces (a receiver joins SysEx pieces until the F7).
//
// Input: the process cycle copies each event into one lock-free queue and wakes the client's
// notice thread, which joins SysEx pieces into whole messages and hands them to `Receive`.
// The same thread calls `Notice` after the server stopped (shutdown) or a port came, went, was
// connected or disconnected anywhere on the server: the process cycle takes no lock the other
// threads hold, allocates nothing and never waits.
//
// The client is closed once, as a whole (deactivate, then close), before its queues are freed:
// no port is removed on its own.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class JackMidiClient
{
public:
    enum class Direction { In, Out };
    // On the notice thread: a whole message that arrived on our input port `port`.
    using Receive = std::function<void(int port, const QByteArray &message)>;
    // On the notice thread: the server stopped, or its ports or connections changed.
    using Notice = std::function<void()>;

    // Room of each output queue; the largest message it takes is kQueueBytes - 1 - 4.
    static constexpr std::size_t kQueueBytes = std::size_t(1) << 18;
    static constexpr int kLargestMessage = int(kQueueBytes) - 1 - 4;
    // How long send() waits at most for room in a full queue.
    static constexpr int kSendWaitMs = 250;
    static constexpr int kMaxPorts = 4;

    // A client named `name` (the server may add "-NN" to a repeated name) on the server the
    // environment names, never starting one; null with `error` saying why when none answers.
    // `receive` and `notice` may be empty.
    static std::unique_ptr<JackMidiClient> open(const std::string &name, QString &error, Receive receive = {},
                                                Notice notice = {});
    ~JackMidiClient();
    JackMidiClient(const JackMidiClient &) = delete;
    JackMidiClient &operator=(const JackMidiClient &) = delete;

    // The name the server gave the client.
    std::string name() const;
    // Registers our port `shortName`; its number, or -1 with `error` saying why.
    int addPort(const char *shortName, Direction direction, QString &error);
    // "client:port" of our port.
    std::string portName(int port) const;

    // The MIDI ports of the server (ours included) that send (Direction::Out: sources) or take
    // (Direction::In: destinations), as "client:port".
    std::vector<std::string> ports(Direction direction) const;
    bool portExists(const std::string &fullName) const;

    // Connects our `port` to `theirs` (after dropping what it had); false with `error`.
    bool connectTo(int port, const std::string &theirs, QString &error);
    void disconnectAll(int port);
    int connectionCount(int port) const;

    // Queues one whole message on our output `port` (see the class comment).
    bool send(int port, const QByteArray &message, QString &error, int waitMs = kSendWaitMs);
    // Bytes of `port`'s queue not yet in a process cycle's buffer.
    std::size_t queued(int port) const;

    // The server has stopped or thrown the client out: nothing is carried any more.
    bool serverGone() const { return m_gone.load(std::memory_order_acquire); }

private:
    struct Port;
    JackMidiClient() = default;
    static int process(unsigned int frames, void *self);
    static void shutdown(int status, const char *reason, void *self); // jack_status_t
    static void portRegistered(unsigned int id, int registered, void *self);
    static void portConnected(unsigned int a, unsigned int b, int connected, void *self);
    void wake();
    void noticeLoop();
    void deliver(int port, const unsigned char *bytes, std::size_t size);

    void *m_client = nullptr; // jack_client_t
    std::unique_ptr<Port> m_ports[kMaxPorts];
    std::atomic<int> m_portCount{0};
    void *m_inQueue = nullptr; // jack_ringbuffer_t, every input port's events
    std::atomic<bool> m_gone{false};
    std::atomic<bool> m_changed{false};
    std::atomic<bool> m_stop{false};
    Receive m_receive;
    Notice m_notice;
    struct Wake;
    std::unique_ptr<Wake> m_wake;
    std::vector<QByteArray> m_partial; // per port, a SysEx message still arriving (notice thread)
    struct Thread;
    std::unique_ptr<Thread> m_thread;
};
