#include "siminstrument/SimMidiPorts.h"

#include "siminstrument/SimInstrument.h"
#include "midi/MidiTransport.h"

#include <QList>
#include <QMetaObject>
#include <QThread>
#include <rtmidi/RtMidi.h>

namespace {

constexpr quint8 kPortSysexStart = 0xF0;
constexpr quint8 kPortSysexEnd = 0xF7;
constexpr int kOpenAttempts = 4;
constexpr int kOpenRetryMs = 250;

} // namespace

SimMidiPorts::SimMidiPorts(SimInstrument *instrument, const QString &client, QObject *parent)
    : QObject(parent)
    , m_instrument(instrument)
{
    const std::string clientName = client.toStdString();
    if (MidiTransport::systemService() == MidiTransport::Service::Jack) {
        QString error;
        // A server short of time can refuse a client now and then ("Cannot open ... client"): the
        // instrument is switched on again, a few times, before it gives up.
        for (int attempt = 0; attempt < kOpenAttempts && !m_jack; ++attempt) {
            if (attempt > 0)
                QThread::msleep(kOpenRetryMs);
            // It takes whatever the editor's output carries, as the instrument takes an update.
            m_jack = JackMidiClient::open(clientName, error, [this](int, const QByteArray &m) { received(m); }, {}, {},
                                          JackMidiClient::kLargestMessage);
        }
        if (m_jack && (m_jack->addPort(kInputPort, JackMidiClient::Direction::In, error) < 0
                       || (m_jackOut = m_jack->addPort(kOutputPort, JackMidiClient::Direction::Out, error)) < 0))
            m_jack.reset();
        if (!m_jack)
            m_status.fail(error);
        m_open = m_jack != nullptr;
        if (m_open)
            connect(m_instrument, &SimInstrument::transmit, this, &SimMidiPorts::send);
        return;
    }
    try {
        m_in = RtMidiPorts::newInput(clientName, m_status, &SimMidiPorts::inputCallback, this);
        m_out = RtMidiPorts::newOutput(clientName, m_status);
        // A JACK client that cannot reach its server only warns while it is built; asking for
        // the ports retries the connection and reports the failure.
        m_in->getPortCount();
        m_out->getPortCount();
        if (!m_status.failed) {
            m_in->openVirtualPort(kInputPort);
            m_out->openVirtualPort(kOutputPort);
        }
    } catch (const RtMidiError &e) {
        m_status.fail(QString::fromStdString(e.getMessage()));
    }
    m_open = !m_status.failed;
    if (m_open)
        connect(m_instrument, &SimInstrument::transmit, this, &SimMidiPorts::send);
}

SimMidiPorts::~SimMidiPorts()
{
    close();
}

void SimMidiPorts::close()
{
    m_open = false;
    m_jack.reset();
    if (m_in)
        m_in->cancelCallback();
    if (m_in && m_in->isPortOpen())
        m_in->closePort();
    if (m_out && m_out->isPortOpen())
        m_out->closePort();
}

// RtMidi and JackMidiClient join SysEx that arrives in pieces until a piece ends with F7, so a piece holding the
// end of one message and the start of the next ("... F7 F0 ...") gives both in one vector. The
// instrument's input ends a message at every F7: so does this, handing each message on alone.
void SimMidiPorts::inputCallback(double, std::vector<unsigned char> *message, void *user)
{
    if (message == nullptr || message->empty())
        return;
    static_cast<SimMidiPorts *>(user)->received(
        QByteArray(reinterpret_cast<const char *>(message->data()), static_cast<qsizetype>(message->size())));
}

void SimMidiPorts::received(const QByteArray &bytes)
{
    QList<QByteArray> messages;
    if (static_cast<quint8>(bytes.front()) == kPortSysexStart) {
        qsizetype start = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (static_cast<quint8>(bytes.at(i)) == kPortSysexEnd) {
                messages.append(bytes.mid(start, i - start + 1));
                start = i + 1;
            }
        }
        if (start < bytes.size())
            messages.append(bytes.mid(start));
    } else {
        messages.append(bytes);
    }
    QMetaObject::invokeMethod(m_instrument, [inst = m_instrument, messages]() {
        for (const QByteArray &m : messages)
            inst->receive(m);
    }, Qt::QueuedConnection);
}

bool SimMidiPorts::send(const QByteArray &message)
{
    if (!m_open || message.isEmpty())
        return false;
    if (m_jack) {
        QString error;
        if (m_jack->send(m_jackOut, message, error))
            return true;
        m_status.fail(error);
        return false;
    }
    return RtMidiPorts::send(*m_out, message, m_status);
}
