#include "siminstrument/SimMidiPorts.h"

#include "siminstrument/SimInstrument.h"

#include <QMetaObject>
#include <rtmidi/RtMidi.h>

SimMidiPorts::SimMidiPorts(SimInstrument *instrument, const QString &client, QObject *parent)
    : QObject(parent)
    , m_instrument(instrument)
{
    const RtMidiPorts::Service service = RtMidiPorts::systemService();
    const std::string clientName = client.toStdString();
    try {
        m_in = RtMidiPorts::newInput(service, clientName, m_status, &SimMidiPorts::inputCallback, this);
        m_out = RtMidiPorts::newOutput(service, clientName, m_status);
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
    if (m_in)
        m_in->cancelCallback();
    if (m_in && m_in->isPortOpen())
        m_in->closePort();
    if (m_out && m_out->isPortOpen())
        m_out->closePort();
}

void SimMidiPorts::inputCallback(double, std::vector<unsigned char> *message, void *user)
{
    if (message == nullptr || message->empty())
        return;
    auto *self = static_cast<SimMidiPorts *>(user);
    const QByteArray copy(reinterpret_cast<const char *>(message->data()), static_cast<qsizetype>(message->size()));
    QMetaObject::invokeMethod(self->m_instrument, [inst = self->m_instrument, copy]() { inst->receive(copy); },
                              Qt::QueuedConnection);
}

bool SimMidiPorts::send(const QByteArray &message)
{
    if (!m_open || message.isEmpty())
        return false;
    return RtMidiPorts::send(*m_out, message, m_status);
}
