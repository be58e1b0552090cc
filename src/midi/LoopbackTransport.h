#pragma once
// An in-process MIDI service for tests: the test names the sources and destinations, every sent
// message is recorded and announced through `transmitted`, and `inject` delivers a message on an
// input as if it had arrived from outside, either at once (Synchronous) or through the event
// loop (Queued), as the test chooses. Paced messages are held as every transport that sends at
// once holds them (MidiTransport), or, with the paced seam on, until the test lets each leave or
// fail.
#include "midi/MidiTransport.h"

#include <QList>
#include <functional>

class LoopbackTransport : public MidiTransport
{
    Q_OBJECT
public:
    enum class Delivery { Synchronous, Queued };

    explicit LoopbackTransport(QObject *parent = nullptr);

    void setSources(const QStringList &names) { m_sourceNames = names; }
    void setDestinations(const QStringList &names) { m_destinationNames = names; }
    void setDelivery(Delivery d) { m_delivery = d; }
    void setHasClient(bool on) { m_client = on; }
    // What clientFailure says while there is no client.
    void setClientFailure(const QString &cause) { m_failure = cause; }
    void setSendFails(bool on) { m_sendFails = on; }
    // The open ports count as chosen and not connected (a connect the service refused).
    void setWaiting(bool on) { m_waiting = on; }
    bool outputWaiting() const override { return (m_waiting && !m_outName.isEmpty()) || m_outAwaited; }
    bool inputWaiting(Input which) const override
    {
        return (m_waiting && !inputName(which).isEmpty()) || awaited(which);
    }
    // Ports chosen by name while not there (awaitInput / awaitOutput) are kept as the chosen ones,
    // not connected, as by a transport that watches for them (never connected here: a test opens
    // them); off (the default) they are ignored, as by a transport that cannot watch.
    void setAwaits(bool on) { m_awaits = on; }
    void awaitInput(Input which, const QString &name) override;
    void awaitOutput(const QString &name) override;
    // The chosen port's row in the last listing, by its name (an awaited one as findName finds it).
    int chosenOutputRow() const override;
    int chosenInputRow(Input which) const override;
    // The connection goes away as a server stop would take it: every send is refused and
    // connectionLost says `why` (once, from the event loop, as MidiTransport::lose says it). An
    // empty `why` brings it back.
    void setLost(const QString &why)
    {
        if (why.isEmpty())
            clearLost();
        else
            lose(why);
    }
    // Plain messages count as still held by the output (sendsWaiting), as by a paused server.
    void setSendsWaiting(bool on) { m_sendsWaiting = on; }
    bool sendsWaiting() const override { return m_sendsWaiting; }
    // Takes whole messages only, as the ALSA sequencer does: a piece of a SysEx message is refused.
    void setWholeMessagesOnly(bool on) { m_wholeOnly = on; }

    // Delivers `message` on the input when that input is open; false (nothing delivered) when not.
    bool inject(Input which, const QByteArray &message);

    // `message`, whenever it is sent, goes out (transmitted) but is not kept in sent(): a test
    // leaves out what the editor repeats on its own.
    void setUnrecorded(const QByteArray &message) { m_unrecorded = message; }
    const QList<QByteArray> &sent() const { return m_sent; }
    // The pause each message of sent() was sent to keep (sendPaced; 0 for one sent with send()).
    const QList<int> &pauses() const { return m_pauses; }

    // ---- the paced seam ----
    // Without it a paced message is held as every transport that sends at once holds it
    // (MidiTransport: on a PacedTimer, sent at its moment). With it on, each paced message stays
    // held here until the test decides: nothing moves it on by itself.
    struct HeldPaced {
        quint64 number = 0;
        QByteArray message;
        int pauseMs = 0;
    };
    void setPacedSeam(bool on) { m_seam = on; }
    // The paced messages the seam holds, oldest first.
    const QList<HeldPaced> &pacedHeld() const { return m_seamHeld; }
    // The oldest held paced message leaves: sent as send() sends it (in sent(), with its pause),
    // then told left, from the event loop (told failed, with the send's refusal, when send refuses
    // it). False when none is held.
    bool leavePaced();
    // The oldest held paced message cannot leave: told failed with `cause`, from the event loop.
    bool failPaced(const QString &cause);
    // The oldest held paced message begins to leave: a withdraw from now on says it had, and it
    // leaves whole then (no notice follows).
    void beginLeavingPaced() { m_leaving = m_seamHeld.isEmpty() ? 0 : m_seamHeld.first().number; }
    // Tells the paced message `number` left, at once, whatever became of it (a notice that comes
    // late, after its sender has gone).
    void tellPacedLeft(quint64 number) { emit pacedLeft(number); }
    // The output closed (closeOutput) withdraws what the seam holds as every hold does: told
    // failed, "the MIDI output was closed"; one that had begun to leave leaves whole first.
    // Paced messages handed over (sendPaced) and withdrawn (withdrawPaced), seam or not.
    int pacedHandedCount() const { return m_handed; }
    int withdrawCount() const { return m_withdrawals; }
    // The service ran late (as a JACK server's xrun): lateCycles() counts it.
    void runLate() { ++m_late; }
    quint64 lateCycles() const override { return m_late; }
    quint64 sendPaced(const QByteArray &message, int pauseMs) override;
    bool withdrawPaced(quint64 number) override;
    void clearSent()
    {
        m_sent.clear();
        m_pauses.clear();
    }
    // Every sent message joined into one byte string.
    QByteArray sentBytes() const;
    int openCount() const { return m_opens; }

    bool hasClient() const override { return m_client; }
    QString clientFailure() const override { return m_client ? QString() : m_failure; }
    QStringList sources() override;
    QStringList destinations() override;
    int sourceCount() override { return m_client ? static_cast<int>(m_sourceNames.size()) : 0; }
    int destinationCount() override { return m_client ? static_cast<int>(m_destinationNames.size()) : 0; }
    bool openInputAt(Input which, int index) override;
    bool openOutputAt(int index) override;
    void closeInput(Input which) override;
    void closeOutput() override;
    QString inputName(Input which) const override;
    QString outputName() const override { return m_outName; }
    bool takesSysexPieces() const override { return !m_wholeOnly; }
    void shutdown() override;
    bool restart() override;

    // Row of the source / destination each port is open on, -1 when closed.
    int inputRow(Input which) const { return which == Input::Instrument ? m_inRow : m_kbdRow; }
    int outputRow() const { return m_outRow; }

signals:
    void transmitted(const QByteArray &message);

protected:
    bool releasePaced(const QByteArray &message, int pauseMs, QString &cause) override;
    // Refused at once: no client, no output open, the connection lost, a piece of a SysEx message
    // where the output takes whole messages only.
    bool takes(const QByteArray &message) override;
    // Recorded and announced (`transmitted`); false while setSendFails is on.
    bool write(const QByteArray &message, bool free) override;
    // With the seam on, each paced message is handed over at its turn and held there until the
    // test decides; one of a pause waits for it there until it begins to leave.
    bool pacesItself() const override { return m_seam; }
    OutputQueue::Wire::Outcome handPaced(quint64 number, const QByteArray &message, int pauseMs) override;
    bool pacedWaitsForPause(quint64 number) const override;

private:
    bool awaited(Input which) const { return which == Input::Instrument ? m_inAwaited : m_kbdAwaited; }
    QStringList m_sourceNames;
    QStringList m_destinationNames;
    QStringList m_listedSources;
    QStringList m_listedDestinations;
    Delivery m_delivery = Delivery::Synchronous;
    bool m_client = true;
    QString m_failure;
    bool m_sendFails = false;
    bool m_waiting = false;
    bool m_awaits = false;
    bool m_outAwaited = false;
    bool m_inAwaited = false;
    bool m_kbdAwaited = false;
    bool m_wholeOnly = false;
    bool m_sendsWaiting = false;
    QByteArray m_unrecorded;
    int m_inRow = -1;
    int m_kbdRow = -1;
    int m_outRow = -1;
    QString m_inName;
    QString m_kbdName;
    QString m_outName;
    QList<QByteArray> m_sent;
    QList<int> m_pauses;
    int m_pause = 0; // of the paced message being sent
    bool m_seam = false;
    QList<HeldPaced> m_seamHeld;
    quint64 m_leaving = 0; // the held message that has begun to leave
    int m_handed = 0;
    int m_withdrawals = 0;
    quint64 m_late = 0;
    int m_opens = 0;
};
