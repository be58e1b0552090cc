#pragma once
// The one paced message a paced sender (the bank transmission, the send window) has with the
// transport at a time. send() hands it over with its pause through the MIDI layer's sender
// (MIDI_Module::Send_sysex_paced) and keeps its number; `left` or `failed` follows once, from the
// event loop, when the transport tells what became of it. Nothing waits for the wire here.
// Notices of any other number are ignored, and none reaches a sender that has gone: the
// connections live as long as this object, which lives in its sender.
#include <QByteArray>
#include <QObject>
#include <QString>

class PacedDump : public QObject
{
    Q_OBJECT
public:
    explicit PacedDump(QObject *parent = nullptr);
    ~PacedDump() override;

    // Hands `message` over to leave no sooner than `pauseMs` after the previous paced message
    // left. False when it was refused at once (no transport, the port held by the OS update):
    // nothing is held then and no notice follows. One at a time: a message still held is
    // withdrawn first.
    bool send(const QByteArray &message, int pauseMs);
    // Whether a message handed over has not been told yet.
    bool held() const { return m_number != 0; }
    // Withdraws the held message at once (MidiTransport::withdrawPaced): true when it had begun
    // to leave (it leaves whole and counts as sent), false when it never leaves (or none was
    // held). No notice of it follows either way.
    bool withdraw();
    // The quit's withdraw (MidiTransport::finishPaced): a message not begun never leaves; one
    // under way is given its bound (MidiTransport::PacedGiveUpMs) to finish, and true only when
    // the output recorded its last byte left. No notice of it follows either way.
    bool finish();

    // Whether the held message waits for the MIDI service now (see `waiting`).
    bool waitingForService() const { return m_waiting; }

signals:
    void left();
    void failed(const QString &cause);
    // The held message began (true) or ended (false) a wait for the MIDI service: a late cycle may
    // have cost it on the way (MidiTransport::pacedWaiting). A wait under way ends, told, before
    // `left` or `failed`; none is told after withdraw() or finish().
    void waiting(bool waiting);

private:
    void told(quint64 number, bool hasLeft, const QString &cause);
    // Stops listening to the transport; no wait any more.
    void letGo();

    quint64 m_number = 0;
    QMetaObject::Connection m_left;
    QMetaObject::Connection m_failed;
    QMetaObject::Connection m_gone;
    QMetaObject::Connection m_wait;
    bool m_waiting = false;
};
