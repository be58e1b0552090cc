#include "midi/JackMidiClient.h"
#include "midi/JackMidiOutput.h"
#include "midi/JackRing.h"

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
#include <set>
#include <thread>
#include <unordered_map>

using namespace jackring;

namespace {

// The room an input port's last cycle is kept in is made for a port buffer this large at least.
constexpr std::size_t kLeastPortBuffer = 32768;

jack_client_t *clientOf(void *c)
{
    return static_cast<jack_client_t *>(c);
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

// ---- the client ------------------------------------------------------------------------------

struct JackMidiClient::Port {
    jack_port_t *port = nullptr;
    std::string name; // "client:port", kept when it was made
    Direction direction = Direction::In;
    std::unique_ptr<JackMidiOutput> out; // outputs only
    InputWatch watch;                    // inputs only
    LastCycle last;                      // inputs only
    // Inputs only: a connection of the port was made or cut since the process cycle last looked
    // (set by the server's callback, taken by the cycle).
    std::atomic<bool> reconnected{false};
    int connectionsSeen = -1;            // outputs only, the process cycle's own: their count
};

struct JackMidiClient::Told {
    mutable std::mutex lock;
    std::unordered_map<unsigned int, std::string> names; // ports' names, by id, as last told
    std::set<std::string> gone;                          // told unregistered, not registered again
    std::unordered_map<std::string, std::uint64_t> registered; // registrations told, by name
    std::set<std::string> cut[kMaxPorts]; // per port of ours: told disconnected, not connected since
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
                                                     PacedLeft pacedLeft, PacedLate pacedLate)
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
    self->m_pacedLate = std::move(pacedLate);
    self->m_largestSysex = largestSysex;
    self->m_wake = std::make_unique<Wake>();
    self->m_partial.resize(kMaxPorts);
    self->m_inQueue = std::make_unique<EventQueue>(kInQueueBytes);
    self->m_told = std::make_unique<Told>();
    jack_set_process_callback(client, &JackMidiClient::process, self.get());
    jack_set_buffer_size_callback(client, &JackMidiClient::periodChanged, self.get());
    jack_set_xrun_callback(client, &JackMidiClient::xrun, self.get());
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
    if (direction == Direction::In) {
        // Made here, never in the process cycle.
        p->last = LastCycle(std::max<std::size_t>(jack_port_type_get_buffer_size(clientOf(m_client), JACK_DEFAULT_MIDI_TYPE),
                                                  kLeastPortBuffer));
    }
    if (direction == Direction::Out) {
        p->out = std::make_unique<JackMidiOutput>(&m_gone, framesOf(kLateSettleMs));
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
    std::vector<std::string> names = takeNames(jack_get_ports(
        clientOf(m_client), nullptr, JACK_DEFAULT_MIDI_TYPE, direction == Direction::Out ? JackPortIsOutput : JackPortIsInput));
    const std::lock_guard<std::mutex> held(m_told->lock);
    std::erase_if(names, [this](const std::string &name) { return m_told->gone.count(name) != 0; });
    return names;
}

bool JackMidiClient::portExists(const std::string &fullName) const
{
    if (serverGone())
        return false;
    {
        const std::lock_guard<std::mutex> held(m_told->lock);
        if (m_told->gone.count(fullName) != 0)
            return false;
    }
    if (bool (*found)(const char *) = foundByNameForTests.load(); found != nullptr && found(fullName.c_str()))
        return true;
    return jack_port_by_name(clientOf(m_client), fullName.c_str()) != nullptr;
}

bool JackMidiClient::toldDisconnected(int port, const std::string &theirs) const
{
    if (port < 0 || port >= kMaxPorts)
        return false;
    const std::lock_guard<std::mutex> held(m_told->lock);
    return m_told->cut[port].count(theirs) != 0;
}

std::uint64_t JackMidiClient::registrations(const std::string &fullName) const
{
    const std::lock_guard<std::mutex> held(m_told->lock);
    const auto n = m_told->registered.find(fullName);
    return n != m_told->registered.end() ? n->second : 0;
}

std::uint64_t JackMidiClient::connectionChanges(int port) const
{
    const JackMidiOutput *out = output(port);
    return out != nullptr ? out->connectionChanges() : 0;
}

void JackMidiClient::lookedAt(int port, std::uint64_t changes)
{
    if (JackMidiOutput *out = output(port))
        out->lookedAt(changes);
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
    // Connected: a disconnection told before is over (the server's notice of the connection
    // follows).
    const std::lock_guard<std::mutex> held(m_told->lock);
    m_told->cut[port].erase(theirs);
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

bool JackMidiClient::waitPacedLeft(int port, std::uint64_t id, int waitMs) const
{
    const JackMidiOutput *out = output(port);
    return out != nullptr && out->waitPacedLeft(id, waitMs);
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
    // Where the cycle stands to the last one, and where it begins on the pacing clock: the one
    // place that reads the frame time.
    const std::uint32_t frameTime =
        jack_last_frame_time(clientOf(self->m_client)) + frameShiftForTests.load(std::memory_order_relaxed);
    const bool periodSaid = self->m_periodChanged.exchange(false, std::memory_order_acq_rel);
    const CycleChain::Cycle cycle = self->m_cycles.next(frameTime, frames, periodSaid);
    // A cycle of ours skipped or run again is a late cycle as the server's xruns are; but the
    // server tells an xrun as it changes the period, which is no break: one told in the cycle of
    // a change or the kQuietAfterPeriod after it is not counted.
    if (periodSaid || (self->m_lastPeriod != 0 && frames != self->m_lastPeriod))
        self->m_sincePeriod = 0;
    else if (self->m_sincePeriod <= kQuietAfterPeriod)
        ++self->m_sincePeriod;
    self->m_lastPeriod = frames;
    std::uint64_t lateNow = cycle.step != CycleChain::Step::Follows ? 1 : 0;
    const std::uint64_t told = self->m_xrunsTold.load(std::memory_order_acquire);
    if (self->m_sincePeriod > kQuietAfterPeriod)
        lateNow += told - self->m_xrunsTaken;
    self->m_xrunsTaken = told;
    if (lateNow > 0)
        self->m_lateCycles.fetch_add(lateNow, std::memory_order_acq_rel);
    const std::uint64_t late = self->m_lateCycles.load(std::memory_order_acquire);
    const TraceForTests traced{self, TraceForTests::Kind::Cycle, static_cast<std::uint8_t>(cycle.step), frameTime, frames,
                               0, nullptr, 0};
    void (*trace)(const TraceForTests &) = tracedForTests.load(std::memory_order_relaxed);
    if (trace)
        trace(traced);
    // Around a break an asynchronous server hands a late client input buffers of another cycle
    // than the frame time says: the cycle at the break, and the ones after it while the client
    // is still late, may carry the last cycle's events again, an earlier cycle's of the
    // sender's, or part of its next one (while the sender's output of its own cycle is gone).
    // See takeIn.
    const bool afterBreak = self->m_sinceBreak == 0; // the last cycle was a break
    if (cycle.step != CycleChain::Step::Follows)
        self->m_sinceBreak = 0;
    else if (self->m_sinceBreak <= kCompareCycles)
        ++self->m_sinceBreak;
    const bool compare = self->m_sinceBreak <= kCompareCycles;
    bool received = false;
    bool pacedNews = false;
    bool connectionNews = false;
    for (int i = 0; i < count; ++i) {
        Port &p = *self->m_ports[i];
        void *buffer = jack_port_get_buffer(p.port, frames);
        if (p.direction == Direction::In) {
            // A connection of the port made or cut (the server told it since the last cycle) is a
            // break: what follows comes from another sender, or after a gap.
            if (p.reconnected.exchange(false, std::memory_order_acq_rel) && p.watch.cut()) {
                self->m_inQueue->lose(i, Loss::Reconnected);
                received = true;
            }
            self->takeIn(i, buffer, p.watch, p.last, traced, afterBreak, compare, received);
            continue;
        }
        // A change of its connections, seen by the cycle that runs on the new graph (the
        // server's notice of it can come later): its paced dumps wait for a look at it.
        const int connections = jack_port_connected(p.port);
        if (connections != p.connectionsSeen) {
            if (p.connectionsSeen >= 0) {
                p.out->connectionsChanged();
                connectionNews = true;
            }
            p.connectionsSeen = connections;
        }
        // The output half counts its pauses on the pacing clock (real frames).
        PortBuffer sink(buffer, frames);
        if (p.out->carry(sink, cycle.start, frames, late))
            pacedNews = true;
        if (trace) {
            const jack_nframes_t events = jack_midi_get_event_count(buffer);
            for (jack_nframes_t e = 0; e < events; ++e) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, e) == 0)
                    trace({self, TraceForTests::Kind::Out, traced.step, frameTime, frames, event.time, event.buffer,
                           event.size});
            }
        }
    }
    if (connectionNews) {
        self->m_graphChanges.fetch_add(1, std::memory_order_release);
        self->m_changed.store(true);
    }
    if (received || pacedNews || connectionNews)
        self->wake();
    return 0;
}

int JackMidiClient::periodChanged(unsigned int, void *arg)
{
    // Called by the server between cycles: one store, nothing else.
    static_cast<JackMidiClient *>(arg)->m_periodChanged.store(true, std::memory_order_release);
    return 0;
}

int JackMidiClient::xrun(void *arg)
{
    // Called by the JACK library on a thread of its own: one count, nothing else (the process
    // cycle takes it into lateCycles).
    static_cast<JackMidiClient *>(arg)->m_xrunsTold.fetch_add(1, std::memory_order_acq_rel);
    return 0;
}

void JackMidiClient::shutdown(int, const char *, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    self->m_gone.store(true, std::memory_order_release);
    self->m_changed.store(true);
    self->wake();
}

std::string JackMidiClient::toldName(unsigned int id)
{
    // On the library's notice thread: the port is still there as it is told gone (JACK2), but a
    // name the library has cleared is taken from what an earlier notice said.
    const jack_port_t *port = jack_port_by_id(clientOf(m_client), id);
    const char *name = port != nullptr ? jack_port_name(port) : nullptr;
    const std::lock_guard<std::mutex> held(m_told->lock);
    if (name != nullptr && *name != '\0')
        return m_told->names[id] = name;
    const auto known = m_told->names.find(id);
    return known != m_told->names.end() ? known->second : std::string();
}

void JackMidiClient::portRegistered(unsigned int id, int registered, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    const std::string name = self->toldName(id);
    {
        Told &told = *self->m_told;
        const std::lock_guard<std::mutex> held(told.lock);
        // A port of that name registered again is another port: nothing told of the last one holds.
        for (std::set<std::string> &cut : told.cut)
            cut.erase(name);
        if (registered) {
            told.gone.erase(name);
            ++told.registered[name];
        } else if (!name.empty()) {
            told.gone.insert(name);
            told.names.erase(id);
        }
    }
    self->m_graphChanges.fetch_add(1, std::memory_order_release);
    self->m_changed.store(true);
    self->wake();
}

void JackMidiClient::portConnected(unsigned int a, unsigned int b, int connected, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    const std::string nameA = self->toldName(a);
    const std::string nameB = self->toldName(b);
    const int count = self->m_portCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        Port &p = *self->m_ports[i];
        const std::string *other = p.name == nameA ? &nameB : p.name == nameB ? &nameA : nullptr;
        if (other == nullptr)
            continue;
        // A connection of one of our inputs made or cut: a break for that port (see takeIn).
        if (p.direction == Direction::In)
            p.reconnected.store(true, std::memory_order_release);
        if (other->empty())
            continue;
        {
            const std::lock_guard<std::mutex> held(self->m_told->lock);
            if (connected)
                self->m_told->cut[i].erase(*other);
            else
                self->m_told->cut[i].insert(*other);
        }
        // Its paced dumps wait for a look at the change.
        if (p.out)
            p.out->connectionsChanged();
    }
    self->m_graphChanges.fetch_add(1, std::memory_order_release);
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
            ++m_taken;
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
            out->takeLeft(
                [this, port](std::uint64_t id) {
                    if (m_pacedLeft && !m_stop.load())
                        m_pacedLeft(port, id);
                },
                [this, port](std::uint64_t id) {
                    if (m_pacedLate && !m_stop.load())
                        m_pacedLate(port, id);
                });
    }
}

