#pragma once
// The MIDI service over RtMidi on the ALSA sequencer (JACK has JackTransport).
// RtMidi calls back on its own thread; the callback only copies the bytes and posts them,
// queued, to the object's (main) thread, so messages arrive in order and every handler runs on
// the main thread. Display names are MidiTransport::displayName's.
// The keyboard input has a client only while a keyboard port is open: each client of the
// service is a thread of its own that wakes at every period.
// Made with Opening::InBackground, the transport makes its first clients on a thread of its own
// (a JACK client takes the server tens of milliseconds): every call waits for that thread, and
// `opened` follows once it is done.
// The ALSA sequencer says nothing when a port goes away: the chosen ports are looked for in its
// lists every second and before each SysEx message (other messages at most every quarter
// second). The output or the instrument's port gone makes the connection lost (every send
// refused, `connectionLost` said once); a port back under its name is opened again, and so is
// a port awaited by name (a saved one not there at the start) once it appears.
#include "midi/MidiPortLayer.h"
#include "midi/MidiTransport.h"
#include "midi/RtMidiPorts.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <string>
#include <thread>

class RtMidiTransport : public MidiTransport
{
    Q_OBJECT
public:
    enum class Opening { Now, InBackground };

    // `clientName` is the base name of our MIDI clients; every port whose client carries it is
    // ours and is left out of the listings. A failure to create the client is not fatal.
    explicit RtMidiTransport(const QString &clientName = QString(), QObject *parent = nullptr,
                             Opening opening = Opening::Now);
    // The same over another port layer (tests put a stand-in here).
    RtMidiTransport(const QString &clientName, std::unique_ptr<MidiPortLayer> layer, QObject *parent = nullptr,
                    Opening opening = Opening::Now);
    ~RtMidiTransport() override;

    bool hasClient() const override;
    QString clientFailure() const override;
    QStringList sources() override;
    QStringList destinations() override;
    int sourceCount() override;
    int destinationCount() override;
    bool openInputAt(Input which, int index) override;
    bool openOutputAt(int index) override;
    void closeInput(Input which) override;
    void closeOutput() override;
    void awaitInput(Input which, const QString &name) override;
    void awaitOutput(const QString &name) override;
    QString inputName(Input which) const override;
    QString outputName() const override;
    int chosenOutputRow() const override { return chosenRow(Port::Output, m_destinations); }
    int chosenInputRow(Input which) const override { return chosenRow(portOf(which), m_sources); }
    bool takesSysexPieces() const override;
    void shutdown() override;
    bool restart() override;
    void shutdownForQuit() override;
    bool isOpening() const override;

    // How often the chosen ports are looked for while nothing is sent, and at most how often a
    // send of anything but SysEx looks for them.
    static constexpr int WatchMs = 1000;
    static constexpr int SendCheckMs = 250;

    QString clientName() const { return m_clientName; }
    QString lastError() const { return m_status.error; }

protected:
    // Refused at once: no client or output, the output's or the instrument's port gone (looked for
    // before each SysEx message and at most every SendCheckMs before others).
    bool takes(const QByteArray &message) override;
    bool write(const QByteArray &message, bool free) override;

private:
    struct InPort;
    static void inputCallback(double stamp, std::vector<unsigned char> *message, void *user);
    void post(InPort &port, const unsigned char *bytes, std::size_t size);

    bool create();
    bool createKeyboardClient();
    Listing listPorts(MidiPortClient &api, const QString &ours) const;
    Listing listSources();
    Listing listDestinations();
    InPort &port(Input which);
    const InPort &port(Input which) const;
    void closePorts();
    // Looks for the chosen ports in the service's lists: see the class comment.
    void checkPorts();
    void watchPorts();
    // Opens `client`'s port again on where the chosen port `p` is in `listing`, if it is there.
    bool reopen(MidiPortClient &client, const Listing &listing, Port p, const char *ourName, std::string &rtName);
    static const char *ourPortName(Input which);
    // Waits until the clients shutdownForQuit let go are closed.
    void finishClosing();
    // Waits until the clients of a background opening are made.
    void finishOpening() const;

    QString m_clientName;
    std::unique_ptr<MidiPortLayer> m_layer;
    // Written by the clients' error callback: declared before them, so it outlives them.
    RtMidiPorts::Status m_status;
    std::unique_ptr<InPort> m_instrument;
    std::unique_ptr<InPort> m_keyboard;
    std::unique_ptr<MidiPortClient> m_out;
    std::string m_outRtName;
    QTimer m_watch;
    QElapsedTimer m_sinceCheck;
    Listing m_sources;
    Listing m_destinations;
    bool m_client = false;
    // The last attempt to create the client failed, and what the service said.
    bool m_createFailed = false;
    QString m_createError;
    // Closes the clients shutdownForQuit let go: the service takes several of its periods to
    // close a client (tens of milliseconds), which the quit need not wait for.
    std::thread m_closing;
    // Makes the first clients with Opening::InBackground; joined by every call before it touches
    // them (the clients, m_status and m_client are the thread's alone until then).
    mutable std::thread m_opening;
    // `opened` is still due: cleared by its emission and by a shutdown or restart.
    bool m_openedDue = false;
};
