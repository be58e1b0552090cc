#include "midi/JackMidiClient.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <semaphore.h>
#include <thread>

namespace {

constexpr std::size_t kInQueueBytes = std::size_t(1) << 18;
constexpr unsigned char kSysexStart = 0xF0;
constexpr unsigned char kSysexEnd = 0xF7;
constexpr unsigned char kActiveSensing = 0xFE;

// What the input queue holds before each event's bytes.
struct InHeader {
    std::uint32_t port;
    std::uint32_t size;
};

jack_client_t *clientOf(void *c)
{
    return static_cast<jack_client_t *>(c);
}

QString openFailure(jack_status_t status)
{
    if (status & JackServerFailed)
        return QStringLiteral("No JACK server is running.");
    if (status & JackVersionError)
        return QStringLiteral("The JACK server speaks another protocol version.");
    if (status & JackNameNotUnique)
        return QStringLiteral("The JACK server refused the client's name.");
    return QStringLiteral("The JACK server refused a client (status 0x%1).").arg(unsigned(status), 0, 16);
}

} // namespace

struct JackMidiClient::Port {
    jack_port_t *port = nullptr;
    Direction direction = Direction::In;
    jack_ringbuffer_t *queue = nullptr; // outputs only
    std::size_t pieceLeft = 0;          // process cycle only: bytes of the message being carried
    std::mutex sending;                 // the writers of the queue, one at a time
};

struct JackMidiClient::Wake {
    sem_t sem;
    Wake() { sem_init(&sem, 0, 0); }
    ~Wake() { sem_destroy(&sem); }
};

struct JackMidiClient::Thread {
    std::thread thread;
};

std::unique_ptr<JackMidiClient> JackMidiClient::open(const std::string &name, QString &error, Receive receive,
                                                     Notice notice)
{
    jack_status_t status{};
    jack_client_t *client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (client == nullptr) {
        error = openFailure(status);
        return nullptr;
    }
    std::unique_ptr<JackMidiClient> self(new JackMidiClient);
    self->m_client = client;
    self->m_receive = std::move(receive);
    self->m_notice = std::move(notice);
    self->m_wake = std::make_unique<Wake>();
    self->m_partial.resize(kMaxPorts);
    self->m_inQueue = jack_ringbuffer_create(kInQueueBytes);
    jack_set_process_callback(client, &JackMidiClient::process, self.get());
    jack_on_info_shutdown(
        client, [](jack_status_t status, const char *reason, void *arg) { shutdown(int(status), reason, arg); },
        self.get());
    jack_set_port_registration_callback(client, &JackMidiClient::portRegistered, self.get());
    jack_set_port_connect_callback(client, &JackMidiClient::portConnected, self.get());
    self->m_thread = std::make_unique<Thread>();
    self->m_thread->thread = std::thread([s = self.get()] { s->noticeLoop(); });
    if (jack_activate(client) != 0) {
        error = QStringLiteral("The JACK server did not start the client.");
        return nullptr; // the destructor closes it
    }
    return self;
}

JackMidiClient::~JackMidiClient()
{
    if (m_client != nullptr) {
        // The whole client at once: its process cycle ends before anything it reads is freed.
        jack_deactivate(clientOf(m_client));
        jack_client_close(clientOf(m_client));
        m_client = nullptr;
    }
    if (m_thread) {
        m_stop.store(true);
        wake();
        m_thread->thread.join();
    }
    for (auto &p : m_ports) {
        if (p && p->queue)
            jack_ringbuffer_free(p->queue);
    }
    if (m_inQueue)
        jack_ringbuffer_free(static_cast<jack_ringbuffer_t *>(m_inQueue));
}

std::string JackMidiClient::name() const
{
    return jack_get_client_name(clientOf(m_client));
}

int JackMidiClient::addPort(const char *shortName, Direction direction, QString &error)
{
    const int index = m_portCount.load();
    if (index >= kMaxPorts) {
        error = QStringLiteral("No room for another MIDI port.");
        return -1;
    }
    auto p = std::make_unique<Port>();
    p->direction = direction;
    if (direction == Direction::Out) {
        p->queue = jack_ringbuffer_create(kQueueBytes);
        if (p->queue == nullptr) {
            error = QStringLiteral("No memory for the MIDI output's queue.");
            return -1;
        }
    }
    p->port = jack_port_register(clientOf(m_client), shortName, JACK_DEFAULT_MIDI_TYPE,
                                 direction == Direction::In ? JackPortIsInput : JackPortIsOutput, 0);
    if (p->port == nullptr) {
        if (p->queue)
            jack_ringbuffer_free(p->queue);
        error = QStringLiteral("The JACK server refused the port \"%1\".").arg(QString::fromLatin1(shortName));
        return -1;
    }
    m_ports[index] = std::move(p);
    // Published only now: the process cycle reads ports below the count.
    m_portCount.store(index + 1, std::memory_order_release);
    return index;
}

std::string JackMidiClient::portName(int port) const
{
    return jack_port_name(m_ports[port]->port);
}

std::vector<std::string> JackMidiClient::ports(Direction direction) const
{
    std::vector<std::string> names;
    if (serverGone())
        return names;
    const char **found = jack_get_ports(clientOf(m_client), nullptr, JACK_DEFAULT_MIDI_TYPE,
                                        direction == Direction::Out ? JackPortIsOutput : JackPortIsInput);
    if (found == nullptr)
        return names;
    for (const char **n = found; *n != nullptr; ++n)
        names.emplace_back(*n);
    jack_free(found);
    return names;
}

bool JackMidiClient::portExists(const std::string &fullName) const
{
    return !serverGone() && jack_port_by_name(clientOf(m_client), fullName.c_str()) != nullptr;
}

bool JackMidiClient::connectTo(int port, const std::string &theirs, QString &error)
{
    disconnectAll(port);
    if (serverGone()) {
        error = QStringLiteral("The JACK server has stopped.");
        return false;
    }
    const Port &p = *m_ports[port];
    const std::string ours = jack_port_name(p.port);
    const int result = p.direction == Direction::Out
                           ? jack_connect(clientOf(m_client), ours.c_str(), theirs.c_str())
                           : jack_connect(clientOf(m_client), theirs.c_str(), ours.c_str());
    if (result != 0 && result != EEXIST) {
        error = QStringLiteral("JACK could not connect %1 to %2.")
                    .arg(QString::fromStdString(ours), QString::fromStdString(theirs));
        return false;
    }
    return true;
}

void JackMidiClient::disconnectAll(int port)
{
    if (!serverGone())
        jack_port_disconnect(clientOf(m_client), m_ports[port]->port);
}

int JackMidiClient::connectionCount(int port) const
{
    return serverGone() ? 0 : jack_port_connected(m_ports[port]->port);
}

bool JackMidiClient::send(int port, const QByteArray &message, QString &error, int waitMs)
{
    Port &p = *m_ports[port];
    const std::size_t size = static_cast<std::size_t>(message.size());
    if (size == 0 || p.direction != Direction::Out) {
        error = QStringLiteral("Nothing to send.");
        return false;
    }
    if (message.size() > kLargestMessage) {
        error = QStringLiteral("A message of %1 bytes is larger than the JACK MIDI output can carry (%2 bytes at most).")
                    .arg(message.size())
                    .arg(kLargestMessage);
        return false;
    }
    const std::uint32_t length = static_cast<std::uint32_t>(size);
    const std::size_t whole = sizeof length + size;
    std::lock_guard lock(p.sending);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (jack_ringbuffer_write_space(p.queue) < whole) {
        if (serverGone())
            break;
        if (std::chrono::steady_clock::now() >= until) {
            error = QStringLiteral("The JACK MIDI output is full: the server takes nothing from it.");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (serverGone()) {
        error = QStringLiteral("The JACK server has stopped.");
        return false;
    }
    // Length and bytes become visible to the process cycle at once, with one advance.
    jack_ringbuffer_data_t vec[2];
    jack_ringbuffer_get_write_vector(p.queue, vec);
    const char *parts[2] = {reinterpret_cast<const char *>(&length), message.constData()};
    const std::size_t partSizes[2] = {sizeof length, size};
    std::size_t v = 0, at = 0;
    for (int k = 0; k < 2; ++k) {
        std::size_t done = 0;
        while (done < partSizes[k]) {
            const std::size_t n = std::min(partSizes[k] - done, vec[v].len - at);
            std::memcpy(vec[v].buf + at, parts[k] + done, n);
            done += n;
            at += n;
            if (at == vec[v].len) {
                ++v;
                at = 0;
            }
        }
    }
    jack_ringbuffer_write_advance(p.queue, whole);
    return true;
}

std::size_t JackMidiClient::queued(int port) const
{
    return jack_ringbuffer_read_space(m_ports[port]->queue);
}

int JackMidiClient::process(unsigned int frames, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    const int count = self->m_portCount.load(std::memory_order_acquire);
    auto *in = static_cast<jack_ringbuffer_t *>(self->m_inQueue);
    bool received = false;
    for (int i = 0; i < count; ++i) {
        Port &p = *self->m_ports[i];
        void *buffer = jack_port_get_buffer(p.port, frames);
        if (p.direction == Direction::In) {
            const jack_nframes_t events = jack_midi_get_event_count(buffer);
            for (jack_nframes_t e = 0; e < events; ++e) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, e) != 0 || event.size == 0)
                    continue;
                const InHeader header{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(event.size)};
                // An event that finds no room is dropped: the cycle never waits.
                if (jack_ringbuffer_write_space(in) < sizeof header + event.size)
                    continue;
                jack_ringbuffer_write(in, reinterpret_cast<const char *>(&header), sizeof header);
                jack_ringbuffer_write(in, reinterpret_cast<const char *>(event.buffer), event.size);
                received = true;
            }
            continue;
        }
        jack_midi_clear_buffer(buffer);
        for (;;) {
            if (p.pieceLeft == 0) {
                std::uint32_t length = 0;
                if (jack_ringbuffer_read_space(p.queue) < sizeof length)
                    break;
                jack_ringbuffer_read(p.queue, reinterpret_cast<char *>(&length), sizeof length);
                p.pieceLeft = length;
            }
            const std::size_t room = jack_midi_max_event_size(buffer);
            if (room == 0)
                break;
            const std::size_t piece = std::min(p.pieceLeft, room);
            jack_midi_data_t *data = jack_midi_event_reserve(buffer, 0, piece);
            if (data == nullptr)
                break;
            jack_ringbuffer_read(p.queue, reinterpret_cast<char *>(data), piece);
            p.pieceLeft -= piece;
            if (p.pieceLeft > 0)
                break; // the rest in the next cycle
        }
    }
    if (received)
        self->wake();
    return 0;
}

void JackMidiClient::shutdown(int, const char *, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    self->m_gone.store(true, std::memory_order_release);
    self->m_changed.store(true);
    self->wake();
}

void JackMidiClient::portRegistered(unsigned int, int, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    self->m_changed.store(true);
    self->wake();
}

void JackMidiClient::portConnected(unsigned int, unsigned int, int, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    self->m_changed.store(true);
    self->wake();
}

void JackMidiClient::wake()
{
    sem_post(&m_wake->sem);
}

void JackMidiClient::noticeLoop()
{
    auto *in = static_cast<jack_ringbuffer_t *>(m_inQueue);
    std::vector<unsigned char> bytes;
    while (!m_stop.load()) {
        while (sem_wait(&m_wake->sem) != 0 && errno == EINTR) {
        }
        InHeader header{};
        while (jack_ringbuffer_read_space(in) >= sizeof header) {
            jack_ringbuffer_read(in, reinterpret_cast<char *>(&header), sizeof header);
            bytes.resize(header.size);
            jack_ringbuffer_read(in, reinterpret_cast<char *>(bytes.data()), header.size);
            deliver(static_cast<int>(header.port), bytes.data(), bytes.size());
        }
        if (m_changed.exchange(false) && m_notice && !m_stop.load())
            m_notice();
    }
}

// SysEx may arrive in pieces (one event per process cycle of the sender): joined until the F7.
void JackMidiClient::deliver(int port, const unsigned char *bytes, std::size_t size)
{
    if (port < 0 || port >= kMaxPorts || size == 0)
        return;
    QByteArray &partial = m_partial[static_cast<std::size_t>(port)];
    const QByteArray event(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    if (!partial.isEmpty()) {
        if (bytes[0] >= 0xF8 && size == 1) { // real-time bytes may come between pieces
            if (bytes[0] != kActiveSensing && m_receive)
                m_receive(port, event);
            return;
        }
        if (bytes[0] & 0x80 && bytes[0] != kSysexEnd) {
            partial.clear(); // a new status byte: the unfinished message is dropped
        } else {
            partial.append(event);
            if (bytes[size - 1] == kSysexEnd) {
                const QByteArray whole = partial;
                partial.clear();
                if (m_receive)
                    m_receive(port, whole);
            }
            return;
        }
    }
    if (bytes[0] == kSysexStart && bytes[size - 1] != kSysexEnd) {
        partial = event;
        return;
    }
    if (size == 1 && bytes[0] == kActiveSensing)
        return;
    if (m_receive)
        m_receive(port, event);
}
