#pragma once
// The MIDI service over JACK, on one JackMidiClient of the editor's own with the ports
// "inport", "outport" and (once a keyboard is chosen) "kbdport". Display names as
// RtMidiTransport gives them, so saved port choices are the same on either service.
//
// The JACK server stopping, or the port our output or instrument input is connected to going
// away, is seen at once: `connectionLost` says it in one line and every send is refused from
// then on. A port that comes back under the same name is connected again; after a server stop
// a new client is tried every ReconnectMs on a thread of its own (opening one can take the
// server a while), and once one is made the chosen ports are opened again by name.
#include "midi/JackMidiClient.h"
#include "midi/MidiTransport.h"

#include <QTimer>
#include <array>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class JackTransport : public MidiTransport
{
    Q_OBJECT
public:
    enum class Opening { Now, InBackground };
    static constexpr int ReconnectMs = 2000;
    // How long a client of a stopped server, or a retry, is waited for as it ends.
    static constexpr int CloseWaitMs = 2000;

    explicit JackTransport(const QString &clientName = QString(), QObject *parent = nullptr,
                           Opening opening = Opening::Now);
    ~JackTransport() override;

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
    QString inputName(Input which) const override;
    QString outputName() const override;
    bool send(const QByteArray &message) override;
    void shutdown() override;
    bool restart() override;
    bool isOpening() const override;

    QString clientName() const { return m_clientName; }
    QString lastError() const { return m_error; }
    // The server stopped under the client (read at once, from any thread's view of the client).
    bool serverGone() const { return m_client && m_client->serverGone(); }
    // The client's name on the server (tests).
    QString jackClientName() const;
    // Bytes queued on the output that no process cycle has taken yet (tests).
    std::size_t queuedBytes() const;

private:
    struct Chosen {
        QString name;        // display name, empty when closed
        std::string full;    // the JACK port it is connected to
        bool vanished = false; // the port went away (or the client did): connected again when back
    };
    struct Listing {
        QStringList names;
        std::vector<std::string> full;
    };
    // What a client's threads reach the transport through: cut (null) once the transport has let
    // the client go, so a client closed on a thread of its own never touches it again.
    struct Link {
        std::mutex lock;
        JackTransport *self = nullptr;
    };
    struct Made {
        std::unique_ptr<JackMidiClient> client;
        std::shared_ptr<Link> link;
        QString error;
        int instrumentPort = -1;
        int outPort = -1;
    };

    static Made make(const std::string &name, const std::shared_ptr<Link> &link);
    std::shared_ptr<Link> newLink() { auto l = std::make_shared<Link>(); l->self = this; return l; }
    static void cut(const std::shared_ptr<Link> &link);
    // Closes a client let go; false when it did not close in time (see the source).
    static bool closeAside(std::unique_ptr<JackMidiClient> client);
    bool adopt(Made made);
    void finishOpening() const;
    Listing list(JackMidiClient::Direction direction) const;
    int ensurePort(Input which);
    int inPort(Input which) const { return which == Input::Instrument ? m_instrumentPort : m_keyboardPort; }
    Chosen &chosen(Input which) { return which == Input::Instrument ? m_instrument : m_keyboard; }
    const Chosen &chosen(Input which) const { return which == Input::Instrument ? m_instrument : m_keyboard; }
    bool connectPort(int port, Chosen &c, const QString &name, const std::string &full);
    void received(int port, const QByteArray &message, quint64 generation);
    // Clears the loss once every chosen port is connected again.
    void refreshLost();
    void adoptRetry();
    // The client's notices, on the main thread.
    void checkConnections();
    void tryAgain();
    // Ends a retry under way (see the source).
    void endRetry();
    void dropClient();

    QString m_clientName;
    std::unique_ptr<JackMidiClient> m_client;
    std::shared_ptr<Link> m_link; // the adopted client's
    int m_instrumentPort = -1;
    int m_outPort = -1;
    int m_keyboardPort = -1;
    Chosen m_instrument;
    Chosen m_keyboard;
    Chosen m_out;
    Listing m_sources;
    Listing m_destinations;
    QString m_error;
    QString m_createError;
    bool m_createFailed = false;
    // Bumped when one of our ports is closed or connected anew; read by the client's notice
    // thread as a message arrives, so that what was queued from before is dropped.
    std::array<std::atomic<quint64>, JackMidiClient::kMaxPorts> m_generation{};
    mutable std::thread m_opening;
    std::shared_ptr<Made> m_pendingOpen;  // what the opening thread makes
    std::shared_ptr<Made> m_pendingRetry; // what a retry thread makes
    bool m_openedDue = false;
    // While lost after a server stop: a new client is tried now and then.
    QTimer m_retry;
    std::thread m_retrying;
    bool m_retryRunning = false;
    std::shared_ptr<Link> m_retryLink;                // the retry under way
    std::future<void> m_retryFinished;                // ready once the retry thread ends
    // A client of a stopped server that did not close: the JACK library is stuck in it, and a
    // new client would meet the same end, so none is tried any more.
    bool m_stuck = false;
};
