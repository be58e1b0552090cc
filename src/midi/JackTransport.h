#pragma once
// The MIDI service over JACK, on one JackMidiClient of the editor's own, named "Rir5Editor" (a
// second editor gets the unique name the server gives it), with the ports "inport", "outport"
// and (once a keyboard is chosen) "kbdport". Display names are MidiTransport::displayName's, so
// saved port choices are the same on either service.
//
// Each chosen port's state is kept (MidiTransport::PortState): connected; gone (not there: a
// saved port not there at the start, one that went away, or all of them after a server stop),
// connected again when a port of its name appears (the server tells every port registration;
// one of a client whose name was seen on two clients in this run only under its exact name, never
// another unit's: one of that name there meanwhile is said, MidiTransport::sayOthersOfItsName);
// or cut (disconnected from outside), which stays lost until it is connected again, by the
// editor or from outside. The server stopping, or the output's or instrument input's port going
// away or being cut, is seen at once, as the client's record of the graph has it (fed by the
// server's notices; JackMidiClient::peerState decides each chosen port's state there, in one
// place, and nothing here asks the JACK library about the graph, which can wait up to a period):
// `connectionLost` says it once and every send is refused until it is back; a cut port that goes
// is gone. A port
// whose connect failed is tried again at the next look: LookAgainMs later, then twice as long at
// each look that fails again, up to LookAgainMaxMs; a notice of the server brings a try at once
// only when it concerns that port (registered anew: not listed at a look since the failure, or
// told registered since) or the client is new (the server restarted). A connect the server
// refused (one that lets no client connect its own ports: only its patchbay connects) is said
// once per port and what it was to be connected to: a line on stderr at once, and
// `connectRefused` (the window) at the next look (LookAgainMs) if the connection is still missing
// then and the port is the same; a port chosen that way stays the choice, awaited. JACK answers
// a connect to a port gone meanwhile, or to one whose client is not active (listed, never told
// registered), as it answers a refusal: neither is said as one. Our ports connected from outside (a
// patchbay, jack_connect) to the chosen port, or to any while none is chosen, are taken as
// connections the editor made (`reconnected` asks for the instrument); any other connection is a
// listener (a monitor, a second synth): it hears what the editor sends, but is never asked as the
// instrument, shown as the chosen port or saved, and the editor's own connects and disconnects
// leave it alone.
//
// Everything sent goes through the output's order (MidiTransport's OutputQueue): plain messages
// and paced dumps are handed to the client at their turn, at once unless the output settles after
// a connect (then everything waits, in order, see SettleWaitMs), and the client's process cycle
// keeps the order to the frame (JackMidiOutput's "The order"). A paced dump (sendPaced) is handed
// to the client with its pause, which holds it until its frame (JackMidiClient); the window never
// waits for it. The client's notice thread says when
// it left, posted to the main thread: `pacedLeft`. It fails (`pacedFailed`, with the words of
// sendFailureCause) when it is refused at once, when no cycle has taken it its pause and
// PacedGiveUpMs after it was handed over (a paused or overloaded server), or when its port is cut
// or gone, the output closed or the server stopped while it is held: it is withdrawn then and
// never leaves later. The client's output never begins a copy of it while the record says its
// port is cut or gone (the gate), and the look at the change (checkConnections) decides it, with
// the port's words. One a cycle had begun leaves whole (withdrawPaced says so). One that met a
// late cycle as it left (an xrun) is written again by the client, once the server has run on time
// for a while, until a copy meets none; when the server has not run on time for some seconds
// (JackMidiClient::lateGiveUpMs) it fails with "the JACK server ran late as it left; send again".
// Between two copies it is held as one not begun: its port cut or gone then, it fails with the
// port's words (the copies before may not have arrived); the give-up bound waits for the output's
// own there, and a bound more (a server that runs no cycles any more). Every SysEx message the editor
// writes or asks with goes this way (MIDI_Module::Send_sysex_told).
//
// One rule makes clients: with no client and not shut down (a start that found no server, a
// server that stopped, a restart over a server that does not answer), a new client is tried
// every ReconnectMs, unless one is in the making already, a client let go has not closed yet or
// a client in the making let go (by the quit) has not ended yet (stuck()); taken when it comes,
// it opens the chosen ports by name.
//
// Nothing here waits on the server without a bound: clients are made on a thread of their own
// (the start's call waits OpenWaitMs at most for one in the making, a MIDI reset's CloseWaitMs,
// then goes on without it and takes it when it comes), closed on a thread of their own (waited
// for CloseWaitMs at most; a MIDI reset's not at all), and every request to the server is
// bounded by JackMidiClient. A MIDI reset keeps a client still in the making (no second thread
// inside the JACK library); only the quit and the destructor let it go, to close whatever it
// makes by itself.
#include "midi/JackMidiClient.h"
#include "midi/MidiTransport.h"

#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class JackTransport : public MidiTransport
{
    Q_OBJECT
public:
    enum class Opening { Now, InBackground };
    static constexpr const char *DefaultClientName = "Rir5Editor";
    // While there is no client (and no shutdown): how often a new one is tried.
    static constexpr int ReconnectMs = 2000;
    // A port whose connect failed is tried again this much later (at once only when registered
    // anew), then twice as long after each look that fails again, up to LookAgainMaxMs.
    static constexpr int LookAgainMs = 1000;
    static constexpr int LookAgainMaxMs = 30000;
    // How long a client let go (at the quit, after a server stop), or a retry, is waited for as it
    // ends; and how long a MIDI reset's restart waits for a client in the making.
    static constexpr int CloseWaitMs = 2000;
    // A port that leaves is told as its connections cut and then as gone, and the window may look
    // in between: a cut is taken at once (nothing more goes to the port) and said, with the dumps
    // held for it, this much later, as what it turned out to be.
    static constexpr int CutSayMs = 100;
    // How long the start's calls wait for its client in the making before they go on without it.
    static constexpr int OpenWaitMs = 3000;
    // What is handed over while our output's connection to its port is made anew (plain messages
    // and paced dumps alike, in the output's order) waits until the graph the process cycle runs
    // on carries that very connection (JackMidiClient::peerSettled: JACK answers a connect before
    // its cycles have it, and what they write meanwhile goes where the port was connected
    // before), this long at most.
    static constexpr int SettleWaitMs = 1000;
    // Plain messages held so at most (more are refused).
    static constexpr int SettlingMost = 256;

    explicit JackTransport(const QString &clientName = QString(), QObject *parent = nullptr,
                           Opening opening = Opening::Now);
    ~JackTransport() override;

    bool hasClient() const override;
    QString clientFailure() const override;
    QStringList sources() override;
    QStringList destinations() override;
    int sourceCount() override;
    int destinationCount() override;
    bool openInputAt(Input which, int index) override;
    bool openOutputAt(int index) override;
    void closeInput(Input which) override;
    void closeOutput() override;
    void awaitInput(Input which, const QString &name) override;
    void awaitOutput(const QString &name) override;
    QString inputName(Input which) const override;
    QString outputName() const override;
    int chosenOutputRow() const override { return chosenRow(Port::Output, m_destinations); }
    int chosenInputRow(Input which) const override { return chosenRow(portOf(which), m_sources); }
    // Handed to the client with its pause at its turn in the output's order (at once unless the
    // output settles), held there until its frame (see the class comment); pacedLeft / pacedFailed
    // follow from the event loop.
    quint64 sendPaced(const QByteArray &message, int pauseMs) override;
    bool withdrawPaced(quint64 number) override;
    // One under way is waited for (its bound at most, on the output's record, read without the
    // event loop): told left only once its last byte was written.
    bool finishPaced(quint64 number, int waitMs) override;
    QString sendFailureCause() const override { return m_sendCause; }
    // The client's (JackMidiClient::lateCycles).
    quint64 lateCycles() const override;
    // Held in the output's order (behind a dump, or while the output's connection settles), or in
    // the output's plain queue for a cycle that has not come.
    bool sendsWaiting() const override;
    // The client's xruns of the server's own cycles begun late, not counted in lateCycles()
    // (JackMidiClient::serverLateCycles).
    quint64 serverLateCycles() const;
    // The client's xruns that count, a client late (JackMidiClient::lateXruns).
    quint64 lateXruns() const;
    // A MIDI reset's: the ports and the client let go, the client closed aside unwaited; a client
    // still in the making is kept for the restart (see the class comment). Nothing is tried until
    // restart().
    void shutdown() override;
    // The quit's (and the destructor's): a client in the making is let go too, and the client is
    // waited for CloseWaitMs at most as it closes.
    void shutdownForQuit() override;
    // A client again: the one in the making if there is one (no second is made), else a new one
    // unless a client let go, or one in the making let go, has not ended yet; waited for
    // CloseWaitMs at most (not again when a call already waited for it). False when there is none
    // yet: the rule above brings it.
    bool restart() override;
    bool isOpening() const override;

    QString clientName() const { return m_clientName; }
    QString lastError() const { return m_error; }
    // The server stopped under the client (read at once, from any thread's view of the client).
    bool serverGone() const { return m_client && m_client->serverGone(); }
    // The client's name on the server (tests).
    QString jackClientName() const;
    // Whether the client's record has our output connected to `port` ("client:port"; tests: read
    // from the record, as the notices left it).
    bool outputConnectedTo(const QString &port) const;
    // Bytes queued on the output that no process cycle has taken yet (tests).
    std::size_t queuedBytes() const;
    // The output's peer as the client's record has it (JackMidiClient::PeerState as a number:
    // 0 none, 1 connected, 2 cut, 3 gone; tests).
    int outputStateForTests() const
    {
        return m_client && m_outPort >= 0 ? static_cast<int>(m_client->peerState(m_outPort)) : 0;
    }
    // Tests: runs on the thread that closes a client let go, before it closes it (a test holds
    // it there, as the JACK library can).
    static inline std::atomic<void (*)()> beforeCloseForTests{nullptr};
    // Tests: the threads making a client that have not ended (a call into the JACK library that
    // does not return keeps its thread).
    static int attemptsInFlight() { return s_attemptThreads.load(); }
    // Tests: the threads closing a client let go that have not ended.
    static int closesInFlight() { return s_closeThreads.load(); }
    // Tests: consulted before each connect of one of our ports; true refuses it, as a busy server
    // can.
    static inline std::atomic<bool (*)()> refuseConnectForTests{nullptr};
    // Tests: the first wait before a failed connect is tried again, in place of LookAgainMs (0:
    // LookAgainMs); the later waits grow from it in the same proportions.
    static inline std::atomic<int> lookAgainFirstMsForTests{0};
    // Tests: the connects of our ports asked for (of the server, or of refuseConnectForTests).
    static inline std::atomic<int> connectRequestsForTests{0};
    // Tests: the looks at the chosen ports (checkConnections) done so far, at a notice of the
    // server or at a look again.
    static inline std::atomic<int> looksForTests{0};
    // Tests: the notices of the graph the client took so far (JackMidiClient::graphChanges).
    quint64 graphNoticesForTests() const { return m_client ? m_client->graphChanges() : 0; }
    // Tests: the look again due after a failed connect (the back-off's next step) is taken now
    // instead of at its time; false when none is due. The wait of the step after it is then
    // lookAgainWaitMs().
    bool lookAgainNowForTests();
    int lookAgainWaitMs() const { return m_lookAgain.isActive() ? m_lookAgain.interval() : 0; }
    // Tests: runs on the thread making a client, before it asks the server (a test holds it there,
    // as a paused server holds the JACK library).
    static inline std::atomic<void (*)()> beforeMakeForTests{nullptr};

protected:
    bool serviceThere() const override { return m_client && !m_client->serverGone(); }
    // The output's order over JACK: refused at once while the output is not ready (outputReady),
    // for a message the output could never carry, or past SettlingMost held while it settles;
    // written into the client's output, whose process cycle keeps each dump's pause and the order
    // itself; all held while the output's connection settles (see SettleWaitMs and the class
    // comment), and through a cut until it is decided.
    bool takes(const QByteArray &message) override;
    bool write(const QByteArray &message, bool free) override;
    bool outputSettled() const override;
    bool pacesItself() const override { return true; }
    bool keepsOrder() const override { return true; }
    OutputQueue::Wire::Outcome handPaced(quint64 number, const QByteArray &message, int pauseMs) override;
    // Something held while the output settles: bounded by SettleWaitMs.
    void holding() override;
    // Decided on the client's record instead (settlePacedOnLoss, failHeldPaced).
    void failPacedHold(const QString &cause) override { (void)cause; }
    // The client's output's count (JackMidiClient::takeUnreached), told by its notice thread.
    Unreached takeUnreached() override;

private:
    // What a client's threads reach the transport through: cut (null) once the transport has let
    // the client go, so a client closed on a thread of its own never touches it again.
    struct Link {
        std::mutex lock;
        JackTransport *self = nullptr;
        // A look is posted to the event loop and has not begun: the notices that come meanwhile
        // post none (the look reads the record as it is then, whatever came before it).
        std::atomic<bool> lookPosted{false};
        // The same for the output's count of what reached no one (outputUnreached).
        std::atomic<bool> unreachedPosted{false};
    };
    struct Made {
        std::unique_ptr<JackMidiClient> client;
        QString error;
        int instrumentPort = -1;
        int outPort = -1;
        bool handedOver = false; // posted to the transport (under the link's lock)
    };
    // How the transport lets its client go: for a MIDI reset (a client in the making kept, the
    // client's close not waited for) or for good (the quit, the destructor).
    enum class Ending { Reset, ForGood };
    // A client in the making on a thread of its own: the start's, a restart's or a retry's.
    struct Attempt {
        std::thread thread;
        std::shared_ptr<Link> link;
        std::shared_ptr<Made> made;
        std::shared_future<void> finished;
        bool start = false;  // the start's or a restart's, which calls wait for (a retry's not)
        bool waited = false; // a call waited its bound for it: none waits again
    };
    // The JACK port a chosen port of ours is connected (or cut) to; the client's record decides
    // its state (JackMidiClient::setPeer / peerState).
    struct Peer {
        std::string full;
    };

    static Made make(const std::string &name, const std::shared_ptr<Link> &link);
    std::shared_ptr<Link> newLink() { auto l = std::make_shared<Link>(); l->self = this; return l; }
    static void cut(const std::shared_ptr<Link> &link);
    // Closes a client let go on a thread of its own, waited for `waitMs` at most; false when it did
    // not close by then (`unclosed` is then set true once it has).
    static bool closeAside(std::unique_ptr<JackMidiClient> client, std::shared_ptr<std::atomic<bool>> &unclosed,
                           int waitMs);
    void startAttempt(bool waitedFor);
    // Takes the attempt's client when it is made within `waitMs` (none when the attempt was
    // waited for before).
    void settleAttempt(int waitMs);
    void attemptMade(const std::shared_ptr<Link> &link);
    void abandonAttempt();
    void adopt(Made made, const std::shared_ptr<Link> &link);
    void finishOpening() const;
    // A client let go has not closed yet, after its wait (the JACK library can stay stuck in one of
    // a stopped server; one of a paused server closes once the server goes on), or a client in the
    // making let go by the quit has not ended (a quit cancelled afterwards): no new client is made
    // until it has, so that no second client stands beside it.
    bool stuck() const
    {
        return (m_unclosed && !m_unclosed->load())
            || (m_abandoned.valid() && m_abandoned.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    }
    // The one rule of new clients (see the class comment): the retry timer runs while there is no
    // client and no shutdown.
    void keepTrying();
    void letGo(Ending ending);
    // The listing of the record's ports of `direction` (sources: Out), made again only when they
    // changed (JackMidiClient::portsVersion) or a client name was seen twinned since: a look while
    // only connections change lists nothing again.
    std::shared_ptr<const Listing> list(JackMidiClient::Direction direction) const;
    // The last listing of each direction, and the client and record's count it was made at.
    struct Listed {
        const JackMidiClient *client = nullptr;
        std::uint64_t version = 0;
        qsizetype twins = -1;
        std::shared_ptr<const Listing> listing;
    };
    mutable std::array<Listed, 2> m_listed;
    int ensurePort(Input which);
    int ourPort(Port p) const;
    Peer &peer(Port p) { return m_peers[static_cast<std::size_t>(p)]; }
    // `full` (empty: none) is the port our port of `p` is for, here and in the client's record.
    void takePeer(Port p, const std::string &full);
    bool connectPort(Port p, const std::string &full);
    // The musician's choice of row `index` of the listing `l`: connected, or, when the connect
    // fails (refused), awaited as a saved port is. True either way.
    bool chooseListed(Port p, const Listing &l, int index);
    // Our port of `p` closed by the editor: only its own connection dropped, what else stays
    // connected kept as listeners (m_listeners).
    void letPortGo(Port p);
    // Our port of `p` connected from outside (a patchbay) taken as the editor's own connection:
    // one to the chosen port (by its name), or, while none is chosen, the first one listed that
    // is no listener kept from a port let go. Any other is a listener: it hears what the editor
    // sends and is never taken. False when there is none to take.
    bool takeOutsideConnection(Port p);
    // The server refused to connect our port of `p` to `full` (m_error names both): said once
    // for each, from the event loop, with what else was refused meanwhile.
    void sayRefused(Port p, const std::string &full);
    // After a look at the chosen ports: a failed connect is looked at again, later at each look
    // that fails again; none failing starts the waits over.
    void lookAgainLater(bool failed);
    // The back-off's look: a failed connect is tried again.
    void lookAgain();
    int firstLookAgainMs() const;
    void received(int port, const QByteArray &message, quint64 generation);
    // Input that arrived on our `port` was lost, for `why` (the client says it once per episode).
    void inputOverflowed(int port, JackMidiClient::Loss why);
    // What kept the message of a failed send or flush back (sendFailureCause), from the client's
    // state as it failed.
    QString notTakenCause(const QByteArray &message) const;
    // Whether a message may go to the output now; false with m_error saying why (a port found cut
    // or gone is taken as such at once).
    bool outputReady(const QByteArray &message);
    // ---- paced dumps ----
    // A dump handed over: its number with the client and the client's link (none while it waits
    // in the output's order).
    struct HeldPaced {
        std::uint64_t id = 0;
        std::shared_ptr<Link> link;
        QElapsedTimer between; // since found between two copies at its give-up bound (the output's wait)
    };
    // The client's notice that its dump `id` on `port` left (`left`), or that every copy of it met
    // a late cycle (not sent: the JACK server ran late).
    void pacedLeftNotice(const std::shared_ptr<Link> &link, int port, std::uint64_t id, bool left = true);
    // The give-up bound of dump `number` is over.
    void giveUpPaced(quint64 number);
    // Decides dump `number` (it left, or failed for `cause`), told from the event loop as every
    // transport tells it (MidiTransport::tellPaced).
    void decidePaced(quint64 number, bool left, const QString &cause);
    // What a dump held while the output is cut, gone, closed or the server stopped fails with;
    // empty while the output is connected.
    QString pacedLossCause() const;
    // Why nothing is sent while there is no client: the server stopped under the one there was, or,
    // none ever made since the start or a reset, what the client's failure says ("no JACK server is
    // running").
    QString noClientCause() const;
    // The dumps held that have not begun to leave are withdrawn and fail for `cause`; with
    // `clientGoing`, those under way are decided too (the client that carries them closes): left
    // when the output recorded their last byte written, whether its notice came yet or not, else
    // failed for `cause`. The plain messages the output's order held go with them, said.
    void failHeldPaced(const QString &cause, bool clientGoing = false);
    // After a look at the output: what is held for it (dumps, and plain messages in its order)
    // fails when it is cut, gone or the server stopped; a cut a moment ago is waited for its
    // CutSayMs (a port connected again meanwhile takes what was held, in order).
    void settlePacedOnLoss();
    // The client's notices, on the main thread: the chosen ports' states brought up to date from
    // the client's record (JackMidiClient::peerState, the one place they are decided), the held
    // dumps of a port lost told failed.
    void checkConnections();
    // SettleWaitMs passed with something held while the output settled: the cycles never showed
    // the connection, and the record's word alone counts for this port from now on.
    void settleBoundPassed();
    void tryAgain();
    // Lets the client go (closeAside, `waitMs` at most); false when it did not close in time.
    bool dropClient(int waitMs);

    QString m_clientName;
    std::unique_ptr<JackMidiClient> m_client;
    std::shared_ptr<Link> m_link; // the adopted client's
    int m_instrumentPort = -1;
    int m_outPort = -1;
    int m_keyboardPort = -1;
    std::array<Peer, 3> m_peers;
    Listing m_sources;
    Listing m_destinations;
    QString m_error;
    QString m_sendCause; // see sendFailureCause
    std::map<quint64, HeldPaced> m_held; // paced dumps handed to the client, not decided yet, by number
    QString m_createError;
    bool m_createFailed = false;
    // The server stopped under our client, none made since.
    bool m_serverStopped = false;
    // Bumped when one of our ports is closed or connected anew; read by the client's notice
    // thread as a message arrives, so that what was queued from before is dropped.
    std::array<std::atomic<quint64>, JackMidiClient::kMaxPorts> m_generation{};
    std::unique_ptr<Attempt> m_attempt;
    bool m_openedDue = false;
    // Shut down (MIDI reset, quit): no client is made until restart().
    bool m_shutDown = false;
    // While there is no client and no shutdown: a new client is tried now and then.
    QTimer m_retry;
    // A saved port whose connect failed: looked for again, m_lookAgainMs later.
    QTimer m_lookAgain;
    int m_lookAgainMs = LookAgainMs;
    // Per chosen port, what the server last refused to connect it to (said once).
    std::array<std::string, 3> m_refusalSaid;
    // Per chosen port, the port its last connect failed to, while that one stays listed: tried
    // again at the next look only (m_lookingAgain), or at once when it is registered anew (told
    // registered since: m_failedRegistrations, its count of registrations then).
    std::array<std::string, 3> m_failedTo;
    std::array<std::uint64_t, 3> m_failedRegistrations{};
    bool m_lookingAgain = false; // a look again of the back-off is under way
    // Bounds the wait of what is held while the output settles (see SettleWaitMs).
    QTimer m_settleBound;
    // The bound passed for the output's present peer: what follows goes at once.
    bool m_settleGaveUp = false;
    QElapsedTimer m_outputCut;    // since the output was taken as cut (CutSayMs)
    bool m_settleDue = false;     // a look is due to tell the dumps held for a port cut a moment ago
    // Refused since the last notice of them: which port, to what, in the words said on stderr.
    struct Refusal {
        Port port;
        std::string full;
        QString words;
        std::uint64_t registrations; // of `full`, as it was refused
    };
    std::vector<Refusal> m_refusals;
    // Per chosen port, the connections that stayed when the editor let the port go (listeners:
    // never taken while none is chosen).
    std::array<std::vector<std::string>, 3> m_listeners;
    // Ends once the client in the making the quit let go has ended (see stuck()).
    std::shared_future<void> m_abandoned;
    // Set once a close that did not end in time has ended (see stuck()).
    std::shared_ptr<std::atomic<bool>> m_unclosed;
    // The client that has not closed is one of a stopped server (kStuck said), not a reset's.
    bool m_stuckForGood = false;
    static inline std::atomic<int> s_attemptThreads{0};
    static inline std::atomic<int> s_closeThreads{0};
};
