#include "siminstrument/SimMidiPorts.h"

#include "siminstrument/SimInstrument.h"

#include <QList>
#include <QMetaObject>
#include <rtmidi/RtMidi.h>

namespace {

constexpr quint8 kSysexStart = 0xF0;
constexpr quint8 kSysexEnd = 0xF7;

} // namespace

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

// RtMidi joins SysEx that arrives in pieces until a piece ends with F7, so a piece holding the
// end of one message and the start of the next ("... F7 F0 ...") gives both in one vector. The
// instrument's input ends a message at every F7: so does this, handing each message on alone.
void SimMidiPorts::inputCallback(double, std::vector<unsigned char> *message, void *user)
{
    if (message == nullptr || message->empty())
        return;
    auto *self = static_cast<SimMidiPorts *>(user);
    const QByteArray bytes(reinterpret_cast<const char *>(message->data()), static_cast<qsizetype>(message->size()));
    QList<QByteArray> messages;
    if (static_cast<quint8>(bytes.front()) == kSysexStart) {
        qsizetype start = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (static_cast<quint8>(bytes.at(i)) == kSysexEnd) {
                messages.append(bytes.mid(start, i - start + 1));
                start = i + 1;
            }
        }
        if (start < bytes.size())
            messages.append(bytes.mid(start));
    } else {
        messages.append(bytes);
    }
    QMetaObject::invokeMethod(self->m_instrument, [inst = self->m_instrument, messages]() {
        for (const QByteArray &m : messages)
            inst->receive(m);
    }, Qt::QueuedConnection);
}

bool SimMidiPorts::send(const QByteArray &message)
{
    if (!m_open || message.isEmpty())
        return false;
    return RtMidiPorts::send(*m_out, message, m_status);
}
