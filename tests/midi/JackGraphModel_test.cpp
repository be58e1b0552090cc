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
//   disconnect answered "not connected" is looked at on the server afterwards.
// After the last notice and answer, the record must be the server's MIDI ports and the
// connections of ours, whatever the order.
#include "midi/JackGraphRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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
};

struct Notice {
    enum Kind { Reg, Unreg, Rename, Connection } kind = Reg;
    PortId id = 0;    // Connection: the sending end
    PortId other = 0; // Connection: the taking end
    bool connected = false;
    std::string oldName = {}; // Rename
};

// One run: the server, the notices on their way to our client, our own request under way, and
// the record they feed; every step written down, so that a run that differs can be read.
class Order
{
public:
    explicit Order(std::uint32_t seed)
        : m_rng(seed)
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
        return differences();
    }

    std::string trace() const { return m_trace.str(); }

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
        m_slots[id] = Slot{true, name, midi, source};
        send({Notice::Reg, id});
        m_trace << "server: " << name << (midi ? "" : " (audio)") << (source ? " sends" : " takes") << " at " << id << "\n";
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

    // One change of the server, by another client or a patchbay.
    void change()
    {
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
            // A port goes: its connections cut first, each told.
            const PortId id = others[static_cast<std::size_t>(pickBelow(static_cast<int>(others.size())))];
            for (const auto &[from, to] : std::set<std::pair<PortId, PortId>>(m_connections)) {
                if (from == id || to == id)
                    disconnect(from, to);
            }
            m_slots[id].inUse = false;
            m_slots[id].midi = false; // a freed id reads as no MIDI port, under its last name
            send({Notice::Unreg, id});
            m_trace << "server: " << m_slots[id].name << " at " << id << " goes\n";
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
        // waiting for the look
        int stage = 0;
        int result = 0;
    };

    void startRequest()
    {
        Request r;
        r.port = pickBelow(2);
        // A port the record lists (as the window chooses from), now and then any name.
        std::vector<std::string> names = m_record.ports(r.port == kOurIn);
        std::erase_if(names, [](const std::string &n) { return n.rfind("ed:", 0) == 0; });
        if (names.empty() || chance(10)) {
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
        m_request.reset();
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
    std::map<PortId, Slot> m_slots;
    std::set<std::pair<PortId, PortId>> m_connections; // (sending, taking)
    std::deque<Notice> m_notices;
    PortId m_ours[2] = {0, 0};
    std::optional<Request> m_request;
    std::optional<PortId> m_lookAt;
    JackGraphRecord m_record{"ed:"};
    std::ostringstream m_trace;
};

} // namespace graphmodel

// Seeded random orders, each of 40 changes: after the last notice the record is the server's.
TEST(JackGraphModel, AfterAnyOrderOfNoticesTheRecordIsTheServers)
{
    constexpr std::uint32_t kRuns = 10000;
    int differing = 0;
    std::string first;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
        graphmodel::Order order(seed);
        const std::string d = order.play(40);
        if (d.empty())
            continue;
        if (++differing == 1)
            first = "seed " + std::to_string(seed) + ":\n" + d + "steps:\n" + order.trace();
    }
    EXPECT_EQ(differing, 0) << "of " << kRuns << " orders; the first:\n" << first;
}
