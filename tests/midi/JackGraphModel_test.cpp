// The record of the JACK graph against a model of the JACK server's notices, in seeded random
// orders. The model keeps the rules the server follows (JACK2, as a client sees them):
// - every change is told to every client, and a client handles its notices one at a time, in the
//   order they were sent, while the server goes on changing;
// - a registration tells the port's id only: the handler reads the name, type and direction at
//   that id as it handles it (another port's, when the id was freed and taken again; a freed id
//   keeps its last name and reads as no MIDI port);
// - a freed id is handed to the next port at once (the lowest free one);
// - a rename tells the id and the old name; the new name is read at that id as it is handled;
// - any client may rename any port, ours too;
// - a port that goes has its connections cut, each told, before its unregistration;
// - our own connect or disconnect is asked on a thread of our own: what the record knew as it
//   asked, the server's answer, and the notice of the change it made race each other, and a
//   disconnect answered "not connected" is looked at on the server afterwards;
// - JACK connects by name: a connect of ours may reach a port that replaced the one the record
//   holds under that name (gone, and another of its name come, at the same id or another), the
//   record not told of it yet; the request thread looks the name up as the answer comes and hands
//   in the id it is at (nothing more: JACK tells a port by its id alone) once the answer is told,
//   before or after the owner takes the peer.
// As the editor does, a port our connect answered made (or there already) is taken as the peer of
// our port once the answer is told, and one our disconnect let go is no peer any more.
// After the last notice and answer, the record must be the server's MIDI ports and the
// connections of ours, whatever the order, and the peer's state Connected exactly when a port of
// its name is connected to ours (the port a connect of ours reached, or a patchbay's in its place),
// after the last notice and after the graph is read again once the notices are quiet. A peer not
// connected must be told Cut (the very port taken is there) or Gone right, wherever the id our
// connect reached tells which port it was; where another port of the peer's name held that id
// while the notices lagged, the id cannot always tell, and how often the record is wrong there is
// printed.
#include "midi/JackGraphRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace graphmodel {

using PortId = JackGraphRecord::PortId;

// Our client "ed": its output (id 1) and input (id 2), each with a second name another client may
// rename it to; the other clients' port names, few, so that names and ids come back often.
constexpr int kOurOut = 0;
constexpr int kOurIn = 1;
const char *const kOurNames[2][2] = {{"ed:out", "ed:out2"}, {"ed:in", "ed:in2"}};
const std::vector<std::string> kClients = {"c:", "u:"};
const std::vector<std::string> kShortNames = {"a", "b", "z"};

struct Slot {
    bool inUse = false;
    std::string name;
    bool midi = false;
    bool source = false;
    std::uint64_t serial = 0; // which registration: a port gone and come again is another
};

// How the editor's connects pick the port's name: mostly names the record lists (as the window
// chooses from), now and then any name; and whether ports the connects name are replaced under
// them (gone, and another of the name come) while they are asked.
struct Mix {
    int anyNamePercent = 10;
    int replacePercent = 0;
};

const char *stateName(JackGraphRecord::PeerState s)
{
    switch (s) {
    case JackGraphRecord::PeerState::None:
        return "none";
    case JackGraphRecord::PeerState::Connected:
        return "connected";
    case JackGraphRecord::PeerState::Cut:
        return "cut";
    case JackGraphRecord::PeerState::Gone:
        return "gone";
    }
    return "?";
}

struct Notice {
    enum Kind { Reg, Unreg, Rename, Connection } kind = Reg;
    PortId id = 0;    // Connection: the sending end
    PortId other = 0; // Connection: the taking end
    bool connected = false;
    std::string oldName = {}; // Rename
    std::uint64_t serial = 0; // Reg: the registration it tells of (the model's own, never handed in)
};

// One run: the server, the notices on their way to our client, our own request under way, and
// the record they feed; every step written down, so that a run that differs can be read.
class Order
{
public:
    explicit Order(std::uint32_t seed, Mix mix = {})
        : m_rng(seed)
        , m_mix(mix)
    {
        m_record.firstLook({});
        const PortId out = registerPort(kOurNames[kOurOut][0], true, true);
        const PortId in = registerPort(kOurNames[kOurIn][0], true, false);
        m_ours[kOurOut] = out;
        m_ours[kOurIn] = in;
        while (!m_notices.empty())
            handleNotice();
        m_record.takeOurs(kOurOut, out, kOurNames[kOurOut][0], true);
        m_record.takeOurs(kOurIn, in, kOurNames[kOurIn][0], false);
        m_trace.str({});
    }

    // `changes` changes of the server, among the handling of the notices and our own requests; then
    // whatever is on its way is handled. The differences of the record from the server (empty: none).
    std::string play(int changes)
    {
        enum Next { Change, Handle, Advance, Start };
        int left = changes;
        while (left > 0 || !m_notices.empty() || m_request) {
            std::vector<std::pair<Next, int>> choices; // and their weights
            if (left > 0)
                choices.push_back({Change, 30});
            if (!m_notices.empty())
                choices.push_back({Handle, 40});
            if (m_request)
                choices.push_back({Advance, 20});
            else if (left > 0)
                choices.push_back({Start, 8});
            int total = 0;
            for (const auto &c : choices)
                total += c.second;
            int pick = pickBelow(total);
            Next next = choices.front().first;
            for (const auto &[what, weight] : choices) {
                if (pick < weight) {
                    next = what;
                    break;
                }
                pick -= weight;
            }
            switch (next) {
            case Change:
                change();
                --left;
                break;
            case Handle:
                handleNotice();
                break;
            case Advance:
                advanceRequest();
                break;
            case Start:
                startRequest();
                break;
            }
        }
        return differences() + peerDifferences(false, true);
    }

    // The graph read again once the notices were quiet (as the client's request thread reads it:
    // the MIDI ports there, and what ours are connected to): the record's differences then.
    std::string readAgain()
    {
        std::vector<JackGraphRecord::Found> found;
        for (const auto &[id, s] : m_slots) {
            if (s.inUse && s.midi)
                found.push_back({id, s.name, s.source});
        }
        std::vector<std::pair<int, std::vector<std::string>>> read;
        for (const int port : {kOurOut, kOurIn}) {
            std::vector<std::string> names;
            for (const auto &[from, to] : m_connections) {
                if (from == m_ours[port] || to == m_ours[port])
                    names.push_back(m_slots.at(from == m_ours[port] ? to : from).name);
            }
            read.emplace_back(port, names);
        }
        m_trace << "the graph read again\n";
        m_record.readAgain(found, read, m_record.notices());
        return differences() + peerDifferences(true, true);
    }

    // Where the record tells a peer that is not connected Gone and the server has it Cut, or the
    // other way round (after the last notice); `whereTheIdTells`: only for a peer no other port of
    // its name held the id of (see below).
    std::string cutOrGoneApart(bool whereTheIdTells = false) const
    {
        return peerDifferences(false, false, whereTheIdTells);
    }

    std::string trace() const { return m_trace.str(); }

    // Whether the peer of a port of ours was taken after our connect, and another port that had its
    // name held the very id that connect reached, there as the record was last told of that id
    // before the connect was asked, or come there after. JACK tells a port by its id alone: the
    // notices and the answer's look-up can then be the same whether our connect reached the one or
    // the other (the one connected, cut, gone, the other come at its id and connected by a
    // patchbay, before our connect or after it).
    bool anotherHeldTheReachedId(int port) const
    {
        const Peer &p = m_peers[port];
        return p.at && std::any_of(m_registrations.begin(), m_registrations.end(), [&](const Registration &r) {
                   return r.id == *p.at && r.serial != p.serial && r.serial >= p.toldAsked && r.names.count(p.name) != 0;
               });
    }
    bool anotherHeldAReachedId() const { return anotherHeldTheReachedId(kOurOut) || anotherHeldTheReachedId(kOurIn); }

private:
    // ---- the server ----
    int pickBelow(int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }
    bool chance(int percent) { return pickBelow(100) < percent; }

    std::optional<PortId> byName(const std::string &name) const
    {
        for (const auto &[id, s] : m_slots) {
            if (s.inUse && s.name == name)
                return id;
        }
        return std::nullopt;
    }
    bool connected(PortId a, PortId b) const { return m_connections.count({a, b}) != 0; }

    PortId registerPort(const std::string &name, bool midi, bool source)
    {
        PortId id = 1;
        while (m_slots.count(id) != 0 && m_slots[id].inUse)
            ++id;
        m_slots[id] = Slot{true, name, midi, source, ++m_serial};
        m_registrations.push_back({m_serial, id, {name}});
        send({Notice::Reg, id, 0, false, {}, m_serial});
        m_trace << "server: " << name << (midi ? "" : " (audio)") << (source ? " sends" : " takes") << " at " << id
                << " (#" << m_serial << ")\n";
        return id;
    }
    void connect(PortId from, PortId to)
    {
        m_connections.insert({from, to});
        send({Notice::Connection, from, to, true});
        m_trace << "server: " << m_slots[from].name << " -> " << m_slots[to].name << "\n";
    }
    void disconnect(PortId from, PortId to)
    {
        m_connections.erase({from, to});
        send({Notice::Connection, from, to, false});
        m_trace << "server: " << m_slots[from].name << " -/- " << m_slots[to].name << "\n";
    }
    void send(Notice n) { m_notices.push_back(std::move(n)); }

    std::vector<PortId> othersInUse(bool midiOnly) const
    {
        std::vector<PortId> ids;
        for (const auto &[id, s] : m_slots) {
            if (s.inUse && id != m_ours[0] && id != m_ours[1] && (!midiOnly || s.midi))
                ids.push_back(id);
        }
        return ids;
    }
    std::vector<std::string> freeNamesOf(const std::string &client) const
    {
        std::vector<std::string> names;
        for (const std::string &s : kShortNames) {
            if (!byName(client + s))
                names.push_back(client + s);
        }
        return names;
    }

    // The port `id` goes: its connections cut first, each told.
    void remove(PortId id)
    {
        for (const auto &[from, to] : std::set<std::pair<PortId, PortId>>(m_connections)) {
            if (from == id || to == id)
                disconnect(from, to);
        }
        m_slots[id].inUse = false;
        m_slots[id].midi = false; // a freed id reads as no MIDI port, under its last name
        send({Notice::Unreg, id});
        m_trace << "server: " << m_slots[id].name << " at " << id << " goes\n";
    }

    // One change of the server, by another client or a patchbay.
    void change()
    {
        // The port a connect of ours names, replaced while it is asked: it goes, and another of its
        // name comes (at the lowest free id: its own, unless one below was free).
        if (m_request && m_request->stage <= 1 && chance(m_mix.replacePercent)) {
            const std::optional<PortId> id = byName(m_request->theirs);
            if (id && *id != m_ours[0] && *id != m_ours[1]) {
                const Slot was = m_slots[*id];
                remove(*id);
                registerPort(was.name, chance(90), was.source);
                return;
            }
        }
        const int what = pickBelow(100);
        const std::vector<PortId> others = othersInUse(false);
        if (what < 30 || others.empty()) {
            const std::string client = kClients[static_cast<std::size_t>(pickBelow(2))];
            const std::vector<std::string> free = freeNamesOf(client);
            if (!free.empty())
                registerPort(free[static_cast<std::size_t>(pickBelow(static_cast<int>(free.size())))], chance(85),
                             chance(50));
            return;
        }
        if (what < 45) {
            // A port goes.
            remove(others[static_cast<std::size_t>(pickBelow(static_cast<int>(others.size())))]);
            return;
        }
        if (what < 57) {
            const PortId id = others[static_cast<std::size_t>(pickBelow(static_cast<int>(others.size())))];
            const std::string was = m_slots[id].name;
            const std::vector<std::string> free = freeNamesOf(was.substr(0, 2));
            if (free.empty())
                return;
            rename(id, free[static_cast<std::size_t>(pickBelow(static_cast<int>(free.size())))]);
            return;
        }
        if (what < 62) {
            // Another client renames one of ours (the server lets it).
            const int port = pickBelow(2);
            const std::string &now = m_slots[m_ours[port]].name;
            rename(m_ours[port], now == kOurNames[port][0] ? kOurNames[port][1] : kOurNames[port][0]);
            return;
        }
        const std::vector<PortId> midi = othersInUse(true);
        if (what < 85) {
            // A patchbay connects one of ours (now and then two other ports).
            if (midi.empty())
                return;
            const PortId other = midi[static_cast<std::size_t>(pickBelow(static_cast<int>(midi.size())))];
            const bool source = m_slots[other].source;
            PortId from = source ? other : m_ours[kOurOut];
            PortId to = source ? m_ours[kOurIn] : other;
            if (chance(10)) {
                const PortId second = midi[static_cast<std::size_t>(pickBelow(static_cast<int>(midi.size())))];
                if (m_slots[second].source == source)
                    return;
                from = source ? other : second;
                to = source ? second : other;
            }
            if (!connected(from, to))
                connect(from, to);
            return;
        }
        if (m_connections.empty())
            return;
        auto c = m_connections.begin();
        std::advance(c, pickBelow(static_cast<int>(m_connections.size())));
        const auto [from, to] = *c;
        disconnect(from, to);
    }

    void rename(PortId id, const std::string &to)
    {
        if (byName(to))
            return;
        const std::string was = m_slots[id].name;
        m_slots[id].name = to;
        for (Registration &r : m_registrations) {
            if (r.serial == m_slots[id].serial)
                r.names.insert(to);
        }
        send({Notice::Rename, id, 0, false, was});
        m_trace << "server: " << was << " at " << id << " renamed " << to << "\n";
    }

    // ---- our client: the notices, as handled ----
    void handleNotice()
    {
        const Notice n = m_notices.front();
        m_notices.pop_front();
        const Slot &s = m_slots[n.id];
        switch (n.kind) {
        case Notice::Reg:
            // Read at that id now.
            m_trace << "told: registered " << n.id << ", read " << s.name << (s.midi ? "" : " (no MIDI)") << "\n";
            m_record.registered(n.id, s.name, s.midi, s.source);
            m_toldSerial[n.id] = n.serial;
            break;
        case Notice::Unreg:
            m_trace << "told: unregistered " << n.id << "\n";
            m_record.unregistered(n.id);
            break;
        case Notice::Rename:
            m_trace << "told: " << n.oldName << " at " << n.id << " renamed, read " << s.name << "\n";
            m_record.renamed(n.id, n.oldName, s.name);
            break;
        case Notice::Connection:
            m_trace << "told: " << n.id << (n.connected ? " -> " : " -/- ") << n.other << "\n";
            m_record.connection(n.id, n.other, n.connected);
            break;
        }
    }

    // ---- our client: its own requests (the request thread) ----
    struct Request {
        int port = 0;
        std::string theirs;
        bool connect = true;
        std::uint64_t asked = 0;
        // 0 handed to the request thread, 1 asked, 2 answered by the server, 3 the answer taken,
        // waiting for the look, 4 the answer taken: the request thread hands in its look-up and the
        // owner takes the peer, in either order
        int stage = 0;
        int result = 0;
        std::uint64_t reached = 0; // the serial of the port the server connected, or found connected
        // The id the request thread finds the name at right after the answer (the server as it
        // answers): all JACK tells of a port, not which registration it is.
        std::optional<PortId> reachedAt;
        bool lookUpDue = false;
        bool peerDue = false;
        std::map<PortId, std::uint64_t> toldAsked; // the registrations told at each id as it was asked
    };

    void startRequest()
    {
        Request r;
        r.port = pickBelow(2);
        // A port the record lists (as the window chooses from), now and then any name.
        std::vector<std::string> names = m_record.ports(r.port == kOurIn);
        std::erase_if(names, [](const std::string &n) { return n.rfind("ed:", 0) == 0; });
        if (names.empty() || chance(m_mix.anyNamePercent)) {
            names.clear();
            for (const std::string &c : kClients)
                for (const std::string &s : kShortNames)
                    names.push_back(c + s);
        }
        r.theirs = names[static_cast<std::size_t>(pickBelow(static_cast<int>(names.size())))];
        r.connect = chance(65);
        // The client asks nothing for a connection the record has already, or does not have (the
        // caller's thread reads the record; the request thread asks later).
        if (m_record.connectedTo(r.port, r.theirs) == r.connect) {
            m_trace << "asks nothing: " << (r.connect ? "connect " : "disconnect ") << r.theirs << "\n";
            // Connected already: the port the record has it connected to is the peer now (the
            // registration its last notice at that id told of, whatever port that notice read).
            if (r.connect) {
                const std::optional<PortId> id = m_record.idOf(r.theirs);
                takePeer(r.port, r.theirs, id ? m_toldSerial[*id] : 0);
            }
            return;
        }
        m_trace << "to ask: " << (r.connect ? "connect " : "disconnect ") << r.theirs << "\n";
        m_request = r;
    }

    void advanceRequest()
    {
        Request &r = *m_request;
        if (r.stage == 0) {
            r.asked = ask(m_record, r.port, r.theirs, r.connect);
            r.toldAsked = m_toldSerial;
            m_trace << "asks\n";
            r.stage = 1;
            return;
        }
        if (r.stage == 1) {
            // The server takes it by the names as they are now.
            const std::optional<PortId> theirs = byName(r.theirs);
            const PortId ours = m_ours[r.port];
            const bool out = r.port == kOurOut;
            const PortId from = out ? ours : theirs.value_or(0);
            const PortId to = out ? theirs.value_or(0) : ours;
            const bool fits = theirs && m_slots[*theirs].midi && m_slots[*theirs].source != out;
            if (r.connect) {
                r.result = !fits ? -1 : connected(from, to) ? EEXIST : 0;
                if (r.result == 0)
                    connect(from, to);
                if (r.result == 0 || r.result == EEXIST) {
                    r.reached = m_slots[*theirs].serial;
                    r.reachedAt = *theirs;
                }
            } else {
                r.result = fits && connected(from, to) ? 0 : -1;
                if (r.result == 0)
                    disconnect(from, to);
            }
            m_trace << "server answers " << r.result << "\n";
            r.stage = 2;
            return;
        }
        if (r.stage == 2) {
            m_trace << "answer taken\n";
            std::optional<PortId> lookAt;
            if (answered(m_record, r.port, r.theirs, r.connect, r.result, r.asked, lookAt)) {
                r.stage = 3;
                m_lookAt = lookAt;
                return;
            }
            if (!r.connect && m_peers[r.port].name == r.theirs)
                takePeer(r.port, {}, 0); // let go: no peer
            if (r.connect && r.result != -1) {
                r.stage = 4;
                r.lookUpDue = true;
                r.peerDue = true;
                return;
            }
            m_request.reset();
            return;
        }
        if (r.stage == 4) {
            if (r.lookUpDue && (!r.peerDue || chance(50))) {
                m_trace << "looked up: at " << (r.reachedAt ? std::to_string(*r.reachedAt) : "none") << "\n";
                m_record.reachedFound(r.asked, r.reachedAt);
                r.lookUpDue = false;
            } else {
                takePeer(r.port, r.theirs, r.reached, r.reachedAt,
                         r.reachedAt && r.toldAsked.count(*r.reachedAt) != 0 ? r.toldAsked.at(*r.reachedAt) : 0);
                r.peerDue = false;
            }
            if (!r.lookUpDue && !r.peerDue)
                m_request.reset();
            return;
        }
        // The look after a disconnect answered "not connected": the server as it is now.
        const PortId ours = m_ours[r.port];
        const std::optional<PortId> at = m_lookAt ? m_lookAt : byName(r.theirs);
        const bool isConnected =
            at && m_slots[*at].inUse && (r.port == kOurOut ? connected(ours, *at) : connected(*at, ours));
        m_trace << "looked: " << (isConnected ? "connected" : "not connected") << "\n";
        looked(m_record, r.port, r.theirs, r.asked, isConnected);
        if (m_peers[r.port].name == r.theirs)
            takePeer(r.port, {}, 0);
        m_request.reset();
    }

    // ---- the peers ----
    struct Peer {
        std::string name;
        std::uint64_t serial = 0; // of the port taken (0: none there)
        // Taken after our connect: the id it reached, and the last registration told there as it
        // was asked.
        std::optional<PortId> at;
        std::uint64_t toldAsked = 0;
    };

    void takePeer(int port, const std::string &name, std::uint64_t serial, std::optional<PortId> at = std::nullopt,
                  std::uint64_t toldAsked = 0)
    {
        m_peers[port] = Peer{name, serial, at, toldAsked};
        m_record.setPeer(port, name);
        m_trace << "peer of " << kOurNames[port][0] << ": " << (name.empty() ? "none" : name) << " (#" << serial << ")\n";
    }

    bool connectedWith(int port, PortId id) const
    {
        return port == kOurOut ? connected(m_ours[port], id) : connected(id, m_ours[port]);
    }

    // The state of the peer on the server: Connected when a port of its name is connected to ours;
    // else that of the very port taken (Gone once it went or lost its name).
    JackGraphRecord::PeerState truePeerState(int port) const
    {
        using PeerState = JackGraphRecord::PeerState;
        const Peer &p = m_peers[port];
        if (p.name.empty())
            return PeerState::None;
        // Connected to ours under its name: the peer, whoever connected it (the editor takes a
        // patchbay's connection to the port it chose as its own).
        if (const std::optional<PortId> id = byName(p.name); id && connectedWith(port, *id))
            return PeerState::Connected;
        for (const auto &[id, s] : m_slots) {
            if (s.inUse && s.serial == p.serial && p.serial != 0)
                return s.name == p.name && s.midi ? (connectedWith(port, id) ? PeerState::Connected : PeerState::Cut)
                                                  : PeerState::Gone;
        }
        return PeerState::Gone;
    }

    // `connected`: where one of the two says Connected (or None) and the other not; else where
    // one says Cut and the other Gone.
    std::string peerDifferences(bool read, bool connected, bool whereTheIdTells = false) const
    {
        using PeerState = JackGraphRecord::PeerState;
        std::string found;
        for (const int port : {kOurOut, kOurIn}) {
            if (whereTheIdTells && anotherHeldTheReachedId(port))
                continue;
            const PeerState truth = truePeerState(port);
            const PeerState recorded = m_record.peerState(port);
            const bool lost = (truth == PeerState::Cut || truth == PeerState::Gone)
                           && (recorded == PeerState::Cut || recorded == PeerState::Gone);
            if (recorded != truth && lost != connected)
                found += m_slots.at(m_ours[port]).name + "'s peer " + m_peers[port].name + (read ? " (read again)" : "") +
                         ": the record says " + stateName(recorded) + ", the server " + stateName(truth) + "\n";
        }
        return found;
    }

    // ---- the comparison ----
    std::string differences() const
    {
        std::string found;
        for (const bool sources : {true, false}) {
            std::vector<std::string> there;
            for (const auto &[id, s] : m_slots) {
                if (s.inUse && s.midi && s.source == sources)
                    there.push_back(s.name);
            }
            std::vector<std::string> recorded = m_record.ports(sources);
            std::sort(there.begin(), there.end());
            std::sort(recorded.begin(), recorded.end());
            if (recorded != there)
                found += std::string(sources ? "sources" : "destinations") + ": the record [" + joined(recorded) +
                         "], the server [" + joined(there) + "]\n";
        }
        for (const int port : {kOurOut, kOurIn}) {
            std::vector<std::string> there;
            for (const auto &[from, to] : m_connections) {
                if (from == m_ours[port] || to == m_ours[port])
                    there.push_back(m_slots.at(from == m_ours[port] ? to : from).name);
            }
            std::vector<std::string> recorded = m_record.connections(port);
            std::sort(there.begin(), there.end());
            std::sort(recorded.begin(), recorded.end());
            const std::string ours = m_slots.at(m_ours[port]).name;
            if (recorded != there)
                found += ours + ": the record connected to [" + joined(recorded) + "], the server [" + joined(there) + "]\n";
            if (m_record.connectionCount(port) != static_cast<int>(there.size()))
                found += ours + ": the record counts " + std::to_string(m_record.connectionCount(port)) +
                         " connections, the server has " + std::to_string(there.size()) + "\n";
            for (const std::string &c : kClients) {
                for (const std::string &s : kShortNames) {
                    const bool onServer = std::find(there.begin(), there.end(), c + s) != there.end();
                    if (m_record.connectedTo(port, c + s) != onServer)
                        found += ours + ": the record says " + (onServer ? "not " : "") + "connected to " + c + s + "\n";
                }
            }
            if (std::string named = ourName(m_record, port); !named.empty() && named != ours)
                found += ours + ": the record names it " + named + "\n";
        }
        return found;
    }

    static std::string joined(const std::vector<std::string> &names)
    {
        std::string all;
        for (const std::string &n : names)
            all += (all.empty() ? "" : ",") + n;
        return all;
    }

    // ---- the record's calls for our own requests ----
    static std::uint64_t ask(JackGraphRecord &record, int port, const std::string &theirs, bool connect)
    {
        return record.ownRequestAsked(port, theirs, connect);
    }
    static bool answered(JackGraphRecord &record, int, const std::string &, bool, int result, std::uint64_t asked,
                         std::optional<PortId> &lookAt)
    {
        PortId at = 0;
        const bool unsure = record.ownRequestAnswered(asked, result, &at);
        lookAt = unsure ? std::optional<PortId>(at) : std::nullopt;
        return unsure;
    }
    static void looked(JackGraphRecord &record, int, const std::string &, std::uint64_t asked, bool connected)
    {
        record.lookedAfterDisconnect(asked, connected);
    }
    static std::string ourName(const JackGraphRecord &record, int port) { return record.ourName(port); }

    std::mt19937 m_rng;
    Mix m_mix;
    std::uint64_t m_serial = 0;
    std::map<PortId, std::uint64_t> m_toldSerial;   // the registration each id's last notice told of
    Peer m_peers[2];
    std::map<PortId, Slot> m_slots;
    struct Registration {
        std::uint64_t serial;
        PortId id;
        std::set<std::string> names; // every name it had
    };
    std::vector<Registration> m_registrations; // every port the server registered, in order
    std::set<std::pair<PortId, PortId>> m_connections; // (sending, taking)
    std::deque<Notice> m_notices;
    PortId m_ours[2] = {0, 0};
    std::optional<Request> m_request;
    std::optional<PortId> m_lookAt;
    JackGraphRecord m_record{"ed:"};
    std::ostringstream m_trace;
};

} // namespace graphmodel

// Seeded random orders, each of 40 changes: after the last notice the record is the server's, and
// the peer is Connected exactly when it is; after the graph is read again, too; and a peer not
// connected is Cut or Gone as on the server wherever the id our connect reached tells. Orders of each mix:
// the editor's connects to the names the record lists (now and then any name); the same with the
// ports they name replaced under them while asked; and to any name, replaced so.
TEST(JackGraphModel, AfterAnyOrderOfNoticesTheRecordIsTheServers)
{
    constexpr std::uint32_t kRuns = 10000;
    const struct {
        const char *what;
        graphmodel::Mix mix;
    } mixes[] = {
        {"connects to names the record lists", {10, 0}},
        {"connects at replaced ids, to names the record lists", {0, 40}},
        {"connects at replaced ids, to any name", {100, 40}},
    };
    for (const auto &m : mixes) {
        SCOPED_TRACE(m.what);
        int differing = 0;
        int differingRead = 0;
        int cutOrGone = 0;
        int cutOrGoneWhereTheIdTells = 0;
        int idHeldByAnother = 0;
        std::string first;
        std::string firstCutOrGone;
        for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
            graphmodel::Order order(seed, m.mix);
            const std::string d = order.play(40);
            const std::string apart = order.cutOrGoneApart();
            const std::string apartWhereTheIdTells = order.cutOrGoneApart(true);
            cutOrGone += apart.empty() ? 0 : 1;
            cutOrGoneWhereTheIdTells += apartWhereTheIdTells.empty() ? 0 : 1;
            idHeldByAnother += order.anotherHeldAReachedId() ? 1 : 0;
            if (!apartWhereTheIdTells.empty() && firstCutOrGone.empty())
                firstCutOrGone = "seed " + std::to_string(seed) + ":\n" + apartWhereTheIdTells + "steps:\n" + order.trace();
            const std::string r = order.readAgain();
            differing += d.empty() ? 0 : 1;
            differingRead += r.empty() ? 0 : 1;
            if ((!d.empty() || !r.empty()) && first.empty())
                first = "seed " + std::to_string(seed) + ":\n" + d + r + "steps:\n" + order.trace();
        }
        EXPECT_EQ(differing, 0) << "of " << kRuns << " orders after the last notice; the first apart:\n" << first;
        EXPECT_EQ(differingRead, 0) << "of " << kRuns << " orders after the graph read again; the first apart:\n" << first;
        // The peer not connected: Cut and Gone told apart right wherever the id our connect reached
        // tells which port it was.
        EXPECT_EQ(cutOrGoneWhereTheIdTells, 0)
            << "of " << kRuns << " orders, the peer not connected, Cut and Gone apart; the first:\n" << firstCutOrGone;
        std::printf("%s: the peer not connected, Cut and Gone apart in %d of %u orders: %d where the id our connect "
                    "reached tells, %d among the %d where another port of the peer's name held it\n",
                    m.what, cutOrGone, kRuns, cutOrGoneWhereTheIdTells, cutOrGone - cutOrGoneWhereTheIdTells,
                    idHeldByAnother);
    }
}
