#pragma once
// The one MIDI service of the editor: lists of sources and destinations under their display
// names, the instrument input, the controller-keyboard input and one output opened by name (or
// by row of the last listing), whole messages sent, and every received message delivered on the
// main thread, in arrival order, through messageReceived.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class MidiTransport : public QObject
{
    Q_OBJECT
public:
    enum class Input { Instrument, Keyboard };
    Q_ENUM(Input)

    using QObject::QObject;
    ~MidiTransport() override = default;

    // False when the MIDI client could not be created: the editor then runs off line, the lists
    // are empty and nothing is sent.
    virtual bool hasClient() const = 0;
    // Why the client could not be created, one line in plain words; empty while there is one.
    virtual QString clientFailure() const { return QString(); }

    // Fresh listings (our own ports never appear). Row k of a listing is what openInputAt /
    // openOutputAt with index k open, until the next listing of that direction.
    virtual QStringList sources() = 0;
    virtual QStringList destinations() = 0;
    // Counts only, for the setup window's "did something change" tick.
    virtual int sourceCount() = 0;
    virtual int destinationCount() = 0;

    // Opens the port on row `index` of the last listing; the port is first disconnected from
    // whatever it had. False (and the port left closed) for a row outside the listing, a missing
    // client, or a choice that is refused (the keyboard input may not share the instrument
    // input's source, nor carry the output's name).
    virtual bool openInputAt(Input which, int index) = 0;
    virtual bool openOutputAt(int index) = 0;
    // The same by display name: the first row whose name equals `name`, letter case ignored.
    bool openInput(Input which, const QString &name);
    bool openOutput(const QString &name);
    virtual void closeInput(Input which) = 0;
    virtual void closeOutput() = 0;

    // Display name of the open port, empty when closed.
    virtual QString inputName(Input which) const = 0;
    virtual QString outputName() const = 0;

    // Sends one whole message (a channel message, a real-time byte or a complete SysEx).
    // False when there is no open output, the output cannot carry a message of that size, or
    // the send failed: true only when every byte was handed on.
    virtual bool send(const QByteArray &message) = 0;
    // Whether send() also takes a piece cut out of a SysEx message as a packet of its own, as
    // the OS update goes out. JACK carries bytes as they stand; the ALSA sequencer takes whole
    // messages only (its encoder refuses an unfinished SysEx message).
    virtual bool takesSysexPieces() const { return true; }

    // Disconnects every port, then closes the client. Later calls may create it again
    // (restart), which is what a MIDI reset does.
    virtual void shutdown() = 0;
    virtual bool restart() = 0;
    // The same, for a quit: the ports are disconnected at once, while the client may finish
    // closing on its own (before the transport goes or makes a client again).
    virtual void shutdownForQuit() { shutdown(); }

    // True while the client is still being made (RtMidiTransport can make it on a thread of its
    // own, since the service takes a good part of the editor's start for it): every call waits
    // for it meanwhile, and `opened` follows on the main thread once it is made, failed or not.
    // A shutdown or restart before then cancels `opened`.
    virtual bool isOpening() const { return false; }

    // True after the service or the instrument's port went away (connectionLost), until the
    // port is there again: every send is refused meanwhile.
    virtual bool isLost() const { return !m_lost.isEmpty(); }

signals:
    void messageReceived(MidiTransport::Input input, const QByteArray &message);
    void opened();
    // The MIDI service stopped, or the port the output or the instrument input is connected to
    // went away or was disconnected: one line in plain words. Every send is refused from then on.
    void connectionLost(const QString &why);

public:
    // Runs `then` once the application object exists: at once when it does, else as it is made
    // (on the main thread, as a transport made before it, so its clients open sooner, must
    // still hear the event loop's end and be owned by the application). Skipped when `context`
    // is gone by then.
    static void whenApplicationMade(QObject *context, std::function<void()> then);

protected:
    // The connection is lost: every send is refused from now on, and `why` is said once, from the
    // event loop (a send that finds the loss never runs the user's handlers). A later loss while
    // this one stands says nothing.
    void lose(const QString &why);
    void clearLost() { m_lost.clear(); }
    const QString &lostWhy() const { return m_lost; }

    static int findName(const QStringList &names, const QString &name);
    // Whether the source `name` may not become the keyboard input: one source never serves as
    // instrument input and keyboard input at once, and a keyboard that is the output's own port
    // would loop the thru back into itself.
    static bool keyboardRefused(bool instrumentsSource, const QString &outputName, const QString &name)
    {
        return instrumentsSource || (!outputName.isEmpty() && outputName.compare(name, Qt::CaseInsensitive) == 0);
    }

private:
    QString m_lost;
};
