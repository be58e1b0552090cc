#include "midi/JackMidiClient.h"
#include "midi/JackMidiOutput.h"
#include "midi/JackRing.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <jack/statistics.h>
#include <jack/uuid.h>

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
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
    // Outputs only: the peer the record took as connected anew, for the process cycle to find on
    // its graph (peerSettled). Its name in a fixed buffer (the cycle allocates nothing) under a
    // sequence count (odd while it is written); `want` the number of that taking (0: none),
    // `seen` the last one the cycle found.
    std::atomic<std::uint32_t> peerSeq{0};
    std::atomic<char> peerName[kPeerNameBytes]{};
    std::atomic<std::uint32_t> want{0};
    std::atomic<std::uint32_t> seen{0};
    // Under the record's lock: its last word (gateTold).
    PeerState told = PeerState::None;
    std::string toldPeer;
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
        std::function<void(Looks &)> work;
        Looks after; // what the work leaves to look at once its answer is told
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
            job->work(job->after);
            held.lock();
            job->done = true;
            if (!job->after.empty()) {
                // The answer is told first: the looks it leaves can wait for the graph.
                changed.notify_all();
                held.unlock();
                for (const std::function<void()> &look : job->after)
                    look();
                held.lock();
            }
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
    self->m_ownPrefix = std::string(jack_get_client_name(client)) + ':';
    self->m_graph = std::make_unique<JackGraphRecord>(
        self->m_ownPrefix, [s = self.get()](int port, const std::string &peer, PeerState state, int connections) {
            s->gateTold(port, peer, state, connections);
        });
    self->m_rate = jack_get_sample_rate(client);
    // How the server treats a late client: read here, on the opener's thread, never in a cycle.
    self->m_server = JackServerSettings::ofDefaultServer();
    self->m_lateCount = LateCount(self->framesOf(self->lateClientWaitMs()));
    jack_set_process_callback(client, &JackMidiClient::process, self.get());
    jack_set_buffer_size_callback(client, &JackMidiClient::periodChanged, self.get());
    self->m_xrunKind = XrunKind(jack_get_xrun_delayed_usecs(client), self->m_server.known && self->m_server.synchronous,
                                std::int64_t(self->m_server.clientTimeoutMs) * 1000);
    jack_set_xrun_callback(client, &JackMidiClient::xrun, self.get());
    jack_on_info_shutdown(
        client, [](jack_status_t status, const char *reason, void *arg) { shutdown(int(status), reason, arg); },
        self.get());
    jack_set_port_registration_callback(client, &JackMidiClient::portRegistered, self.get());
    jack_set_port_connect_callback(client, &JackMidiClient::portConnected, self.get());
    jack_set_port_rename_callback(client, &JackMidiClient::portRenamed, self.get());
    jack_set_client_registration_callback(client, &JackMidiClient::clientRegistered, self.get());
    self->m_requests = std::make_shared<Requests>();
    self->m_requests->thread = std::thread([r = self->m_requests.get()] { r->run(); });
    self->m_thread = std::make_unique<Thread>();
    self->m_thread->thread = std::thread([s = self.get()] { s->noticeLoop(); });
    if (jack_activate(client) != 0) {
        error = QStringLiteral("The JACK server did not start the client.");
        sayServerState(error);
        return nullptr; // the destructor closes it
    }
    // What is there already: the notices tell what comes after.
    self->firstLook();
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

bool JackMidiClient::request(std::function<void(Looks &)> work, QString &error)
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
        p->out = std::make_unique<JackMidiOutput>(&m_gone, framesOf(kLateSettleMs), framesOf(kLateLookBackMs),
                                                  framesOf(kLateQuietMs), framesOf(lateGiveUpMs()));
        if (!p->out->valid()) {
            error = QStringLiteral("No memory for the MIDI output's queue.");
            return -1;
        }
    }
    auto registered = std::make_shared<jack_port_t *>(nullptr);
    const unsigned long flags = direction == Direction::In ? JackPortIsInput : JackPortIsOutput;
    const bool answered = request([registered, c = clientOf(m_client), ourName = std::string(shortName), flags](Looks &) {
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
    const std::string full = p->name;
    if (void (*hook)(JackMidiClient *, const std::string &) = beforePortTakenForTests.load())
        hook(this, full);
    m_ports[index] = std::move(p);
    // Taken by the record first, then published to the process cycle, which reads ports below
    // the count: a connection told meanwhile is either kept for it or taken as its own.
    const bool early = m_graph->takeOurs(index, jack_uuid_to_index(jack_port_uuid(*registered)), full,
                                         direction == Direction::Out);
    m_portCount.store(index + 1, std::memory_order_release);
    if (early)
        graphNoticed();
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

namespace {

bool isMidi(const jack_port_t *port)
{
    const char *type = port != nullptr ? jack_port_type(port) : nullptr;
    return type != nullptr && std::strcmp(type, JACK_DEFAULT_MIDI_TYPE) == 0;
}

void askingTheGraph(const JackMidiClient *client)
{
    if (void (*hook)(const JackMidiClient *) = JackMidiClient::graphQueryForTests.load())
        hook(client);
}

} // namespace

void JackMidiClient::firstLook()
{
    askingTheGraph(this);
    const std::vector<std::string> there = takeNames(jack_get_ports(clientOf(m_client), nullptr, JACK_DEFAULT_MIDI_TYPE, 0));
    std::vector<JackGraphRecord::Found> found;
    for (const std::string &name : there) {
        askingTheGraph(this);
        const jack_port_t *port = jack_port_by_name(clientOf(m_client), name.c_str());
        if (port != nullptr && isMidi(port))
            found.push_back({jack_uuid_to_index(jack_port_uuid(port)), name, (jack_port_flags(port) & JackPortIsOutput) != 0});
    }
    m_graph->firstLook(found);
}

std::vector<std::string> JackMidiClient::ports(Direction direction) const
{
    if (serverGone())
        return {};
    return m_graph->ports(direction == Direction::Out);
}

bool JackMidiClient::portExists(const std::string &fullName) const
{
    return !serverGone() && m_graph->portExists(fullName);
}

std::uint64_t JackMidiClient::registrations(const std::string &fullName) const
{
    return m_graph->registrations(fullName);
}

std::uint64_t JackMidiClient::portsVersion() const
{
    return m_graph->portsVersion();
}

JackGraphRecord::Size JackMidiClient::recordSize() const
{
    return m_graph->size();
}

bool JackMidiClient::connectedTo(int port, const std::string &theirs) const
{
    return !serverGone() && m_graph->connectedTo(port, theirs);
}

std::vector<std::string> JackMidiClient::connections(int port) const
{
    if (serverGone())
        return {};
    return m_graph->connections(port);
}

int JackMidiClient::connectionCount(int port) const
{
    return serverGone() ? 0 : m_graph->connectionCount(port);
}

void JackMidiClient::setPeer(int port, const std::string &theirs)
{
    m_graph->setPeer(port, theirs);
}

JackMidiClient::PeerState JackMidiClient::peerState(int port) const
{
    return m_graph->peerState(port);
}

bool JackMidiClient::peerSettled(int port) const
{
    if (port < 0 || port >= m_portCount.load(std::memory_order_acquire) || m_ports[port]->out == nullptr)
        return false;
    const Port &p = *m_ports[port];
    const std::uint32_t want = p.want.load(std::memory_order_acquire);
    return want != 0 && p.seen.load(std::memory_order_acquire) == want && peerState(port) == PeerState::Connected;
}

void JackMidiClient::gateTold(int port, const std::string &peer, PeerState state, int connections)
{
    Port &p = *m_ports[port];
    // Taken as connected anew (a connect of ours answered, a patchbay's told, another peer): the
    // cycle is to find that very connection on its graph before what it writes goes there. Asked
    // of the cycle before the gate opens, so that no paced dump begins in between.
    const bool anew = state == PeerState::Connected && (p.told != PeerState::Connected || p.toldPeer != peer);
    p.told = state;
    p.toldPeer = peer;
    if (anew) {
        p.peerSeq.fetch_add(1, std::memory_order_acq_rel); // odd: being written
        const std::size_t n = std::min(peer.size(), kPeerNameBytes - 1);
        for (std::size_t k = 0; k < kPeerNameBytes; ++k)
            p.peerName[k].store(k < n ? peer[k] : '\0', std::memory_order_relaxed);
        p.peerSeq.fetch_add(1, std::memory_order_acq_rel);
        p.want.store(p.want.load(std::memory_order_relaxed) % 0x7FFFFFFFu + 1, std::memory_order_release);
    }
    // No peer chosen: nothing is for anyone, nothing begins.
    p.out->watch(state == PeerState::Connected ? JackMidiOutput::Peer::Connected : JackMidiOutput::Peer::Lost,
                 connections);
}

bool JackMidiClient::findPeer(Port &p)
{
    const std::uint32_t want = p.want.load(std::memory_order_acquire);
    if (want == 0 || p.seen.load(std::memory_order_relaxed) == want)
        return false;
    // The name whole, or not this cycle (being written: the next one reads it).
    char name[kPeerNameBytes];
    const std::uint32_t before = p.peerSeq.load(std::memory_order_acquire);
    if ((before & 1u) != 0)
        return false;
    for (std::size_t k = 0; k < kPeerNameBytes; ++k)
        name[k] = p.peerName[k].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (p.peerSeq.load(std::memory_order_relaxed) != before || name[0] == '\0')
        return false;
    // The graph this cycle runs on (JACK2 reads its current state here and never waits).
    if (jack_port_connected_to(p.port, name) == 0)
        return false;
    p.seen.store(want, std::memory_order_release);
    return true;
}

bool JackMidiClient::ownRequestAnswered(int port, const std::string &theirs, bool connect, int result,
                                        std::uint64_t toldBefore)
{
    return m_graph->ownRequestAnswered(port, theirs, connect, result, toldBefore);
}

void JackMidiClient::lookAfterRefusedDisconnect(int port, const std::string &theirs, std::uint64_t toldBefore)
{
    // On the request thread, after the answer was told: JACK2 makes this question wait while a
    // change is pending, which the window does not.
    askingTheGraph(this);
    const bool connected = jack_port_connected_to(m_ports[port]->port, theirs.c_str()) != 0;
    m_graph->lookedAfterDisconnect(port, theirs, toldBefore, connected);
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
    const std::string &ours = p.name;
    const bool out = p.direction == Direction::Out;
    // Only the connection this one replaces goes: another program's (a patchbay's monitor) stays.
    const bool replacing = !replaces.empty() && replaces != theirs && connectedTo(port, replaces);
    // Connected already (a patchbay made it): nothing to ask, nothing the server could refuse.
    const bool there = connectedTo(port, theirs);
    if (!replacing && there)
        return true;
    auto result = std::make_shared<int>(0);
    const bool answered = request([this, result, port, c = clientOf(m_client), ours, theirs, replaces, replacing, there,
                                   out](Looks &looks) {
        // From the port that sends to the one that takes, as JACK connects them.
        const auto join = [&](const std::string &other, bool connect) {
            const char *from = out ? ours.c_str() : other.c_str();
            const char *to = out ? other.c_str() : ours.c_str();
            const std::uint64_t before = m_graph->toldOf(port, other, connect);
            const int r = connect ? jack_connect(c, from, to) : jack_disconnect(c, from, to);
            if (ownRequestAnswered(port, other, connect, r, before))
                looks.push_back([this, port, other, before] { lookAfterRefusedDisconnect(port, other, before); });
            return r;
        };
        if (replacing)
            join(replaces, false);
        *result = there ? 0 : join(theirs, true);
    }, error);
    // The library's words for this request are ours to say (the refusal below), not a later
    // state's.
    forgetKeptLine();
    if (!answered)
        return false;
    if (*result != 0 && *result != EEXIST) {
        // Named as JACK connects them: from the port that sends to the one that takes.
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
    if (serverGone() || theirs.empty() || !connectedTo(port, theirs))
        return;
    QString ignored;
    request([this, port, c = clientOf(m_client), ours = m_ports[port]->name, theirs,
             out = m_ports[port]->direction == Direction::Out](Looks &looks) {
        const std::uint64_t before = m_graph->toldOf(port, theirs, false);
        const int r = jack_disconnect(c, out ? ours.c_str() : theirs.c_str(), out ? theirs.c_str() : ours.c_str());
        if (ownRequestAnswered(port, theirs, false, r, before))
            looks.push_back([this, port, theirs, before] { lookAfterRefusedDisconnect(port, theirs, before); });
    }, ignored);
    forgetKeptLine();
}

void JackMidiClient::disconnectAll(int port)
{
    if (serverGone())
        return;
    const std::vector<std::string> connected = connections(port);
    QString ignored;
    request([this, port, connected, c = clientOf(m_client), own = m_ports[port]->port](Looks &looks) {
        std::vector<std::uint64_t> before;
        for (const std::string &theirs : connected)
            before.push_back(m_graph->toldOf(port, theirs, false));
        const int r = jack_port_disconnect(c, own);
        for (std::size_t k = 0; k < connected.size(); ++k) {
            if (ownRequestAnswered(port, connected[k], false, r, before[k]))
                looks.push_back([this, port, theirs = connected[k], b = before[k]] {
                    lookAfterRefusedDisconnect(port, theirs, b);
                });
        }
    }, ignored);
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
    const std::int64_t rate = m_rate;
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

JackMidiOutput::Stage JackMidiClient::pacedStage(int port, std::uint64_t id) const
{
    const JackMidiOutput *out = output(port);
    return out != nullptr ? out->pacedStage(id) : JackMidiOutput::Stage::Unknown;
}

bool JackMidiClient::waitPacedLeft(int port, std::uint64_t id, int waitMs)
{
    JackMidiOutput *out = output(port);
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
    const std::uint64_t lateNow =
        self->m_lateCount.next(frames, periodSaid, cycle.step, self->m_xrunsTold.load(std::memory_order_acquire),
                               self->m_waitsTold.load(std::memory_order_acquire), cycle.start);
    const bool clientMayBeLate = self->m_lateCount.clientMayBeLate();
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
    bool peerNews = false;
    const int connectionsForTests = cycleConnectionsForTests.load(std::memory_order_relaxed);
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
        // The peer the record took as connected anew, found on this cycle's graph: its owner may
        // write to it now (peerSettled).
        if (findPeer(p))
            peerNews = true;
        const std::uint32_t wanted = p.want.load(std::memory_order_acquire);
        const bool peerFound = wanted == 0 || p.seen.load(std::memory_order_relaxed) == wanted;
        // Its connections on the graph this cycle runs on (the process thread's own view, which
        // never waits): a change the record has not heard of yet holds its paced dumps.
        const int connections = connectionsForTests >= 0 ? connectionsForTests : jack_port_connected(p.port);
        // The output half counts its pauses on the pacing clock (real frames).
        PortBuffer sink(buffer, frames);
        if (p.out->carry(sink, cycle.start, frames, late, connections, peerFound, clientMayBeLate))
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
    if (peerNews)
        self->m_changed.store(true, std::memory_order_release);
    if (received || pacedNews || peerNews)
        self->wake();
    return 0;
}

std::uint64_t JackMidiClient::LateCount::next(std::uint32_t frames, bool periodSaid, CycleChain::Step step,
                                              std::uint64_t xrunsTold, std::uint64_t waitsTold, std::uint32_t start)
{
    // A cycle of ours skipped or run again is a late cycle as the server's xruns are; but the
    // server tells an xrun as it changes the period, which is no break: one told in the cycle of
    // a change or the kQuietAfterPeriod after it is not counted, and begins no wait either.
    if (periodSaid || (m_lastPeriod != 0 && frames != m_lastPeriod))
        m_sincePeriod = 0;
    else if (m_sincePeriod <= kQuietAfterPeriod)
        ++m_sincePeriod;
    m_lastPeriod = frames;
    std::uint64_t late = step != CycleChain::Step::Follows ? 1 : 0;
    if (m_sincePeriod > kQuietAfterPeriod) {
        late += xrunsTold - m_xrunsTaken;
        if (waitsTold != m_waitsTaken && m_waitFrames > 0) {
            m_waiting = true;
            m_waitFrom = start;
        }
    }
    m_xrunsTaken = xrunsTold;
    m_waitsTaken = waitsTold;
    // The wait ends once the server's time-out and its look after it have passed.
    if (m_waiting
        && static_cast<std::int32_t>(start - m_waitFrom)
               >= static_cast<std::int32_t>(m_waitFrames + kClientWaitCycles * frames))
        m_waiting = false;
    return late;
}

int JackMidiClient::periodChanged(unsigned int, void *arg)
{
    // Called by the server between cycles: one store, nothing else.
    static_cast<JackMidiClient *>(arg)->m_periodChanged.store(true, std::memory_order_release);
    return 0;
}

int JackMidiClient::xrun(void *arg)
{
    // Called by the JACK library on a thread of its own (the only caller of m_xrunKind): counts,
    // nothing else (the process cycle takes the xruns that count into lateCycles, and a wait for a
    // late client from the cycle that takes one that began it).
    auto *self = static_cast<JackMidiClient *>(arg);
    jack_client_t *client = clientOf(self->m_client);
    const float delayed = jack_get_xrun_delayed_usecs(client);
    const std::int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    const std::int64_t cycles = self->m_rate > 0 ? std::int64_t(kClientWaitCycles) * jack_get_buffer_size(client)
                                                       * 1000000 / self->m_rate
                                                 : 0;
    const XrunKind::Told told =
        self->m_xrunKind.told(delayed, now, std::int64_t(self->lateClientWaitMs()) * 1000 + cycles);
    (told.client ? self->m_clientXruns : self->m_serverLate).fetch_add(1, std::memory_order_acq_rel);
    // The wait first: the cycle that takes the count takes the wait with it.
    if (told.waits)
        self->m_waitsTold.fetch_add(1, std::memory_order_acq_rel);
    if (told.counts)
        self->m_xrunsTold.fetch_add(1, std::memory_order_acq_rel);
    return 0;
}

void JackMidiClient::shutdown(int, const char *, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    self->m_gone.store(true, std::memory_order_release);
    self->m_graph->serverGone();
    self->m_changed.store(true);
    self->wake();
}

void JackMidiClient::graphNoticed()
{
    m_graphChanges.fetch_add(1, std::memory_order_release);
    m_changed.store(true);
    wake();
}

void JackMidiClient::portRegistered(unsigned int id, int registered, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    if (registered) {
        // Read on this very notice: the port at that id now, whatever came and went before (the
        // record takes it so; see JackGraphRecord).
        const jack_port_t *port = jack_port_by_id(clientOf(self->m_client), id);
        const char *name = port != nullptr ? jack_port_name(port) : nullptr;
        self->m_graph->registered(id, name != nullptr ? std::string(name) : std::string(), isMidi(port),
                                  port != nullptr && (jack_port_flags(port) & JackPortIsOutput) != 0);
    } else {
        // By the id alone: the name is the record's, never what the library has at that id now.
        self->m_graph->unregistered(id);
    }
    self->graphNoticed();
}

void JackMidiClient::portRenamed(unsigned int id, const char *oldName, const char *newName, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    if (oldName != nullptr && newName != nullptr)
        self->m_graph->renamed(id, oldName, newName);
    self->graphNoticed();
}

void JackMidiClient::clientRegistered(const char *, int, void *arg)
{
    // A client came or went: its ports' notices tell what changed of them; the owner looks.
    static_cast<JackMidiClient *>(arg)->graphNoticed();
}

void JackMidiClient::portConnected(unsigned int a, unsigned int b, int connected, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    if (void (*hold)() = beforeConnectionNoticeForTests.load())
        hold();
    // Both ends named by the record's ids.
    const unsigned ours = self->m_graph->connection(a, b, connected != 0);
    const int count = self->m_portCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        // A connection of one of our inputs made or cut: a break for that port (see takeIn).
        if ((ours & (1u << i)) != 0 && self->m_ports[i]->direction == Direction::In)
            self->m_ports[i]->reconnected.store(true, std::memory_order_release);
    }
    self->graphNoticed();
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
        JackMidiOutput *out = m_ports[port]->out.get();
        // A dump between two copies for a port the record says lost: its owner decides it now.
        if (out != nullptr && out->takeBetween() && out->peer() == JackMidiOutput::Peer::Lost)
            m_changed.store(true);
        if (out != nullptr)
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

