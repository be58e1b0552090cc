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
    ++m_notices;
    if (m_looking) {
        m_idsWhileLooking.insert(id);
        if (!name.empty())
            m_toldWhileLooking.insert(name);
    }
    m_toldGone.erase(id);
    // A port registered at that id: whatever was there (its unregistration on its way) went, and
    // nothing told of it holds for this one.
    if (m_slots.count(id) != 0) {
        dropLocked(id);
    } else {
        forgetLinksLocked(id, false);
        touchLocked({}, id);
    }
    if (!name.empty()) {
        if (midi) {
            placeLocked(id, name, source);
        } else if (oursNamedLocked(name)) {
            m_registered[name] = ++m_registrationSerial;
        } else {
            pruneCountLocked(name);
        }
    }
    publishLocked();
}

void JackGraphRecord::unregistered(PortId id)
{
    const std::lock_guard<std::mutex> held(m_lock);
    ++m_notices;
    if (m_looking)
        m_idsWhileLooking.insert(id);
    m_toldGone.insert(id);
    if (m_slots.count(id) != 0) {
        dropLocked(id);
    } else {
        // A connection told of an id the record did not hold goes with it.
        forgetLinksLocked(id, false);
        touchLocked({}, id);
    }
    m_early.erase(id);
    publishLocked();
}

void JackGraphRecord::renamed(PortId id, const std::string &oldName, const std::string &newName)
{
    const std::lock_guard<std::mutex> held(m_lock);
    ++m_notices;
    if (m_looking) {
        m_toldWhileLooking.insert(oldName);
        m_toldWhileLooking.insert(newName);
    }
    const auto at = m_slots.find(id);
    // Followed by its id: a name the record holds there already (read on a notice handled after
    // the rename) stays as it is.
    if (at == m_slots.end() || newName.empty() || at->second.name == newName) {
        publishLocked();
        return;
    }
    // Our own word on a connection with it was not about this port: ours was told before any
    // later change of it.
    forgetLinksLocked(id, true);
    settleProvisionalLocked(id, at->second.born, &newName);
    placeLocked(id, newName, at->second.source);
    publishLocked();
}

void JackGraphRecord::reachTold(Reach &r, PortId other, const Slot *named, const std::string &name, bool connected,
                                bool reopen)
{
    const bool fitsName = named == nullptr || named->name == name || (r.heldBorn != 0 && named->born == r.heldBorn);
    if (connected && r.open && (!r.atId || other == r.id) && (fitsName || r.anyName)) {
        r.known = true;
        r.id = other;
        r.born = named != nullptr ? named->born : 0;
        r.open = false;
        r.named = fitsName;
    } else if (!connected && reopen && r.known && r.id == other) {
        // Cut since: someone else's connection before ours (ours told next), or ours cut already.
        r.open = true;
    }
}

void JackGraphRecord::reachToldAt(std::unordered_map<PortId, Reach> &toldAt, PortId other, const Slot *named,
                                  const std::string &name, std::uint64_t heldBorn, bool connected, bool wasConnected)
{
    const auto [at, made] = toldAt.try_emplace(other);
    Reach &r = at->second;
    if (made) {
        r = Reach{false, other, 0, true, heldBorn, true};
        // Connected before the connect was asked: the port there then (answered "there already").
        if (wasConnected && named != nullptr && (named->name == name || named->born == heldBorn))
            r = Reach{true, other, named->born, false, heldBorn, true};
        // Whatever its name in the record (a rename of it may be on its way): the look-up weighs it.
        r.anyName = true;
    }
    reachTold(r, other, named, name, connected, true);
}

void JackGraphRecord::takeTold(Links &links, PortId other, bool connected)
{
    Link &l = links[other];
    l.told = connected;
    // The notice of our own change: our word is the server's now. A notice of the state before it
    // leaves our word as it is.
    if ((connected && l.own == Own::Connecting) || (!connected && l.own == Own::Disconnecting))
        l.own = Own::None;
    if (!l.told && l.own == Own::None)
        links.erase(other);
}

unsigned JackGraphRecord::connection(PortId a, PortId b, bool connected)
{
    const std::lock_guard<std::mutex> held(m_lock);
    ++m_notices;
    unsigned ours = 0;
    for (const bool isA : {true, false}) {
        const PortId mine = isA ? a : b;
        const PortId other = isA ? b : a;
        const int port = oursLocked(mine);
        if (port >= 0) {
            ours |= 1u << port;
            Ours &o = m_ours[port];
            const auto otherSlot = m_slots.find(other);
            const Slot *named = otherSlot != m_slots.end() ? &otherSlot->second : nullptr;
            // Connected before this notice (so before the requests watched were asked, when it is
            // the first told since): the port there is the one a connect answered "there already"
            // reached.
            const auto before = o.links.find(other);
            const bool wasConnected = before != o.links.end() && before->second.told && before->second.own == Own::None;
            takeTold(o.links, other, connected);
            // Told of a request's two ports: it has its notice (or a later one) now.
            for (auto &[number, w] : m_watches) {
                if (w.port != port)
                    continue;
                if (w.connect)
                    reachToldAt(w.toldAt, other, named, w.theirs, w.reached.heldBorn, connected, wasConnected);
                if (w.holder != other && (named == nullptr || named->name != w.theirs))
                    continue;
                (connected ? w.toldConnect : w.toldDisconnect) = true;
                if (w.connect)
                    reachTold(w.reached, other, named, w.theirs, connected, true);
            }
            // The notice of the connection our connect made, still to come as it was answered: the
            // port it reached. A connection with a port of another name is someone else's (a
            // listener's).
            if (o.lookUp != 0)
                reachToldAt(o.toldAt, other, named, o.lookUpName, o.lookUpHeldBorn, connected, wasConnected);
            if (o.reachedName)
                reachTold(o.reached, other, named, *o.reachedName, connected, false);
            if (!o.peer.empty())
                reachTold(o.peerPort, other, named, o.peer, connected, false);
            continue;
        }
        const auto slot = m_slots.find(mine);
        if (slot != m_slots.end() && !m_ownPrefix.empty() && slot->second.name.size() > m_ownPrefix.size()
            && slot->second.name.rfind(m_ownPrefix, 0) == 0) {
            // A port of ours the server has and the client has not taken yet: kept for it.
            takeTold(m_early[mine], other, connected);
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
        if (m_toldWhileLooking.count(f.name) != 0 || m_idsWhileLooking.count(f.id) != 0 || m_listed.count(f.name) != 0
            || m_slots.count(f.id) != 0)
            continue;
        placeLocked(f.id, f.name, f.source);
    }
    m_looking = false;
    m_toldWhileLooking.clear();
    m_idsWhileLooking.clear();
    publishLocked();
}

// ---- the graph read again ----------------------------------------------------------------------

std::uint64_t JackGraphRecord::notices() const
{
    const std::lock_guard<std::mutex> held(m_lock);
    return m_notices;
}

bool JackGraphRecord::readAgain(const std::vector<Found> &found,
                                const std::vector<std::pair<int, std::vector<std::string>>> &connections,
                                std::uint64_t noticesBefore)
{
    const std::lock_guard<std::mutex> held(m_lock);
    if (m_looking || m_notices != noticesBefore)
        return false;
    std::unordered_map<PortId, const Found *> byId;
    std::unordered_map<std::string, PortId> idByName;
    std::unordered_set<PortId> stillListed;
    for (const Found &f : found) {
        // At an id told gone: a client's port that is not active (deactivated), not in the graph.
        if (m_toldGone.count(f.id) != 0) {
            stillListed.insert(f.id);
            continue;
        }
        byId[f.id] = &f;
        idByName[f.name] = f.id;
    }
    // An id told gone that the read does not find any more: nothing there to keep it for.
    std::erase_if(m_toldGone, [&](PortId id) { return stillListed.count(id) == 0; });
    // Held but not there, or not as held: gone (what is read at its id is another port).
    std::vector<PortId> stale;
    for (const auto &[id, slot] : m_slots) {
        const auto f = byId.find(id);
        if (f == byId.end() || f->second->name != slot.name || f->second->source != slot.source || !slot.listed)
            stale.push_back(id);
    }
    for (const PortId id : stale)
        dropLocked(id);
    bool changed = !stale.empty();
    for (const Found &f : found) {
        if (byId.count(f.id) != 0 && m_slots.count(f.id) == 0) {
            // Never told of: a client not active yet, as likely as not (JACK tells its ports as it
            // activates).
            placeLocked(f.id, f.name, f.source);
            m_slots.at(f.id).announced = false;
            changed = true;
        }
    }
    // Our connections as read: the server's, our words ahead of their notices included.
    bool peersRead[kOurs] = {};
    for (const auto &[port, names] : connections) {
        if (port < 0 || port >= kOurs || !m_ours[port].taken)
            continue;
        Links read;
        for (const std::string &name : names) {
            if (const auto id = idByName.find(name); id != idByName.end())
                read[id->second] = Link{true, Own::None};
        }
        Links &links = m_ours[port].links;
        bool same = links.size() == read.size();
        for (const auto &[id, l] : links)
            same = same && read.count(id) != 0 && l.told && l.own == Own::None;
        if (!same) {
            links = std::move(read);
            changed = true;
        }
        peersRead[port] = true;
    }
    // A port of the peer's name connected to ours, as read, is the peer (the one taken, or one that
    // took its place unseen, which the owner takes as connected all the same); so is the one there
    // under its name when the port our connect reached was never told (its notice never came).
    for (int i = 0; i < kOurs; ++i) {
        Ours &o = m_ours[i];
        if (!peersRead[i] || o.peer.empty())
            continue;
        const std::optional<PortId> id = listedLocked(o.peer);
        if (!id)
            continue;
        const auto l = o.links.find(*id);
        const std::uint64_t born = m_slots.at(*id).born;
        const bool connected = l != o.links.end() && carries(l->second);
        if ((!connected && o.peerPort.known) || (o.peerPort.known && o.peerPort.id == *id && o.peerPort.born == born))
            continue;
        o.peerPort = Reach{true, *id, born, false};
        o.peerFrom = 0; // read: a look-up still to come has nothing to add
        changed = true;
    }
    if (changed)
        publishLocked();
    return changed;
}

std::optional<JackGraphRecord::PortId> JackGraphRecord::idOf(const std::string &name) const
{
    const std::lock_guard<std::mutex> held(m_lock);
    return listedLocked(name);
}

// ---- our own ports ---------------------------------------------------------------------------

bool JackGraphRecord::takeOurs(int port, PortId id, const std::string &name, bool output)
{
    if (port < 0 || port >= kOurs)
        return false;
    const std::lock_guard<std::mutex> held(m_lock);
    // There, whether its registration was told yet or not (a client not active yet is told none).
    if (m_slots.count(id) == 0)
        placeLocked(id, name, output);
    Ours &o = m_ours[port];
    o.id = id;
    o.name = name;
    o.output = output;
    o.taken = true;
    const auto e = m_early.find(id);
    if (e == m_early.end())
        return false;
    o.links = std::move(e->second);
    m_early.erase(e);
    publishLocked();
    return true;
}

std::string JackGraphRecord::ourName(int port) const
{
    if (port < 0 || port >= kOurs)
        return {};
    const std::lock_guard<std::mutex> held(m_lock);
    const Ours &o = m_ours[port];
    const auto slot = o.taken ? m_slots.find(o.id) : m_slots.end();
    return slot != m_slots.end() ? slot->second.name : o.name;
}

// ---- our own requests ------------------------------------------------------------------------

std::uint64_t JackGraphRecord::ownRequestAsked(int port, const std::string &theirs, bool connect)
{
    const std::lock_guard<std::mutex> held(m_lock);
    // A connect asked anew: what an earlier one reached is no more the one to take.
    if (connect && port >= 0 && port < kOurs) {
        m_ours[port].reachedName.reset();
        m_ours[port].lookUp = 0;
        m_ours[port].toldAt.clear();
    }
    Watch w;
    w.port = port;
    w.theirs = theirs;
    w.connect = connect;
    w.holder = listedLocked(theirs);
    if (w.holder)
        w.reached.heldBorn = m_slots.at(*w.holder).born;
    m_watches[++m_asked] = std::move(w);
    return m_asked;
}

bool JackGraphRecord::ownRequestAnswered(std::uint64_t asked, int result, PortId *lookAt)
{
    const std::lock_guard<std::mutex> held(m_lock);
    const auto at = m_watches.find(asked);
    if (at == m_watches.end() || at->second.port < 0 || at->second.port >= kOurs)
        return false;
    Watch &w = at->second;
    Links &links = m_ours[w.port].links;
    // The port it names as the record has it (unchanged since the question, or nothing is taken
    // from the answer: the notices tell it).
    const std::optional<PortId> there = w.changed ? std::nullopt : w.holder;
    if (w.connect && (result == 0 || result == EEXIST)) {
        // The port it reached, for the peer taken with it: the one its connection's notice named,
        // or the one the record had it connected to already; else the notice still to come tells.
        Ours &o = m_ours[w.port];
        o.reachedName = w.theirs;
        o.reached = w.reached;
        o.reachedFrom = asked;
        // The client's look-up tells which port that was (reachedFound).
        o.lookUp = asked;
        o.toldAt = std::move(w.toldAt);
        o.lookUpName = w.theirs;
        o.lookUpHeldBorn = w.reached.heldBorn;
        o.lookUpResult = result;
        // There already, and the record had it: the port it listed as asked (renamed since, it
        // is still the one).
        const auto held = w.holder ? m_slots.find(*w.holder) : m_slots.end();
        if (!o.reached.known && result == EEXIST && held != m_slots.end()
            && held->second.born == w.reached.heldBorn) {
            const auto l = links.find(*w.holder);
            if (l != links.end() && l->second.told && l->second.own == Own::None)
                o.reached = Reach{true, *w.holder, held->second.born, false, w.reached.heldBorn};
        }
    }
    bool unsure = false;
    if (there) {
        const auto l = links.find(*there);
        const bool recorded = l != links.end() && carries(l->second);
        if (w.connect) {
            // Made now (its notice on the way), or there already while the record has not heard of
            // it yet (the notice of whoever made it on the way, and no cut of it since). Its
            // notice, or a later one, told already: the record has it.
            if (!w.toldConnect && (result == 0 || (result == EEXIST && !recorded && !w.toldDisconnect)))
                links[*there].own = Own::Connecting;
        } else if (result == 0) {
            // Cut now: its notice on the way.
            if (!w.toldDisconnect)
                links[*there].own = Own::Disconnecting;
        } else {
            // Refused (a server that lets no client disconnect its own ports), or not connected any
            // more while the record has not heard of it yet: a look tells.
            unsure = recorded && !w.toldDisconnect;
        }
    }
    if (unsure) {
        w.lookAt = there;
        if (lookAt != nullptr)
            *lookAt = *there;
    } else {
        m_watches.erase(at);
    }
    publishLocked();
    return unsure;
}

void JackGraphRecord::reachedFound(std::uint64_t asked, std::optional<PortId> at)
{
    const std::lock_guard<std::mutex> held(m_lock);
    for (Ours &o : m_ours) {
        if (o.lookUp != asked || asked == 0)
            continue;
        if (at) {
            // The port at that id as the notice of our port's connection with it names it (told
            // since the question, else the next one told).
            Reach r{false, *at, 0, true, o.lookUpHeldBorn, true};
            const auto told = o.toldAt.find(*at);
            const auto slot = m_slots.find(*at);
            if (told != o.toldAt.end()) {
                // One told under another name is the one if it has the name now (its rename told
                // since), or may be while it is still there (its rename on its way, or its going and
                // ours told next); gone, another port was there then, and the next one told is.
                const Reach &t = told->second;
                const bool stillThere = slot != m_slots.end() && slot->second.born == t.born;
                if (!t.known || t.named || stillThere) {
                    r = t;
                    r.anyName = false;
                    r.provisional = t.known && !t.named && slot->second.name != o.lookUpName;
                }
            } else if (o.lookUpResult == EEXIST && slot != m_slots.end()) {
                // There already, and the record had it so: the port it holds there.
                const auto l = o.links.find(*at);
                if (l != o.links.end() && l->second.told && l->second.own == Own::None)
                    r = Reach{true, *at, slot->second.born, false, 0, true};
            }
            if (o.reachedName && o.reachedFrom == asked)
                o.reached = r;
            if (o.peerFrom == asked && o.peer == o.lookUpName)
                o.peerPort = r;
        }
        o.lookUp = 0;
        o.toldAt.clear();
        publishLocked();
        return;
    }
}

void JackGraphRecord::lookedAfterDisconnect(std::uint64_t asked, bool connected)
{
    const std::lock_guard<std::mutex> held(m_lock);
    const auto at = m_watches.find(asked);
    if (at == m_watches.end())
        return;
    const Watch w = at->second;
    m_watches.erase(at);
    if (connected || w.changed || w.toldDisconnect || !w.lookAt)
        return;
    Links &links = m_ours[w.port].links;
    const auto l = links.find(*w.lookAt);
    if (l == links.end() || !carries(l->second))
        return;
    // Not connected: the notice of whoever cut it is on its way.
    l->second.own = Own::Disconnecting;
    publishLocked();
}

// ---- what the owner reads --------------------------------------------------------------------

std::vector<std::string> JackGraphRecord::ports(bool sources) const
{
    const std::lock_guard<std::mutex> held(m_lock);
    std::vector<std::string> names;
    names.reserve(m_byOrder[sources].size());
    for (const auto &[order, id] : m_byOrder[sources])
        names.push_back(m_slots.at(id).name);
    return names;
}

bool JackGraphRecord::portExists(const std::string &name) const
{
    const std::lock_guard<std::mutex> held(m_lock);
    return m_listed.count(name) != 0;
}

bool JackGraphRecord::announced(const std::string &name) const
{
    const std::lock_guard<std::mutex> held(m_lock);
    const std::optional<PortId> id = listedLocked(name);
    return id && m_slots.at(*id).announced;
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
    const std::optional<PortId> id = listedLocked(theirs);
    if (!id)
        return false;
    const Links &links = m_ours[port].links;
    const auto l = links.find(*id);
    return l != links.end() && carries(l->second);
}

std::vector<std::string> JackGraphRecord::connections(int port) const
{
    std::vector<std::string> names;
    if (port < 0 || port >= kOurs)
        return names;
    const std::lock_guard<std::mutex> held(m_lock);
    std::vector<const Slot *> there;
    for (const auto &[id, link] : m_ours[port].links) {
        const auto slot = m_slots.find(id);
        if (carries(link) && slot != m_slots.end() && slot->second.listed)
            there.push_back(&slot->second);
    }
    // In the order the ports came, as they are listed.
    std::sort(there.begin(), there.end(), [](const Slot *a, const Slot *b) { return a->order < b->order; });
    names.reserve(there.size());
    for (const Slot *s : there)
        names.push_back(s->name);
    return names;
}

int JackGraphRecord::connectionCount(int port) const
{
    if (port < 0 || port >= kOurs)
        return 0;
    const std::lock_guard<std::mutex> held(m_lock);
    return carriedLocked(m_ours[port].links);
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
    o.peer = theirs;
    o.watched = true;
    // Taken after our connect: the port it reached. Else the one listed under its name now.
    o.peerFrom = 0;
    if (o.reachedName && *o.reachedName == theirs) {
        o.peerPort = o.reached;
        o.peerFrom = o.reachedFrom;
    } else {
        const std::optional<PortId> id = listedLocked(theirs);
        o.peerPort = Reach{true, id.value_or(0), id ? m_slots.at(*id).born : 0, false};
    }
    o.reachedName.reset();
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
    const std::optional<PortId> id = listedLocked(o.peer);
    if (m_gone.load(std::memory_order_acquire) || !id)
        return PeerState::Gone;
    // Connected to ours: the peer (the one taken, or one of its name a connect of ours or a patchbay
    // connected in its place).
    const auto l = o.links.find(*id);
    if (l != o.links.end() && carries(l->second))
        return PeerState::Connected;
    // Another port of its name now: the one taken went (and another came) between two looks. The
    // port our connect reached never told as connected (it lost its name before the record read
    // it): not this one either.
    if (!o.peerPort.known || o.peerPort.id != *id || o.peerPort.born != m_slots.at(*id).born)
        return PeerState::Gone;
    return PeerState::Cut;
}

int JackGraphRecord::carriedLocked(const Links &links) const
{
    return static_cast<int>(std::count_if(links.begin(), links.end(), [](const auto &l) { return carries(l.second); }));
}

void JackGraphRecord::publishLocked()
{
    if (!m_gate)
        return;
    for (int i = 0; i < kOurs; ++i) {
        const Ours &o = m_ours[i];
        if (!o.taken || !o.output || !o.watched)
            continue;
        m_gate(i, o.peer, peerStateLocked(i), carriedLocked(o.links));
    }
}

JackGraphRecord::Size JackGraphRecord::size() const
{
    const std::lock_guard<std::mutex> held(m_lock);
    Size s;
    s.ports = m_listed.size();
    s.ids = m_slots.size();
    s.registrations = m_registered.size();
    for (const Ours &o : m_ours)
        s.links += o.links.size();
    for (const auto &[id, links] : m_early)
        s.links += links.size();
    s.links += m_watches.size();
    return s;
}

// ---- keeping it ------------------------------------------------------------------------------

void JackGraphRecord::settleProvisionalLocked(PortId id, std::uint64_t born, const std::string *renamedTo)
{
    const auto settle = [&](Reach &r, const std::string &name) {
        if (!r.provisional || !r.known || r.id != id || r.born != born)
            return;
        if (renamedTo == nullptr)
            r = Reach{false, id, 0, true, r.heldBorn, true};
        else if (*renamedTo == name)
            r.provisional = false;
    };
    for (Ours &o : m_ours) {
        if (o.reachedName)
            settle(o.reached, *o.reachedName);
        settle(o.peerPort, o.peer);
    }
}

void JackGraphRecord::dropLocked(PortId id)
{
    const auto at = m_slots.find(id);
    if (at == m_slots.end())
        return;
    settleProvisionalLocked(id, at->second.born, nullptr);
    const std::string name = at->second.name;
    unlistLocked(id);
    m_slots.erase(id);
    forgetLinksLocked(id, false);
    touchLocked(name, id);
    pruneCountLocked(name);
}

void JackGraphRecord::placeLocked(PortId id, const std::string &name, bool source)
{
    std::string was;
    if (const auto at = m_slots.find(id); at != m_slots.end()) {
        was = at->second.name;
        unlistLocked(id);
    }
    const auto [at, made] = m_slots.try_emplace(id);
    Slot &s = at->second;
    // A port new at that id: another registration than any held there before.
    if (made)
        s.born = ++m_born;
    s.name = name;
    s.source = source;
    s.order = ++m_order;
    listLocked(id);
    m_registered[name] = ++m_registrationSerial;
    touchLocked(name, id);
    if (!was.empty() && was != name) {
        touchLocked(was, std::nullopt);
        pruneCountLocked(was);
    }
}

void JackGraphRecord::listLocked(PortId id)
{
    Slot &s = m_slots.at(id);
    const auto held = m_listed.find(s.name);
    if (held != m_listed.end() && held->second != id) {
        // Listed under that name till now: not under it any more (its own notice is on its way).
        Slot &other = m_slots.at(held->second);
        m_byOrder[other.source].erase(other.order);
        other.listed = false;
        m_unlisted.emplace(other.name, held->second);
        held->second = id;
    } else {
        m_listed[s.name] = id;
    }
    m_byOrder[s.source][s.order] = id;
    s.listed = true;
    ++m_version;
}

void JackGraphRecord::unlistLocked(PortId id)
{
    Slot &s = m_slots.at(id);
    if (!s.listed) {
        const auto [first, last] = m_unlisted.equal_range(s.name);
        for (auto u = first; u != last; ++u) {
            if (u->second == id) {
                m_unlisted.erase(u);
                break;
            }
        }
        return;
    }
    m_byOrder[s.source].erase(s.order);
    m_listed.erase(s.name);
    s.listed = false;
    ++m_version;
    // One whose name it took is listed again: the name it was read under is free now.
    if (const auto u = m_unlisted.find(s.name); u != m_unlisted.end()) {
        const PortId other = u->second;
        m_unlisted.erase(u);
        Slot &o = m_slots.at(other);
        m_listed[o.name] = other;
        m_byOrder[o.source][o.order] = other;
        o.listed = true;
    }
}

void JackGraphRecord::forgetLinksLocked(PortId id, bool wordsOnly)
{
    const auto forget = [id, wordsOnly](Links &links) {
        const auto l = links.find(id);
        if (l == links.end())
            return;
        if (!wordsOnly) {
            links.erase(l);
            return;
        }
        l->second.own = Own::None;
        if (!l->second.told)
            links.erase(l);
    };
    for (Ours &o : m_ours)
        forget(o.links);
    for (auto &[ours, links] : m_early)
        forget(links);
}

void JackGraphRecord::touchLocked(const std::string &name, std::optional<PortId> id)
{
    for (auto &[number, w] : m_watches) {
        if ((!name.empty() && w.theirs == name) || (id && w.holder == id))
            w.changed = true;
    }
}

void JackGraphRecord::pruneCountLocked(const std::string &name)
{
    if (name.empty() || m_listed.count(name) != 0 || oursNamedLocked(name))
        return;
    for (const Ours &o : m_ours) {
        if (o.peer == name)
            return;
    }
    m_registered.erase(name);
}

std::optional<JackGraphRecord::PortId> JackGraphRecord::listedLocked(const std::string &name) const
{
    const auto at = m_listed.find(name);
    if (at == m_listed.end())
        return std::nullopt;
    return at->second;
}

int JackGraphRecord::oursLocked(PortId id) const
{
    for (int i = 0; i < kOurs; ++i) {
        if (m_ours[i].taken && m_ours[i].id == id)
            return i;
    }
    return -1;
}

bool JackGraphRecord::oursNamedLocked(const std::string &name) const
{
    for (int i = 0; i < kOurs; ++i) {
        if (!m_ours[i].taken)
            continue;
        const auto slot = m_slots.find(m_ours[i].id);
        if ((slot != m_slots.end() ? slot->second.name : m_ours[i].name) == name)
            return true;
    }
    return false;
}
