#pragma once
// The record of the JACK graph a client of ours keeps (JackMidiClient): the MIDI ports there, by
// name, in the order they came; which ports each of ours is connected to; the state of the port
// each of ours is for (its peer); and what the output gates are told. It makes no call on the
// JACK library: the client reads what a notice needs on that very notice (a registered port's
// name and flags) and hands it in, so a table of notice orders can drive it without a server.
//
// JACK tells a port by its id, and hands the id of a port that went to the next port at once: a
// notice may be handled after the id it names was freed and taken again. So each port is kept
// under its id as well as its name, and
// - a registration is the port its notice read (the caller reads its name and flags as the notice
//   is handled: the port at that id then, whatever came and went before); an id registered again
//   before its unregistration was handled is taken as the old port gone;
// - an unregistration takes the name the record holds for that id, never the name some later
//   port has at it (nothing of a port of that name at another id goes with it);
// - a rename follows the port by its id;
// - a connection names both ends by the record's ids.
// Each notice leaves the record as the server had it once the notices before were handled, so
// after any churn, once the last notice is handled, the record is the server's MIDI ports and
// their connections with ours, exactly. Ports of other types are not kept.
//
// How many times a name registered is counted only for the names that matter (ports there, ours,
// the peers' names): a port of the peer's name that went and came is another port (Gone). Nothing
// grows with the names a busy server has seen.
//
// Our own requests: a connection our connect or disconnect made or cut counts as the answer says
// from then on: a notice of the state before it (still on its way) is not taken against it until
// the notice of our own change has come.
//
// The peer's state (Connected, Cut, Gone) is decided here, in one place, for the owner, for the
// paced dumps' gate (`Gate`, told under the record's lock at every change) and for the quit.
//
// Every member may be called from any thread: the record has its own lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class JackGraphRecord
{
public:
    // Ports of ours at most (JackMidiClient::kMaxPorts).
    static constexpr int kOurs = 4;
    using PortId = std::uint32_t;
    // Gone: not there, or not the one taken (a port of its name went and came since setPeer);
    // Cut: there, but not connected to ours. None: no peer set.
    enum class PeerState : std::uint8_t { None, Connected, Cut, Gone };
    // Told under the record's lock, for each output of ours whose peer was set once, at every change:
    // the peer (its name and state), and how many connections the record counts on that output.
    using Gate = std::function<void(int port, const std::string &peer, PeerState state, int connections)>;

    // `ownPrefix`: "<our client's name>:", which begins our ports' names.
    explicit JackGraphRecord(std::string ownPrefix = {}, Gate gate = {});

    // ---- the server's notices ----
    // The port `id` registered: `name` and its flags as read on this notice (empty: gone already).
    void registered(PortId id, const std::string &name, bool midi, bool source);
    // The port `id` unregistered: the port the record holds at that id went.
    void unregistered(PortId id);
    // The port `id` was renamed (the port under its old name went, one under the new name came,
    // its connections kept).
    void renamed(PortId id, const std::string &oldName, const std::string &newName);
    // The ports `a` and `b` were connected (or disconnected). Which of our ports the connection
    // concerns, as a mask of bits 1 << port (a port registered but not taken yet: none).
    unsigned connection(PortId a, PortId b, bool connected);

    // ---- what was there as the client opened ----
    struct Found {
        PortId id;
        std::string name;
        bool source;
    };
    // The first look's finding (MIDI ports only). What the notices told meanwhile is newer.
    void firstLook(const std::vector<Found> &found);

    // ---- our own ports ----
    // Our port `port` (`id`, `name`, an output or not) is taken: the connections told of it before
    // (a patchbay may connect it as soon as the server has it) are its own now. True when there
    // were some.
    bool takeOurs(int port, PortId id, const std::string &name, bool output);

    // ---- our own requests ----
    // How many connections (`connect`) or disconnections of our `port` and `theirs` were told so far.
    std::uint64_t toldOf(int port, const std::string &theirs, bool connect) const;
    // Our own connect (`connect`) or disconnect of `port` and `theirs` answered `result` (0, or
    // EEXIST, or another error), `toldBefore` (toldOf) counted just before it was asked. True when
    // the answer leaves it unsure (a disconnect refused, or of a connection cut meanwhile): the
    // owner looks at the graph once the answer is told (lookedAfterDisconnect).
    bool ownRequestAnswered(int port, const std::string &theirs, bool connect, int result, std::uint64_t toldBefore);
    // What that look found: whether `port` is connected to `theirs`.
    void lookedAfterDisconnect(int port, const std::string &theirs, std::uint64_t toldBefore, bool connected);

    // ---- what the owner reads ----
    // The MIDI ports that send (`sources`) or take, "client:port", in the order they came.
    std::vector<std::string> ports(bool sources) const;
    bool portExists(const std::string &name) const;
    // How many times a port `name` registered (counted for the names that matter, see above).
    std::uint64_t registrations(const std::string &name) const;
    bool connectedTo(int port, const std::string &theirs) const;
    // The ports there our `port` is connected to, in the order they came.
    std::vector<std::string> connections(int port) const;
    int connectionCount(int port) const;
    // Bumped whenever the MIDI ports there (their names or order) change: a listing made at one
    // count holds while it stays.
    std::uint64_t portsVersion() const;

    // ---- the peers ----
    // `theirs` empty: none. An output's gate follows the record once a peer was first set.
    void setPeer(int port, const std::string &theirs);
    PeerState peerState(int port) const;
    // The peer's name (empty: none).
    std::string peer(int port) const;

    // ---- the server stopped: every peer is gone (takes no lock: the JACK library's shutdown hook) ----
    void serverGone() { m_gone.store(true, std::memory_order_release); }

    // ---- its size (a bench, a test): what it keeps ----
    struct Size {
        std::size_t ports = 0;         // MIDI ports
        std::size_t ids = 0;           // ids held
        std::size_t registrations = 0; // names counted
        std::size_t links = 0;         // connections of ours, and their tellings, kept
    };
    Size size() const;

private:
    // A connection of one of our ports: as the server told it, or as our own request made it (its
    // notice on the way: the notices of the state before it are not taken against it).
    enum class Link : std::uint8_t { Connected, Connecting, Disconnecting };
    static bool carries(Link l) { return l != Link::Disconnecting; }
    struct Told {
        std::uint64_t connects = 0;
        std::uint64_t disconnects = 0;
    };
    struct Known {
        PortId id = 0;
        bool source = false;
        std::uint64_t order = 0;
    };
    struct Ours {
        std::string name;
        bool output = false;
        bool taken = false;
        bool watched = false; // a peer was set once: the gate follows the record
        std::string peer;
        std::uint64_t peerRegistrations = 0; // of its name, when it was set
        std::map<std::string, Link> links;   // by the other's name
        std::map<std::string, Told> told;    // what the server told of each
    };
    // Connections told of a port of ours registered but not yet taken, by our port's name.
    struct Early {
        std::map<std::string, Link> links;
        std::map<std::string, Told> told;
    };

    // The name at `id` goes (its port left, or the id was taken again), with what was told of it.
    void dropLocked(PortId id);
    // Whatever names `name` in our ports' connections goes (a port of that name came or went).
    void forgetLinksLocked(const std::string &name);
    void addLocked(PortId id, const std::string &name, bool source);
    // The count of `name` goes unless the name matters (there, ours, a peer).
    void pruneCountLocked(const std::string &name);
    // The name the connection's end `id` has: the record's, or "#id" when it holds none.
    std::string nameOfLocked(PortId id) const;
    // The port of ours named `name`, or -1.
    int oursLocked(const std::string &name) const;
    PeerState peerStateLocked(int port) const;
    void publishLocked();
    static void takeTold(std::map<std::string, Link> &links, std::map<std::string, Told> &told,
                         const std::string &other, bool connected);

    mutable std::mutex m_lock;
    std::string m_ownPrefix;
    Gate m_gate;
    std::map<std::string, Known> m_ports;               // the MIDI ports there, by name
    std::unordered_map<PortId, std::string> m_names;    // their names by id
    std::map<std::uint64_t, std::string> m_byOrder[2];  // [source]: by the order they came
    std::unordered_map<std::string, std::uint64_t> m_registered; // registrations, for names that matter
    Ours m_ours[kOurs];
    std::map<std::string, Early> m_early;
    std::uint64_t m_order = 0;
    std::uint64_t m_version = 0;
    std::atomic<bool> m_gone{false};
    // While the first look runs: the names and ids the server told of meanwhile (newer).
    bool m_looking = true;
    std::set<std::string> m_toldWhileLooking;
    std::set<PortId> m_idsWhileLooking;
};
