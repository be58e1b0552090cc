#include "midi/JackTransport.h"

#include "midi/RtMidiPorts.h"
#include "midi/RtMidiTransport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <future>
#include <system_error>

namespace {

const char *const kInstrumentPortName = "inport";
const char *const kKeyboardPortName = "kbdport";
const char *const kOutputPortName = "outport";
// A port that is there but lost its connection is checked again after this long before it
// counts as disconnected: the server's view of a connection just made can lag a cycle or two.
constexpr int kRecheckMs = 100;
// Said when the client of a stopped server did not close (JackTransport::closeAside).
const QString kStuck = QStringLiteral(
    "The MIDI client of the stopped JACK server did not close: the JACK library is stuck in it. Restart the editor "
    "to reach a JACK server again.");

QString defaultClientName()
{
    return QStringLiteral("Rir5Editor%1").arg(QCoreApplication::applicationPid());
}

} // namespace

JackTransport::JackTransport(const QString &clientName, QObject *parent, Opening opening)
    : MidiTransport(parent)
    , m_clientName(clientName.isEmpty() ? defaultClientName() : clientName)
{
    m_retry.setInterval(ReconnectMs);
    connect(&m_retry, &QTimer::timeout, this, &JackTransport::tryAgain);
    whenApplicationMade(this, [this] {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { shutdownForQuit(); });
    });
    if (opening == Opening::Now) {
        adopt(make(m_clientName.toStdString(), newLink()));
        return;
    }
    m_openedDue = true;
    auto made = std::make_shared<Made>();
    m_opening = std::thread([this, made, link = newLink()] {
        *made = make(m_clientName.toStdString(), link);
        QMetaObject::invokeMethod(this, [this] {
            if (!m_openedDue)
                return;
            finishOpening();
            m_openedDue = false;
            emit opened();
        }, Qt::QueuedConnection);
    });
    // finishOpening adopts what the thread made.
    m_pendingOpen = made;
}

JackTransport::~JackTransport()
{
    shutdown();
}

JackTransport::Made JackTransport::make(const std::string &name, const std::shared_ptr<Link> &link)
{
    Made made;
    made.link = link;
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
    auto notice = [link] {
        const std::lock_guard<std::mutex> held(link->lock);
        if (JackTransport *self = link->self)
            QMetaObject::invokeMethod(self, [self] { self->checkConnections(); }, Qt::QueuedConnection);
    };
    made.client = JackMidiClient::open(name, made.error, receive, notice);
    if (!made.client)
        return made;
    made.instrumentPort = made.client->addPort(kInstrumentPortName, JackMidiClient::Direction::In, made.error);
    made.outPort = made.client->addPort(kOutputPortName, JackMidiClient::Direction::Out, made.error);
    if (made.instrumentPort < 0 || made.outPort < 0)
        made.client.reset();
    return made;
}

bool JackTransport::adopt(Made made)
{
    m_createFailed = !made.client;
    m_createError = made.error;
    m_client = std::move(made.client);
    m_link = m_client ? std::move(made.link) : nullptr;
    m_instrumentPort = made.instrumentPort;
    m_outPort = made.outPort;
    m_keyboardPort = -1;
    return m_client != nullptr;
}

void JackTransport::finishOpening() const
{
    if (m_opening.joinable()) {
        m_opening.join();
        auto *self = const_cast<JackTransport *>(this);
        if (self->m_pendingOpen) {
            self->adopt(std::move(*self->m_pendingOpen));
            self->m_pendingOpen.reset();
        }
    }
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
    if (m_client || !m_createFailed)
        return QString();
    if (m_stuck)
        return kStuck;
    return RtMidiPorts::clientFailureCause(RtMidiPorts::Service::Jack, RtMidiPorts::sequencerUsable(), m_createError);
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

JackTransport::Listing JackTransport::list(JackMidiClient::Direction direction) const
{
    Listing l;
    if (!m_client)
        return l;
    for (const std::string &full : m_client->ports(direction)) {
        const QString shown = RtMidiTransport::displayName(QString::fromStdString(full));
        if (RtMidiTransport::clientPart(shown) == m_clientName)
            continue;
        l.names << shown;
        l.full.push_back(full);
    }
    return l;
}

QStringList JackTransport::sources()
{
    finishOpening();
    m_sources = list(JackMidiClient::Direction::Out);
    return m_sources.names;
}

QStringList JackTransport::destinations()
{
    finishOpening();
    m_destinations = list(JackMidiClient::Direction::In);
    return m_destinations.names;
}

int JackTransport::sourceCount()
{
    finishOpening();
    return static_cast<int>(list(JackMidiClient::Direction::Out).names.size());
}

int JackTransport::destinationCount()
{
    finishOpening();
    return static_cast<int>(list(JackMidiClient::Direction::In).names.size());
}

int JackTransport::ensurePort(Input which)
{
    if (which == Input::Instrument || m_keyboardPort >= 0)
        return inPort(which);
    // The keyboard port is made the first time a keyboard is chosen, and stays with the client.
    m_keyboardPort = m_client->addPort(kKeyboardPortName, JackMidiClient::Direction::In, m_error);
    return m_keyboardPort;
}

bool JackTransport::connectPort(int port, Chosen &c, const QString &name, const std::string &full)
{
    if (!m_client->connectTo(port, full, m_error))
        return false;
    ++m_generation[port];
    c.name = name;
    c.full = full;
    c.vanished = false;
    refreshLost();
    return true;
}

bool JackTransport::openInputAt(Input which, int index)
{
    finishOpening();
    closeInput(which);
    if (!m_client || index < 0 || index >= m_sources.names.size())
        return false;
    const QString name = m_sources.names.at(index);
    const std::string full = m_sources.full[static_cast<std::size_t>(index)];
    if (which == Input::Keyboard) {
        if (keyboardRefused(m_instrument.full == full, m_out.name, name))
            return false;
    } else if (m_keyboard.full == full) {
        closeInput(Input::Keyboard);
    }
    const int port = ensurePort(which);
    if (port < 0 || !m_client->portExists(full))
        return false;
    return connectPort(port, chosen(which), name, full);
}

bool JackTransport::openOutputAt(int index)
{
    finishOpening();
    closeOutput();
    if (!m_client || index < 0 || index >= m_destinations.names.size())
        return false;
    const std::string full = m_destinations.full[static_cast<std::size_t>(index)];
    if (!m_client->portExists(full))
        return false;
    return connectPort(m_outPort, m_out, m_destinations.names.at(index), full);
}

void JackTransport::closeInput(Input which)
{
    finishOpening();
    const int port = inPort(which);
    if (m_client && port >= 0) {
        m_client->disconnectAll(port);
        ++m_generation[port];
    }
    chosen(which) = Chosen{};
    refreshLost();
}

void JackTransport::closeOutput()
{
    finishOpening();
    if (m_client && m_outPort >= 0)
        m_client->disconnectAll(m_outPort);
    m_out = Chosen{};
    refreshLost();
}

QString JackTransport::inputName(Input which) const
{
    return chosen(which).name;
}

QString JackTransport::outputName() const
{
    return m_out.name;
}

bool JackTransport::send(const QByteArray &message)
{
    finishOpening();
    if (!m_client || m_out.name.isEmpty() || message.isEmpty()) {
        m_error = QStringLiteral("No MIDI output is open.");
        return false;
    }
    if (!lostWhy().isEmpty()) {
        m_error = lostWhy();
        return false;
    }
    // What the notices would tell a moment later, seen at once.
    if (m_client->serverGone() || !m_client->portExists(m_out.full)) {
        checkConnections();
        m_error = lostWhy();
        return false;
    }
    return m_client->send(m_outPort, message, m_error);
}

void JackTransport::received(int port, const QByteArray &message, quint64 generation)
{
    if (!m_client || m_generation[port].load() != generation)
        return;
    if (port == m_instrumentPort && !m_instrument.name.isEmpty())
        emit messageReceived(Input::Instrument, message);
    else if (port == m_keyboardPort && !m_keyboard.name.isEmpty())
        emit messageReceived(Input::Keyboard, message);
}

void JackTransport::refreshLost()
{
    if (!m_client || m_client->serverGone() || lostWhy().isEmpty())
        return;
    for (const Chosen *c : {&m_out, &m_instrument}) {
        if (!c->name.isEmpty() && c->vanished)
            return;
    }
    clearLost();
}

void JackTransport::checkConnections()
{
    if (!m_client)
        return;
    if (m_client->serverGone()) {
        dropClient();
        lose(QStringLiteral("The JACK server has stopped: the RIR-5 is OFF-LINE and nothing more is sent."));
        m_retry.start();
        return;
    }
    const std::pair<int, Chosen *> chosenPorts[] = {{m_outPort, &m_out}, {m_instrumentPort, &m_instrument},
                                                    {m_keyboardPort, &m_keyboard}};
    for (const auto &[chosenPort, chosen] : chosenPorts) {
        // Plain copies: a lambda below captures them.
        const int port = chosenPort;
        Chosen *const c = chosen;
        if (port < 0 || c->name.isEmpty())
            continue;
        const bool exists = m_client->portExists(c->full);
        if (c->vanished) {
            // Back under the same name: connected again.
            if (exists && m_client->connectTo(port, c->full, m_error)) {
                ++m_generation[port];
                c->vanished = false;
            }
            continue;
        }
        if (exists) {
            if (m_client->connectionCount(port) == 0)
                QTimer::singleShot(kRecheckMs, this, [this, port, c] {
                    if (m_client && !c->name.isEmpty() && m_client->connectionCount(port) == 0 && c != &m_keyboard)
                        lose(QStringLiteral("The MIDI port %1 was disconnected: the RIR-5 is OFF-LINE.").arg(c->name));
                });
            continue;
        }
        c->vanished = true;
        // The keyboard going away takes nothing off line.
        if (c != &m_keyboard)
            lose(QStringLiteral("The MIDI port %1 has gone: the RIR-5 is OFF-LINE and nothing more is sent.").arg(c->name));
    }
    refreshLost();
}

void JackTransport::dropClient()
{
    for (int *port : {&m_instrumentPort, &m_outPort, &m_keyboardPort}) {
        if (*port >= 0)
            ++m_generation[*port];
        *port = -1;
    }
    cut(m_link);
    m_link.reset();
    if (!closeAside(std::move(m_client)))
        m_stuck = true;
    // The choices stay, to be opened again by name.
    for (Chosen *c : {&m_out, &m_instrument, &m_keyboard})
        c->vanished = !c->name.isEmpty();
}

void JackTransport::cut(const std::shared_ptr<Link> &link)
{
    if (!link)
        return;
    const std::lock_guard<std::mutex> held(link->lock);
    link->self = nullptr;
}

// A client whose server is still there closes at once. Closing one whose server died can wait
// inside the JACK library for good (seen now and then after a server crash): it is closed on a
// thread of its own, and the editor waits for it a moment at most, then goes on without it. Its
// threads reach nothing of the transport any more (its link is cut first).
bool JackTransport::closeAside(std::unique_ptr<JackMidiClient> client)
{
    if (!client)
        return true;
    if (!client->serverGone()) {
        client.reset();
        return true;
    }
    std::promise<void> closed;
    std::future<void> done = closed.get_future();
    std::thread closer;
    try {
        closer = std::thread([c = std::move(client), closed = std::move(closed)]() mutable {
            c.reset();
            closed.set_value();
        });
    } catch (const std::system_error &) {
        client.reset(); // no thread to be had: closed here
        return true;
    }
    if (done.wait_for(std::chrono::milliseconds(CloseWaitMs)) == std::future_status::ready) {
        closer.join();
        return true;
    }
    closer.detach();
    qWarning("%s", qPrintable(kStuck));
    return false;
}

void JackTransport::tryAgain()
{
    if (m_retryRunning || m_client || m_stuck)
        return;
    if (m_retrying.joinable())
        m_retrying.join();
    m_retryRunning = true;
    auto made = std::make_shared<Made>();
    m_pendingRetry = made;
    m_retryLink = newLink();
    std::promise<void> finished;
    m_retryFinished = finished.get_future();
    m_retrying = std::thread([made, link = m_retryLink, finished = std::move(finished),
                              name = m_clientName.toStdString()]() mutable {
        *made = make(name, link);
        {
            const std::lock_guard<std::mutex> held(link->lock);
            if (JackTransport *self = link->self)
                QMetaObject::invokeMethod(self, [self] { self->adoptRetry(); }, Qt::QueuedConnection);
        }
        finished.set_value();
    });
}

void JackTransport::endRetry()
{
    if (!m_retrying.joinable())
        return;
    // A retry stuck inside the JACK library is not waited for beyond a moment: what it makes, if
    // it ever does, is let go on its own thread (its link is cut).
    cut(m_retryLink);
    if (!m_retryFinished.valid()
        || m_retryFinished.wait_for(std::chrono::milliseconds(CloseWaitMs)) == std::future_status::ready)
        m_retrying.join();
    else
        m_retrying.detach();
}

void JackTransport::adoptRetry()
{
    if (m_retrying.joinable())
        m_retrying.join();
    m_retryLink.reset();
    m_retryRunning = false;
    std::shared_ptr<Made> made = std::move(m_pendingRetry);
    if (!made || !made->client || m_client)
        return;
    m_retry.stop();
    adopt(std::move(*made));
    // The chosen ports by name; those not there yet follow when they appear.
    if (!m_keyboard.name.isEmpty())
        ensurePort(Input::Keyboard);
    checkConnections();
    refreshLost();
}

void JackTransport::shutdown()
{
    finishOpening();
    m_openedDue = false;
    m_retry.stop();
    endRetry();
    m_retryRunning = false;
    m_pendingRetry.reset();
    m_retryLink.reset();
    m_out = Chosen{};
    m_instrument = Chosen{};
    m_keyboard = Chosen{};
    m_sources = {};
    m_destinations = {};
    clearLost();
    dropClient();
}

bool JackTransport::restart()
{
    shutdown();
    if (m_stuck) {
        m_createFailed = true;
        return false;
    }
    return adopt(make(m_clientName.toStdString(), newLink()));
}
