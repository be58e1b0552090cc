#pragma once
// The record of the JACK graph a client of ours keeps (JackMidiClient): the MIDI ports there, by
// name, in the order they came; which ports each of ours is connected to; the state of the port
// each of ours is for (its peer); and what the output gates are told. It makes no call on the
// JACK library: the client reads what a notice needs on that very notice (a registered port's
// name and flags, a renamed port's new name) and hands it in, so a table of notice orders, or a
// model of the server's notices, can drive it without a server.
//
// JACK tells a port by its id, and hands the id of a port that went to the next port at once: a
// notice may be handled after the id it names was freed and taken again, and what is read on it
// then is that id's port now (a freed id reads as its last port's name, no MIDI port). So each
// port is kept under its id, and
// - a registration is the port its notice read, at that id (whatever the record held there went);
//   a name read there that the record holds at another id is this port's now: the other keeps
//   its id, unlisted, until its own notice (its rename or its unregistration, on its way) tells
//   what became of it, and is listed again if the name is let go first;
// - an unregistration takes the port the record holds at that id, whatever its name;
// - a rename follows the port by its id (the new name as read on the notice);
// - a connection names both ends by their ids, ours included (another client may rename ours),
//   and stays with the ids: a port renamed keeps its connections, a port gone or an id taken
//   again takes them with it.
// Each notice leaves each id as the server had it once the notices before were handled, so after
// any churn, once the last notice is handled, the record is the server's MIDI ports and their
// connections with ours, exactly. Ports of other types are not kept.
//
// How many times a name registered is counted only for the names that matter (ports there, ours,
// the peers' names). Nothing grows with the names a busy server has seen.
//
// The peer is the very port taken (each port the record holds is one registration of it, kept
// across its renames): a port of the peer's name that went and came is another port (Gone). Taken
// after our own connect, it is the port that connect reached: JACK connects by name, so the connect
// may reach a port that replaced the one the record held (at the same id, or another) before the
// record was told of the change. The client looks the name up right after the answer (once the
// answer is told: a question about the graph can wait for a change pending) and hands in the id
// found (`reachedFound`); the registration there is the one the notice of our port's connection
// with that id names (told since the question, or still on its way). Until then, or without that
// id, a connection told with a port of the name stands for it. What stays open: a port at that id
// replaced between the answer and the look-up (the look-up then finds the newcomer), and, the id
// being all JACK tells of a port, a port replaced at the very same id while the notices lag
// behind, a patchbay's connection told of either one.
//
// Our own requests: a connection our connect or disconnect made or cut counts as the answer says
// from then on, ahead of its notice: a notice of the state before it (still on its way) is not
// taken against it until the notice of our own change has come. What the server told of the two
// ports since the request was asked is watched until its answer is taken: an answer that comes
// after its own notice (or after the port it named went, was renamed or another took its name)
// adds nothing, the notices having told it already. A word of ours still ahead of its notice goes
// when the port's id is told of anew (renamed, gone, taken again): our change, told before any
// later one, was not made on it.
//
// The record can be read again from the server (readAgain: once notices have been quiet, off the
// notices' and the process thread), which it then takes as it is: what drifted comes right, the
// peer's state too (a port of the peer's name that the read finds connected to ours is the peer).
// JACK lists the ports of a client that is not active (not yet, or deactivated) though it tells
// them registered only as the client activates, and gone as it deactivates, and refuses to connect
// them: a port the read finds at an id whose port was told gone (no registration told since) is
// not taken, and one the notices never told of is kept as not announced (`announced`), so that a
// connect it refuses is not taken for the server's refusal.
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
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class JackGraphRecord
{
public:
    // Ports of ours at most (JackMidiClient::kMaxPorts).
    static constexpr int kOurs = 4;
    using PortId = std::uint32_t;
    // Gone: not there, or not the one taken (a port of its name went and came since it was taken);
    // Cut: there, but not connected to ours. None: no peer set.
    enum class PeerState : std::uint8_t { None, Connected, Cut, Gone };
    // Told under the record's lock, for each output of ours whose peer was set once, at every change:
    // the peer (its name and state), and how many connections the record counts on that output.
    using Gate = std::function<void(int port, const std::string &peer, PeerState state, int connections)>;

    // `ownPrefix`: "<our client's name>:", which begins our ports' names.
    explicit JackGraphRecord(std::string ownPrefix = {}, Gate gate = {});

    // ---- the server's notices ----
    // The port `id` registered: `name` and its flags as read on this notice (empty: nothing there).
    void registered(PortId id, const std::string &name, bool midi, bool source);
    // The port `id` unregistered: the port the record holds at that id went.
    void unregistered(PortId id);
    // The port `id` was renamed from `oldName`; `newName` as read at that id on this notice. Its
    // connections stay.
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

    // ---- the graph read again ----
    // The server's notices taken so far (a count).
    std::uint64_t notices() const;
    // What the server has, read again once its notices were quiet: its MIDI ports, and for each of
    // our ports taken (by number) the names of the ports it is connected to. The record becomes
    // that (a port whose id or name changed unseen is another port now), unless a notice was taken
    // since `noticesBefore` (read before the server was asked: the record may be newer than what
    // was read) or the first look runs. True when the record changed.
    bool readAgain(const std::vector<Found> &found, const std::vector<std::pair<int, std::vector<std::string>>> &connections,
                   std::uint64_t noticesBefore);
    // The id the record holds the port `name` at (listed under that name), if any.
    std::optional<PortId> idOf(const std::string &name) const;

    // ---- our own ports ----
    // Our port `port` (`id`, `name`, an output or not) is taken: the connections told of it before
    // (a patchbay may connect it as soon as the server has it) are its own now. True when there
    // were some.
    bool takeOurs(int port, PortId id, const std::string &name, bool output);
    // Our port's name as the server last told it (another client may rename it).
    std::string ourName(int port) const;

    // ---- our own requests ----
    // Our own connect (`connect`) or disconnect of `port` and `theirs` is about to be asked: what
    // the server tells of the two from now on is watched. The request's number, for what follows.
    std::uint64_t ownRequestAsked(int port, const std::string &theirs, bool connect);
    // The request `asked` was answered `result` (0, or EEXIST, or another error). True when the
    // answer leaves it unsure (a disconnect refused, or of a connection cut meanwhile): the owner
    // looks whether our port is connected to the port at `*lookAt` now and tells
    // lookedAfterDisconnect, which ends the watch; otherwise it ends here.
    bool ownRequestAnswered(std::uint64_t asked, int result, PortId *lookAt = nullptr);
    // The connect `asked`, answered made or there already, found its name at the port `at` (by its
    // id; none: not there any more) as the client looked right after the answer: the port it
    // reached, for the peer taken with that answer (before this or after).
    void reachedFound(std::uint64_t asked, std::optional<PortId> at);
    // What that look found.
    void lookedAfterDisconnect(std::uint64_t asked, bool connected);

    // ---- what the owner reads ----
    // The MIDI ports that send (`sources`) or take, "client:port", in the order they came.
    std::vector<std::string> ports(bool sources) const;
    bool portExists(const std::string &name) const;
    // Whether the port `name` is there as the server told it (registered, or there at the first
    // look), not only as a read of the graph found it (a client not active yet: JACK refuses to
    // connect its ports as it refuses a connect it does not allow).
    bool announced(const std::string &name) const;
    // Which registration of a port `name` is there: a number that changes with every registration
    // of that name (0 for a name not counted, see above). The numbers are drawn from one serial,
    // so a port that went (its name no longer counted) and came back never shows the number it
    // had before it went.
    std::uint64_t registrations(const std::string &name) const;
    bool connectedTo(int port, const std::string &theirs) const;
    // The ports there our `port` is connected to, in the order they came.
    std::vector<std::string> connections(int port) const;
    int connectionCount(int port) const;
    // Bumped whenever the MIDI ports there (their names or order) change: a listing made at one
    // count holds while it stays.
    std::uint64_t portsVersion() const;

    // ---- the peers ----
    // `theirs` empty: none. An output's gate follows the record once a peer was first set. The port
    // taken: the one our last connect of `port` to `theirs`, answered made or there already,
    // reached (as the notice of that connection names it, should it still be on its way; at the id
    // the client's look-up found, should that come before or after this), else the one listed
    // under `theirs` now.
    void setPeer(int port, const std::string &theirs);
    PeerState peerState(int port) const;
    // The peer's name (empty: none).
    std::string peer(int port) const;

    // ---- the server stopped: every peer is gone (takes no lock: the JACK library's shutdown hook) ----
    void serverGone() { m_gone.store(true, std::memory_order_release); }

    // ---- its size (a bench, a test): what it keeps ----
    struct Size {
        std::size_t ports = 0;         // MIDI ports listed
        std::size_t ids = 0;           // ids held (listed or not)
        std::size_t registrations = 0; // names counted
        std::size_t links = 0;         // connections of ours kept, and requests watched
    };
    Size size() const;

private:
    // A connection of one of our ports with the port at an id: as the server told it, and our own
    // request's word on it while that is ahead of its notice.
    enum class Own : std::uint8_t { None, Connecting, Disconnecting };
    struct Link {
        bool told = false;
        Own own = Own::None;
    };
    static bool carries(const Link &l) { return l.own == Own::Connecting || (l.own == Own::None && l.told); }
    // The port a connect of ours reached, as the notices of our port's connections tell it: known
    // (its id, and which registration there: 0, none the record holds), or not yet (its
    // connection's notice on the way: meanwhile the port listed under its name stands for it). Open:
    // the next connection told with a port of its name (or at an id the record holds no port at)
    // is the one; `atId`: the next connection told with the port at `id` (the id the client found
    // the name at after the answer), whatever its name in the record.
    struct Reach {
        bool known = false;
        PortId id = 0;
        std::uint64_t born = 0;
        bool open = true;
        // The port the record listed under its name as the connect was asked: renamed since, it is
        // still the one.
        std::uint64_t heldBorn = 0;
        bool atId = false;
        bool named = true;    // known: told under the name looked for (else the port it is held for)
        bool anyName = false; // whatever name the record has for the port at `id` (the answer weighs it)
        // Known from a connection told under another name, the port still there: the one if its
        // rename to the name comes, else (the port goes) the next one told at `id` is.
        bool provisional = false;
    };
    using Links = std::unordered_map<PortId, Link>; // by the other end's id
    struct Slot {
        std::string name;
        bool source = false;
        std::uint64_t order = 0;
        std::uint64_t born = 0; // which registration of a port at this id (kept across renames)
        bool announced = true;  // told (a notice, the first look), not only found by a read
        bool listed = false; // under its name (else another took the name: see the class comment)
    };
    struct Ours {
        PortId id = 0;
        std::string name; // as taken (the slot at `id` has it as the server last told it)
        bool output = false;
        bool taken = false;
        bool watched = false; // a peer was set once: the gate follows the record
        std::string peer;
        Reach peerPort; // the port taken as the peer
        Links links;
        // Our last connect of this port answered made (or there already), not yet taken as the
        // peer: the name it named and the port it reached.
        std::optional<std::string> reachedName;
        Reach reached;
        std::uint64_t reachedFrom = 0; // the connect `reached` comes from
        std::uint64_t peerFrom = 0;    // the connect `peerPort` was taken from (0: none)
        // That connect's look-up still to come: what our port's connections told with each id since
        // it was asked (its name, and the port the record listed under it then).
        std::uint64_t lookUp = 0;
        std::unordered_map<PortId, Reach> toldAt;
        std::string lookUpName;
        std::uint64_t lookUpHeldBorn = 0;
        int lookUpResult = 0;
    };
    // An own request asked and not yet taken: what was told since of the ports it names.
    struct Watch {
        int port = 0;
        std::string theirs;
        bool connect = true;
        std::optional<PortId> holder; // the id listed under `theirs` as it was asked
        bool toldConnect = false;     // a connection of the two told since
        bool toldDisconnect = false;  // a disconnection of the two told since
        bool changed = false;         // the port of that name went, was renamed, or another took the name
        // A connect: the port it reached, as the connections of the two told since say; and as the
        // connections of our port with each id told since say (for the id the look-up finds).
        Reach reached;
        std::unordered_map<PortId, Reach> toldAt;
        std::optional<PortId> lookAt; // answered unsure: the port looked at
    };

    // The port at `id` goes (its port left, or the id was taken again), with its connections.
    void dropLocked(PortId id);
    // A provisional reach of the port at `id` (of registration `born`): confirmed by its rename to
    // the reach's name (`renamedTo`), else dropped as it goes.
    void settleProvisionalLocked(PortId id, std::uint64_t born, const std::string *renamedTo);
    // The port at `id` is named `name` now (a new one there, or renamed): listed under it, last.
    void placeLocked(PortId id, const std::string &name, bool source);
    void listLocked(PortId id);
    void unlistLocked(PortId id);
    // What ours (taken or not) were told of the port at `id` goes; with `wordsOnly`, our own
    // words ahead of their notices only.
    void forgetLinksLocked(PortId id, bool wordsOnly);
    // The requests watched that name `name` or the port at `id` see it change.
    void touchLocked(const std::string &name, std::optional<PortId> id);
    // The count of `name` goes unless the name matters (there, ours, a peer).
    void pruneCountLocked(const std::string &name);
    std::optional<PortId> listedLocked(const std::string &name) const;
    // Our port taken at `id`, or -1.
    int oursLocked(PortId id) const;
    bool oursNamedLocked(const std::string &name) const;
    PeerState peerStateLocked(int port) const;
    // A connection of one of ours with the port at `other` (`named`: the port the record holds
    // there, if any) told: the port `r` is for, named `name`, found there? `reopen`: a cut of the
    // one found leaves the next one told to be the one.
    static void reachTold(Reach &r, PortId other, const Slot *named, const std::string &name, bool connected,
                          bool reopen);
    // The same for each id (`toldAt`), whatever the name the record has there; `wasConnected`: the
    // record had our port connected to `other` before this notice.
    static void reachToldAt(std::unordered_map<PortId, Reach> &toldAt, PortId other, const Slot *named,
                            const std::string &name, std::uint64_t heldBorn, bool connected, bool wasConnected);
    int carriedLocked(const Links &links) const;
    void publishLocked();
    static void takeTold(Links &links, PortId other, bool connected);

    mutable std::mutex m_lock;
    std::string m_ownPrefix;
    Gate m_gate;
    std::unordered_map<PortId, Slot> m_slots;              // the MIDI ports held, by id
    std::unordered_map<std::string, PortId> m_listed;      // the id listed under each name
    std::multimap<std::string, PortId> m_unlisted;         // ids whose name another took
    std::map<std::uint64_t, PortId> m_byOrder[2];          // [source]: the listed, by the order they came
    std::unordered_map<std::string, std::uint64_t> m_registered; // latest registration, for names that matter
    std::uint64_t m_registrationSerial = 0;
    Ours m_ours[kOurs];
    std::unordered_map<PortId, Links> m_early; // told of a port of ours not yet taken, by its id
    std::map<std::uint64_t, Watch> m_watches;  // our own requests under way, by number
    // Ids whose port was told gone, no registration told there since: what a read finds there is a
    // client's port that is not active (JACK lists it, and tells it registered as it activates).
    // JACK hands freed ids out again, so this stays within its port table; each read keeps only
    // those it still finds.
    std::unordered_set<PortId> m_toldGone;
    std::uint64_t m_asked = 0;
    std::uint64_t m_order = 0;
    std::uint64_t m_born = 0;
    std::uint64_t m_version = 0;
    std::uint64_t m_notices = 0;
    std::atomic<bool> m_gone{false};
    // While the first look runs: the names and ids the server told of meanwhile (newer).
    bool m_looking = true;
    std::set<std::string> m_toldWhileLooking;
    std::set<PortId> m_idsWhileLooking;
};
