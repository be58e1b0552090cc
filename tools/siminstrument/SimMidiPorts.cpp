#include "siminstrument/SimMidiPorts.h"

#include "siminstrument/SimInstrument.h"

#include <QFile>
#include <QMetaObject>
#include <rtmidi/RtMidi.h>

SimMidiPorts::SimMidiPorts(SimInstrument *instrument, const QString &client, QObject *parent)
    : QObject(parent)
    , m_instrument(instrument)
{
    const RtMidi::Api api = QFile::exists(QStringLiteral("/dev/snd/seq")) ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
    const RtMidiErrorCallback onError = [](RtMidiError::Type, const std::string &text, void *user) {
        auto *self = static_cast<SimMidiPorts *>(user);
        self->m_failed = true;
        self->m_error = QString::fromStdString(text);
    };
    try {
        m_in = std::make_unique<RtMidiIn>(api, client.toStdString());
        m_in->setErrorCallback(onError, this);
        m_in->ignoreTypes(false, false, true);
        m_in->setCallback(&SimMidiPorts::inputCallback, this);
        m_out = std::make_unique<RtMidiOut>(api, client.toStdString());
        m_out->setErrorCallback(onError, this);
        m_in->getPortCount();
        m_out->getPortCount();
        if (!m_failed) {
            m_in->openVirtualPort(kInputPort);
            m_out->openVirtualPort(kOutputPort);
        }
    } catch (const RtMidiError &e) {
        m_failed = true;
        m_error = QString::fromStdString(e.getMessage());
    }
    m_open = !m_failed;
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
    m_failed = false;
    try {
        m_out->sendMessage(reinterpret_cast<const unsigned char *>(message.constData()),
                           static_cast<std::size_t>(message.size()));
    } catch (const RtMidiError &e) {
        m_failed = true;
        m_error = QString::fromStdString(e.getMessage());
    }
    return !m_failed;
}
