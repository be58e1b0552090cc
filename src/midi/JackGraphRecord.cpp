#include "midi/JackGraphRecord.h"

#include <algorithm>
#include <cerrno>

JackGraphRecord::JackGraphRecord(std::string ownPrefix, Gate gate)
    : m_ownPrefix(std::move(ownPrefix))
    , m_gate(std::move(gate))
{
}

// ---- the server's notices ----------------------------------------------------------------------

void JackGraphRecord::registered(PortId id, const std::string &name, bool midi, bool source)
{
    const std::lock_guard<std::mutex> held(m_lock);
    if (m_looking) {
        m_idsWhileLooking.insert(id);
        if (!name.empty())
            m_toldWhileLooking.insert(name);
    }
    // The id again before its unregistration was handled: the port the record holds there went.
    dropLocked(id);
    if (!name.empty()) {
        // A port of that name registered again is another port: nothing told of the last one
        // holds (the server cut its connections as it went).
        forgetLinksLocked(name);
        if (midi) {
            // Still held at another id whose unregistration is on its way: it is this one now.
            if (const auto known = m_ports.find(name); known != m_ports.end())
                dropLocked(known->second.id);
            addLocked(id, name, source);
        }
        if (midi || oursLocked(name) >= 0)
            ++m_registered[name];
        else
            pruneCountLocked(name);
    }
    publishLocked();
}

void JackGraphRecord::unregistered(PortId id)
{
    const std::lock_guard<std::mutex> held(m_lock);
    if (m_looking)
        m_idsWhileLooking.insert(id);
    dropLocked(id);
    // A connection told of an end the record did not know goes with it.
    forgetLinksLocked("#" + std::to_string(id));
    publishLocked();
}

void JackGraphRecord::renamed(PortId id, const std::string &oldName, const std::string &newName)
{
    const std::lock_guard<std::mutex> held(m_lock);
    if (m_looking) {
        m_toldWhileLooking.insert(oldName);
        m_toldWhileLooking.insert(newName);
    }
    const auto at = m_names.find(id);
    // Followed by its id: a name the record holds there already (its registration was read after
    // the rename) stays as it is.
    if (at == m_names.end() || at->second == newName) {
        publishLocked();
        return;
    }
    const std::string was = at->second;
    const Known k = m_ports.at(was);
    m_ports.erase(was);
    m_byOrder[k.source].erase(k.order);
    m_names.erase(at);
    if (const auto other = m_ports.find(newName); other != m_ports.end())
        dropLocked(other->second.id);
    addLocked(id, newName, k.source);
    ++m_registered[newName];
    // Its connections are kept, under the new name.
    for (Ours &o : m_ours) {
        if (const auto l = o.links.find(was); l != o.links.end()) {
            o.links[newName] = l->second;
            o.links.erase(was);
        }
        if (const auto t = o.told.find(was); t != o.told.end()) {
            o.told[newName] = t->second;
            o.told.erase(was);
        }
    }
    pruneCountLocked(was);
    publishLocked();
}

void JackGraphRecord::takeTold(std::map<std::string, Link> &links, std::map<std::string, Told> &told,
                               const std::string &other, bool connected)
{
    const auto l = links.find(other);
    Told &t = told[other];
    ++(connected ? t.connects : t.disconnects);
    if (connected) {
        if (l == links.end() || l->second != Link::Disconnecting)
            links[other] = Link::Connected;
    } else if (l != links.end() && l->second != Link::Connecting) {
        links.erase(l);
    }
}

unsigned JackGraphRecord::connection(PortId a, PortId b, bool connected)
{
    const std::lock_guard<std::mutex> held(m_lock);
    const std::string nameA = nameOfLocked(a);
    const std::string nameB = nameOfLocked(b);
    unsigned ours = 0;
    for (const bool isA : {true, false}) {
        const std::string &mine = isA ? nameA : nameB;
        const std::string &other = isA ? nameB : nameA;
        const int port = oursLocked(mine);
        if (port >= 0) {
            ours |= 1u << port;
            takeTold(m_ours[port].links, m_ours[port].told, other, connected);
        } else if (mine.rfind(m_ownPrefix, 0) == 0 && !m_ownPrefix.empty() && mine.size() > m_ownPrefix.size()) {
            // A port of ours the server has and the client has not taken yet: kept for it.
            Early &e = m_early[mine];
            takeTold(e.links, e.told, other, connected);
        }
    }
    if (ours != 0)
        publishLocked();
    return ours;
}

// ---- the first look --------------------------------------------------------------------------

void JackGraphRecord::firstLook(const std::vector<Found> &found)
{
    const std::lock_guard<std::mutex> held(m_lock);
    for (const Found &f : found) {
        // What the server told of meanwhile is newer than the look.
        if (m_toldWhileLooking.count(f.name) != 0 || m_idsWhileLooking.count(f.id) != 0 || m_ports.count(f.name) != 0
            || m_names.count(f.id) != 0)
            continue;
        addLocked(f.id, f.name, f.source);
        ++m_registered[f.name];
    }
    m_looking = false;
    m_toldWhileLooking.clear();
    m_idsWhileLooking.clear();
    publishLocked();
}

// ---- our own ports ---------------------------------------------------------------------------

bool JackGraphRecord::takeOurs(int port, PortId id, const std::string &name, bool output)
{
    if (port < 0 || port >= kOurs)
        return false;
    const std::lock_guard<std::mutex> held(m_lock);
    // There, whether its registration was told yet or not (a client not active yet is told none).
    if (m_names.count(id) == 0 && m_ports.count(name) == 0) {
        addLocked(id, name, output);
        ++m_registered[name];
    }
    Ours &o = m_ours[port];
    o.name = name;
    o.output = output;
    o.taken = true;
    const auto e = m_early.find(name);
    if (e == m_early.end())
        return false;
    o.links = std::move(e->second.links);
    o.told = std::move(e->second.told);
    m_early.erase(e);
    publishLocked();
    return true;
}

// ---- our own requests ------------------------------------------------------------------------

std::uint64_t JackGraphRecord::toldOf(int port, const std::string &theirs, bool connect) const
{
    const std::lock_guard<std::mutex> held(m_lock);
    const auto &told = m_ours[port].told;
    const auto t = told.find(theirs);
    if (t == told.end())
        return 0;
    return connect ? t->second.connects : t->second.disconnects;
}

bool JackGraphRecord::ownRequestAnswered(int port, const std::string &theirs, bool connect, int result,
                                         std::uint64_t toldBefore)
{
    const std::lock_guard<std::mutex> held(m_lock);
    Ours &o = m_ours[port];
    const auto l = o.links.find(theirs);
    const bool recorded = l != o.links.end() && carries(l->second);
    // The server tells our own change too, before or after the answer: once it has told one like
    // it since the question, the record has it (and whatever came after it).
    const auto t = o.told.find(theirs);
    const std::uint64_t toldNow = t == o.told.end() ? 0 : connect ? t->second.connects : t->second.disconnects;
    if (toldNow != toldBefore)
        return false;
    bool unsure = false;
    if (connect) {
        // Made now (its notice on the way), or there already while the record has not heard of it
        // yet (the notice of whoever made it on the way).
        if (result == 0 || (result == EEXIST && !recorded))
            o.links[theirs] = Link::Connecting;
    } else if (result == 0) {
        // Cut now: its notice on the way.
        o.links[theirs] = Link::Disconnecting;
    } else {
        // Refused (a server that lets no client disconnect its own ports), or not connected any
        // more while the record has not heard of it yet: a look tells.
        unsure = recorded;
    }
    publishLocked();
    return unsure;
}

void JackGraphRecord::lookedAfterDisconnect(int port, const std::string &theirs, std::uint64_t toldBefore,
                                            bool connected)
{
    const std::lock_guard<std::mutex> held(m_lock);
    Ours &o = m_ours[port];
    const auto t = o.told.find(theirs);
    const auto l = o.links.find(theirs);
    if (connected || (t != o.told.end() && t->second.disconnects != toldBefore) || l == o.links.end()
        || !carries(l->second))
        return;
    l->second = Link::Disconnecting;
    publishLocked();
}

// ---- what the owner reads --------------------------------------------------------------------

std::vector<std::string> JackGraphRecord::ports(bool sources) const
{
    const std::lock_guard<std::mutex> held(m_lock);
    std::vector<std::string> names;
    names.reserve(m_byOrder[sources].size());
    for (const auto &[order, name] : m_byOrder[sources])
        names.push_back(name);
    return names;
}

bool JackGraphRecord::portExists(const std::string &name) const
{
    const std::lock_guard<std::mutex> held(m_lock);
    return m_ports.count(name) != 0;
}

std::uint64_t JackGraphRecord::registrations(const std::string &name) const
{
    const std::lock_guard<std::mutex> held(m_lock);
    const auto n = m_registered.find(name);
    return n != m_registered.end() ? n->second : 0;
}

bool JackGraphRecord::connectedTo(int port, const std::string &theirs) const
{
    if (port < 0 || port >= kOurs)
        return false;
    const std::lock_guard<std::mutex> held(m_lock);
    const auto &links = m_ours[port].links;
    const auto l = links.find(theirs);
    return l != links.end() && carries(l->second);
}

std::vector<std::string> JackGraphRecord::connections(int port) const
{
    std::vector<std::string> names;
    if (port < 0 || port >= kOurs)
        return names;
    const std::lock_guard<std::mutex> held(m_lock);
    for (const auto &[name, link] : m_ours[port].links) {
        if (carries(link) && m_ports.count(name) != 0)
            names.push_back(name);
    }
    // In the order the ports came, as they are listed.
    std::sort(names.begin(), names.end(), [this](const std::string &a, const std::string &b) {
        return m_ports.at(a).order < m_ports.at(b).order;
    });
    return names;
}

int JackGraphRecord::connectionCount(int port) const
{
    if (port < 0 || port >= kOurs)
        return 0;
    const std::lock_guard<std::mutex> held(m_lock);
    const auto &links = m_ours[port].links;
    return static_cast<int>(std::count_if(links.begin(), links.end(), [](const auto &l) { return carries(l.second); }));
}

std::uint64_t JackGraphRecord::portsVersion() const
{
    const std::lock_guard<std::mutex> held(m_lock);
    return m_version;
}

// ---- the peers -------------------------------------------------------------------------------

void JackGraphRecord::setPeer(int port, const std::string &theirs)
{
    if (port < 0 || port >= kOurs)
        return;
    const std::lock_guard<std::mutex> held(m_lock);
    Ours &o = m_ours[port];
    const std::string was = o.peer;
    const auto n = m_registered.find(theirs);
    o.peer = theirs;
    o.peerRegistrations = n != m_registered.end() ? n->second : 0;
    o.watched = true;
    if (was != theirs)
        pruneCountLocked(was);
    publishLocked();
}

JackGraphRecord::PeerState JackGraphRecord::peerState(int port) const
{
    if (port < 0 || port >= kOurs)
        return PeerState::None;
    const std::lock_guard<std::mutex> held(m_lock);
    return peerStateLocked(port);
}

std::string JackGraphRecord::peer(int port) const
{
    if (port < 0 || port >= kOurs)
        return {};
    const std::lock_guard<std::mutex> held(m_lock);
    return m_ours[port].peer;
}

JackGraphRecord::PeerState JackGraphRecord::peerStateLocked(int port) const
{
    const Ours &o = m_ours[port];
    if (o.peer.empty())
        return PeerState::None;
    if (m_gone.load(std::memory_order_acquire) || m_ports.count(o.peer) == 0)
        return PeerState::Gone;
    // Another port of its name now: the one taken went (and another came) between two looks.
    const auto n = m_registered.find(o.peer);
    if ((n != m_registered.end() ? n->second : 0) != o.peerRegistrations)
        return PeerState::Gone;
    const auto l = o.links.find(o.peer);
    return l != o.links.end() && carries(l->second) ? PeerState::Connected : PeerState::Cut;
}

void JackGraphRecord::publishLocked()
{
    if (!m_gate)
        return;
    for (int i = 0; i < kOurs; ++i) {
        const Ours &o = m_ours[i];
        if (!o.taken || !o.output || !o.watched)
            continue;
        const int links = static_cast<int>(
            std::count_if(o.links.begin(), o.links.end(), [](const auto &l) { return carries(l.second); }));
        m_gate(i, o.peer, peerStateLocked(i), links);
    }
}

JackGraphRecord::Size JackGraphRecord::size() const
{
    const std::lock_guard<std::mutex> held(m_lock);
    Size s;
    s.ports = m_ports.size();
    s.ids = m_names.size();
    s.registrations = m_registered.size();
    for (const Ours &o : m_ours)
        s.links += o.links.size() + o.told.size();
    for (const auto &[name, e] : m_early)
        s.links += e.links.size() + e.told.size();
    return s;
}

// ---- keeping it ------------------------------------------------------------------------------

void JackGraphRecord::dropLocked(PortId id)
{
    const auto at = m_names.find(id);
    if (at == m_names.end())
        return;
    const std::string name = at->second;
    m_names.erase(at);
    if (const auto known = m_ports.find(name); known != m_ports.end() && known->second.id == id) {
        m_byOrder[known->second.source].erase(known->second.order);
        m_ports.erase(known);
        ++m_version;
    }
    forgetLinksLocked(name);
    pruneCountLocked(name);
}

void JackGraphRecord::forgetLinksLocked(const std::string &name)
{
    for (Ours &o : m_ours) {
        o.links.erase(name);
        o.told.erase(name);
    }
}

void JackGraphRecord::addLocked(PortId id, const std::string &name, bool source)
{
    const Known k{id, source, ++m_order};
    m_ports[name] = k;
    m_names[id] = name;
    m_byOrder[source][k.order] = name;
    ++m_version;
}

void JackGraphRecord::pruneCountLocked(const std::string &name)
{
    if (name.empty() || m_ports.count(name) != 0 || oursLocked(name) >= 0)
        return;
    for (const Ours &o : m_ours) {
        if (o.peer == name)
            return;
    }
    m_registered.erase(name);
}

std::string JackGraphRecord::nameOfLocked(PortId id) const
{
    const auto at = m_names.find(id);
    return at != m_names.end() ? at->second : "#" + std::to_string(id);
}

int JackGraphRecord::oursLocked(const std::string &name) const
{
    for (int i = 0; i < kOurs; ++i) {
        if (m_ours[i].taken && m_ours[i].name == name)
            return i;
    }
    return -1;
}
