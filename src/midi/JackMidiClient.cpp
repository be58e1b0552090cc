#include "midi/JackMidiClient.h"
#include "midi/JackMidiOutput.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <semaphore.h>
#include <thread>

namespace {

constexpr unsigned char kSysexStart = 0xF0;
constexpr unsigned char kSysexEnd = 0xF7;
constexpr unsigned char kActiveSensing = 0xFE;

// What the input queue holds before each event's bytes.
struct InHeader {
    std::uint16_t port;
    std::uint16_t marks; // kLostBefore, or none
    std::uint32_t size;
};
static_assert(sizeof(InHeader) == 8);
// Events of the record's port were lost (no room) just before it.
constexpr std::uint16_t kLostBefore = 1;

jack_client_t *clientOf(void *c)
{
    return static_cast<jack_client_t *>(c);
}

jack_ringbuffer_t *ringOf(void *r)
{
    return static_cast<jack_ringbuffer_t *>(r);
}

const QString kNoAnswer = QStringLiteral("The JACK server does not answer.");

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

// ---- the JACK library's own output -----------------------------------------------------
// The library prints several lines at every failed attempt (five each time no server answers,
// which a retry every two seconds would make a flood of). They are kept, not printed: one line of
// ours says what changed when the server's state changes, with the library's first line of the
// attempt that changed it.
//
// The library calls its hook from whatever thread it is on, its own included: the hook takes no
// lock and allocates nothing. It keeps the first line of an attempt in a fixed buffer, which one
// side at a time owns through `owner`: empty (the hook may take it), the hook writing, kept (a
// line is there), or being read. Our own line is written outside every lock (stderr can block).
enum LineOwner : int { LineEmpty, LineWriting, LineKept, LineReading };

struct LibraryLines {
    std::atomic<int> owner{LineEmpty};
    char first[240] = {}; // the first line since the last attempt began, cut to fit
    std::mutex lock;      // our side only: `state`
    QString state;        // what our last line said of the server; empty: it answers
};

LibraryLines &libraryLines()
{
    static LibraryLines lines;
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void keepLibraryLine(const char *line)
{
    LibraryLines &l = libraryLines();
    int empty = LineEmpty;
    if (line == nullptr || !l.owner.compare_exchange_strong(empty, LineWriting, std::memory_order_acquire))
        return; // a line is kept already (or being read): only the first counts
    while (isBlank(*line))
        ++line;
    std::size_t n = 0;
    while (line[n] != '\0' && n < sizeof l.first - 1) {
        l.first[n] = line[n];
        ++n;
    }
    while (n > 0 && isBlank(l.first[n - 1]))
        --n;
    l.first[n] = '\0';
    l.owner.store(n > 0 ? LineKept : LineEmpty, std::memory_order_release);
}

// The line kept, taken out (empty when none).
QString takeKeptLine()
{
    LibraryLines &l = libraryLines();
    int kept = LineKept;
    if (!l.owner.compare_exchange_strong(kept, LineReading, std::memory_order_acquire))
        return QString();
    const QString line = QString::fromLocal8Bit(l.first);
    l.owner.store(LineKept, std::memory_order_release);
    return line;
}

// What the library said so far is forgotten (unless being read just now): the next line kept is
// the first of what follows.
void forgetKeptLine()
{
    int kept = LineKept;
    libraryLines().owner.compare_exchange_strong(kept, LineEmpty, std::memory_order_acq_rel);
}

void takeLibraryOutput()
{
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(&keepLibraryLine);
        jack_set_info_function(&keepLibraryLine);
    });
    // A new attempt: what an earlier one left is forgotten.
    forgetKeptLine();
}

// `failure` empty: the server answers.
void sayServerState(const QString &failure)
{
    LibraryLines &l = libraryLines();
    {
        const std::lock_guard<std::mutex> held(l.lock);
        if (failure == l.state)
            return;
        l.state = failure;
    }
    if (failure.isEmpty()) {
        qInfo("JACK: the server answers again.");
        return;
    }
    const QString first = takeKeptLine();
    if (first.isEmpty())
        qInfo("JACK: %s", qPrintable(failure));
    else
        qInfo("JACK: %s (the JACK library: %s)", qPrintable(failure), qPrintable(first));
}

} // namespace

using namespace JackRing;

// ---- input events --------------------------------------------------------------------------

JackMidiClient::EventQueue::EventQueue(std::size_t bytes)
    : m_ring(jack_ringbuffer_create(bytes))
{
}

JackMidiClient::EventQueue::~EventQueue()
{
    if (m_ring)
        jack_ringbuffer_free(ringOf(m_ring));
}

std::size_t JackMidiClient::EventQueue::largestEvent() const
{
    return ringOf(m_ring)->size - 1 - sizeof(InHeader);
}

std::size_t JackMidiClient::EventQueue::recordBytes(std::size_t size)
{
    return sizeof(InHeader) + size;
}

std::uint32_t JackMidiClient::EventQueue::lost(int port) const
{
    return port >= 0 && port < kMaxPorts ? m_lost[port].load(std::memory_order_relaxed) : 0;
}

std::uint32_t JackMidiClient::EventQueue::episodes(int port) const
{
    return port >= 0 && port < kMaxPorts ? m_episodes[port].load(std::memory_order_acquire) : 0;
}

JackMidiClient::Loss JackMidiClient::EventQueue::episodeCause(int port) const
{
    return port >= 0 && port < kMaxPorts ? static_cast<Loss>(m_cause[port].load(std::memory_order_relaxed))
                                         : Loss::QueueFull;
}

void JackMidiClient::EventQueue::lose(int port, Loss why)
{
    if (port < 0 || port >= kMaxPorts)
        return;
    m_lossPending[port] = true;
    // Timed here, when it happened: however late the notice thread looks, losses that kept
    // coming within an episode's length of each other make one episode.
    if (m_lossTimes[port].begins(LossEpisodes::nowMs())) {
        m_cause[port].store(static_cast<std::uint8_t>(why), std::memory_order_relaxed);
        m_episodes[port].fetch_add(1, std::memory_order_release);
    }
}

bool JackMidiClient::EventQueue::put(int port, const unsigned char *bytes, std::size_t size)
{
    jack_ringbuffer_t *ring = ringOf(m_ring);
    const bool ours = port >= 0 && port < kMaxPorts;
    const std::size_t whole = sizeof(InHeader) + size;
    if (writeSpace(ring) < whole) {
        if (ours) {
            m_lost[port].fetch_add(1, std::memory_order_relaxed);
            lose(port, Loss::QueueFull);
        }
        return false;
    }
    const bool lostBefore = ours && m_lossPending[port];
    const InHeader header{static_cast<std::uint16_t>(port), lostBefore ? kLostBefore : std::uint16_t(0),
                          static_cast<std::uint32_t>(size)};
    copyIn(ring, 0, reinterpret_cast<const char *>(&header), sizeof header);
    if (void (*pause)() = betweenPartsForTests.load())
        pause();
    copyIn(ring, sizeof header, reinterpret_cast<const char *>(bytes), size);
    // Header and bytes become visible to the reader at once, with one hand-over.
    handOver(ring, whole);
    if (ours)
        m_lossPending[port] = false;
    return true;
}

bool JackMidiClient::EventQueue::take(int &port, std::vector<unsigned char> &bytes, bool *lostBefore)
{
    jack_ringbuffer_t *ring = ringOf(m_ring);
    const std::size_t readable = readSpace(ring);
    InHeader header{};
    if (readable < sizeof header)
        return false;
    copyOut(ring, 0, reinterpret_cast<char *>(&header), sizeof header);
    if (header.port >= kMaxPorts || (header.marks & ~kLostBefore) != 0 || header.size == 0
        || header.size > largestEvent()) {
        freeRead(ring, readable);
        return false;
    }
    if (readable < sizeof header + header.size)
        return false; // not there whole (records are published whole: never seen)
    bytes.resize(header.size);
    copyOut(ring, sizeof header, reinterpret_cast<char *>(bytes.data()), header.size);
    freeRead(ring, sizeof header + header.size);
    port = static_cast<int>(header.port);
    if (lostBefore)
        *lostBefore = (header.marks & kLostBefore) != 0;
    return true;
}

bool JackMidiClient::CycleChain::follows(std::uint32_t start, std::uint32_t frames)
{
    // Frame times wrap around: the sums are taken modulo 2^32, as the server counts them.
    const bool follows = !m_any || start == m_next || start == m_last;
    m_any = true;
    m_last = start;
    m_next = start + frames;
    return follows;
}

JackMidiClient::InputWatch::Step JackMidiClient::InputWatch::see(const unsigned char *bytes, std::size_t size)
{
    if (size == 1 && bytes[0] >= 0xF8)
        return Step::Put; // real-time bytes may come anywhere, inside a SysEx message too
    if ((bytes[0] & 0x80) != 0 && bytes[0] != kSysexEnd) { // a status byte begins a message
        m_state = bytes[0] == kSysexStart ? State::InSysex : State::Between;
        m_sysexBytes = 0;
    }
    if (m_state == State::Between)
        return Step::Put;
    if (m_state == State::Dropping)
        return Step::Drop;
    m_sysexBytes += size;
    if (m_sysexBytes > m_largest) {
        m_state = State::Dropping;
        return Step::TooLong;
    }
    if (bytes[size - 1] == kSysexEnd)
        m_state = State::Between;
    return Step::Put;
}

bool JackMidiClient::InputWatch::cut()
{
    const bool open = m_state == State::InSysex;
    m_state = State::Dropping;
    return open;
}

// ---- the client ------------------------------------------------------------------------------

struct JackMidiClient::Port {
    jack_port_t *port = nullptr;
    std::string name; // "client:port", kept when it was made
    Direction direction = Direction::In;
    std::unique_ptr<JackMidiOutput> out; // outputs only
    InputWatch watch;                    // inputs only
};

struct JackMidiClient::Wake {
    sem_t sem;
    Wake() { sem_init(&sem, 0, 0); }
    ~Wake() { sem_destroy(&sem); }
};

struct JackMidiClient::Thread {
    std::thread thread;
};

struct JackMidiClient::Requests {
    struct Job {
        std::function<void()> work;
        bool done = false;
    };
    std::mutex lock;
    std::condition_variable changed;
    std::shared_ptr<Job> next;
    bool busy = false; // a job waits or runs
    bool late = false; // and was not done within its bound
    bool stop = false;
    std::thread thread;

    void run()
    {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            changed.wait(held, [this] { return stop || next != nullptr; });
            if (stop)
                return;
            const std::shared_ptr<Job> job = std::move(next);
            held.unlock();
            job->work();
            held.lock();
            job->done = true;
            busy = false;
            late = false;
            changed.notify_all();
        }
    }
};

std::unique_ptr<JackMidiClient> JackMidiClient::open(const std::string &name, QString &error, Receive receive,
                                                     Notice notice, InputLost inputLost, std::size_t largestSysex,
                                                     PacedLeft pacedLeft)
{
    takeLibraryOutput();
    jack_status_t status{};
    jack_client_t *client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (client == nullptr) {
        error = openFailure(status);
        sayServerState(error);
        return nullptr;
    }
    std::unique_ptr<JackMidiClient> self(new JackMidiClient);
    self->m_client = client;
    self->m_receive = std::move(receive);
    self->m_notice = std::move(notice);
    self->m_inputLost = std::move(inputLost);
    self->m_pacedLeft = std::move(pacedLeft);
    self->m_largestSysex = largestSysex;
    self->m_wake = std::make_unique<Wake>();
    self->m_partial.resize(kMaxPorts);
    self->m_inQueue = std::make_unique<EventQueue>(kInQueueBytes);
    jack_set_process_callback(client, &JackMidiClient::process, self.get());
    jack_on_info_shutdown(
        client, [](jack_status_t status, const char *reason, void *arg) { shutdown(int(status), reason, arg); },
        self.get());
    jack_set_port_registration_callback(client, &JackMidiClient::portRegistered, self.get());
    jack_set_port_connect_callback(client, &JackMidiClient::portConnected, self.get());
    self->m_requests = std::make_shared<Requests>();
    self->m_requests->thread = std::thread([r = self->m_requests.get()] { r->run(); });
    self->m_thread = std::make_unique<Thread>();
    self->m_thread->thread = std::thread([s = self.get()] { s->noticeLoop(); });
    if (jack_activate(client) != 0) {
        error = QStringLiteral("The JACK server did not start the client.");
        sayServerState(error);
        return nullptr; // the destructor closes it
    }
    sayServerState(QString());
    // What the library said on the way in belongs to the opening: a later state's line (the
    // server stopping) carries only what it says then.
    forgetKeptLine();
    return self;
}

JackMidiClient::~JackMidiClient()
{
    // The notice thread ends first: nothing it does touches the client once it is closed. The
    // process cycle and the server's callbacks may still wake it meanwhile: they find what they
    // use (the queue, the semaphore) there until the client is closed.
    if (m_thread) {
        m_stop.store(true);
        wake();
        m_thread->thread.join();
    }
    // A request the server has not answered is waited for here: the editor closes its clients on
    // a thread of their own.
    if (m_requests) {
        {
            const std::lock_guard<std::mutex> held(m_requests->lock);
            m_requests->stop = true;
        }
        m_requests->changed.notify_all();
        m_requests->thread.join();
    }
    if (m_client != nullptr) {
        // The whole client at once: its process cycle ends before anything it reads is freed.
        jack_deactivate(clientOf(m_client));
        jack_client_close(clientOf(m_client));
        m_client = nullptr;
    }
    // The ports' queues go with m_ports, after the client.
}

bool JackMidiClient::request(std::function<void()> work, QString &error)
{
    Requests &r = *m_requests;
    std::unique_lock<std::mutex> held(r.lock);
    const auto bound = std::chrono::milliseconds(kAnswerWaitMs);
    if (r.late || !r.changed.wait_for(held, bound, [&r] { return !r.busy; })) {
        error = kNoAnswer;
        return false;
    }
    auto job = std::make_shared<Requests::Job>();
    job->work = std::move(work);
    r.next = job;
    r.busy = true;
    r.changed.notify_all();
    if (r.changed.wait_for(held, bound, [&job] { return job->done; }))
        return true;
    r.late = true;
    error = kNoAnswer;
    return false;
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
    p->watch = InputWatch(m_largestSysex);
    if (direction == Direction::Out) {
        p->out = std::make_unique<JackMidiOutput>(&m_gone);
        if (!p->out->valid()) {
            error = QStringLiteral("No memory for the MIDI output's queue.");
            return -1;
        }
    }
    auto registered = std::make_shared<jack_port_t *>(nullptr);
    const unsigned long flags = direction == Direction::In ? JackPortIsInput : JackPortIsOutput;
    const bool answered = request([registered, c = clientOf(m_client), ourName = std::string(shortName), flags] {
        *registered = jack_port_register(c, ourName.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
    }, error);
    if (!answered || *registered == nullptr) {
        if (answered)
            error = QStringLiteral("The JACK server refused the port \"%1\".").arg(QString::fromLatin1(shortName));
        return -1;
    }
    p->port = *registered;
    // Kept for the notice thread, which makes no call on the client.
    if (const char *full = jack_port_name(p->port))
        p->name = full;
    m_ports[index] = std::move(p);
    // Published only now: the process cycle reads ports below the count.
    m_portCount.store(index + 1, std::memory_order_release);
    return index;
}

std::string JackMidiClient::portName(int port) const
{
    return m_ports[port]->name;
}

std::size_t JackMidiClient::joining(int port) const
{
    return static_cast<std::size_t>(m_partial[static_cast<std::size_t>(port)].size());
}

namespace {

// The names of a list of ports the JACK library made (null: none), the list freed.
std::vector<std::string> takeNames(const char **found)
{
    std::vector<std::string> names;
    if (found == nullptr)
        return names;
    for (const char **n = found; *n != nullptr; ++n)
        names.emplace_back(*n);
    jack_free(found);
    return names;
}

} // namespace

std::vector<std::string> JackMidiClient::ports(Direction direction) const
{
    if (serverGone())
        return {};
    return takeNames(jack_get_ports(clientOf(m_client), nullptr, JACK_DEFAULT_MIDI_TYPE,
                                    direction == Direction::Out ? JackPortIsOutput : JackPortIsInput));
}

bool JackMidiClient::portExists(const std::string &fullName) const
{
    return !serverGone() && jack_port_by_name(clientOf(m_client), fullName.c_str()) != nullptr;
}

bool JackMidiClient::connectTo(int port, const std::string &theirs, QString &error, bool *refused,
                               const std::string &replaces)
{
    if (refused != nullptr)
        *refused = false;
    if (serverGone()) {
        error = QStringLiteral("The JACK server has stopped.");
        return false;
    }
    const Port &p = *m_ports[port];
    const std::string ours = jack_port_name(p.port);
    auto result = std::make_shared<int>(0);
    const bool answered = request([result, c = clientOf(m_client), own = p.port, ours, theirs, replaces,
                                   out = p.direction == Direction::Out] {
        // From the port that sends to the one that takes, as JACK connects them.
        const auto join = [&](const std::string &other, bool connect) {
            const char *from = out ? ours.c_str() : other.c_str();
            const char *to = out ? other.c_str() : ours.c_str();
            return connect ? jack_connect(c, from, to) : jack_disconnect(c, from, to);
        };
        // Only the connection this one replaces goes: another program's (a patchbay's monitor)
        // stays.
        if (!replaces.empty() && replaces != theirs && jack_port_connected_to(own, replaces.c_str()))
            join(replaces, false);
        // Connected already (a patchbay made it): nothing to ask, nothing the server could refuse.
        *result = jack_port_connected_to(own, theirs.c_str()) ? 0 : join(theirs, true);
    }, error);
    // The library's words for this request are ours to say (the refusal below), not a later
    // state's.
    forgetKeptLine();
    if (!answered)
        return false;
    if (*result != 0 && *result != EEXIST) {
        // Named as JACK connects them: from the port that sends to the one that takes.
        const bool out = p.direction == Direction::Out;
        error = QStringLiteral("JACK refused to connect %1 to %2.")
                    .arg(QString::fromStdString(out ? ours : theirs), QString::fromStdString(out ? theirs : ours));
        if (refused != nullptr)
            *refused = true;
        return false;
    }
    return true;
}

void JackMidiClient::disconnect(int port, const std::string &theirs)
{
    if (serverGone() || theirs.empty())
        return;
    QString ignored;
    request([c = clientOf(m_client), own = m_ports[port]->port, ours = std::string(jack_port_name(m_ports[port]->port)),
             theirs, out = m_ports[port]->direction == Direction::Out] {
        if (jack_port_connected_to(own, theirs.c_str()))
            jack_disconnect(c, out ? ours.c_str() : theirs.c_str(), out ? theirs.c_str() : ours.c_str());
    }, ignored);
    forgetKeptLine();
}

void JackMidiClient::disconnectAll(int port)
{
    if (serverGone())
        return;
    QString ignored;
    request([c = clientOf(m_client), own = m_ports[port]->port] { jack_port_disconnect(c, own); }, ignored);
}

int JackMidiClient::connectionCount(int port) const
{
    return serverGone() ? 0 : jack_port_connected(m_ports[port]->port);
}

bool JackMidiClient::connectedTo(int port, const std::string &theirs) const
{
    return !serverGone() && jack_port_connected_to(m_ports[port]->port, theirs.c_str()) != 0;
}

std::vector<std::string> JackMidiClient::connections(int port) const
{
    if (serverGone())
        return {};
    return takeNames(jack_port_get_connections(m_ports[port]->port));
}

JackMidiOutput *JackMidiClient::output(int port) const
{
    if (port < 0 || port >= m_portCount.load(std::memory_order_acquire))
        return nullptr;
    return m_ports[port]->out.get();
}

bool JackMidiClient::send(int port, const QByteArray &message, QString &error, int waitMs)
{
    JackMidiOutput *out = output(port);
    if (out == nullptr) {
        error = QStringLiteral("Nothing to send.");
        return false;
    }
    return out->send(message, error, waitMs);
}

std::uint32_t JackMidiClient::framesOf(int ms) const
{
    // Rounded up: never a frame short.
    const std::int64_t pauseMs = std::clamp<std::int64_t>(ms, 0, kLongestPauseMs);
    const std::int64_t rate = serverGone() ? 0 : jack_get_sample_rate(clientOf(m_client));
    return static_cast<std::uint32_t>((pauseMs * rate + 999) / 1000);
}

bool JackMidiClient::sendPaced(int port, const QByteArray &message, int pauseMs, std::uint64_t &id, QString &error)
{
    JackMidiOutput *out = output(port);
    if (out == nullptr) {
        error = QStringLiteral("Nothing to send.");
        return false;
    }
    return out->sendPaced(message, framesOf(pauseMs), id, error, kSendWaitMs);
}

bool JackMidiClient::withdrawPaced(int port, std::uint64_t id)
{
    JackMidiOutput *out = output(port);
    return out != nullptr && out->withdrawPaced(id);
}

bool JackMidiClient::waitTaken(int port, int waitMs, QString &error)
{
    JackMidiOutput *out = output(port);
    return out == nullptr || out->waitTaken(waitMs, error);
}

std::size_t JackMidiClient::queued(int port) const
{
    const JackMidiOutput *out = output(port);
    return out != nullptr ? out->queued() : 0;
}

namespace {

// What the output half writes into, in a process cycle: the port's JACK buffer.
class PortBuffer final : public JackMidiOutput::Sink
{
public:
    PortBuffer(void *buffer, std::uint32_t frames)
        : m_buffer(buffer)
        , m_frames(frames)
    {
        jack_midi_clear_buffer(m_buffer);
    }
    std::size_t room() override { return jack_midi_max_event_size(m_buffer); }
    unsigned char *reserve(std::uint32_t offset, std::size_t size) override
    {
        if (offset >= m_frames)
            return nullptr;
        return jack_midi_event_reserve(m_buffer, offset, size);
    }

private:
    void *m_buffer;
    std::uint32_t m_frames;
};

} // namespace

int JackMidiClient::process(unsigned int frames, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    const int count = self->m_portCount.load(std::memory_order_acquire);
    const jack_nframes_t cycleStart = jack_last_frame_time(clientOf(self->m_client));
    // A cycle that does not follow the last one: what came in the cycles skipped is gone.
    const bool skipped =
        !self->m_cycles.follows(cycleStart + frameShiftForTests.load(std::memory_order_relaxed), frames);
    // Where the output half's pacing clock stands at the cycle's start.
    const std::uint32_t pacingStart = cycleStart;
    bool received = false;
    bool pacedNews = false;
    for (int i = 0; i < count; ++i) {
        Port &p = *self->m_ports[i];
        void *buffer = jack_port_get_buffer(p.port, frames);
        if (p.direction == Direction::In) {
            // A SysEx message under way is cut there: its rest never joined to its start.
            if (skipped && p.watch.cut()) {
                self->m_inQueue->lose(i, Loss::CycleSkipped);
                received = true;
            }
            const jack_nframes_t events = jack_midi_get_event_count(buffer);
            for (jack_nframes_t e = 0; e < events; ++e) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, e) != 0 || event.size == 0)
                    continue;
                // An event that finds no room is lost (the cycle never waits): the queue counts it
                // and marks the port's next record, and the notice thread says it. A SysEx message
                // past its bound goes no further.
                const InputWatch::Step step = p.watch.see(event.buffer, event.size);
                if (step == InputWatch::Step::Put)
                    self->m_inQueue->put(i, event.buffer, event.size);
                else if (step == InputWatch::Step::TooLong)
                    self->m_inQueue->lose(i, Loss::TooLong);
                received = received || step != InputWatch::Step::Drop;
            }
            continue;
        }
        // The output half counts its pauses in the frames of the cycle's start.
        PortBuffer sink(buffer, frames);
        if (p.out->carry(sink, pacingStart, frames))
            pacedNews = true;
    }
    if (received || pacedNews)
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
    std::vector<unsigned char> bytes;
    bool goneSaid = false;
    while (!m_stop.load()) {
        while (sem_wait(&m_wake->sem) != 0 && errno == EINTR) {
        }
        if (void (*hold)() = beforeTakingForTests.load())
            hold();
        int port = 0;
        bool lostBefore = false;
        while (m_inQueue->take(port, bytes, &lostBefore)) {
            if (lostBefore)
                inputGap(port);
            deliver(port, bytes.data(), bytes.size());
        }
        sayInputLost();
        tellPacedLeft();
        if (serverGone() && !goneSaid && !m_stop.load()) {
            goneSaid = true;
            sayServerState(QStringLiteral("The JACK server has stopped."));
        }
        if (m_changed.exchange(false) && m_notice && !m_stop.load())
            m_notice();
    }
}

void JackMidiClient::tellPacedLeft()
{
    const int count = m_portCount.load(std::memory_order_acquire);
    for (int port = 0; port < count; ++port) {
        if (JackMidiOutput *out = m_ports[port]->out.get())
            out->takeLeft([this, port](std::uint64_t id) {
                if (m_pacedLeft && !m_stop.load())
                    m_pacedLeft(port, id);
            });
    }
}

void JackMidiClient::inputGap(int port)
{
    if (port < 0 || port >= kMaxPorts)
        return;
    m_partial[static_cast<std::size_t>(port)].clear();
    m_skipping[port] = true;
}

void JackMidiClient::sayInputLost()
{
    const int count = m_portCount.load(std::memory_order_acquire);
    for (int port = 0; port < count; ++port) {
        // The episodes are counted by the process cycle, which times each loss as it happens.
        const std::uint32_t episodes = m_inQueue->episodes(port);
        if (episodes == m_episodesSaid[port])
            continue;
        m_episodesSaid[port] = episodes;
        if (m_stop.load())
            continue;
        const Loss why = m_inQueue->episodeCause(port);
        const char *name = m_ports[port]->name.c_str();
        switch (why) {
        case Loss::QueueFull:
            qWarning("JACK: MIDI input on %s came faster than it could be taken: some of it was lost.", name);
            break;
        case Loss::CycleSkipped:
            qWarning("JACK: MIDI input on %s was cut: the server skipped a cycle (an xrun) while a SysEx message "
                     "was arriving, and the message was dropped.",
                     name);
            break;
        case Loss::TooLong:
            qWarning("JACK: a SysEx message on %s ran past %zu bytes: it was dropped.", name, m_largestSysex);
            break;
        }
        if (m_inputLost)
            m_inputLost(port, why);
    }
}

// SysEx may arrive in pieces (one event per process cycle of the sender): joined until the F7.
// The process cycle lets no more than m_largestSysex bytes of one message through, so what is
// joined here stays within that however long a message grows.
void JackMidiClient::deliver(int port, const unsigned char *bytes, std::size_t size)
{
    if (port < 0 || port >= kMaxPorts || size == 0)
        return;
    QByteArray &partial = m_partial[static_cast<std::size_t>(port)];
    // After a gap, what continues a message (data bytes, the F7) is dropped up to the next status
    // byte; real-time bytes, which may come anywhere, still go through.
    if (m_skipping[port]) {
        const bool realTime = bytes[0] >= 0xF8 && size == 1;
        const bool starts = (bytes[0] & 0x80) != 0 && bytes[0] != kSysexEnd;
        if (!starts)
            return;
        if (!realTime)
            m_skipping[port] = false;
    }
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
