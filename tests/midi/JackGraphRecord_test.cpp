// The record of the JACK graph without a server: the server's notices in the orders a busy
// server hands them (ids freed and taken again before the notices about them are handled, a
// registration read after its port went, a rename, connections named by reused ids), the answers
// to our own connects and disconnects before and after their notices, and what the output gate
// is told. After the last notice the record is what the server has.
#include "midi/JackGraphRecord.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace {

using PeerState = JackGraphRecord::PeerState;

// Our client "ed" with the output "ed:out" (id 1) and the input "ed:in" (id 2).
constexpr JackGraphRecord::PortId kOut = 1;
constexpr JackGraphRecord::PortId kIn = 2;
constexpr int kOurOut = 0;
constexpr int kOurIn = 1;

// One notice or one event of ours, in the order the record takes them.
struct Step {
    enum Kind { Reg, Unreg, Rename, Made, Cut, OwnConnect, OwnDisconnect, Peer, Ask, Answer, Look, Found };
    Kind kind = Reg;
    JackGraphRecord::PortId id = 0; // Reg, Unreg, Rename; Made / Cut: the other end (with our output)
    std::string name;               // Reg: as read on the notice ("" gone already); Rename: new; Own*, Ask, Peer: theirs
    bool source = false;            // Reg: the port sends
    std::string oldName = {};       // Rename
    int result = 0;                 // Own*, Answer: the server's answer
    bool yes = false;               // Ask: a connect (else a disconnect); Look: found connected
    std::optional<JackGraphRecord::PortId> reachedAt = {}; // Found: where the name was found after the answer
};

Step step(Step::Kind kind, JackGraphRecord::PortId id, const std::string &name = {})
{
    Step s{};
    s.kind = kind;
    s.id = id;
    s.name = name;
    return s;
}
Step reg(JackGraphRecord::PortId id, const std::string &name, bool source = false)
{
    Step s = step(Step::Reg, id, name);
    s.source = source;
    return s;
}
Step unreg(JackGraphRecord::PortId id) { return step(Step::Unreg, id); }
Step rename(JackGraphRecord::PortId id, const std::string &from, const std::string &to)
{
    Step s = step(Step::Rename, id, to);
    s.oldName = from;
    return s;
}
Step made(JackGraphRecord::PortId other) { return step(Step::Made, other); }
Step cut(JackGraphRecord::PortId other) { return step(Step::Cut, other); }
Step own(Step::Kind kind, const std::string &theirs, int result)
{
    Step s = step(kind, 0, theirs);
    s.result = result;
    return s;
}
Step ownConnect(const std::string &theirs, int result = 0) { return own(Step::OwnConnect, theirs, result); }
Step ownDisconnect(const std::string &theirs, int result = 0) { return own(Step::OwnDisconnect, theirs, result); }
Step peer(const std::string &theirs) { return step(Step::Peer, 0, theirs); }
// Our own request asked, its answer taken later (notices between), and the look an unsure answer
// asks for.
Step ask(bool connect, const std::string &theirs)
{
    Step s = step(Step::Ask, 0, theirs);
    s.yes = connect;
    return s;
}
Step answer(int result)
{
    Step s = step(Step::Answer, 0);
    s.result = result;
    return s;
}
// The id the request thread found a connect's name at right after the answer.
Step found(JackGraphRecord::PortId at)
{
    Step s = step(Step::Found, 0);
    s.reachedAt = at;
    return s;
}
Step look(bool connected)
{
    Step s = step(Step::Look, 0);
    s.yes = connected;
    return s;
}

// The record of our client, with its two ports registered and taken, and what its gate was told
// last of our output.
struct Rig {
    PeerState gateState = PeerState::None;
    int gateConnections = -1;
    // The last request asked (ask), whether its answer asked for a look, and at which port.
    std::uint64_t asked = 0;
    bool unsure = false;
    JackGraphRecord::PortId lookAt = 0;
    JackGraphRecord record{"ed:", [this](int port, const std::string &, PeerState state, int connections) {
                               if (port == kOurOut) {
                                   gateState = state;
                                   gateConnections = connections;
                               }
                           }};
    Rig()
    {
        record.firstLook({});
        record.registered(kOut, "ed:out", true, true);
        record.registered(kIn, "ed:in", true, false);
        record.takeOurs(kOurOut, kOut, "ed:out", true);
        record.takeOurs(kOurIn, kIn, "ed:in", false);
    }
    void take(const Step &s)
    {
        switch (s.kind) {
        case Step::Reg:
            record.registered(s.id, s.name, true, s.source);
            break;
        case Step::Unreg:
            record.unregistered(s.id);
            break;
        case Step::Rename:
            record.renamed(s.id, s.oldName, s.name);
            break;
        case Step::Made:
        case Step::Cut:
            record.connection(kOut, s.id, s.kind == Step::Made);
            break;
        case Step::OwnConnect:
        case Step::OwnDisconnect: {
            const bool connect = s.kind == Step::OwnConnect;
            record.ownRequestAnswered(record.ownRequestAsked(kOurOut, s.name, connect), s.result);
            break;
        }
        case Step::Peer:
            record.setPeer(kOurOut, s.name);
            break;
        case Step::Ask:
            asked = record.ownRequestAsked(kOurOut, s.name, s.yes);
            break;
        case Step::Answer:
            lookAt = 0;
            unsure = record.ownRequestAnswered(asked, s.result, &lookAt);
            break;
        case Step::Found:
            record.reachedFound(asked, s.reachedAt);
            break;
        case Step::Look:
            record.lookedAfterDisconnect(asked, s.yes);
            break;
        }
    }
};

std::string joined(const std::vector<std::string> &names)
{
    std::string all;
    for (const std::string &n : names)
        all += (all.empty() ? "" : ",") + n;
    return all;
}

} // namespace

// Each row: the notices as a busy server hands them, then what the record must hold: the ports
// that take MIDI (ours among them), those that send, and what our output is connected to (the
// record's count of its connections, which the output's gate compares with the cycle's graph,
// never counts a port that is not there).
TEST(JackGraphRecord, AfterTheLastNoticeTheRecordIsWhatTheServerHas)
{
    const struct {
        const char *what;
        std::vector<Step> steps;
        std::string destinations;
        std::string sources;
        std::string outputTo;
    } rows[] = {
        {"a port registered and gone", {reg(5, "c:a"), unreg(5)}, "ed:in", "ed:out", ""},
        // a@5 came and went, b took id 5 before the notices were handled: a's registration reads b.
        {"an unregistration handled after its id was taken again",
         {reg(5, "c:b"), unreg(5), reg(5, "c:b")}, "ed:in,c:b", "ed:out", ""},
        {"the old port at an id registered again before its unregistration was handled",
         {reg(5, "c:a"), reg(5, "c:b")}, "ed:in,c:b", "ed:out", ""},
        {"a registration read after its port went", {reg(5, ""), unreg(5)}, "ed:in", "ed:out", ""},
        // b, read under a's notice at id 5, went and came at id 6 before a's unregistration.
        {"a name read early, then its port at another id",
         {reg(5, "c:b"), unreg(5), reg(6, "c:b"), unreg(6), reg(5, "c:b")}, "ed:in,c:b", "ed:out", ""},
        {"a name at another id whose unregistration comes late",
         {reg(5, "c:b"), reg(6, "c:b"), unreg(5)}, "ed:in,c:b", "ed:out", ""},
        {"a rename followed by its id", {reg(5, "c:a"), rename(5, "c:a", "c:z")}, "ed:in,c:z", "ed:out", ""},
        {"a rename whose registration was read under the new name",
         {reg(5, "c:z"), rename(5, "c:a", "c:z")}, "ed:in,c:z", "ed:out", ""},
        {"a renamed port's connection kept", {reg(5, "c:a"), made(5), rename(5, "c:a", "c:z")}, "ed:in,c:z", "ed:out",
         "c:z"},
        {"a rename and the port gone", {reg(5, "c:a"), rename(5, "c:a", "c:z"), unreg(5)}, "ed:in", "ed:out", ""},
        {"sources and destinations", {reg(5, "c:a", true), reg(6, "c:b")}, "ed:in,c:b", "ed:out,c:a", ""},
        {"a connection named by the record's id", {reg(6, "c:x"), made(6)}, "ed:in,c:x", "ed:out", "c:x"},
        // x connected to ours at id 6 went, y took id 6 and was connected.
        {"a connection by a reused id", {reg(6, "c:x"), made(6), unreg(6), reg(6, "c:y"), made(6)}, "ed:in,c:y",
         "ed:out", "c:y"},
        // x's registration and connection read after y took id 6: named y until x's unregistration.
        {"a connection of a gone port read under the next one's name",
         {reg(6, "c:y"), made(6), unreg(6), reg(6, "c:y")}, "ed:in,c:y", "ed:out", ""},
        {"a connection cut as its port goes", {reg(6, "c:x"), made(6), cut(6), unreg(6)}, "ed:in", "ed:out", ""},
        {"a port gone with its connection still told", {reg(6, "c:x"), made(6), unreg(6)}, "ed:in", "ed:out", ""},
        {"a connection told of an id the record never held, then that id gone", {made(9), unreg(9)}, "ed:in", "ed:out",
         ""},
        {"our connect answered before its notice",
         {reg(6, "c:x"), ownConnect("c:x"), cut(6), made(6)}, "ed:in,c:x", "ed:out", "c:x"},
        {"our connect answered, a cut told before it comes after",
         {reg(6, "c:x"), ownConnect("c:x"), made(6), cut(6)}, "ed:in,c:x", "ed:out", ""},
        {"our connect answered after its notice", {reg(6, "c:x"), made(6), ownConnect("c:x", EEXIST)}, "ed:in,c:x",
         "ed:out", "c:x"},
        {"our disconnect answered before its notice",
         {reg(6, "c:x"), made(6), ownDisconnect("c:x"), made(6), cut(6)}, "ed:in,c:x", "ed:out", ""},
        {"our connect to a port that went before its notice",
         {reg(6, "c:x"), ownConnect("c:x"), unreg(6)}, "ed:in", "ed:out", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Rig rig;
        for (const Step &s : row.steps)
            rig.take(s);
        EXPECT_EQ(joined(rig.record.ports(false)), row.destinations);
        EXPECT_EQ(joined(rig.record.ports(true)), row.sources);
        EXPECT_EQ(joined(rig.record.connections(kOurOut)), row.outputTo);
        EXPECT_EQ(rig.record.connectionCount(kOurOut), static_cast<int>(rig.record.connections(kOurOut).size()));
        EXPECT_EQ(rig.record.size().ids, rig.record.size().ports);
    }
}

// The peer's state as the record decides it for the window, the gate and the quit, through the
// same orders: a port of the peer's name that went and came is another one (Gone until taken
// again), a cut is Cut, a rename takes it away; the gate is told the state and the record's count.
TEST(JackGraphRecord, ThePeersStateFollowsTheNoticesAndTheGateIsToldIt)
{
    const struct {
        const char *what;
        std::vector<Step> steps;
        PeerState state;
        int gateConnections;
    } rows[] = {
        {"connected by our connect", {reg(6, "u:sound"), peer("u:sound"), ownConnect("u:sound"), made(6)}, PeerState::Connected, 1},
        {"connected before its notice", {reg(6, "u:sound"), peer("u:sound"), ownConnect("u:sound")}, PeerState::Connected, 1},
        {"cut from outside", {reg(6, "u:sound"), peer("u:sound"), made(6), cut(6)}, PeerState::Cut, 0},
        {"gone", {reg(6, "u:sound"), peer("u:sound"), made(6), unreg(6)}, PeerState::Gone, 0},
        {"gone and another of its name come at the same id",
         {reg(6, "u:sound"), peer("u:sound"), made(6), unreg(6), reg(6, "u:sound")}, PeerState::Gone, 0},
        {"gone, its unregistration late, another of its name at another id",
         {reg(6, "u:sound"), peer("u:sound"), made(6), reg(7, "u:sound"), unreg(6)}, PeerState::Gone, 0},
        {"renamed away", {reg(6, "u:sound"), peer("u:sound"), made(6), rename(6, "u:sound", "u:other")}, PeerState::Gone, 1},
        {"a listener beside it", {reg(6, "u:sound"), reg(7, "m:in"), peer("u:sound"), made(6), made(7)}, PeerState::Connected, 2},
        {"a listener's port gone", {reg(6, "u:sound"), reg(7, "m:in"), peer("u:sound"), made(6), made(7), unreg(7)},
         PeerState::Connected, 1},
        // JACK connects by name: our connect reached the port that replaced the one the record
        // held (at the same id), the record told of it after the answer.
        {"our connect reached a port that replaced it at the same id",
         {reg(6, "u:sound"), ownConnect("u:sound"), peer("u:sound"), unreg(6), reg(6, "u:sound"), made(6)},
         PeerState::Connected, 1},
        {"our connect reached a port that replaced it, cut since",
         {reg(6, "u:sound"), ownConnect("u:sound"), peer("u:sound"), unreg(6), reg(6, "u:sound"), made(6), cut(6)},
         PeerState::Cut, 0},
        {"our connect reached a port that replaced it at another id",
         {reg(6, "u:sound"), ownConnect("u:sound"), peer("u:sound"), unreg(6), reg(7, "u:sound"), made(7)},
         PeerState::Connected, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Rig rig;
        for (const Step &s : row.steps)
            rig.take(s);
        EXPECT_EQ(rig.record.peerState(kOurOut), row.state);
        EXPECT_EQ(rig.gateState, row.state);
        EXPECT_EQ(rig.gateConnections, row.gateConnections);
    }
}

// Our own connect and disconnect count from their answer, before the notices tell them, and the
// record is right between the answer and the notice (where the window, the gate and the quit read
// it), not only once the last notice came:
// - a connect answered "already exists" while the notice of whoever made the connection (a
//   patchbay, a moment before) is still on its way is made: the peer is Connected at once, and its
//   notice then counts it once; unless the notices told since the question say otherwise (a cut
//   of it, the port gone);
// - a disconnect answered with an error (a server that lets only its patchbay disconnect, or a
//   connection cut by another client whose notice is on its way) leaves the record unsure: the
//   owner is asked to look at the port by its id, and what the look finds is taken (still
//   connected, or cut ahead of its notice). One whose cut was told before the answer needs no look.
TEST(JackGraphRecord, OurOwnRequestsCountFromTheirAnswerAndAnUnsureAnswerIsLookedAt)
{
    const struct {
        const char *what;
        std::vector<Step> steps;
        std::string outputTo;
        PeerState state;
        bool lookAsked; // the last answer asked for a look (at the peer's id, 6)
    } rows[] = {
        {"a connect answered 'already exists' before the patchbay's notice",
         {reg(6, "u:sound"), peer("u:sound"), ask(true, "u:sound"), answer(EEXIST)}, "u:sound", PeerState::Connected,
         false},
        {"... and that notice after it",
         {reg(6, "u:sound"), peer("u:sound"), ask(true, "u:sound"), answer(EEXIST), made(6)}, "u:sound",
         PeerState::Connected, false},
        {"a connect answered 'already exists' after the patchbay's notice",
         {reg(6, "u:sound"), peer("u:sound"), ask(true, "u:sound"), made(6), answer(EEXIST)}, "u:sound",
         PeerState::Connected, false},
        {"a connect answered 'already exists', a cut of it told before the answer",
         {reg(6, "u:sound"), peer("u:sound"), made(6), ask(true, "u:sound"), cut(6), answer(EEXIST)}, "",
         PeerState::Cut, false},
        {"a connect answered 'already exists', the port gone before the answer",
         {reg(6, "u:sound"), peer("u:sound"), ask(true, "u:sound"), unreg(6), answer(EEXIST)}, "", PeerState::Gone,
         false},
        {"a disconnect refused, the look finds it connected",
         {reg(6, "u:sound"), peer("u:sound"), made(6), ask(false, "u:sound"), answer(-1), look(true)}, "u:sound",
         PeerState::Connected, true},
        {"a disconnect answered with an error, the look finds it cut before the cut's notice",
         {reg(6, "u:sound"), peer("u:sound"), made(6), ask(false, "u:sound"), answer(-1), look(false)}, "",
         PeerState::Cut, true},
        {"... and that notice after it",
         {reg(6, "u:sound"), peer("u:sound"), made(6), ask(false, "u:sound"), answer(-1), look(false), cut(6)}, "",
         PeerState::Cut, true},
        {"a disconnect answered with an error after the cut was told",
         {reg(6, "u:sound"), peer("u:sound"), made(6), ask(false, "u:sound"), cut(6), answer(-1)}, "", PeerState::Cut,
         false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Rig rig;
        for (const Step &s : row.steps)
            rig.take(s);
        EXPECT_EQ(joined(rig.record.connections(kOurOut)), row.outputTo);
        EXPECT_EQ(rig.record.peerState(kOurOut), row.state);
        EXPECT_EQ(rig.gateState, row.state);
        EXPECT_EQ(rig.gateConnections, row.outputTo.empty() ? 0 : 1);
        EXPECT_EQ(rig.unsure, row.lookAsked);
        if (row.lookAsked) {
            EXPECT_EQ(rig.lookAt, 6u);
        }
    }
}

// JACK connects by name, and the record may hold that name at a port the server has renamed or
// replaced, the notices still on their way: the port our connect reached is the one at the id the
// request thread found the name at right after the answer, as the notice of our port's connection
// with that id names it; a connection told there under another name is another port's unless that
// port has the name by the answer (its rename told meanwhile). The peer taken with the answer is
// that port: cut later, it is Cut, not Gone.
TEST(JackGraphRecord, ThePortOurConnectReachedIsTheOneAtTheIdFoundAfterTheAnswer)
{
    const struct {
        const char *what;
        std::vector<Step> steps;
        PeerState state;
    } rows[] = {
        {"the record's port of that name renamed on the server, a patchbay's connection of it told first",
         {reg(6, "u:b"), ask(true, "u:b"), made(6), answer(0), found(7), rename(6, "u:b", "u:z"), reg(7, "u:b"), made(7),
          peer("u:b"), cut(7)},
         PeerState::Cut},
        {"... the port reached still connected",
         {reg(6, "u:b"), ask(true, "u:b"), made(6), answer(0), found(7), rename(6, "u:b", "u:z"), reg(7, "u:b"), made(7),
          peer("u:b")},
         PeerState::Connected},
        {"reached there already, its connection told under the name it had before its rename",
         {reg(4, "u:z"), reg(5, "c:a"), ask(true, "u:z"), made(5), unreg(4), rename(5, "c:a", "u:z"),
          answer(EEXIST), found(5), peer("u:z"), cut(5)},
         PeerState::Cut},
        {"reached there already, the record had it connected, cut before the answer",
         {reg(3, "c:a"), made(3), ask(true, "c:a"), cut(3), answer(EEXIST), found(3), peer("c:a")}, PeerState::Cut},
        {"another port at that id connected before ours, gone, ours told after it",
         {reg(4, "u:b"), reg(7, "u:z"), ask(true, "u:z"), made(4), answer(0), found(4), peer("u:z"), cut(4), unreg(4),
          unreg(7), reg(4, "u:z"), made(4), cut(4)},
         PeerState::Cut},
        {"... the peer taken before the look-up came",
         {reg(6, "u:b"), ask(true, "u:b"), made(6), answer(0), peer("u:b"), rename(6, "u:b", "u:z"), found(7),
          reg(7, "u:b"), made(7), cut(7)},
         PeerState::Cut},
        {"the port reached gone since",
         {reg(6, "u:b"), ask(true, "u:b"), made(6), answer(0), found(7), rename(6, "u:b", "u:z"), reg(7, "u:b"), made(7),
          peer("u:b"), cut(7), unreg(7)},
         PeerState::Gone},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Rig rig;
        for (const Step &s : row.steps)
            rig.take(s);
        EXPECT_EQ(rig.record.peerState(kOurOut), row.state);
        EXPECT_EQ(rig.gateState, row.state);
    }
}

// Connections a patchbay makes to our port before the client took it are its own once taken; a
// first look finds what was there, but never a port the notices told of meanwhile.
TEST(JackGraphRecord, EarlyConnectionsAndTheFirstLookGiveWayToTheNotices)
{
    JackGraphRecord record("ed:");
    record.registered(5, "u:sound", true, false);
    record.registered(kOut, "ed:out", true, true);
    record.connection(kOut, 5, true);
    record.unregistered(8); // a port the first look is about to find went meanwhile
    record.registered(9, "u:new", true, false);
    record.firstLook({{8, "u:old", false}, {9, "u:new", false}, {4, "x:there", false}});
    EXPECT_EQ(joined(record.ports(false)), "u:sound,u:new,x:there");
    EXPECT_TRUE(record.takeOurs(kOurOut, kOut, "ed:out", true));
    EXPECT_EQ(joined(record.connections(kOurOut)), "u:sound");
    // Told registered and taken: listed once.
    EXPECT_EQ(joined(record.ports(true)), "ed:out");
}

// A client registering and unregistering ports of distinct names as fast as it can: the record
// keeps the ports there and counts the names that matter only, whatever it has seen.
TEST(JackGraphRecord, ChurnLeavesNothingBehind)
{
    Rig rig;
    rig.take(reg(6, "u:sound"));
    rig.take(peer("u:sound"));
    rig.take(made(6));
    for (JackGraphRecord::PortId k = 0; k < 4000; ++k) {
        const JackGraphRecord::PortId id = 10 + k % 7;
        const std::string name = "churn:p" + std::to_string(k);
        rig.take(reg(id, name, k % 2 == 0));
        if (k % 3 == 0)
            rig.take(made(id));
        if (k % 5 == 0)
            rig.take(rename(id, name, name + "r"));
        rig.take(unreg(id));
    }
    const std::uint64_t version = rig.record.portsVersion();
    const JackGraphRecord::Size size = rig.record.size();
    EXPECT_EQ(size.ports, 3u); // ours and the peer
    EXPECT_EQ(size.ids, 3u);
    EXPECT_EQ(size.registrations, 3u);
    EXPECT_EQ(size.links, 1u); // the peer's connection
    EXPECT_EQ(rig.record.peerState(kOurOut), PeerState::Connected);
    // Nothing changed since: a listing made at this count holds.
    rig.take(made(6));
    EXPECT_EQ(rig.record.portsVersion(), version);
}

// A port the editor only waited for (a connect to it refused, never its peer) is no longer counted
// once it goes; when it comes back, its registration must still differ from the one the refusal
// met, or the transport takes the port that came back for the one that refused.
TEST(JackGraphRecord, APortGoneAndBackIsAnotherRegistrationEvenWhenItWasNotCounted)
{
    Rig rig;
    rig.take(reg(6, "u:sound"));
    const std::uint64_t asRefused = rig.record.registrations("u:sound");
    EXPECT_NE(asRefused, 0u);
    rig.take(unreg(6));
    EXPECT_FALSE(rig.record.portExists("u:sound"));
    rig.take(reg(7, "u:sound"));
    ASSERT_TRUE(rig.record.portExists("u:sound"));
    EXPECT_NE(rig.record.registrations("u:sound"), asRefused);
    // The same port at the same id, gone and told registered again.
    const std::uint64_t second = rig.record.registrations("u:sound");
    rig.take(unreg(7));
    rig.take(reg(7, "u:sound"));
    EXPECT_NE(rig.record.registrations("u:sound"), second);
}

// The graph read again once the notices were quiet: the record becomes what was read (a notice
// lost, a port come, gone or renamed unseen), says whether it changed and whether its ports did (a
// listing made before holds when they did not), and takes nothing when a notice came after the
// server was asked.
TEST(JackGraphRecord, TheGraphReadAgainPutsADriftRight)
{
    using Found = JackGraphRecord::Found;
    const Found out{kOut, "ed:out", true};
    const Found in{kIn, "ed:in", false};
    const Found sound{6, "u:sound", false};
    const struct {
        const char *what;
        std::vector<Step> steps;
        std::vector<Found> read;
        std::vector<std::string> outputRead;
        bool changed;
        bool portsChanged;
        std::string destinations;
        std::string outputTo;
        PeerState peer; // of "u:sound", chosen before the read
    } rows[] = {
        {"as the notices told it", {reg(6, "u:sound"), made(6)}, {out, in, sound}, {"u:sound"}, false, false,
         "ed:in,u:sound", "u:sound", PeerState::Connected},
        {"a connection never told", {reg(6, "u:sound")}, {out, in, sound}, {"u:sound"}, true, false, "ed:in,u:sound",
         "u:sound", PeerState::Connected},
        {"a cut never told", {reg(6, "u:sound"), made(6)}, {out, in, sound}, {}, true, false, "ed:in,u:sound", "",
         PeerState::Cut},
        {"a port gone unseen", {reg(6, "u:sound"), made(6)}, {out, in}, {}, true, true, "ed:in", "", PeerState::Gone},
        {"a port come unseen", {}, {out, in, {7, "c:new", false}}, {}, true, true, "ed:in,c:new", "", PeerState::Gone},
        // Another port at its id (renamed, or gone and the id taken again): the peer taken went.
        {"a port renamed unseen", {reg(6, "u:sound"), made(6)}, {out, in, {6, "u:other", false}}, {"u:other"}, true, true,
         "ed:in,u:other", "u:other", PeerState::Gone},
        {"its name at another id", {reg(6, "u:sound"), made(6)}, {out, in, {7, "u:sound", false}}, {}, true, true,
         "ed:in,u:sound", "", PeerState::Gone},
        // Our word ahead of a notice that never came: the server's state stands.
        {"our connect's notice never told", {reg(6, "u:sound"), ownConnect("u:sound")}, {out, in, sound}, {}, true, false,
         "ed:in,u:sound", "", PeerState::Cut},
        // A client deactivated: JACK told its port gone and lists it still (it is not in the graph).
        {"a port told gone, still listed", {reg(6, "u:sound"), made(6), cut(6), unreg(6)}, {out, in, sound}, {}, false,
         false, "ed:in", "", PeerState::Gone},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Rig rig;
        for (const Step &s : row.steps)
            rig.take(s);
        rig.take(peer("u:sound"));
        const std::uint64_t version = rig.record.portsVersion();
        EXPECT_EQ(rig.record.readAgain(row.read, {{kOurOut, row.outputRead}, {kOurIn, {}}}, rig.record.notices()),
                  row.changed);
        EXPECT_EQ(rig.record.portsVersion() != version, row.portsChanged);
        EXPECT_EQ(joined(rig.record.ports(false)), row.destinations);
        EXPECT_EQ(joined(rig.record.connections(kOurOut)), row.outputTo);
        EXPECT_EQ(rig.record.connectionCount(kOurOut), static_cast<int>(rig.record.connections(kOurOut).size()));
        EXPECT_EQ(rig.record.peerState(kOurOut), row.peer);
        EXPECT_EQ(rig.gateState, row.peer);
    }
    // A port only a read found (a client not active yet: JACK tells its ports registered as it
    // activates) is listed, not announced; told registered, it is.
    {
        Rig rig;
        rig.record.readAgain({out, in, sound}, {{kOurOut, {}}, {kOurIn, {}}}, rig.record.notices());
        EXPECT_TRUE(rig.record.portExists("u:sound"));
        EXPECT_FALSE(rig.record.announced("u:sound"));
        rig.take(reg(6, "u:sound"));
        EXPECT_TRUE(rig.record.announced("u:sound"));
    }
    // A notice taken after the server was asked: what was read may be older than the record.
    Rig rig;
    const std::uint64_t before = rig.record.notices();
    rig.take(reg(6, "u:sound"));
    EXPECT_FALSE(rig.record.readAgain({out, in}, {{kOurOut, {}}}, before));
    EXPECT_EQ(joined(rig.record.ports(false)), "ed:in,u:sound");
}
