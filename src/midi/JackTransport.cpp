#include "midi/JackTransport.h"

#include "midi/MidiBytes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

namespace {

const QString kServerStopped =
    QStringLiteral("The JACK server has stopped: the RIR-5 is OFF-LINE and nothing more is sent.");
// Said when the client of a stopped server did not close (JackTransport::closeAside).
const QString kStuck = QStringLiteral(
    "The MIDI client of the stopped JACK server did not close: the JACK library is stuck in it. Restart the editor "
    "to reach a JACK server again.");
// Said while the client is still in the making after a call waited its bound for it.
const QString kServerNoAnswer = QStringLiteral(
    "The JACK server does not answer: the editor goes on off line and takes its MIDI client when the server answers.");
// Why a message the output was given did not go out (MidiTransport::sendFailureCause).
const QString kNotTaken = QStringLiteral("the JACK server did not take it (paused or overloaded)");
const QString kStoppedUnder = QStringLiteral("the JACK server has stopped");
// Why a paced dump was not sent: its copies met late cycles (xruns) until the output's wait for
// the server to run on time was over.
const QString kRanLate = QStringLiteral("the JACK server ran late as it left; send again");
// Said after the connects the server refused (a server that lets no client connect its own ports).
const QString kConnectInPatchbay = QStringLiteral(
    "The ports can be connected in the JACK patchbay: the editor then sends and listens through that connection.");

} // namespace

JackTransport::JackTransport(const QString &clientName, QObject *parent, Opening opening)
    : MidiTransport(parent)
    , m_clientName(clientName.isEmpty() ? QString::fromLatin1(DefaultClientName) : clientName)
{
    m_retry.setInterval(ReconnectMs);
    connect(&m_retry, &QTimer::timeout, this, &JackTransport::tryAgain);
    m_lookAgain.setSingleShot(true);
    m_lookAgainMs = firstLookAgainMs();
    connect(&m_lookAgain, &QTimer::timeout, this, &JackTransport::lookAgain);
    m_settleBound.setSingleShot(true);
    m_settleBound.setInterval(SettleWaitMs);
    connect(&m_settleBound, &QTimer::timeout, this, &JackTransport::settleBoundPassed);
    whenApplicationMade(this, [this] {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { shutdownForQuit(); });
    });
    m_openedDue = opening == Opening::InBackground;
    startAttempt(true);
    if (opening == Opening::Now)
        settleAttempt(OpenWaitMs);
}

JackTransport::~JackTransport()
{
    letGo(Ending::ForGood);
}

JackTransport::Made JackTransport::make(const std::string &name, const std::shared_ptr<Link> &link)
{
    Made made;
    auto receive = [link](int port, const QByteArray &message) {
        const std::lock_guard<std::mutex> held(link->lock);
        JackTransport *self = link->self;
        if (self == nullptr)
            return;
        const quint64 generation = self->m_generation[port].load();
        QMetaObject::invokeMethod(self, [self, port, generation, message] {
            self->received(port, message, generation);
        }, Qt::QueuedConnection);
    };
    // However many notices come, one look at a time waits in the event loop: it reads the record
    // as it is when it runs, so it sees whatever came before it.
    auto notice = [link] {
        const std::lock_guard<std::mutex> held(link->lock);
        JackTransport *self = link->self;
        if (self == nullptr || link->lookPosted.exchange(true, std::memory_order_acq_rel))
            return;
        QMetaObject::invokeMethod(self, [self, link] {
            link->lookPosted.store(false, std::memory_order_release);
            self->checkConnections();
        }, Qt::QueuedConnection);
    };
    auto inputLost = [link](int port, JackMidiClient::Loss why) {
        const std::lock_guard<std::mutex> held(link->lock);
        if (JackTransport *self = link->self)
            QMetaObject::invokeMethod(self, [self, port, why] { self->inputOverflowed(port, why); }, Qt::QueuedConnection);
    };
    auto pacedLeft = [link](int port, std::uint64_t id) {
        const std::lock_guard<std::mutex> held(link->lock);
        if (JackTransport *self = link->self)
            QMetaObject::invokeMethod(self, [self, link, port, id] { self->pacedLeftNotice(link, port, id); },
                                      Qt::QueuedConnection);
    };
    auto pacedLate = [link](int port, std::uint64_t id) {
        const std::lock_guard<std::mutex> held(link->lock);
        if (JackTransport *self = link->self)
            QMetaObject::invokeMethod(self, [self, link, port, id] { self->pacedLeftNotice(link, port, id, false); },
                                      Qt::QueuedConnection);
    };
    // Notes and the like written where they reached no one: taken and said from the event loop
    // (one look at a time waits there, as for the notices).
    auto unreached = [link](int port) {
        const std::lock_guard<std::mutex> held(link->lock);
        JackTransport *self = link->self;
        if (self == nullptr || link->unreachedPosted.exchange(true, std::memory_order_acq_rel))
            return;
        QMetaObject::invokeMethod(self, [self, link, port] {
            link->unreachedPosted.store(false, std::memory_order_release);
            if (link == self->m_link && port == self->m_outPort)
                self->outputUnreached();
        }, Qt::QueuedConnection);
    };
    // A dump's wait for the server, begun or ended: said from the event loop.
    auto pacedWaiting = [link](int port, std::uint64_t id, bool waiting) {
        const std::lock_guard<std::mutex> held(link->lock);
        if (JackTransport *self = link->self)
            QMetaObject::invokeMethod(self, [self, link, port, id, waiting] {
                if (link != self->m_link || port != self->m_outPort)
                    return;
                for (const auto &[number, h] : self->m_held) {
                    if (h.link == link && h.id == id) {
                        emit self->pacedWaiting(number, waiting);
                        return;
                    }
                }
            }, Qt::QueuedConnection);
    };
    made.client = JackMidiClient::open(name, made.error, receive, notice, inputLost, MidiBytes::MaxSysexSize,
                                       pacedLeft, pacedLate, unreached, pacedWaiting);
    if (!made.client)
        return made;
    made.instrumentPort = made.client->addPort(InstrumentPortName, JackMidiClient::Direction::In, made.error);
    made.outPort = made.client->addPort(OutputPortName, JackMidiClient::Direction::Out, made.error);
    if (made.instrumentPort < 0 || made.outPort < 0)
        made.client.reset();
    return made;
}

// ---- clients in the making ------------------------------------------------------------------

void JackTransport::startAttempt(bool waitedFor)
{
    auto a = std::make_unique<Attempt>();
    a->link = newLink();
    a->made = std::make_shared<Made>();
    a->start = waitedFor;
    std::promise<void> finished;
    a->finished = finished.get_future().share();
    a->thread = std::thread([made = a->made, link = a->link, finished = std::move(finished),
                             name = m_clientName.toStdString()]() mutable {
        ++s_attemptThreads;
        if (void (*hold)() = beforeMakeForTests.load())
            hold();
        *made = make(name, link);
        std::unique_ptr<JackMidiClient> letGo;
        {
            const std::lock_guard<std::mutex> held(link->lock);
            if (JackTransport *self = link->self) {
                made->handedOver = true;
                QMetaObject::invokeMethod(self, [self, link] { self->attemptMade(link); }, Qt::QueuedConnection);
            } else {
                letGo = std::move(made->client);
            }
        }
        letGo.reset(); // the transport let it go before it was made: closed here
        finished.set_value();
        --s_attemptThreads;
    });
    m_attempt = std::move(a);
}

void JackTransport::settleAttempt(int waitMs)
{
    if (!m_attempt)
        return;
    Attempt &a = *m_attempt;
    const auto wait = std::chrono::milliseconds(a.waited ? 0 : waitMs);
    if (a.finished.wait_for(wait) != std::future_status::ready) {
        a.waited = true;
        return;
    }
    a.thread.join();
    const std::shared_ptr<Link> link = a.link;
    const std::shared_ptr<Made> made = a.made;
    m_attempt.reset();
    adopt(std::move(*made), link);
}

void JackTransport::attemptMade(const std::shared_ptr<Link> &link)
{
    // Made while shut down for a MIDI reset: kept for the restart.
    if (m_attempt && m_attempt->link == link && !m_shutDown) {
        // Handed over: the thread ends at once.
        m_attempt->waited = false;
        settleAttempt(CloseWaitMs);
    }
    if (m_openedDue) {
        m_openedDue = false;
        emit opened();
    }
}

void JackTransport::abandonAttempt()
{
    if (!m_attempt)
        return;
    Attempt &a = *m_attempt;
    bool handedOver = false;
    {
        const std::lock_guard<std::mutex> held(a.link->lock);
        a.link->self = nullptr;
        handedOver = a.made->handedOver;
    }
    if (handedOver) {
        // Made and posted: the thread ends at once, and the client is ours to close.
        a.finished.wait();
        a.thread.join();
        closeAside(std::move(a.made->client), m_unclosed, CloseWaitMs);
    } else if (a.finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        a.thread.join();
    } else {
        // Still inside the JACK library: what it makes, if it ever does, it closes itself. Until
        // then no client is made beside it (a quit cancelled, then a MIDI reset).
        a.thread.detach();
        m_abandoned = a.finished;
    }
    m_attempt.reset();
}

void JackTransport::adopt(Made made, const std::shared_ptr<Link> &link)
{
    m_createFailed = !made.client;
    m_createError = made.error;
    if (!made.client) {
        keepTrying(); // a start that found no server is tried again as a lost server is
        return;
    }
    m_client = std::move(made.client);
    m_serverStopped = false;
    m_link = link;
    // A new client's record counts its own changes: nothing listed from another holds.
    m_listed = {};
    m_instrumentPort = made.instrumentPort;
    m_outPort = made.outPort;
    m_keyboardPort = -1;
    m_stuckForGood = false;
    keepTrying();
    // The chosen ports by name; those not there yet follow when they appear.
    checkConnections();
    refreshLost();
}

void JackTransport::finishOpening() const
{
    // Shut down, a client in the making is kept for the restart, not taken.
    if (m_attempt && m_attempt->start && !m_shutDown)
        const_cast<JackTransport *>(this)->settleAttempt(OpenWaitMs);
}

bool JackTransport::isOpening() const
{
    return m_openedDue;
}

bool JackTransport::hasClient() const
{
    finishOpening();
    return m_client != nullptr;
}

QString JackTransport::clientFailure() const
{
    finishOpening();
    if (m_client)
        return QString();
    // On its way: in the making, or held back by a client let go that has not closed yet.
    if (stuck())
        return m_stuckForGood ? kStuck : kServerNoAnswer;
    if (m_attempt && m_attempt->start)
        return kServerNoAnswer;
    if (!m_createFailed)
        return QString();
    return clientFailureCause(Service::Jack, sequencerUsable(), m_createError);
}

QString JackTransport::jackClientName() const
{
    finishOpening();
    return m_client ? QString::fromStdString(m_client->name()) : QString();
}

std::size_t JackTransport::queuedBytes() const
{
    finishOpening();
    return m_client && m_outPort >= 0 ? m_client->queued(m_outPort) : 0;
}

// ---- ports ---------------------------------------------------------------------------------------

std::shared_ptr<const JackTransport::Listing> JackTransport::list(JackMidiClient::Direction direction) const
{
    Listed &l = m_listed[direction == JackMidiClient::Direction::Out ? 1 : 0];
    if (!m_client) {
        l = Listed{};
        return std::make_shared<const Listing>();
    }
    // The version first: ports that change while they are read are listed again at the next look.
    const std::uint64_t version = m_client->portsVersion();
    if (l.listing == nullptr || l.client != m_client.get() || l.version != version || l.twins != twinsSeen()) {
        l.listing = std::make_shared<const Listing>(listing(m_client->ports(direction), m_clientName));
        l.client = m_client.get();
        l.version = version;
        l.twins = twinsSeen();
    }
    return l.listing;
}

QStringList JackTransport::sources()
{
    finishOpening();
    m_sources = *list(JackMidiClient::Direction::Out);
    // The rows the window lights are named as the open ports are.
    for (const Port p : {Port::Instrument, Port::Keyboard})
        seenIn(p, m_sources, peer(p).full);
    return m_sources.names;
}

QStringList JackTransport::destinations()
{
    finishOpening();
    m_destinations = *list(JackMidiClient::Direction::In);
    seenIn(Port::Output, m_destinations, peer(Port::Output).full);
    return m_destinations.names;
}

int JackTransport::sourceCount()
{
    finishOpening();
    return static_cast<int>(list(JackMidiClient::Direction::Out)->names.size());
}

int JackTransport::destinationCount()
{
    finishOpening();
    return static_cast<int>(list(JackMidiClient::Direction::In)->names.size());
}

int JackTransport::ensurePort(Input which)
{
    if (which == Input::Instrument || m_keyboardPort >= 0)
        return ourPort(portOf(which));
    // The keyboard port is made the first time a keyboard is chosen, and stays with the client.
    m_keyboardPort = m_client->addPort(KeyboardPortName, JackMidiClient::Direction::In, m_error);
    return m_keyboardPort;
}

int JackTransport::ourPort(Port p) const
{
    switch (p) {
    case Port::Output:
        return m_outPort;
    case Port::Instrument:
        return m_instrumentPort;
    case Port::Keyboard:
        return m_keyboardPort;
    }
    return -1;
}

bool JackTransport::connectPort(Port p, const std::string &full)
{
    const int ours = ourPort(p);
    if (ours >= 0)
        ++connectRequestsForTests;
    if (bool (*refuse)() = refuseConnectForTests.load(); refuse != nullptr && ours >= 0 && refuse()) {
        m_error = QStringLiteral("The connection was refused (test).");
        return false;
    }
    bool refused = false;
    // Only the editor's own connection is replaced: a listener's stays.
    if (ours < 0 || !m_client->connectTo(ours, full, m_error, &refused, peer(p).full)) {
        // JACK answers a connect to a port that is not there (gone meanwhile: its notice follows)
        // or whose client is not active (not yet, or deactivated: listed, never told registered,
        // "Cannot connect ports owned by inactive clients" in the server's log) as it answers a
        // refusal. Neither is one: the port is waited for, and connected once it is told there.
        if (refused && m_client->portExists(full) && m_client->portAnnounced(full))
            sayRefused(p, full);
        return false;
    }
    ++m_generation[ours];
    takePeer(p, full);
    return true;
}

void JackTransport::takePeer(Port p, const std::string &full)
{
    peer(p) = Peer{full};
    if (p == Port::Output)
        m_settleGaveUp = false;
    if (m_client && ourPort(p) >= 0)
        m_client->setPeer(ourPort(p), full);
}

bool JackTransport::takeOutsideConnection(Port p)
{
    const int ours = ourPort(p);
    if (!m_client || ours < 0)
        return false;
    const std::vector<std::string> connected = m_client->connections(ours);
    // Those let go that are not connected any more are no listeners now.
    std::vector<std::string> &heard = m_listeners[static_cast<std::size_t>(p)];
    std::erase_if(heard, [&](const std::string &full) { return std::ranges::find(connected, full) == connected.end(); });
    if (connected.empty())
        return false;
    const QString &chosenName = chosen(p).name;
    // Our own ports are not listed.
    const std::shared_ptr<const Listing> listed =
        list(p == Port::Output ? JackMidiClient::Direction::In : JackMidiClient::Direction::Out);
    const Listing &l = *listed;
    const std::string *taken = nullptr;
    for (const std::string &full : connected) {
        const int row = l.rowOf(full);
        // Never one of our own ports, and one source never serves as instrument input and
        // keyboard input at once.
        if (row < 0 || (p == Port::Keyboard && full == peer(Port::Instrument).full)
            || (p == Port::Instrument && full == peer(Port::Keyboard).full))
            continue;
        // A port chosen: only a connection to it is the editor's; any other is a listener. None
        // chosen: the first one listed, unless it stayed from a port the editor let go.
        if (chosenName.isEmpty() ? std::ranges::find(heard, full) == heard.end()
                                 : l.names.at(row).compare(chosenName, Qt::CaseInsensitive) == 0) {
            taken = &full;
            break;
        }
    }
    if (taken == nullptr)
        return false;
    heard.clear();
    ++m_generation[ours];
    takePeer(p, *taken);
    portConnectedFromOutside(p, l.names.at(l.rowOf(*taken)));
    seenIn(p, l, *taken);
    return true;
}

void JackTransport::sayRefused(Port p, const std::string &full)
{
    std::string &said = m_refusalSaid[static_cast<std::size_t>(p)];
    if (said == full)
        return;
    said = full;
    qWarning("%s %s", qPrintable(m_error), qPrintable(kConnectInPatchbay));
    m_refusals.push_back(Refusal{p, full, m_error, m_client->registrations(full)});
    if (m_refusals.size() > 1)
        return;
    // One notice for what was refused together (the output and the instrument input at a start),
    // at the next look: a patchbay that connects the ports meanwhile leaves nothing to tell.
    QTimer::singleShot(firstLookAgainMs(), this, [this, link = std::weak_ptr<Link>(m_link)] {
        if (m_link == nullptr || link.lock() != m_link)
            return; // the client let go meanwhile
        QStringList missing;
        for (const Refusal &r : m_refusals) {
            const int ours = ourPort(r.port);
            // Gone since, or another port of its name there now: it was the port's going that the
            // connect met (said as such), no refusal; a refusal of the next one is said.
            if (!m_client->portExists(r.full) || m_client->registrations(r.full) != r.registrations) {
                std::string &said = m_refusalSaid[static_cast<std::size_t>(r.port)];
                if (said == r.full)
                    said.clear();
                continue;
            }
            if (chosen(r.port).state != PortState::Connected && ours >= 0 && !m_client->connectedTo(ours, r.full))
                missing << r.words;
        }
        m_refusals.clear();
        if (!missing.isEmpty())
            emit connectRefused(missing.join(QLatin1Char('\n')) + QLatin1Char('\n') + kConnectInPatchbay);
    });
}

int JackTransport::firstLookAgainMs() const
{
    const int first = lookAgainFirstMsForTests.load();
    return first > 0 ? first : LookAgainMs;
}

bool JackTransport::lookAgainNowForTests()
{
    if (!m_lookAgain.isActive())
        return false;
    m_lookAgain.stop();
    lookAgain();
    return true;
}

void JackTransport::lookAgain()
{
    m_lookingAgain = true;
    checkConnections();
    m_lookingAgain = false;
}

void JackTransport::lookAgainLater(bool failed)
{
    const int first = firstLookAgainMs();
    if (!failed) {
        m_lookAgainMs = first;
        return;
    }
    // A look already due stays as it is: a notice of the server tried meanwhile.
    if (!m_client || m_lookAgain.isActive())
        return;
    m_lookAgain.start(m_lookAgainMs);
    m_lookAgainMs = std::min(2 * m_lookAgainMs, first * (LookAgainMaxMs / LookAgainMs));
}

bool JackTransport::openInputAt(Input which, int index)
{
    finishOpening();
    closeInput(which);
    if (!m_client || index < 0 || index >= m_sources.names.size())
        return false;
    const QString name = m_sources.names.at(index);
    const std::string full = m_sources.service[static_cast<std::size_t>(index)];
    if (!inputChoiceAllowed(which, peer(Port::Instrument).full == full, peer(Port::Keyboard).full == full, name))
        return false;
    if (ensurePort(which) < 0 || !m_client->portExists(full))
        return false;
    return chooseListed(portOf(which), m_sources, index);
}

bool JackTransport::chooseListed(Port p, const Listing &l, int index)
{
    const QString name = l.names.at(index);
    const std::string full = l.service[static_cast<std::size_t>(index)];
    if (connectPort(p, full)) {
        m_listeners[static_cast<std::size_t>(p)].clear();
        chooseConnected(p, name);
        seenIn(p, l, full);
        return true;
    }
    // Refused (a server where only the patchbay connects) or not answered: still the choice,
    // awaited, tried again at the next look and taken once connected from outside.
    chooseAwaited(p, name);
    m_failedTo[static_cast<std::size_t>(p)] = full;
    m_failedRegistrations[static_cast<std::size_t>(p)] = m_client->registrations(full);
    lookAgainLater(true);
    return true;
}

bool JackTransport::openOutputAt(int index)
{
    finishOpening();
    closeOutput();
    if (!m_client || index < 0 || index >= m_destinations.names.size())
        return false;
    const std::string full = m_destinations.service[static_cast<std::size_t>(index)];
    if (!m_client->portExists(full))
        return false;
    return chooseListed(Port::Output, m_destinations, index);
}

void JackTransport::closeInput(Input which)
{
    finishOpening();
    const int port = ourPort(portOf(which));
    letPortGo(portOf(which));
    if (m_client && port >= 0)
        ++m_generation[port];
}

void JackTransport::closeOutput()
{
    finishOpening();
    letPortGo(Port::Output);
    failHeldPaced(outputClosedCause());
}

void JackTransport::letPortGo(Port p)
{
    const int ours = ourPort(p);
    if (m_client && ours >= 0) {
        m_client->disconnect(ours, peer(p).full);
        // What stays connected to a port that was chosen (a patchbay's listener, or the
        // editor's own connection a server kept that refuses the editor's disconnects) was
        // not taken with the choice: it is not taken when none is chosen either.
        if (chosen(p).state != PortState::Closed)
            m_listeners[static_cast<std::size_t>(p)] = m_client->connections(ours);
    }
    takePeer(p, std::string());
    m_failedTo[static_cast<std::size_t>(p)].clear();
    unchoose(p);
}

void JackTransport::awaitInput(Input which, const QString &name)
{
    closeInput(which);
    if (name.isEmpty())
        return;
    chooseAwaited(portOf(which), name);
    lookAgainLater(true); // listed, it may only have been refused
}

void JackTransport::awaitOutput(const QString &name)
{
    closeOutput();
    if (name.isEmpty())
        return;
    chooseAwaited(Port::Output, name);
    lookAgainLater(true);
}

QString JackTransport::inputName(Input which) const
{
    return chosen(portOf(which)).name;
}

QString JackTransport::outputName() const
{
    return chosen(Port::Output).name;
}

bool JackTransport::outputReady(const QByteArray &message)
{
    const Chosen &out = chosen(Port::Output);
    if (!m_client || out.name.isEmpty() || message.isEmpty()) {
        m_error = QStringLiteral("No MIDI output is open.");
        return false;
    }
    if (!lostWhy().isEmpty()) {
        m_error = lostWhy();
        return false;
    }
    if (out.state != PortState::Connected) {
        m_error = QStringLiteral("The MIDI port %1 is not connected.").arg(out.name);
        return false;
    }
    // The record's word, which the server's notices keep as they come (on the client's own
    // threads, not the event loop's): a port cut or gone a moment ago is taken as such now.
    if (m_client->peerState(m_outPort) == JackMidiClient::PeerState::Connected)
        return true;
    checkConnections();
    if (isLost()) {
        m_error = lostWhy();
        return false;
    }
    // Moved by a patchbay to another port meanwhile: that one is the editor's now.
    if (chosen(Port::Output).state == PortState::Connected
        && m_client->peerState(m_outPort) == JackMidiClient::PeerState::Connected)
        return true;
    m_error = QStringLiteral("The MIDI port %1 is not connected.").arg(out.name);
    return false;
}

bool JackTransport::takes(const QByteArray &message)
{
    finishOpening();
    m_sendCause.clear();
    if (!outputReady(message))
        return false;
    // One the output could never carry is refused at once, also while the output settles.
    if (!JackMidiOutput::carries(message, m_error))
        return false;
    if (!outputSettled() && heldPlainInOrder() >= SettlingMost) {
        m_error = QStringLiteral("The JACK MIDI output holds %1 messages while its port connects.").arg(SettlingMost);
        m_sendCause = kNotTaken;
        return false;
    }
    return true;
}

bool JackTransport::write(const QByteArray &message, bool free)
{
    if (!m_client || m_outPort < 0) {
        m_error = QStringLiteral("No MIDI output is open.");
        return false;
    }
    if (m_client->send(m_outPort, message, m_error, JackMidiClient::kSendWaitMs, free))
        return true;
    m_sendCause = notTakenCause(message);
    return false;
}

bool JackTransport::outputSettled() const
{
    // Our output connected anew: what is handed over waits until the cycles carry that very
    // connection (SettleWaitMs at most), and while the record says its port is cut or gone.
    if (!m_client || m_outPort < 0 || chosen(Port::Output).state != PortState::Connected
        || m_client->peerState(m_outPort) != JackMidiClient::PeerState::Connected)
        return false;
    return m_settleGaveUp || m_client->peerSettled(m_outPort);
}

void JackTransport::holding()
{
    if (!m_settleBound.isActive() && !outputSettled())
        m_settleBound.start();
}

void JackTransport::settleBoundPassed()
{
    if (!holdsInOrder())
        return;
    // Taken before any loss was seen, they go as they would have gone at once while the output's
    // own port stays connected; a port lost meanwhile decides them (settlePacedOnLoss).
    const bool connected = m_client && m_outPort >= 0 && chosen(Port::Output).state == PortState::Connected
        && m_client->peerState(m_outPort) == JackMidiClient::PeerState::Connected;
    if (!connected)
        return;
    // The cycles never showed the connection within the bound: the record's word alone counts for
    // this port from now on.
    m_settleGaveUp = true;
    releaseHeld();
}

// ---- paced dumps ----------------------------------------------------------------------------
// Handed to the client with their pause at their turn in the output's order (at once unless the
// output settles after a connect); the client holds each until its frame and its
// notice thread tells when it left. What becomes of each is decided once here (left, or failed:
// refused at once, not left PacedGiveUpMs after its pause, its port cut or gone or the server
// stopped while it was held) and told from the event loop, never from inside a call.

quint64 JackTransport::sendPaced(const QByteArray &message, int pauseMs)
{
    finishOpening();
    m_sendCause.clear();
    const quint64 number = newPacedNumber();
    const int pause = std::clamp(pauseMs, 0, JackMidiClient::kLongestPauseMs);
    const bool ready = outputReady(message);
    m_held[number];
    if (!ready) {
        // The words of the loss when it is the output's own (a stopped server, the port cut or
        // gone), or of the instrument input's that keeps a connected output from sending; else
        // nothing more than that the output did not take it.
        const QString lost = pacedLossCause();
        decidePaced(number, false, lost.isEmpty() ? inputWaitCause(m_sources.names) : lost);
        return number;
    }
    if (!JackMidiOutput::carries(message, m_error)) {
        decidePaced(number, false, notTakenCause(message));
        return number;
    }
    QTimer::singleShot(pause + PacedGiveUpMs, this, [this, number] { giveUpPaced(number); });
    // In the output's order: to the client at once, unless the output settles.
    queuePaced(number, message, pause);
    return number;
}

OutputQueue::Wire::Outcome JackTransport::handPaced(quint64 number, const QByteArray &message, int pauseMs)
{
    const auto it = m_held.find(number);
    if (it == m_held.end())
        return OutputQueue::Wire::Outcome::Failed; // decided meanwhile
    HeldPaced &h = it->second;
    if (!m_client || m_outPort < 0 || !m_client->sendPaced(m_outPort, message, pauseMs, h.id, m_error)) {
        m_sendCause = m_client ? notTakenCause(message) : noClientCause();
        decidePaced(number, false, m_sendCause);
        return OutputQueue::Wire::Outcome::Failed;
    }
    h.link = m_link;
    return OutputQueue::Wire::Outcome::Pending;
}

bool JackTransport::withdrawPaced(quint64 number)
{
    // Still in the output's order: it never leaves.
    if (withdrawFromOrder(number)) {
        m_held.erase(number);
        return false;
    }
    const auto it = m_held.find(number);
    if (it == m_held.end())
        return MidiTransport::withdrawPaced(number); // told already, its notice on the way
    HeldPaced &h = it->second;
    // Taken by a cycle: it leaves whole and its notice follows.
    if (m_client && h.link == m_link && m_client->withdrawPaced(m_outPort, h.id))
        return true;
    m_held.erase(it);
    return false;
}

bool JackTransport::finishPaced(quint64 number, int waitMs)
{
    if (withdrawFromOrder(number)) {
        m_held.erase(number);
        return false;
    }
    const auto it = m_held.find(number);
    if (it == m_held.end())
        return MidiTransport::withdrawPaced(number); // decided already, its notice on the way
    const HeldPaced h = it->second;
    m_held.erase(it);
    if (!m_client || h.link != m_link)
        return false;
    // Between two copies, its port still connected: its next copy has the bound too (the output
    // withdraws it at once should the port be cut or gone meanwhile). Under way, it may settle
    // between two copies while this looks: the wait decides that too. Not begun: it never leaves.
    const JackMidiOutput::Stage stage = m_client->pacedStage(m_outPort, h.id);
    const bool begun = stage == JackMidiOutput::Stage::UnderWay || stage == JackMidiOutput::Stage::Left
                    || (stage == JackMidiOutput::Stage::Between
                        && m_client->peerState(m_outPort) == JackMidiClient::PeerState::Connected);
    if (!begun && !m_client->withdrawPaced(m_outPort, h.id))
        return false;
    // Under way: it has its bound to finish, and the output's record says whether it did.
    return m_client->waitPacedLeft(m_outPort, h.id, waitMs);
}

void JackTransport::decidePaced(quint64 number, bool left, const QString &cause)
{
    if (m_held.erase(number) == 0)
        return;
    tellPaced(number, left, cause);
}

void JackTransport::pacedLeftNotice(const std::shared_ptr<Link> &link, int port, std::uint64_t id, bool left)
{
    if (link != m_link || port != m_outPort)
        return;
    for (auto &[number, h] : m_held) {
        if (h.link == link && h.id == id) {
            decidePaced(number, left, left ? QString() : kRanLate);
            return;
        }
    }
}

void JackTransport::giveUpPaced(quint64 number)
{
    auto it = m_held.find(number);
    if (it == m_held.end())
        return;
    // Still in the output's order (an output that never settled, or its port lost): it never
    // leaves.
    if (withdrawFromOrder(number)) {
        const QString lost = pacedLossCause();
        decidePaced(number, false, lost.isEmpty() ? notTakenCause(QByteArray()) : lost);
        return;
    }
    if (m_client && it->second.link == m_link) {
        // Its port lost (as the record says, whether the window has looked yet or not): the look
        // decides it now, with the port's words.
        if (m_client->peerState(m_outPort) != JackMidiClient::PeerState::Connected) {
            checkConnections();
            it = m_held.find(number);
            if (it == m_held.end())
                return;
        }
        HeldPaced &h = it->second;
        const JackMidiOutput::Stage stage = m_client->pacedStage(m_outPort, h.id);
        // A copy under way is never cut: told as it leaves, or failed when its port or the server
        // goes meanwhile. One between two copies waits for the server to run on time: the output
        // decides it within its own wait, which began before this bound was over (a server that
        // runs no cycles any more decides nothing: given up after that wait).
        const bool between = stage == JackMidiOutput::Stage::Between;
        if (between && !h.between.isValid())
            h.between.start();
        const bool waitAgain = stage == JackMidiOutput::Stage::UnderWay
                            || (between && h.between.elapsed() < m_client->lateGiveUpMs());
        if (waitAgain || m_client->withdrawPaced(m_outPort, h.id)) {
            QTimer::singleShot(PacedGiveUpMs, this, [this, number] { giveUpPaced(number); });
            return;
        }
    }
    // Not taken by a cycle PacedGiveUpMs after its moment (or its next copy not): its port lost,
    // or the server runs no cycles, or none in time.
    const QString lost = pacedLossCause();
    decidePaced(number, false, lost.isEmpty() ? notTakenCause(QByteArray()) : lost);
}

bool JackTransport::sendsWaiting() const
{
    return heldPlainInOrder() > 0 || (m_client && m_outPort >= 0 && m_client->plainQueued(m_outPort) > 0);
}

MidiTransport::Unreached JackTransport::takeUnreached()
{
    if (!m_client || m_outPort < 0)
        return {};
    const JackMidiOutput::Unreached u = m_client->takeUnreached(m_outPort);
    return Unreached{u.notes, u.released, u.others, u.heardElsewhere};
}

quint64 JackTransport::lateCycles() const
{
    return m_client ? m_client->lateCycles() : 0;
}

bool JackTransport::outputConnectedTo(const QString &port) const
{
    const int ours = ourPort(Port::Output);
    return m_client && ours >= 0 && m_client->connectedTo(ours, port.toStdString());
}

quint64 JackTransport::serverLateCycles() const
{
    return m_client ? m_client->serverLateCycles() : 0;
}

quint64 JackTransport::lateXruns() const
{
    return m_client ? m_client->lateXruns() : 0;
}

QString JackTransport::noClientCause() const
{
    if (m_serverStopped)
        return kStoppedUnder;
    // The client's failure, as a cause: its first clause, "No JACK server is running." → "no JACK
    // server is running".
    QString why = clientFailure();
    if (why.isEmpty())
        return QStringLiteral("the JACK server has not answered yet");
    for (const QLatin1String end : {QLatin1String(": "), QLatin1String(". ")}) {
        if (const qsizetype at = why.indexOf(end); at > 0)
            why.truncate(at);
    }
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    if (why.size() > 1 && why.at(0).isUpper() && why.at(1).isLower())
        why[0] = why.at(0).toLower();
    return why;
}

QString JackTransport::pacedLossCause() const
{
    if (!m_client)
        return noClientCause();
    if (m_client->serverGone())
        return kStoppedUnder;
    const Chosen &out = chosen(Port::Output);
    if (out.state == PortState::Closed)
        return outputClosedCause();
    // The record's word, the same the output's gate reads.
    switch (m_client->peerState(m_outPort)) {
    case JackMidiClient::PeerState::Connected:
        return QString();
    case JackMidiClient::PeerState::Cut:
        return portCutCause(out.name);
    case JackMidiClient::PeerState::Gone:
    case JackMidiClient::PeerState::None:
        break;
    }
    return portGoneCause(out.name);
}

void JackTransport::failHeldPaced(const QString &cause, bool clientGoing)
{
    // What the output's order holds goes with it (its dumps are among m_held, never handed over).
    dropHeld(cause);
    std::vector<std::pair<quint64, bool>> decided; // in order: the dump, and whether it left
    for (const auto &[number, h] : m_held) {
        const bool ours = m_client && h.link == m_link;
        // Withdrawn unless a cycle took it first: that one leaves whole, and its notice follows.
        if (!ours || !m_client->withdrawPaced(m_outPort, h.id))
            decided.emplace_back(number, false);
        else if (clientGoing)
            // Its client closes now: what the output recorded decides, whether its notice came
            // yet or not. Left whole, it left; cut off on its way, it did not.
            decided.emplace_back(number, m_client->waitPacedLeft(m_outPort, h.id, 0));
    }
    for (const auto &[number, left] : decided)
        decidePaced(number, left, left ? QString() : cause);
}

void JackTransport::settlePacedOnLoss()
{
    if (m_held.empty() && !holdsInOrder())
        return;
    // Cut a moment ago: told once its going, should it be going, had time to come (the output's
    // gate keeps them from the port meanwhile).
    const qint64 young = chosen(Port::Output).state == PortState::Cut && m_outputCut.isValid()
                       ? CutSayMs - m_outputCut.elapsed() : 0;
    if (young > 0) {
        if (!m_settleDue) {
            m_settleDue = true;
            QTimer::singleShot(int(young) + 1, this, [this] {
                m_settleDue = false;
                checkConnections();
            });
        }
        return;
    }
    const QString cause = pacedLossCause();
    if (!cause.isEmpty())
        failHeldPaced(cause);
}

QString JackTransport::notTakenCause(const QByteArray &message) const
{
    if (m_client->serverGone())
        return kStoppedUnder;
    // Larger than the output carries: the output's own limit, not the server's doing.
    if (message.size() > JackMidiClient::kLargestMessage)
        return QString();
    // No cycle took it (or room for it) within the bound: the server runs no cycles (paused, a
    // wedged driver) or none in time.
    return kNotTaken;
}

void JackTransport::inputOverflowed(int port, JackMidiClient::Loss why)
{
    if (!m_client)
        return;
    Input which = Input::Instrument;
    if (port == m_keyboardPort)
        which = Input::Keyboard;
    else if (port != m_instrumentPort)
        return;
    const QString name = chosen(portOf(which)).name;
    if (name.isEmpty())
        return;
    switch (why) {
    case JackMidiClient::Loss::QueueFull:
        emit inputLost(which, QStringLiteral("Some MIDI input from %1 was lost: it came faster than the editor could "
                                             "take it. What was being received may be incomplete.")
                                  .arg(name));
        break;
    case JackMidiClient::Loss::CycleSkipped:
        emit inputLost(which, QStringLiteral("Some MIDI input from %1 was lost: the JACK server skipped a cycle (an "
                                             "xrun) while a SysEx message was arriving, and that message was dropped.")
                                  .arg(name));
        break;
    case JackMidiClient::Loss::TooLong:
        emit inputLost(which, sysexTooLong(name));
        break;
    case JackMidiClient::Loss::Reconnected:
        emit inputLost(which, QStringLiteral("Some MIDI input from %1 was lost: the connection was made or cut while "
                                             "a SysEx message was arriving, and that message was dropped.")
                                  .arg(name));
        break;
    }
}

void JackTransport::received(int port, const QByteArray &message, quint64 generation)
{
    if (!m_client || m_generation[port].load() != generation)
        return;
    if (port == m_instrumentPort && !chosen(Port::Instrument).name.isEmpty())
        emit messageReceived(Input::Instrument, message);
    else if (port == m_keyboardPort && !chosen(Port::Keyboard).name.isEmpty())
        emit messageReceived(Input::Keyboard, message);
}

void JackTransport::checkConnections()
{
    if (!m_client)
        return;
    ++looksForTests;
    if (m_client->serverGone()) {
        m_serverStopped = true;
        serviceStopped(kServerStopped);
        failHeldPaced(kStoppedUnder, true);
        // Said once in the window too: nothing more is tried until the client has closed.
        if (!dropClient(CloseWaitMs)) {
            m_stuckForGood = true;
            qWarning("%s", qPrintable(kStuck));
            loseForGood(kStuck);
        }
        keepTrying();
        return;
    }
    // What the server has now, as the record keeps it: a connected port takes the name it is
    // listed under (another client of its name come or gone), one not connected is looked for in
    // it.
    const std::shared_ptr<const Listing> listedSources = list(JackMidiClient::Direction::Out);
    const std::shared_ptr<const Listing> listedDestinations = list(JackMidiClient::Direction::In);
    const Listing &sources = *listedSources;
    const Listing &destinations = *listedDestinations;
    bool failed = false;
    // A chosen port that went and came again since the last look: connected by a look of its own
    // right after this one (its loss said first), never left to the back-off's timer, which may
    // have grown long by then.
    bool cameAgainSince = false;
    for (const Port p : {Port::Output, Port::Instrument, Port::Keyboard}) {
        const Chosen &c = chosen(p);
        const Peer &to = peer(p);
        const Listing &l = p == Port::Output ? destinations : sources;
        // A failed connect holds back the next one only while the port stays awaited since.
        if (c.state != PortState::Gone)
            m_failedTo[static_cast<std::size_t>(p)].clear();
        const int ours = ourPort(p);
        const JackMidiClient::PeerState state = ours >= 0 ? m_client->peerState(ours) : JackMidiClient::PeerState::None;
        using Seen = JackMidiClient::PeerState;
        switch (c.state) {
        case PortState::Closed:
            // Connected from outside while none was chosen: the editor's own now.
            takeOutsideConnection(p);
            break;
        case PortState::Connected:
            if (state == Seen::Gone) {
                const bool cameAgain = m_client->portExists(to.full);
                portWentAway(p);
                // Moved by a patchbay as its port went; else one come again under its name
                // meanwhile is connected by the look right after this one.
                if (!takeOutsideConnection(p) && cameAgain)
                    cameAgainSince = true;
            } else if (state == Seen::Cut) {
                // Moved by a patchbay to another port: that one is the editor's now; else cut.
                if (!takeOutsideConnection(p)) {
                    portCutOff(p, CutSayMs);
                    if (p == Port::Output)
                        m_outputCut.start();
                }
            } else {
                seenIn(p, l, to.full);
            }
            break;
        case PortState::Cut:
            // Connected again from outside (to it or to another port), or gone meanwhile (lost
            // still, till it is back; one come again under its name meanwhile is connected by the
            // look right after this one).
            if (state == Seen::Gone) {
                cameAgainSince = cameAgainSince || m_client->portExists(to.full);
                portWentAway(p);
            } else {
                seenIn(p, l, to.full);
                if (state == Seen::Connected) {
                    // Connected anew: what the output holds waits for the cycles to carry it, its
                    // own bound from now.
                    if (p == Port::Output) {
                        m_settleGaveUp = false;
                        m_settleBound.stop();
                    }
                    portConnectedAgain(p);
                } else {
                    takeOutsideConnection(p);
                }
            }
            break;
        case PortState::Gone: {
            // Connected from outside (a patchbay where the server refuses our own connects).
            if (takeOutsideConnection(p))
                break;
            // The one chosen, never another client's port of its name.
            std::string &failedTo = m_failedTo[static_cast<std::size_t>(p)];
            const int row = rowOfChosen(p, l);
            if (row < 0) {
                failedTo.clear(); // registered anew when it comes: tried at once then
                break;
            }
            const std::string &full = l.service[static_cast<std::size_t>(row)];
            // One source never serves as instrument input and keyboard input at once.
            if (p == Port::Keyboard && full == peer(Port::Instrument).full)
                break;
            // A connect that failed to this very port is tried again at the next look only: the
            // notices of the server (any client coming or going anywhere) bring no request of it,
            // unless it was told registered since (its client active now).
            std::uint64_t &failedRegistrations = m_failedRegistrations[static_cast<std::size_t>(p)];
            if (failedTo == full && failedRegistrations == m_client->registrations(full) && !m_lookingAgain) {
                failed = true;
                break;
            }
            // The port as it was when the connect was asked: one registered anew while the connect
            // waited is tried at its notice's look.
            const std::uint64_t registrations = m_client->registrations(full);
            if ((p != Port::Keyboard || ensurePort(Input::Keyboard) >= 0) && connectPort(p, full)) {
                failedTo.clear();
                portConnectedAgain(p);
                seenIn(p, l, full);
            } else {
                failedTo = full;
                failedRegistrations = registrations;
                failed = true; // refused, or a busy server: tried again at the next look
            }
            break;
        }
        }
    }
    // A unit waited for under its exact name, another of its name there: said.
    for (const Port p : {Port::Output, Port::Instrument})
        sayOthersOfItsName(p, p == Port::Output ? destinations : sources);
    refreshLost();
    lookAgainLater(failed);
    if (cameAgainSince) {
        QMetaObject::invokeMethod(this, [this, link = std::weak_ptr<Link>(m_link)] {
            if (m_link != nullptr && link.lock() == m_link)
                checkConnections();
        }, Qt::QueuedConnection);
    }
    // The dumps held for a port lost are withdrawn and told (the output's gate keeps them from it
    // meanwhile), and what the output's order held with them goes, said.
    settlePacedOnLoss();
    // What waited for the output's port to settle goes, in order, once the cycles carry the
    // connection.
    releaseHeld();
    if (outputSettled())
        m_settleBound.stop();
    else if (holdsInOrder())
        holding();
}

bool JackTransport::dropClient(int waitMs)
{
    m_settleBound.stop();
    // What it holds goes with it.
    failHeldPaced(m_client && m_client->serverGone() ? kStoppedUnder : outputClosedCause(), true);
    for (int *port : {&m_instrumentPort, &m_outPort, &m_keyboardPort}) {
        if (*port >= 0)
            ++m_generation[*port];
        *port = -1;
    }
    cut(m_link);
    m_link.reset();
    // A new client asks anew, says anew what its server refuses, and tries a failed connect
    // again from the first wait on (its take looks at the chosen ports at once).
    m_refusalSaid = {};
    m_failedTo = {};
    m_refusals.clear();
    m_listeners = {};
    m_lookAgain.stop();
    m_lookAgainMs = firstLookAgainMs();
    return closeAside(std::move(m_client), m_unclosed, waitMs);
}

void JackTransport::cut(const std::shared_ptr<Link> &link)
{
    if (!link)
        return;
    const std::lock_guard<std::mutex> held(link->lock);
    link->self = nullptr;
}

// Closing a client asks the server, which may not answer (paused, wedged), and one whose server
// died can wait inside the JACK library for good (seen now and then after a server crash): it is
// closed on a thread of its own, and the editor waits for it a moment at most, then goes on
// without it. Its threads reach nothing of the transport any more (its link is cut first).
bool JackTransport::closeAside(std::unique_ptr<JackMidiClient> client, std::shared_ptr<std::atomic<bool>> &unclosed,
                               int waitMs)
{
    if (!client)
        return true;
    auto closedNow = std::make_shared<std::atomic<bool>>(false);
    std::promise<void> closed;
    std::future<void> done = closed.get_future();
    std::thread closer;
    try {
        closer = std::thread([c = std::move(client), closed = std::move(closed), closedNow]() mutable {
            ++s_closeThreads;
            if (void (*hold)() = beforeCloseForTests.load())
                hold();
            c.reset();
            closedNow->store(true);
            closed.set_value();
            --s_closeThreads;
        });
    } catch (const std::system_error &) {
        return true; // no thread to be had: closed here, as the thread's work went
    }
    if (done.wait_for(std::chrono::milliseconds(waitMs)) == std::future_status::ready) {
        closer.join();
        return true;
    }
    closer.detach();
    unclosed = closedNow;
    return false;
}

void JackTransport::keepTrying()
{
    if (m_client || m_shutDown) {
        m_retry.stop();
        return;
    }
    if (!m_retry.isActive())
        m_retry.start();
}

void JackTransport::tryAgain()
{
    if (m_attempt || m_client || m_shutDown || stuck())
        return;
    startAttempt(false);
}

void JackTransport::letGo(Ending ending)
{
    // What the output held goes unsaid: MIDI closes (a reset, the quit).
    m_dropQuietly = true;
    m_openedDue = false;
    m_shutDown = true;
    m_serverStopped = false; // a new start of MIDI: what it finds is said as it finds it
    m_retry.stop();
    m_lookAgain.stop();
    // A MIDI reset keeps a client still in the making for the restart: let go, it would stay
    // inside the JACK library on a thread of its own while the restart made another beside it.
    if (ending == Ending::ForGood)
        abandonAttempt();
    for (const Port p : {Port::Output, Port::Instrument, Port::Keyboard}) {
        peer(p) = Peer{};
        unchoose(p);
    }
    m_sources = {};
    m_destinations = {};
    clearLost();
    // A reset does not wait for the close: the restart makes no client until it has ended (a
    // paused server ends it only once it goes on).
    dropClient(ending == Ending::ForGood ? CloseWaitMs : 0);
    m_dropQuietly = false;
}

void JackTransport::shutdown()
{
    letGo(Ending::Reset);
}

void JackTransport::shutdownForQuit()
{
    letGo(Ending::ForGood);
}

bool JackTransport::restart()
{
    if (!m_shutDown)
        letGo(Ending::Reset);
    m_shutDown = false;
    if (!m_attempt && !stuck())
        startAttempt(true);
    if (m_attempt) {
        // The one in the making stays the one (the start's, a retry's, or made meanwhile).
        m_attempt->start = true;
        // A reset holds the window one bound at most, whoever began the attempt.
        settleAttempt(CloseWaitMs);
    }
    keepTrying();
    return m_client != nullptr;
}
