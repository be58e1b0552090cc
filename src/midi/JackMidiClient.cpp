#include "midi/JackMidiClient.h"
#include "midi/JackMidiOutput.h"
#include "midi/JackRing.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <jack/statistics.h>
#include <jack/thread.h>
#include <jack/uuid.h>

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <pthread.h>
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

} // namespace

// ---- the JACK library's threads ---------------------------------------------------------
// Every thread the library makes (its notice thread of each client, its process threads, its own
// message thread) is made by makeLibraryThread, for two reasons.
//
// The library gives a thread it started up when it has not begun to run within about a second
// (as a machine whose cores are all busy can leave it) and frees what the thread was started for,
// which the thread then runs on when it does begin. The maker returns only once the thread runs.
//
// The library stops a client's notice thread wherever it stands as the client closes (it runs
// with asynchronous cancellation), and that thread does the library's own work for each notice
// before it calls ours: a thread stopped in the middle of it leaves a lock of the library or of
// the heap held for good, and the next close, or the thread's own end, waits on it forever. Once
// the server has gone, the notice thread ends by itself (the server's socket is closed), so a
// client whose server has gone is closed only after that (see ~JackMidiClient). `ended` is set
// once the library's routine is over (returned, or the thread ended from inside it), with the
// thread no longer to be stopped.
struct JackLibraryThread {
    std::atomic<bool> ended{false};
};

namespace {

// This thread's record, when the library made it.
thread_local std::shared_ptr<JackLibraryThread> t_libraryThread;

struct LibraryThreadStart {
    void *(*routine)(void *) = nullptr;
    void *arg = nullptr;
    std::mutex lock;
    std::condition_variable changed;
    bool begun = false;
};

void *beginLibraryThread(void *p)
{
    // Shared with the maker, which may have returned by the time this is let go.
    const std::unique_ptr<std::shared_ptr<LibraryThreadStart>> holder(static_cast<std::shared_ptr<LibraryThreadStart> *>(p));
    const std::shared_ptr<LibraryThreadStart> start = *holder;
    t_libraryThread = std::make_shared<JackLibraryThread>();
    if (void (*hook)() = JackMidiClient::libraryThreadBeginsForTests.load())
        hook();
    {
        const std::lock_guard<std::mutex> held(start->lock);
        start->begun = true;
    }
    start->changed.notify_all();
    // The routine returns, or the library ends the thread from inside it (its notice thread
    // does so once its server has gone): either way the routine is over and the thread holds
    // nothing of the library's; from here on nothing may stop it.
    struct Ended {
        ~Ended()
        {
            int before = 0;
            pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &before);
            t_libraryThread->ended.store(true, std::memory_order_release);
        }
    } const ended;
    return start->routine(start->arg);
}

int makeLibraryThread(pthread_t *thread, const pthread_attr_t *attributes, void *(*routine)(void *), void *arg)
{
    auto start = std::make_shared<LibraryThreadStart>();
    start->routine = routine;
    start->arg = arg;
    auto *holder = new std::shared_ptr<LibraryThreadStart>(start);
    const int made = pthread_create(thread, attributes, &beginLibraryThread, holder);
    if (made != 0) {
        delete holder;
        return made;
    }
    std::unique_lock<std::mutex> held(start->lock);
    start->changed.wait(held, [&start] { return start->begun; });
    return 0;
}

void takeLibraryOutput()
{
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(&keepLibraryLine);
        jack_set_info_function(&keepLibraryLine);
        jack_set_thread_creator(&makeLibraryThread);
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
    std::string name; // "client:port" as it was made (the record follows renames: portName)
    Direction direction = Direction::In;
    std::unique_ptr<JackMidiOutput> out; // outputs only
    std::uint64_t waitTold = 0; // the notice thread's: the dump told waiting for the server (0: none)
    InputWatch watch;                    // inputs only
    LastCycle last;                      // inputs only
    // Inputs only: a connection of the port was made or cut since the process cycle last looked
    // (set by the server's callback, taken by the cycle).
    std::atomic<bool> reconnected{false};
    // Outputs only: the peer the record took as connected anew, for the peer watch to find on the
    // graph the cycles run on (peerSettled). `want` the number of that taking while the record
    // keeps it Connected (0: nothing waited for), `seen` the last taking found; the process cycle
    // reads both (its gate waits while they differ). `takings` counts them (under the record's
    // lock), so a taking found long ago never stands for a later one.
    std::atomic<std::uint32_t> want{0};
    std::atomic<std::uint32_t> seen{0};
    std::uint32_t takings = 0;
    // Under the peer watch's lock: the name of the peer `want` waits for, and when the wait began.
    std::string wantedPeer;
    std::chrono::steady_clock::time_point wantedSince;
    // Under the record's lock: its last word (gateTold).
    PeerState told = PeerState::None;
    std::string toldPeer;
};

struct JackMidiClient::PeerWatch {
    std::mutex lock;
    std::condition_variable changed; // a peer to look for, or the end
    std::uint64_t takings = 0;       // peers taken as connected anew, on every output
    bool stop = false;
    std::thread thread;
};

// A notice of the graph the JACK library hands the client on its notice thread, counted while it
// runs. Closing a client stops that thread asynchronously, wherever it stands, and after a
// server's orderly stop the server's last notices (its ports and clients going) still come after
// the shutdown notice, so a close right after the stop can meet one: cut off inside the record's
// work, it would leave the heap or a lock half changed for the rest of the run. The close waits
// until none is under way, and one that begins once the close has begun does nothing.
// The server's shutdown notice counts too (`graph` false), on whatever thread the library tells it.
class JackMidiClient::NoticeUnderWay
{
public:
    explicit NoticeUnderWay(JackMidiClient &client, bool graph = true)
        : m_client(client)
    {
        client.m_noticesUnderWay.fetch_add(1, std::memory_order_seq_cst);
        if (graph)
            client.noticeThreadIsThis();
        m_open = !client.m_closing.load(std::memory_order_seq_cst);
        if (void (*hook)(const JackMidiClient *) = duringNoticeForTests.load(); graph && m_open && hook != nullptr)
            hook(&client);
    }
    ~NoticeUnderWay()
    {
        m_client.m_lastNoticeEndNs.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                                         std::memory_order_seq_cst);
        m_client.m_noticesUnderWay.fetch_sub(1, std::memory_order_seq_cst);
    }
    NoticeUnderWay(const NoticeUnderWay &) = delete;
    NoticeUnderWay &operator=(const NoticeUnderWay &) = delete;
    // False once the close has begun: the notice is let go.
    bool open() const { return m_open; }

private:
    JackMidiClient &m_client;
    bool m_open = false;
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
    // Between jobs: the graph read again once the server's notices have been quiet for
    // kReadAgainQuietMs since the last one (set before the thread starts).
    std::function<void()> readAgain;
    std::atomic<bool> readDue{false};           // a notice came since the last read
    std::atomic<std::int64_t> lastNoticeNs{0}; // when, on the steady clock

    void noticed()
    {
        lastNoticeNs.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_release);
        if (!readDue.exchange(true, std::memory_order_acq_rel)) {
            const std::lock_guard<std::mutex> held(lock);
            changed.notify_all();
        }
    }

    void run()
    {
        std::unique_lock<std::mutex> held(lock);
        const auto waiting = [this] { return stop || next != nullptr; };
        for (;;) {
            if (!readDue.load(std::memory_order_acquire)) {
                changed.wait(held, [&] { return waiting() || readDue.load(std::memory_order_acquire); });
            } else {
                const auto quiet = std::chrono::milliseconds(kReadAgainQuietMs);
                const auto since = std::chrono::steady_clock::now().time_since_epoch()
                    - std::chrono::steady_clock::duration(lastNoticeNs.load(std::memory_order_acquire));
                if (since < quiet) {
                    changed.wait_for(held, quiet - since, waiting);
                } else if (!waiting()) {
                    readDue.store(false, std::memory_order_release); // a notice from now on: due again
                    held.unlock();
                    readAgain();
                    held.lock();
                    continue;
                }
            }
            if (stop)
                return;
            if (next == nullptr)
                continue;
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
                                                     PacedLeft pacedLeft, PacedLate pacedLate,
                                                     OutputUnreached unreached, PacedWaiting pacedWaiting)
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
    self->m_pacedWaiting = std::move(pacedWaiting);
    self->m_outputUnreached = std::move(unreached);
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
    const jack_nframes_t period = jack_get_buffer_size(client);
    self->m_longestPeriod.store(period, std::memory_order_relaxed);
    const std::uint32_t clientWait = self->framesOf(self->lateClientWaitMs());
    self->m_clientWaitFrames.store(clientWait, std::memory_order_relaxed);
    self->m_caughtUpFrames.store(self->caughtUpFrames(period), std::memory_order_relaxed);
    self->m_openPeriod = period;
    self->m_toldAgain.store(self->lateClientToldAgain(), std::memory_order_relaxed);
    self->m_lateCount = LateCount(clientWait, self->m_caughtUpFrames.load(std::memory_order_relaxed));
    jack_set_process_callback(client, &JackMidiClient::process, self.get());
    jack_set_buffer_size_callback(client, &JackMidiClient::periodChanged, self.get());
    self->m_xrunKind = XrunKind(jack_get_xrun_delayed_usecs(client), self->m_server.known && self->m_server.synchronous,
                                self->m_server.clientTimeoutUsecs(period, self->m_rate));
    jack_set_xrun_callback(client, &JackMidiClient::xrun, self.get());
    jack_on_info_shutdown(
        client, [](jack_status_t status, const char *reason, void *arg) { shutdown(int(status), reason, arg); },
        self.get());
    jack_set_port_registration_callback(client, &JackMidiClient::portRegistered, self.get());
    jack_set_port_connect_callback(client, &JackMidiClient::portConnected, self.get());
    jack_set_port_rename_callback(client, &JackMidiClient::portRenamed, self.get());
    jack_set_client_registration_callback(client, &JackMidiClient::clientRegistered, self.get());
    self->m_requests = std::make_shared<Requests>();
    self->m_requests->readAgain = [s = self.get()] { s->readGraphAgain(); };
    self->m_requests->thread = std::thread([r = self->m_requests.get()] { r->run(); });
    self->m_thread = std::make_unique<Thread>();
    self->m_thread->thread = std::thread([s = self.get()] { s->noticeLoop(); });
    self->m_peerWatch = std::make_unique<PeerWatch>();
    self->m_peerWatch->thread = std::thread([s = self.get()] { s->peerWatchLoop(); });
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
    // The peer watch and the notice thread end first: nothing they do touches the client once it
    // is closed. The process cycle and the server's callbacks may still wake them meanwhile: they
    // find what they use (the queue, the semaphore, the watch's lock) there until the client is
    // closed.
    if (m_peerWatch) {
        {
            const std::lock_guard<std::mutex> held(m_peerWatch->lock);
            m_peerWatch->stop = true;
        }
        m_peerWatch->changed.notify_all();
        if (m_peerWatch->thread.joinable())
            m_peerWatch->thread.join();
    }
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
        // No notice of the graph is cut off by the close (see NoticeUnderWay): one under way ends
        // first (it waits for nothing of this thread's), and one that begins from now on does
        // nothing.
        m_closing.store(true, std::memory_order_seq_cst);
        while (m_noticesUnderWay.load(std::memory_order_seq_cst) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The server gone, its notice thread ends by itself once the server's socket closes (see
        // JackLibraryThread), which a server slow to end can put off for seconds; meanwhile the
        // thread reads and handles what the server sent before it went. The close waits until the
        // thread has ended, or until no notice has been under way for kNoticeQuietMs (counted
        // from the close's own start at the earliest: the thread then stands in its read, where
        // stopping it leaves nothing held), kNoticeThreadEndMs at most.
        if (serverGone()) {
            std::shared_ptr<JackLibraryThread> notices;
            {
                const std::lock_guard<std::mutex> held(m_noticeThreadLock);
                notices = m_noticeThread;
            }
            const auto quiet = std::chrono::milliseconds(kNoticeQuietMs);
            // At work: a notice under way, or one ended less than kNoticeQuietMs ago.
            const auto atWork = [this, quiet](std::chrono::steady_clock::time_point now) {
                const auto lastEnd = std::chrono::steady_clock::time_point(
                    std::chrono::steady_clock::duration(m_lastNoticeEndNs.load(std::memory_order_seq_cst)));
                return m_noticesUnderWay.load(std::memory_order_seq_cst) != 0 || now - lastEnd < quiet;
            };
            const auto begun = std::chrono::steady_clock::now();
            const auto until = begun + std::chrono::milliseconds(kNoticeThreadEndMs);
            while (notices && !notices->ended.load(std::memory_order_acquire)) {
                const auto now = std::chrono::steady_clock::now();
                if (now >= until || (now - begun >= quiet && !atWork(now)))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (notices && !notices->ended.load(std::memory_order_acquire) && atWork(std::chrono::steady_clock::now()))
                noticeThreadsStoppedForTests.fetch_add(1);
        }
        // The whole client at once: its process cycle ends before anything it reads is freed.
        jack_deactivate(clientOf(m_client));
        jack_client_close(clientOf(m_client));
        m_client = nullptr;
    }
    // The ports' queues go with m_ports, after the client.
}

void JackMidiClient::noticeThreadIsThis()
{
    if (!t_libraryThread)
        return;
    const std::lock_guard<std::mutex> held(m_noticeThreadLock);
    if (!m_noticeThread)
        m_noticeThread = t_libraryThread;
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
        // Where a late cycle concerns only the dumps in flight (a server known to go on without a
        // late client: see LateCount), it is looked for from lateLookBackFrames() before a copy,
        // and the server need run on time only as long before a copy is written again.
        const std::uint32_t lookBack = lateLookBackFrames(m_longestPeriod.load(std::memory_order_relaxed));
        p->out = std::make_unique<JackMidiOutput>(&m_gone, framesOf(kLateSettleMs), lookBack,
                                                  goesOnWithoutLateClient() ? lookBack : framesOf(kLateQuietMs),
                                                  framesOf(lateGiveUpMs()));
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
    // Another client may rename it: as the server last told it.
    const std::string named = m_graph->ourName(port);
    return named.empty() ? m_ports[port]->name : named;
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

// Our port's name as the server has it now (another client may rename it).
std::string nameNow(const jack_port_t *port)
{
    const char *name = jack_port_name(port);
    return name != nullptr ? name : std::string();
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

void JackMidiClient::readGraphAgain()
{
    if (serverGone() || m_stop.load())
        return;
    jack_client_t *c = clientOf(m_client);
    // A notice taken from here on makes what is read older than the record: it is not taken, and
    // the graph is read again once the notices are quiet again.
    const std::uint64_t noticesBefore = m_graph->notices();
    askingTheGraph(this);
    const std::vector<std::string> there = takeNames(jack_get_ports(c, nullptr, JACK_DEFAULT_MIDI_TYPE, 0));
    std::vector<JackGraphRecord::Found> found;
    found.reserve(there.size());
    for (const std::string &name : there) {
        // At the id the record holds it at, when that is the port (no search by name); else by name.
        const jack_port_t *port = nullptr;
        if (const std::optional<JackGraphRecord::PortId> id = m_graph->idOf(name)) {
            const jack_port_t *held = jack_port_by_id(c, *id);
            const char *heldName = held != nullptr ? jack_port_name(held) : nullptr;
            if (heldName != nullptr && name == heldName && isMidi(held))
                port = held;
        }
        if (port == nullptr) {
            askingTheGraph(this);
            port = jack_port_by_name(c, name.c_str());
        }
        if (port != nullptr && isMidi(port))
            found.push_back({jack_uuid_to_index(jack_port_uuid(port)), name, (jack_port_flags(port) & JackPortIsOutput) != 0});
    }
    std::vector<std::pair<int, std::vector<std::string>>> connections;
    const int count = m_portCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        askingTheGraph(this);
        connections.emplace_back(i, takeNames(jack_port_get_all_connections(c, m_ports[i]->port)));
    }
    ++m_readsAgain;
    // Said nowhere: the owner looks at what changed, as at a notice.
    if (m_graph->readAgain(found, connections, noticesBefore)) {
        m_changed.store(true);
        wake();
    }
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

bool JackMidiClient::portAnnounced(const std::string &fullName) const
{
    return !serverGone() && m_graph->announced(fullName);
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
    // Taken as connected anew (a connect of ours answered, a patchbay's told, another peer): that
    // very connection is to be found on the graph the cycles run on before what they write goes
    // there. Handed to the watch before the gate opens, so that no paced dump begins in between.
    const bool anew = state == PeerState::Connected && (p.told != PeerState::Connected || p.toldPeer != peer);
    p.told = state;
    p.toldPeer = peer;
    if (anew) {
        p.takings = p.takings % 0x7FFFFFFFu + 1;
        {
            const std::lock_guard<std::mutex> held(m_peerWatch->lock);
            ++m_peerWatch->takings;
            p.wantedPeer = peer;
            p.wantedSince = std::chrono::steady_clock::now();
            p.want.store(p.takings, std::memory_order_release);
        }
        m_peerWatch->changed.notify_all();
    } else if (state != PeerState::Connected) {
        // Cut, gone or none: nothing is waited for any more (a cut within a cycle of the connect
        // leaves the connection never found). Connected again, it is a new taking.
        p.want.store(0, std::memory_order_release);
    }
    // No peer chosen: nothing is for anyone, nothing begins.
    p.out->watch(state == PeerState::Connected ? JackMidiOutput::Peer::Connected : JackMidiOutput::Peer::Lost,
                 connections);
}

void JackMidiClient::peerWatchLoop()
{
    PeerWatch &w = *m_peerWatch;
    const auto waiting = [this](int port) {
        const Port &p = *m_ports[port];
        const std::uint32_t want = p.want.load(std::memory_order_acquire);
        return p.out != nullptr && want != 0 && p.seen.load(std::memory_order_acquire) != want;
    };
    const auto anyWaiting = [&] {
        const int count = m_portCount.load(std::memory_order_acquire);
        for (int i = 0; i < count; ++i) {
            if (waiting(i))
                return true;
        }
        return false;
    };
    std::unique_lock<std::mutex> held(w.lock);
    for (;;) {
        w.changed.wait(held, [&] { return w.stop || anyWaiting(); });
        if (w.stop)
            return;
        // Each peer waited for is looked for in turn; then again once a cycle more has begun (JACK
        // switches the graph its cycles run on only as one begins), or every kPeerLookSlowMs once
        // every wait is older than kPeerLookEveryCycleMs; at once for a new taking.
        const std::uint64_t cycles = m_cyclesBegun.load(std::memory_order_acquire);
        const std::uint64_t takings = w.takings;
        const auto now = std::chrono::steady_clock::now();
        bool slow = true;
        const int count = m_portCount.load(std::memory_order_acquire);
        for (int i = 0; i < count; ++i) {
            if (!waiting(i))
                continue;
            const std::string peer = m_ports[i]->wantedPeer;
            const std::uint32_t want = m_ports[i]->want.load(std::memory_order_acquire);
            if (now - m_ports[i]->wantedSince < std::chrono::milliseconds(kPeerLookEveryCycleMs))
                slow = false;
            held.unlock();
            lookForPeer(i, peer, want);
            held.lock();
        }
        // No cycle wakes this thread (the cycle wakes nobody for it): its count is read each
        // millisecond meanwhile, kPeerLookSlowMs at most (a server that runs no cycle).
        const auto until = now + std::chrono::milliseconds(kPeerLookSlowMs);
        while (!w.stop && w.takings == takings && anyWaiting() && std::chrono::steady_clock::now() < until) {
            if (!slow && m_cyclesBegun.load(std::memory_order_acquire) != cycles)
                break;
            w.changed.wait_for(held, std::chrono::milliseconds(1));
        }
    }
}

void JackMidiClient::lookForPeer(int port, const std::string &peer, std::uint32_t want)
{
    Port &p = *m_ports[port];
    // A peer the record no longer has Connected is not asked for (the JACK library logs a name it
    // does not find): its wait has ended or is ending.
    if (serverGone() || peerState(port) != PeerState::Connected)
        return;
    askingTheGraph(this);
    if (jack_port_connected_to(p.port, peer.c_str()) <= 0)
        return;
    // Found for that very taking (a later one waits for its own look).
    if (p.want.load(std::memory_order_acquire) != want)
        return;
    p.seen.store(want, std::memory_order_release);
    m_changed.store(true, std::memory_order_release);
    wake();
}

void JackMidiClient::lookAfterRefusedDisconnect(int port, std::uint64_t asked, JackGraphRecord::PortId at)
{
    // On the request thread, after the answer was told: JACK2 makes this question wait while a
    // change is pending, which the window does not. The port looked at by its id: renamed
    // meanwhile, it is still the one.
    askingTheGraph(this);
    const jack_port_t *theirs = jack_port_by_id(clientOf(m_client), at);
    const char *name = theirs != nullptr ? jack_port_name(theirs) : nullptr;
    const bool connected = name != nullptr && jack_port_connected_to(m_ports[port]->port, name) != 0;
    m_graph->lookedAfterDisconnect(asked, connected);
}

void JackMidiClient::lookUpReached(std::uint64_t asked, const std::string &theirs)
{
    // On the request thread, after the answer was told. JACK connects by name: the port the
    // connect reached is the one under that name now, unless another took its place in the moment
    // since the answer; the record has it by its id.
    askingTheGraph(this);
    const jack_port_t *port = jack_port_by_name(clientOf(m_client), theirs.c_str());
    m_graph->reachedFound(asked, port != nullptr ? std::optional<JackGraphRecord::PortId>(
                                                       jack_uuid_to_index(jack_port_uuid(port)))
                                                 : std::nullopt);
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
    const bool out = p.direction == Direction::Out;
    // Only the connection this one replaces goes: another program's (a patchbay's monitor) stays.
    const bool replacing = !replaces.empty() && replaces != theirs && connectedTo(port, replaces);
    // Connected already (a patchbay made it): nothing to ask, nothing the server could refuse.
    const bool there = connectedTo(port, theirs);
    if (!replacing && there)
        return true;
    auto result = std::make_shared<int>(0);
    const bool answered = request([this, result, port, c = clientOf(m_client), own = p.port, theirs, replaces,
                                   replacing, there, out](Looks &looks) {
        // Our port by the name the server has for it now (another client may have renamed it).
        const std::string ours = nameNow(own);
        // From the port that sends to the one that takes, as JACK connects them.
        const auto join = [&](const std::string &other, bool connect) {
            const char *from = out ? ours.c_str() : other.c_str();
            const char *to = out ? other.c_str() : ours.c_str();
            const std::uint64_t asked = m_graph->ownRequestAsked(port, other, connect);
            const int r = connect ? jack_connect(c, from, to) : jack_disconnect(c, from, to);
            JackGraphRecord::PortId at = 0;
            if (m_graph->ownRequestAnswered(asked, r, &at))
                looks.push_back([this, port, asked, at] { lookAfterRefusedDisconnect(port, asked, at); });
            if (connect && (r == 0 || r == EEXIST))
                looks.push_back([this, asked, other] { lookUpReached(asked, other); });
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
        const std::string ours = portName(port);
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
    request([this, port, c = clientOf(m_client), own = m_ports[port]->port, theirs,
             out = m_ports[port]->direction == Direction::Out](Looks &looks) {
        const std::string ours = nameNow(own);
        const std::uint64_t asked = m_graph->ownRequestAsked(port, theirs, false);
        const int r = jack_disconnect(c, out ? ours.c_str() : theirs.c_str(), out ? theirs.c_str() : ours.c_str());
        JackGraphRecord::PortId at = 0;
        if (m_graph->ownRequestAnswered(asked, r, &at))
            looks.push_back([this, port, asked, at] { lookAfterRefusedDisconnect(port, asked, at); });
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
        std::vector<std::uint64_t> asked;
        for (const std::string &theirs : connected)
            asked.push_back(m_graph->ownRequestAsked(port, theirs, false));
        const int r = jack_port_disconnect(c, own);
        for (const std::uint64_t a : asked) {
            JackGraphRecord::PortId at = 0;
            if (m_graph->ownRequestAnswered(a, r, &at))
                looks.push_back([this, port, a, at] { lookAfterRefusedDisconnect(port, a, at); });
        }
    }, ignored);
}

JackMidiOutput *JackMidiClient::output(int port) const
{
    if (port < 0 || port >= m_portCount.load(std::memory_order_acquire))
        return nullptr;
    return m_ports[port]->out.get();
}

bool JackMidiClient::send(int port, const QByteArray &message, QString &error, int waitMs, bool free)
{
    JackMidiOutput *out = output(port);
    if (out == nullptr) {
        error = QStringLiteral("Nothing to send.");
        return false;
    }
    return out->send(message, error, waitMs, free);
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

JackMidiOutput::Unreached JackMidiClient::takeUnreached(int port)
{
    JackMidiOutput *out = output(port);
    return out != nullptr ? out->takeUnreached() : JackMidiOutput::Unreached{};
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

std::size_t JackMidiClient::plainQueued(int port) const
{
    const JackMidiOutput *out = output(port);
    return out != nullptr ? out->plainQueued() : 0;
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
    self->m_cycleThread.store(pthread_self(), std::memory_order_relaxed);
    const int count = self->m_portCount.load(std::memory_order_acquire);
    // Where the cycle stands to the last one, and where it begins on the pacing clock: the one
    // place that reads the frame time.
    const std::uint32_t frameTime =
        jack_last_frame_time(clientOf(self->m_client)) + frameShiftForTests.load(std::memory_order_relaxed);
    const bool periodSaid = self->m_periodChanged.exchange(false, std::memory_order_acq_rel);
    const CycleChain::Cycle cycle = self->m_cycles.next(frameTime, frames, periodSaid);
    self->m_lateCount.setClientWaitFrames(self->m_clientWaitFrames.load(std::memory_order_relaxed));
    self->m_lateCount.setCaughtUpFrames(self->m_caughtUpFrames.load(std::memory_order_relaxed));
    // The waits before the client's among them: a client's wait read without its wait is taken as
    // no client's (the safe side).
    const std::uint64_t waits = self->m_waitsTold.load(std::memory_order_acquire);
    const std::uint64_t clientWaits = self->m_clientWaitsTold.load(std::memory_order_acquire);
    const std::uint64_t lateNow = self->m_lateCount.next(
        frames, periodSaid, cycle.step, self->m_xrunsTold.load(std::memory_order_acquire), waits, cycle.start,
        std::min(clientWaits, waits));
    const bool clientMayBeLate = self->m_lateCount.clientMayBeLate();
    const JackMidiOutput::LateWait wait{self->m_lateCount.waitNumber(), self->m_lateCount.waitYoung(),
                                        self->m_lateCount.caughtUpWaits(),
                                        self->m_toldAgain.load(std::memory_order_relaxed)};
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
    // A cycle more: the peer watch looks again (it reads the count; nothing wakes it). The cycle
    // is its one writer.
    self->m_cyclesBegun.store(self->m_cyclesBegun.load(std::memory_order_relaxed) + 1, std::memory_order_release);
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
        // The peer the record took as connected anew, found by the peer watch on the graph the
        // cycles run on (one word each: no lookup here).
        const std::uint32_t wanted = p.want.load(std::memory_order_acquire);
        const bool peerFound = wanted == 0 || p.seen.load(std::memory_order_relaxed) == wanted;
        // Its connections on the graph this cycle runs on (the process thread's own view, which
        // never waits): a change the record has not heard of yet holds its paced dumps.
        const int connections = connectionsForTests >= 0 ? connectionsForTests : jack_port_connected(p.port);
        // The output half counts its pauses on the pacing clock (real frames).
        PortBuffer sink(buffer, frames);
        if (p.out->carry(sink, cycle.start, frames, late, connections, peerFound, clientMayBeLate, wait))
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
    // What the cycle left is looked for by the notice thread once a period: the cycle wakes no
    // thread (a wake is a system call that may switch to the woken thread on a realtime server).
    self->m_cycleFrames.store(frames, std::memory_order_relaxed);
    if (received || pacedNews)
        self->m_cycleNews.store(true, std::memory_order_release);
    if (void (*ended)(const JackMidiClient *) = cycleEndedForTests.load(std::memory_order_relaxed))
        ended(self);
    return 0;
}

std::uint64_t JackMidiClient::LateCount::next(std::uint32_t frames, bool periodSaid, CycleChain::Step step,
                                              std::uint64_t xrunsTold, std::uint64_t waitsTold, std::uint32_t start,
                                              std::uint64_t clientWaitsTold)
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
    const auto since = [&start](std::uint32_t from) { return static_cast<std::int32_t>(start - from); };
    // A wait that outlived the time a cycle missed is made up in: a receiver may stand behind.
    if (m_waiting && m_young && since(m_waitFrom) >= static_cast<std::int32_t>(m_caughtUpFrames)) {
        m_young = false;
        m_stand = true;
    }
    if (m_sincePeriod > kQuietAfterPeriod) {
        late += xrunsTold - m_xrunsTaken;
        if (waitsTold != m_waitsTaken && m_waitFrames > 0) {
            const bool client = clientWaitsTold != m_clientWaitsTaken;
            const std::int32_t waited = m_waiting ? since(m_waitFrom) : -1;
            // Told well within the server's time-out, a client's late cycle shows that the server
            // went on since the wait began because every client had finished, not because the
            // time-out had passed: no receiver stands behind from that wait. Half the time-out
            // keeps a notice that came late to us far from one the time-out brought.
            const bool backSince = client && m_caughtUpFrames > 0
                                   && waited >= static_cast<std::int32_t>(kClientWaitCycles * frames)
                                   && waited < static_cast<std::int32_t>(backBound());
            // Told within the bound a cycle missed is made up in: what went during the wait
            // arrived, as far as no late cycle was in flight.
            const bool shows = backSince && waited < static_cast<std::int32_t>(m_caughtUpFrames);
            if (m_waiting && waited < static_cast<std::int32_t>(kClientWaitCycles * frames)) {
                // Told within the same few cycles: the same wait, from now on.
                m_waitFrom = start;
            } else {
                // A client's late cycle soon enough after the wait began: every receiver late then
                // came back before it. The wait was a cycle missed and made up, unless it began
                // during a stand; one told later, but well within the time-out, is no made-up
                // cycle (a receiver may have been held long enough to miss what went), but it ends
                // the stand all the same.
                if (shows && m_young)
                    m_caughtUp |= std::uint64_t(1) << (m_number % 64);
                if (backSince)
                    m_stand = false;
                ++m_number;
                m_caughtUp &= ~(std::uint64_t(1) << (m_number % 64));
                m_waiting = true;
                m_waitFrom = start;
                m_young = !m_stand && m_caughtUpFrames > 0;
            }
        }
    }
    m_xrunsTaken = xrunsTold;
    m_waitsTaken = waitsTold;
    m_clientWaitsTaken = clientWaitsTold;
    // The wait ends once the server's time-out and its look after it have passed; the server ran
    // on time for all of it, so no receiver stands behind.
    if (m_waiting && since(m_waitFrom) >= static_cast<std::int32_t>(m_waitFrames + kClientWaitCycles * frames)) {
        m_waiting = false;
        m_young = false;
        m_stand = false;
    }
    return late;
}

std::uint32_t JackMidiClient::lateLookBackFrames(std::uint32_t period) const
{
    if (!goesOnWithoutLateClient())
        return framesOf(kLateLookBackMs);
    if (!lateClientToldAgain())
        return kInFlightLookBackCycles * period;
    // A server whose time-out is that short goes on without a receiver still late once the
    // time-out has passed since the cycle it fell late in, and tells it late again in the cycle
    // after: what went in the cycles between may be lost untold. At two periods that is the cycle
    // before the one it was told in; a longer time-out is counted whole (its cycles' starts move
    // a little against it).
    const std::int64_t timeout = m_server.clientTimeoutUsecs(period, m_rate) * m_rate / 1000000;
    if (timeout <= std::int64_t(2) * period + 1)
        return kInFlightLookBackCycles * period;
    return std::uint32_t(std::max<std::int64_t>(timeout, period));
}

std::uint32_t JackMidiClient::caughtUpFrames(std::uint32_t frames) const
{
    if (!goesOnWithoutLateClient() || m_rate == 0)
        return 0;
    const std::int64_t timeout = m_server.clientTimeoutUsecs(frames, m_rate) * m_rate / 1000000;
    const std::int64_t caughtUp = std::int64_t(framesOf(kCaughtUpMs));
    const std::int64_t cycles = std::int64_t(kClientWaitCycles + 1) * frames;
    return timeout > caughtUp + cycles ? std::uint32_t(caughtUp) : 0;
}

int JackMidiClient::periodChanged(unsigned int frames, void *arg)
{
    // Called by the server between cycles: stores and arithmetic, nothing else. A longer period
    // may lengthen the server's client time-out, and the wait for a late client with it.
    auto *self = static_cast<JackMidiClient *>(arg);
    if (frames > self->m_longestPeriod.load(std::memory_order_relaxed)) {
        self->m_longestPeriod.store(frames, std::memory_order_relaxed);
        self->m_clientWaitFrames.store(self->framesOf(self->lateClientWaitMs()), std::memory_order_relaxed);
    }
    // The caught-up bound is kept as the client opened with it; a period at which the time-out
    // no longer exceeds it takes it away (the server's next xrun may then be its time-out's).
    if (self->caughtUpFrames(frames) == 0)
        self->m_caughtUpFrames.store(0, std::memory_order_relaxed);
    // So is the server's telling again: the outputs look back as far as the period they were made
    // at asks; at another, the wait for a late client holds their dumps again, as on any server.
    if (frames != self->m_openPeriod)
        self->m_toldAgain.store(false, std::memory_order_relaxed);
    self->m_periodChanged.store(true, std::memory_order_release);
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
    // A synchronous server stands for ten of its time-outs, at the period it runs now.
    self->m_xrunKind.setTimeout(self->m_server.clientTimeoutUsecs(jack_get_buffer_size(client), self->m_rate));
    const XrunKind::Told told =
        self->m_xrunKind.told(delayed, now, std::int64_t(self->lateClientWaitMs()) * 1000 + cycles);
    (told.client ? self->m_clientXruns : self->m_serverLate).fetch_add(1, std::memory_order_acq_rel);
    // The wait first: the cycle that takes the count takes the wait with it (and a client's wait
    // before the wait).
    if (told.waits && told.client)
        self->m_clientWaitsTold.fetch_add(1, std::memory_order_acq_rel);
    if (told.waits)
        self->m_waitsTold.fetch_add(1, std::memory_order_acq_rel);
    if (told.counts)
        self->m_xrunsTold.fetch_add(1, std::memory_order_acq_rel);
    return 0;
}

void JackMidiClient::shutdown(int, const char *, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    const NoticeUnderWay underWay(*self, false);
    self->m_gone.store(true, std::memory_order_release);
    self->m_graph->serverGone();
    self->m_changed.store(true);
    self->wake();
    if (void (*hook)(const JackMidiClient *) = shutdownToldForTests.load())
        hook(self);
}

void JackMidiClient::graphNoticed()
{
    m_graphChanges.fetch_add(1, std::memory_order_release);
    m_changed.store(true);
    wake();
    // The record is read again once the notices are quiet.
    if (m_requests)
        m_requests->noticed();
}

void JackMidiClient::portRegistered(unsigned int id, int registered, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    const NoticeUnderWay underWay(*self);
    if (!underWay.open())
        return;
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
    const NoticeUnderWay underWay(*self);
    if (!underWay.open())
        return;
    if (oldName != nullptr && newName != nullptr)
        self->m_graph->renamed(id, oldName, newName);
    self->graphNoticed();
}

void JackMidiClient::clientRegistered(const char *, int, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    const NoticeUnderWay underWay(*self);
    // A client came or went: its ports' notices tell what changed of them; the owner looks.
    if (underWay.open())
        self->graphNoticed();
}

void JackMidiClient::portConnected(unsigned int a, unsigned int b, int connected, void *arg)
{
    auto *self = static_cast<JackMidiClient *>(arg);
    const NoticeUnderWay underWay(*self);
    if (!underWay.open())
        return;
    if (void (*hold)() = beforeConnectionNoticeForTests.load())
        hold();
    if (bool (*lose)() = loseConnectionNoticeForTests.load(); lose != nullptr && lose()) {
        self->graphNoticed();
        return;
    }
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
    // (Counted for the tests when made from the process thread, which never should.)
    if (pthread_equal(pthread_self(), m_cycleThread.load(std::memory_order_relaxed)) != 0)
        m_cycleWakes.fetch_add(1, std::memory_order_relaxed);
    sem_post(&m_wake->sem);
}

bool JackMidiClient::waitForNews()
{
    // One period of the server (the last cycle's length), 1 ms at the least, kNoticeLookMaxMs at most.
    const std::uint32_t frames = m_cycleFrames.load(std::memory_order_relaxed);
    long long us = m_rate > 0 && frames > 0 ? (long long)frames * 1000000LL / m_rate : kNoticeLookMaxMs * 1000LL;
    us = std::clamp(us, 1000LL, kNoticeLookMaxMs * 1000LL);
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_nsec += long(us % 1000000) * 1000L;
    until.tv_sec += time_t(us / 1000000) + until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    for (;;) {
        if (sem_clockwait(&m_wake->sem, CLOCK_MONOTONIC, &until) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

void JackMidiClient::noticeLoop()
{
    std::vector<unsigned char> bytes;
    bool goneSaid = false;
    while (!m_stop.load()) {
        // Woken by another thread (a notice of the server, the stop, a peer found), or a period
        // gone by with news of the process cycle; else nothing to do.
        const bool woken = waitForNews();
        if (!m_cycleNews.exchange(false, std::memory_order_acq_rel) && !woken)
            continue;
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
        // A wait for the server begun or ended (its end before the next one's begin, and before the dump is told left).
        if (out != nullptr) {
            std::uint64_t &told = m_ports[port]->waitTold;
            const std::uint64_t now = out->waitsForServer();
            if (now != told && m_pacedWaiting && !m_stop.load()) {
                if (told != 0)
                    m_pacedWaiting(port, told, false);
                if (now != 0)
                    m_pacedWaiting(port, now, true);
            }
            told = now;
        }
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
        // Taken by the owner (it says them with the loss they belong to, if one comes).
        if (out != nullptr && out->unreachedWaiting() && m_outputUnreached && !m_stop.load())
            m_outputUnreached(port);
    }
}

