#include "midi/RtMidiTransport.h"

#include "midi/LossEpisodes.h"
#include "midi/MidiBytes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <rtmidi/RtMidi.h>
#include <system_error>

namespace {

// Our client names carry the process id, so a second editor's ports are not taken for ours.
QString defaultClientName()
{
    return QStringLiteral("Rir5Editor%1").arg(QCoreApplication::applicationPid());
}

} // namespace

struct RtMidiTransport::InPort {
    RtMidiTransport *owner = nullptr;
    Input which = Input::Instrument;
    std::unique_ptr<MidiPortClient> in;
    std::string rtName;
    // Bumped at every close, so messages still queued from an earlier connection are dropped.
    std::atomic<quint64> generation{0};
    // RtMidi's thread's own: when SysEx messages too long were dropped.
    LossEpisodes tooLong;
};

void RtMidiTransport::inputCallback(double, std::vector<unsigned char> *message, void *user)
{
    if (message == nullptr || message->empty() || user == nullptr)
        return;
    auto *port = static_cast<InPort *>(user);
    port->owner->post(*port, message->data(), message->size());
}

// RtMidi's thread: copy, then hand over to the main thread. Queued calls to one receiver run in
// the order they were posted, so the arrival order is kept.
void RtMidiTransport::post(InPort &port, const unsigned char *bytes, std::size_t size)
{
    const quint64 generation = port.generation.load();
    InPort *target = &port;
    // RtMidi joins the pieces of a SysEx message in a buffer of its own up to the F7 and hands it
    // over whole: one longer than any the editor takes in goes no further, and is said once per
    // episode.
    if (size > std::size_t(MidiBytes::MaxSysexSize)) {
        if (!port.tooLong.begins(LossEpisodes::nowMs()))
            return;
        QMetaObject::invokeMethod(this, [this, target, generation] {
            const QString name = inputName(target->which);
            if (target->generation.load() != generation || !target->in || name.isEmpty())
                return;
            qWarning("MIDI: a SysEx message on %s ran past %d bytes: it was dropped.", qPrintable(name),
                     MidiBytes::MaxSysexSize);
            emit inputLost(target->which, sysexTooLong(name));
        }, Qt::QueuedConnection);
        return;
    }
    const QByteArray copy(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    QMetaObject::invokeMethod(this, [this, target, generation, copy]() {
        if (target->generation.load() != generation || !target->in || inputName(target->which).isEmpty())
            return;
        emit messageReceived(target->which, copy);
    }, Qt::QueuedConnection);
}

RtMidiTransport::RtMidiTransport(const QString &clientName, QObject *parent, Opening opening)
    : RtMidiTransport(clientName, rtMidiPortLayer(), parent, opening)
{
}

RtMidiTransport::RtMidiTransport(const QString &clientName, std::unique_ptr<MidiPortLayer> layer, QObject *parent,
                                 Opening opening)
    : MidiTransport(parent)
    , m_clientName(clientName.isEmpty() ? defaultClientName() : clientName)
    , m_layer(std::move(layer))
{
    m_instrument = std::make_unique<InPort>();
    m_instrument->owner = this;
    m_instrument->which = Input::Instrument;
    m_keyboard = std::make_unique<InPort>();
    m_keyboard->owner = this;
    m_keyboard->which = Input::Keyboard;
    m_watch.setInterval(WatchMs);
    connect(&m_watch, &QTimer::timeout, this, &RtMidiTransport::checkPorts);
    // The event loop's end lets the clients go at once: they close while the rest of the
    // program is taken down, not at the very end.
    whenApplicationMade(this, [this] {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { shutdownForQuit(); });
        watchPorts();
    });
    if (opening == Opening::Now) {
        create();
        return;
    }
    m_openedDue = true;
    m_opening = std::thread([this] {
        create();
        // Queued to this object's (main) thread; dropped by Qt if the transport is gone by then.
        QMetaObject::invokeMethod(this, [this] {
            if (!m_openedDue)
                return;
            finishOpening();
            m_openedDue = false;
            emit opened();
        }, Qt::QueuedConnection);
    });
}

RtMidiTransport::~RtMidiTransport()
{
    shutdown();
}

void RtMidiTransport::finishOpening() const
{
    if (m_opening.joinable())
        m_opening.join();
}

bool RtMidiTransport::isOpening() const
{
    return m_openedDue;
}

void RtMidiTransport::finishClosing()
{
    if (m_closing.joinable())
        m_closing.join();
}

bool RtMidiTransport::create()
{
    // A client of the same name still closing would make the service rename the new one.
    finishClosing();
    // Errors are reported on the thread that made the failing RtMidi call, which is ours: RtMidi
    // reports nothing from its own callback thread.
    m_status = {};
    const std::string client = m_clientName.toStdString();
    // The output is made on a thread of its own while the input's first port listing runs: over
    // JACK that listing reads the whole port table once per process (tens of milliseconds on a
    // machine where touching memory first is dear), and the service makes a client meanwhile.
    // The input is made first, so the clients keep their names and order. Until the two meet,
    // the output's errors go to a status of its own.
    RtMidiPorts::Status outStatus;
    std::unique_ptr<MidiPortClient> out;
    std::thread making;
    try {
        m_instrument->in = m_layer->newInput(client, m_status, &RtMidiTransport::inputCallback, m_instrument.get());
        auto makeOutput = [this, &client, &out, &outStatus] {
            try {
                out = m_layer->newOutput(client, outStatus);
            } catch (const RtMidiError &e) {
                outStatus.fail(QString::fromStdString(e.getMessage()));
            }
        };
        try {
            making = std::thread(makeOutput);
        } catch (const std::system_error &) {
            makeOutput(); // no thread to be had: made here, one after the other
        }
        // A JACK client that cannot reach its server only warns while it is built; asking for
        // the ports retries the connection and now reports the failure to our callback.
        m_instrument->in->portCount();
    } catch (const RtMidiError &e) {
        m_status.fail(QString::fromStdString(e.getMessage()));
    }
    if (making.joinable())
        making.join();
    if (outStatus.failed && !m_status.failed)
        m_status = outStatus;
    if (out) {
        out->reportErrorsTo(m_status);
        m_out = std::move(out);
    }
    if (m_out && !m_status.failed) {
        try {
            m_out->portCount();
        } catch (const RtMidiError &e) {
            m_status.fail(QString::fromStdString(e.getMessage()));
        }
    }
    m_createFailed = m_status.failed;
    m_createError = m_status.error;
    if (m_status.failed) {
        m_instrument->in.reset();
        m_out.reset();
        m_client = false;
        return false;
    }
    m_client = true;
    return true;
}

bool RtMidiTransport::createKeyboardClient()
{
    m_status.failed = false;
    try {
        m_keyboard->in = m_layer->newInput(m_clientName.toStdString(), m_status,
                                           &RtMidiTransport::inputCallback, m_keyboard.get());
        m_keyboard->in->portCount();
    } catch (const RtMidiError &e) {
        m_status.fail(QString::fromStdString(e.getMessage()));
    }
    if (m_status.failed)
        m_keyboard->in.reset();
    return m_keyboard->in != nullptr;
}

bool RtMidiTransport::hasClient() const
{
    finishOpening();
    return m_client;
}

QString RtMidiTransport::clientFailure() const
{
    finishOpening(); // the cause is the opening thread's to write
    if (m_client || !m_createFailed)
        return QString();
    return clientFailureCause(m_layer->service(), sequencerUsable(), m_createError);
}

RtMidiTransport::Listing RtMidiTransport::listPorts(MidiPortClient &api, const QString &ours) const
{
    std::vector<std::string> rt;
    const unsigned int count = api.portCount();
    for (unsigned int i = 0; i < count; ++i)
        rt.push_back(api.portName(i));
    return listing(rt, ours);
}

RtMidiTransport::Listing RtMidiTransport::listSources()
{
    if (m_client && m_instrument->in)
        return listPorts(*m_instrument->in, m_clientName);
    return {};
}

RtMidiTransport::Listing RtMidiTransport::listDestinations()
{
    if (m_client && m_out)
        return listPorts(*m_out, m_clientName);
    return {};
}

QStringList RtMidiTransport::sources()
{
    finishOpening();
    m_sources = listSources();
    // The rows the window lights are named as the open ports are.
    seenIn(Port::Instrument, m_sources, m_instrument->rtName);
    seenIn(Port::Keyboard, m_sources, m_keyboard->rtName);
    return m_sources.names;
}

QStringList RtMidiTransport::destinations()
{
    finishOpening();
    m_destinations = listDestinations();
    seenIn(Port::Output, m_destinations, m_outRtName);
    return m_destinations.names;
}

int RtMidiTransport::sourceCount()
{
    finishOpening();
    return static_cast<int>(listSources().names.size());
}

int RtMidiTransport::destinationCount()
{
    finishOpening();
    return static_cast<int>(listDestinations().names.size());
}

RtMidiTransport::InPort &RtMidiTransport::port(Input which)
{
    return which == Input::Instrument ? *m_instrument : *m_keyboard;
}

const RtMidiTransport::InPort &RtMidiTransport::port(Input which) const
{
    return which == Input::Instrument ? *m_instrument : *m_keyboard;
}

// RtMidi opens by index into its own current list; the list may have changed since our listing,
// so the index is looked up again by the port's full name.
static int currentIndex(MidiPortClient &api, const std::string &rtName)
{
    const unsigned int count = api.portCount();
    for (unsigned int i = 0; i < count; ++i) {
        if (api.portName(i) == rtName)
            return static_cast<int>(i);
    }
    return -1;
}

bool RtMidiTransport::openInputAt(Input which, int index)
{
    finishOpening();
    closeInput(which);
    if (!m_client || index < 0 || index >= m_sources.names.size())
        return false;
    const QString name = m_sources.names.at(index);
    const std::string rt = m_sources.service[static_cast<std::size_t>(index)];
    if (!inputChoiceAllowed(which, m_instrument->rtName == rt, m_keyboard->rtName == rt, name))
        return false;
    if (which == Input::Keyboard && !createKeyboardClient())
        return false;
    InPort &p = port(which);
    const int now = currentIndex(*p.in, rt);
    if (now < 0 || !p.in->openPort(static_cast<unsigned int>(now), ourPortName(which), m_status)) {
        if (which == Input::Keyboard)
            m_keyboard->in.reset();
        return false;
    }
    p.rtName = rt;
    chooseConnected(portOf(which), name);
    seenIn(portOf(which), m_sources, rt);
    watchPorts();
    return true;
}

bool RtMidiTransport::openOutputAt(int index)
{
    finishOpening();
    closeOutput();
    if (!m_client || index < 0 || index >= m_destinations.names.size())
        return false;
    const std::string rt = m_destinations.service[static_cast<std::size_t>(index)];
    const int now = currentIndex(*m_out, rt);
    if (now < 0)
        return false;
    if (!m_out->openPort(static_cast<unsigned int>(now), OutputPortName, m_status))
        return false;
    m_outRtName = rt;
    chooseConnected(Port::Output, m_destinations.names.at(index));
    seenIn(Port::Output, m_destinations, rt);
    watchPorts();
    return true;
}

void RtMidiTransport::awaitInput(Input which, const QString &name)
{
    finishOpening();
    closeInput(which);
    if (name.isEmpty())
        return;
    chooseAwaited(portOf(which), name);
    watchPorts();
}

void RtMidiTransport::awaitOutput(const QString &name)
{
    finishOpening();
    closeOutput();
    if (name.isEmpty())
        return;
    chooseAwaited(Port::Output, name);
    watchPorts();
}

const char *RtMidiTransport::ourPortName(Input which)
{
    return which == Input::Instrument ? InstrumentPortName : KeyboardPortName;
}

void RtMidiTransport::closeInput(Input which)
{
    finishOpening();
    InPort &p = port(which);
    if (p.in && p.in->isPortOpen())
        p.in->closePort();
    // No keyboard port, no keyboard client: the port first, then its client.
    if (which == Input::Keyboard)
        p.in.reset();
    ++p.generation;
    p.rtName.clear();
    unchoose(portOf(which));
}

void RtMidiTransport::closeOutput()
{
    finishOpening();
    if (m_out && m_out->isPortOpen())
        m_out->closePort();
    m_outRtName.clear();
    unchoose(Port::Output);
}

QString RtMidiTransport::inputName(Input which) const
{
    return chosen(portOf(which)).name;
}

QString RtMidiTransport::outputName() const
{
    return chosen(Port::Output).name;
}

bool RtMidiTransport::takes(const QByteArray &message)
{
    finishOpening();
    if (!m_client || !m_out || !m_out->isPortOpen() || message.isEmpty())
        return false;
    // A message to a port that has gone would be taken and dropped without a word.
    const auto outThere = [this] { return chosen(Port::Output).state == PortState::Connected; };
    if (lostWhy().isEmpty() && outThere()
        && (static_cast<unsigned char>(message.at(0)) == 0xF0 || !m_sinceCheck.isValid()
            || m_sinceCheck.elapsed() >= SendCheckMs))
        checkPorts();
    return lostWhy().isEmpty() && outThere();
}

bool RtMidiTransport::write(const QByteArray &message, bool free)
{
    (void)free;
    if (!m_client || !m_out || !m_out->isPortOpen() || !lostWhy().isEmpty())
        return false;
    return m_out->send(message, m_status);
}

bool RtMidiTransport::reopen(MidiPortClient &client, const Listing &listing, Port p, const char *ourName,
                             std::string &rtName)
{
    const int row = rowOfChosen(p, listing);
    if (row < 0)
        return false;
    const std::string rt = listing.service[static_cast<std::size_t>(row)];
    const int now = currentIndex(client, rt);
    if (now < 0)
        return false;
    if (client.isPortOpen())
        client.closePort();
    if (!client.openPort(static_cast<unsigned int>(now), ourName, m_status))
        return false;
    rtName = rt;
    return true;
}

void RtMidiTransport::checkPorts()
{
    m_sinceCheck.start();
    if (!m_client)
        return;
    // A port is there while its name is listed; a connected one takes the name it is listed under
    // (another client of its name come or gone).
    const Chosen &out = chosen(Port::Output);
    if (m_out && !out.name.isEmpty()) {
        const Listing destinations = listDestinations();
        if (out.state == PortState::Gone) {
            // Back under the same name (the sequencer may have given it other numbers).
            if (reopen(*m_out, destinations, Port::Output, OutputPortName, m_outRtName)) {
                portConnectedAgain(Port::Output);
                seenIn(Port::Output, destinations, m_outRtName);
            }
        } else if (destinations.rowOf(m_outRtName) < 0) {
            portWentAway(Port::Output);
        } else {
            seenIn(Port::Output, destinations, m_outRtName);
        }
        sayOthersOfItsName(Port::Output, destinations);
    }
    Listing sources;
    bool listed = false;
    for (InPort *p : {m_instrument.get(), m_keyboard.get()}) {
        const Port which = portOf(p->which);
        const Chosen &c = chosen(which);
        if (c.name.isEmpty())
            continue;
        if (!listed && m_instrument->in) {
            sources = listSources();
            listed = true;
        }
        if (c.state == PortState::Gone) {
            if (rowOfChosen(which, sources) < 0)
                continue;
            // A keyboard awaited since the start has no client yet.
            if (!p->in && (p->which != Input::Keyboard || !createKeyboardClient()))
                continue;
            if (reopen(*p->in, sources, which, ourPortName(p->which), p->rtName)) {
                ++p->generation;
                portConnectedAgain(which);
                seenIn(which, sources, p->rtName);
            }
        } else if (p->in && listed && sources.rowOf(p->rtName) < 0) {
            portWentAway(which);
        } else {
            seenIn(which, sources, p->rtName);
        }
    }
    if (listed)
        sayOthersOfItsName(Port::Instrument, sources);
    refreshLost();
}

void RtMidiTransport::watchPorts()
{
    // Ports opened before the application was made are watched from its start on.
    const bool anyChosen = !outputName().isEmpty() || !inputName(Input::Instrument).isEmpty()
                           || !inputName(Input::Keyboard).isEmpty();
    if (anyChosen && QCoreApplication::instance() != nullptr && !m_watch.isActive())
        m_watch.start();
}

bool RtMidiTransport::takesSysexPieces() const
{
    finishOpening();
    return m_out && m_out->takesSysexPieces();
}

void RtMidiTransport::closePorts()
{
    // Ports first, then the client: a client closed under connected ports may leave them behind.
    closeOutput();
    closeInput(Input::Instrument);
    closeInput(Input::Keyboard);
    m_watch.stop();
    clearLost();
    m_client = false;
    m_sources = {};
    m_destinations = {};
}

void RtMidiTransport::shutdown()
{
    // What the output held in its turn goes unsaid: MIDI closes.
    m_dropQuietly = true;
    finishOpening();
    m_openedDue = false;
    finishClosing();
    closePorts();
    m_dropQuietly = false;
    m_instrument->in.reset();
    m_out.reset();
}

void RtMidiTransport::shutdownForQuit()
{
    // What the output held in its turn goes unsaid: MIDI closes.
    m_dropQuietly = true;
    finishOpening();
    m_openedDue = false;
    finishClosing();
    closePorts();
    m_dropQuietly = false;
    // Nothing here uses the clients any more (a message still arriving on the instrument input
    // finds no client and is dropped); they only close, and touch nothing of ours meanwhile.
    m_closing = std::thread([in = std::move(m_instrument->in), out = std::move(m_out)]() mutable {
        in.reset();
        out.reset();
    });
}

bool RtMidiTransport::restart()
{
    shutdown();
    return create();
}
