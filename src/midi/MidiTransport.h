#pragma once
// The one MIDI service of the editor: lists of sources and destinations under their display
// names, the instrument input, the controller-keyboard input and one output opened by name (or
// by row of the last listing), whole messages sent, and every received message delivered on the
// main thread, in arrival order, through messageReceived.
//
// What every transport does alike lives here: the output's one ordered way out (OutputQueue: what
// is sent leaves in the order handed over, a knob passing a paced dump only while that waits for
// its pause), the display names of ports, the names of our own ports, the choice of service and
// the words for a client that could not be made, the rule of which source may become the keyboard
// input, and the state of each chosen port with the loss it makes (`lose`, said once) and the
// return that ends it (`reconnected`).
#include "midi/OutputQueue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QList>
#include <QSet>
#include <array>
#include <functional>
#include <string>
#include <vector>

class PacedTimer;

class MidiTransport : public QObject
{
    Q_OBJECT
public:
    enum class Input { Instrument, Keyboard };
    Q_ENUM(Input)

    // The service the editor's transport is made on: the ALSA sequencer when this user may open
    // it, else JACK.
    enum class Service { Alsa, Jack };
    // Whether the ALSA sequencer exists and this user may open it.
    static bool sequencerUsable();
    static Service systemService();
    // One line in plain words naming why no client could be made on `service`, from the service's
    // own `error` and whether the ALSA sequencer could be used. For JACK, the start script's
    // advice (JackAdviceVariable: why it could start no server, and what to do) stands in place
    // of "no JACK server running".
    static QString clientFailureCause(Service service, bool sequencerUsable, const QString &error);
    static constexpr const char *JackAdviceVariable = "RIR5_JACK_ADVICE";

    // "client:port" from a port's name on the service, with the parts that change between runs
    // dropped (ALSA's client and port numbers, JACK's "-NN" suffix for a repeated client name):
    // the name of a lone client's port.
    static QString displayName(const QString &serviceName);
    // The display names of a whole listing of the service's port names, row for row: the port of
    // a client that shares its name with another client listed keeps what tells them apart (JACK's
    // "-NN", ALSA's numbers), so that two instruments of one name are listed, chosen and saved
    // apart; the port of a lone client is shown as displayName shows it, so that an instrument that
    // came back under other numbers or another suffix still has its saved name. A client named in
    // `twinned` (seen beside another client of its name earlier in the run, letter case ignored)
    // keeps what tells it apart even alone: its rows show its ports' own names.
    static QStringList displayNames(const QStringList &serviceNames, const QSet<QString> &twinned = {});
    // The row of `names` (display names of one listing) that a chosen or saved `name` is: the one
    // of that very name first, letter case ignored; else, for a name that kept what told its client
    // apart from another of its name ("RIR5-01:SOUND"), the port of a lone client of that name,
    // which is that instrument come back under another suffix or numbers. -1 when none.
    static int findName(const QStringList &names, const QString &name);
    // The row of `names` showing `name` as a connected port is listed: that very name, else one
    // differing in letter case only; -1 when none.
    static int rowNamed(const QStringList &names, const QString &name);
    // The row of `names` (display names of this transport's last listing) that a port picked or
    // saved as `name` is: that very name first, then as findName finds it; but a name whose client
    // was seen beside another client of its name in this run is its own row alone (letter case
    // ignored): the lone client of its plain name may be the other unit. -1 when none.
    int rowOfName(const QStringList &names, const QString &name) const;
    // The client part of a display name.
    static QString clientPart(const QString &displayName);
    // What inputLost says when a SysEx message from `source` (a display name) grew past
    // MidiBytes::MaxSysexSize and was dropped.
    static QString sysexTooLong(const QString &source);
    // Our own ports, whichever the service.
    static constexpr const char *InstrumentPortName = "inport";
    static constexpr const char *KeyboardPortName = "kbdport";
    static constexpr const char *OutputPortName = "outport";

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

    // Opens the port on row `index` of the last listing, in place of the one it had. False (and
    // the port left closed) for a row outside the listing, a missing client, or a choice that is
    // refused (the keyboard input may not share the instrument input's source, nor carry the
    // output's name). A port whose connect the service refused (a JACK server where only the
    // patchbay connects) stays the choice, awaited as by awaitInput / awaitOutput (true):
    // `connectRefused` says it, and a connection to it made from outside is taken.
    virtual bool openInputAt(Input which, int index) = 0;
    virtual bool openOutputAt(int index) = 0;
    // The same by display name, on the row rowOfName finds in a fresh listing. A name saved
    // without a suffix finds a lone client's port whatever suffix it has now.
    bool openInput(Input which, const QString &name);
    bool openOutput(const QString &name);
    virtual void closeInput(Input which) = 0;
    virtual void closeOutput() = 0;
    // Chooses a port by display name that is not there now (not listed, or no client yet): it is
    // watched for by name and opened when it appears, `reconnected` following. Nothing counts as
    // lost meanwhile, but nothing is sent on an output that waits so. A transport that cannot
    // watch does nothing.
    virtual void awaitInput(Input which, const QString &name) { (void)which, (void)name; }
    virtual void awaitOutput(const QString &name) { (void)name; }

    // Display name of the open port, empty when closed.
    virtual QString inputName(Input which) const = 0;
    virtual QString outputName() const = 0;
    // A port chosen and not connected now: awaited (not there, or its connect refused), gone or
    // cut. False when none is chosen.
    virtual bool outputWaiting() const { return waiting(Port::Output); }
    virtual bool inputWaiting(Input which) const { return waiting(portOf(which)); }
    // The row of the last listing of its direction (destinations() / sources()) that the chosen
    // port is on: the port it is connected (or cut) to, or, not connected, the one it would be
    // taken back on (rowOfChosen). -1 when none is chosen or it is not listed.
    virtual int chosenOutputRow() const { return -1; }
    virtual int chosenInputRow(Input which) const { return (void)which, -1; }

    // Sends one whole message (a channel message, a real-time byte or a complete SysEx), in the
    // order handed over with the paced messages (the output's OutputQueue: it leaves before a
    // paced message handed over before it only while that one waits for its pause). False when
    // there is no open output, the output cannot carry a message of that size, or the send
    // failed: true only when every byte was handed on, or the message is held in its turn (held
    // and then not sent, its loss is said: `outputLost`, or the port's loss).
    bool send(const QByteArray &message) { return sendInOrder(message, false); }
    // The same for a question that changes nothing at the instrument (the device inquiry): it
    // never waits behind a paced message, only for the output to be ready.
    bool sendFree(const QByteArray &message) { return sendInOrder(message, true); }
    // Whether send() also takes a piece cut out of a SysEx message as a packet of its own, as
    // the OS update goes out. JACK carries bytes as they stand; the ALSA sequencer takes whole
    // messages only (its encoder refuses an unfinished SysEx message).
    virtual bool takesSysexPieces() const { return true; }
    // ---- paced messages -----------------------------------------------------------------
    // The program dumps of a bank transmission and of the send window, which the instrument needs
    // a pause between. sendPaced hands one over with its pause: it is to leave no sooner than
    // `pauseMs` after the previous paced message on the output left (0: as soon as it can).
    // Messages that are not paced never count for the pause and are never held behind a paced
    // one. The call never waits for the wire: it returns the message's number (never 0), and what
    // became of it is told later, from the event loop (never from inside a call): `pacedLeft`
    // once its last byte left the editor, or `pacedFailed` with the cause when it could not leave
    // (refused at once: no output, the connection lost; the port it goes to cut or gone, or the
    // service stopped, while it was held; not left PacedGiveUpMs after its moment). A paced
    // message given up never leaves later, and is never told as left. Paced messages leave in the
    // order they were handed over, and in order with plain messages (see send()). Over JACK, one
    // whose cycles met an xrun is written again, once the server has run on time a while, until a
    // copy meets none, and told failed when the server has not run on time for some seconds
    // (`JackTransport`).
    static constexpr int PacedGiveUpMs = 2000;
    // Notes the output wrote where they reached no one (over JACK, as its port's connection was
    // cut, before the editor took the cut) are said with that cut, or on their own this long after
    // they were counted when no cut takes them (see outputUnreached).
    static constexpr int UnreachedSayMs = 100;
    virtual quint64 sendPaced(const QByteArray &message, int pauseMs);
    // Withdraws the paced message `number` at once (Stop, a window closed, the quit): false when
    // it had not begun to leave (it never leaves, and nothing more is told of it), true when it
    // had (a message under way is never cut: it leaves whole, or has left, and counts as sent).
    // A number not held any more (told already, or unknown): false.
    virtual bool withdrawPaced(quint64 number);
    // The quit's withdraw: one that had not begun to leave never leaves (false); one under way is
    // given `waitMs` at most to finish, and the answer is what the output recorded of it: true only
    // once its last byte left (never a guess from its having begun). Nothing more is told of it
    // either way. A number told already, its notice on the way: what the notice says.
    virtual bool finishPaced(quint64 number, int waitMs);
    // Why the last send failed when the service itself kept the message back, as the
    // end of a sentence that follows the slot it was for ("Stopped at U-5 01: the JACK server did
    // not take it (paused or overloaded)"); empty after a send that went out, and when nothing
    // more is known than that the output did not take it.
    virtual QString sendFailureCause() const { return QString(); }
    // How many times the service ran late (a JACK xrun) since its client was made: what left
    // meanwhile may not have arrived whole. A sender of plain messages (the OS update) compares
    // the count before and after; paced messages are sent again by the transport itself. A service
    // that never runs late: 0.
    virtual quint64 lateCycles() const { return 0; }
    // Whether plain messages handed over (send) are still held by the output, not yet on their
    // way: over JACK, queued for a process cycle that has not come (a paused server) or held while
    // the output's connection settles. A question repeated meanwhile would leave together with
    // the one before it. A transport that sends each message as it is given: false.
    virtual bool sendsWaiting() const { return false; }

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

    // Why nothing can be sent while the output is connected and the instrument input's loss still
    // stands (its port went, or was cut, and is not back: the output alone chosen anew, as a click
    // on the OUT row of another unit does), as the end of a sentence: "the MIDI input still waits
    // for RIR5:KBD/KNOB; choose RIR5-01's input in MIDI setup" (the unit the output is on, when its
    // input is among `sources`, the display names of a listing). Empty otherwise.
    QString inputWaitCause(const QStringList &sources) const;

    // True after the service or the instrument's port went away or was disconnected
    // (connectionLost), until it is connected again: every send is refused meanwhile.
    bool isLost() const { return !m_lost.isEmpty(); }
    // What the loss says (its connectionLost line) while it stands; empty otherwise.
    const QString &lostWhy() const { return m_lost; }
    // The cause a loss's line names before what it means ("The MIDI port RIR5:SOUND has gone: the
    // RIR-5 is OFF-LINE…" → "the MIDI port RIR5:SOUND has gone").
    static QString causeOfLoss(QString why);
    // `words` after their `cause` ("the MIDI port RIR5:SOUND has gone") on one line: "The MIDI port
    // RIR5:SOUND has gone: 5 notes played meanwhile reached nothing."; `words` alone without one.
    static QString withCause(const QString &cause, const QString &words);
    // The standing loss's words are still to come (a cut over JACK is said a moment after it was
    // taken, as what it turned out to be): lostWhy may change meanwhile.
    bool lossUnsaid() const { return m_lossUnsaid; }

signals:
    void messageReceived(MidiTransport::Input input, const QByteArray &message);
    void opened();
    // The MIDI service stopped, or the port the output or the instrument input is connected to
    // went away or was disconnected: one line in plain words. Every send is refused from then on.
    void connectionLost(const QString &why);
    // Off line from now on: the loss whose words (connectionLost) follow a moment later, once it
    // is clear what it was (a cut over JACK, CutSayMs). Told at once, from the event loop.
    void offLine();
    // The output or the instrument input, chosen and not connected (awaited since the start, gone,
    // or cut), is connected again: the instrument may be asked for.
    void reconnected();
    // Messages that arrived on `input` were lost before the editor could take them (they came
    // faster than it read them, the service skipped a cycle while one arrived, or a SysEx
    // message grew past MidiBytes::MaxSysexSize): `why` says so in one line, once per loss
    // episode. What was being received may be incomplete; no message with a part missing is
    // handed on.
    void inputLost(MidiTransport::Input input, const QString &why);
    // The service refused to connect a chosen port (a JACK server that lets no client connect its
    // own ports): `why` says from which port to which and that they can be connected in the
    // patchbay, once per port and what it was to be connected to. A connection made from outside
    // is taken as the editor's own.
    void connectRefused(const QString &why);
    // More words of the loss that stands, whose line (`said`, as connectionLost said it, or said it
    // again) was said already: what the output wrote where it did not reach the instrument, counted
    // after that line ("5 notes played meanwhile reached nothing."). They belong to the same loss:
    // shown with that line (the notice that shows it grows), never as a notice of their own.
    // withCause(causeOfLoss(said), more) says them on their own line.
    void lossWordsGrew(const QString &said, const QString &more);
    // Plain messages held in their turn (behind a paced message, or while the output settled)
    // were not sent: `why` says so in one line, with the cause, once for what went together
    // (heldLostWords). Where a loss of the output's port took them it is said as that loss:
    // its connectionLost line, or this one when the loss ended before its words were said (a cut
    // mended within a moment), which also says the plain messages refused meanwhile. Notes the
    // output wrote where they reached no one are said the same way (outputUnreached).
    void outputLost(const QString &why);
    // The paced message `number` (sendPaced) left the editor whole.
    void pacedLeft(quint64 number);
    // The paced message `number` could not leave and never will: `cause` is the end of a sentence
    // that follows the slot it was for ("Stopped at U-5 01: the JACK server did not take it
    // (paused or overloaded)"), empty when nothing more is known than that the output did not
    // take it.
    void pacedFailed(quint64 number, const QString &cause);
    // The paced message `number` waits for the MIDI service (`waiting`) or no longer does: a late
    // cycle may have cost it on the way, and it is not known yet whether it arrived or is written
    // again (over JACK, the server's late cycles; see JackMidiOutput). Told from the event loop
    // while it is held; a wait not told ended ends as it is told left or failed.
    void pacedWaiting(quint64 number, bool waiting);

public:
    // Runs `then` once the application object exists: at once when it does, else as it is made
    // (on the main thread, as a transport made before it, so its clients open sooner, must
    // still hear the event loop's end and be owned by the application). Skipped when `context`
    // is gone by then.
    static void whenApplicationMade(QObject *context, std::function<void()> then);

protected:
    enum class Port { Output, Instrument, Keyboard };
    static Port portOf(Input which) { return which == Input::Instrument ? Port::Instrument : Port::Keyboard; }
    // A chosen port: connected; gone (not there, or the service with it: connected again when a
    // port of its name appears); or cut (there, but disconnected from outside: lost until it is
    // connected again, by the editor or from outside). Closed when not chosen.
    enum class PortState { Closed, Connected, Gone, Cut };
    struct Chosen {
        QString name;                     // display name, empty when closed
        PortState state = PortState::Closed;
        bool lost = false;                // its going or cut made the loss, which its return ends
        // The service's name of the port, once a client of its name was seen beside another one in
        // this run (kept when the other goes): gone, it is waited for under that name alone, never
        // taken for another unit's port of its name.
        QString exact;
        // The rows of another unit's ports of its name said while it is waited for (said again
        // only when they change).
        QString othersSaid;
    };
    // A listing of one direction: the display names and the service's names of the same rows.
    struct Listing {
        QStringList names;
        std::vector<std::string> service;
        // The service's ports, ours left out (those of a client whose display name is `ours`),
        // named as displayNames names them with `twinned`.
        static Listing of(const std::vector<std::string> &servicePorts, const QString &ours,
                          const QSet<QString> &twinned = {});
        // Per row: the port's client shares its name with another client listed.
        QList<bool> shared;
        int rowOf(const std::string &servicePort) const;
    };
    const Chosen &chosen(Port p) const { return m_chosen[static_cast<std::size_t>(p)]; }
    // A listing as this transport lists: Listing::of with the client names seen beside another of
    // their name in this run (noteTwins), whose ports are listed under their own names for the
    // rest of the run.
    Listing listing(const std::vector<std::string> &servicePorts, const QString &ours) const
    {
        return Listing::of(servicePorts, ours, m_twinned);
    }
    // How many client names were seen beside another of their name so far (it only grows): a
    // listing made at one count names its ports as one made now would while the ports stay.
    qsizetype twinsSeen() const { return m_twinned.size(); }

    // The rules of a chosen port's state. Only the output and the instrument input make a loss;
    // the keyboard going away takes nothing off line.
    // Opened on `name` (connected), or awaited under it (gone, no loss).
    void chooseConnected(Port p, const QString &name);
    void chooseAwaited(Port p, const QString &name);
    // Closed by the editor: the loss it made goes with it.
    void unchoose(Port p);
    // A connected port went away (a cut one that goes stays lost): lost, said once.
    void portWentAway(Port p);
    // A connected port was disconnected from outside: lost at once, said once, `sayAfterMs` later
    // (a port that leaves is told as its connections cut, then as gone: gone meanwhile, it is said
    // as gone).
    void portCutOff(Port p, int sayAfterMs = 0);
    // The chosen port `p`, connected (or cut) to `servicePort`, as the listing `l` shows it now: it takes
    // the name the listing gives it (another client of its name came or went), and it keeps its
    // exact name, to be waited for under it should it go, once its client's name was seen on two
    // clients in this run (any listing looked at counts: `noteTwins`).
    void seenIn(Port p, const Listing &l, const std::string &servicePort);
    // The clients listed in `l` beside another client of their name: each port of such a name is
    // told apart by its exact name for the rest of the run, even once it is alone again (listed
    // under it, `listing`, and found by it, `rowOfName`).
    void noteTwins(const Listing &l);
    // The row of `l` where the chosen port `p`, not connected, is: by its exact name when it went
    // after a client of its name was seen twice in this run, else by its display name (rowOfName);
    // -1 when not there.
    int rowOfChosen(Port p, const Listing &l) const;
    // The chosen port `p`, gone and waited for under its exact name, while `l` lists ports of its
    // name of another unit (not taken in its place): the loss is said again, naming the one
    // waited for and those there, which MIDI setup takes with a click. Said once for what is
    // listed; nothing for the keyboard, whose going takes nothing off line.
    void sayOthersOfItsName(Port p, const Listing &l);
    // chosenOutputRow / chosenInputRow on the transport's last listing `l` of the port's direction.
    int chosenRow(Port p, const Listing &l) const;
    // Connected again: it holds no loss any more (refreshLost, once the look at every port is
    // done, ends the loss); `reconnected` follows.
    void portConnectedAgain(Port p);
    // Our port connected from outside (a patchbay) to the port `name`: the chosen port (awaited,
    // gone or cut), or any while none is chosen (the transport decides which connections are the
    // editor's and which are listeners). It is the chosen one now, connected, as if the editor had
    // connected it; `reconnected` follows.
    void portConnectedFromOutside(Port p, const QString &name);
    // The service stopped under the chosen ports: each connected or cut one is gone and lost; `why`
    // is said once.
    void serviceStopped(const QString &why);
    // The hold of a transport that sends each message as it is given (the ALSA sequencer, the
    // loopback): sendPaced keeps a paced message in the output's order until its moment, on a
    // PacedTimer (whose clock tests may set), counted from when the previous paced message was sent
    // (a plain send meanwhile does not move it, and passes it while it waits for its pause, else
    // sends it first); then it goes out through releasePaced: true when it left, else
    // `cause` says why not (empty when nothing more is known). Either is told from the timer's
    // wake-up, in the event loop. Such a message is sent whole in one call, so a withdraw finds
    // it held (not begun: it never leaves) or sent (it left, its notice not yet given: true).
    // The output closed, or its port gone or cut, withdraws what the hold keeps at once
    // (failPacedHold): it never leaves, and is told failed with that cause.
    virtual bool releasePaced(const QByteArray &message, int pauseMs, QString &cause);
    // The number the next paced message is given (for a transport that holds them its own way).
    quint64 newPacedNumber() { return ++m_pacedSerial; }
    // Sends the paced message `number` now (releasePaced) and tells what became of it, from the
    // event loop, after every notice the sending set going; withdrawPaced meanwhile (even from
    // inside the send) answers whether it left, and then nothing is told. True when it left.
    bool releaseAndTell(quint64 number, const QByteArray &message, int pauseMs);
    // Tells that the paced message `number` could not leave, as releaseAndTell tells it.
    void tellPaced(quint64 number, bool left, const QString &cause);
    // Every paced message the hold keeps (not sent yet) is withdrawn at once and told failed for
    // `cause`: the output it was to leave by was closed, or its port went or was cut; the plain
    // messages held with them go too, said (dropHeld). A transport that decides its own on its
    // record of the output (JACK) does it there.
    virtual void failPacedHold(const QString &cause);
    // ---- the output's order (OutputQueue) ----
    // Whether a message may be handed to the output at all now (false with nothing held: no
    // output open, the connection lost, larger than the output carries). Default: true.
    virtual bool takes(const QByteArray &message) { return !message.isEmpty(); }
    // Writes one whole message to the output now, at its turn: true when every byte was handed on.
    // `free`: a question handed over with sendFree.
    virtual bool write(const QByteArray &message, bool free) = 0;
    // Whether the output takes what is handed over now; false: everything waits in order.
    virtual bool outputSettled() const { return true; }
    // A transport that paces its paced messages itself (JACK, at their frames; the loopback's
    // seam) has each handed over at its turn through handPaced, and tells what became of it
    // (tellPaced) later; one that keeps the order rule itself for what it was handed (JACK's
    // process cycle) holds nothing back behind them. Otherwise the hold here keeps each paced
    // message until its moment and sends it whole (releasePaced).
    virtual bool pacesItself() const { return false; }
    virtual bool keepsOrder() const { return false; }
    virtual OutputQueue::Wire::Outcome handPaced(quint64 number, const QByteArray &message, int pauseMs);
    // A paced message handed over through handPaced and not decided that waits for its pause
    // there (not begun).
    virtual bool pacedWaitsForPause(quint64 number) const { (void)number; return false; }
    // Something is held in the output's order (a transport that waits for its output to settle
    // bounds the wait).
    virtual void holding() {}
    // Puts the paced message `number` in the output's order (sendPaced: its number, given by
    // newPacedNumber) and lets what may go go.
    void queuePaced(quint64 number, const QByteArray &message, int pauseMs);
    // What may go in the output's order goes now (the output settled, a wait over).
    void releaseHeld();
    // The paced message `number` was withdrawn from the transport's own hold (handPaced's): what
    // waited behind it goes.
    void forgetPaced(quint64 number);
    // Withdraws the paced message `number` from the output's order, where it waits not handed over
    // yet (true: it never leaves).
    bool withdrawFromOrder(quint64 number);
    // Everything the output's order holds goes with the output: the paced messages held there
    // (not handed over), and the plain ones' loss said for `cause` (heldDropped).
    OutputQueue::Dropped dropHeld(const QString &cause);
    bool holdsInOrder() const { return !m_queue.isEmpty(); }
    int heldPlainInOrder() const { return m_queue.heldPlain(); }
    // Plain messages held in the output's order went with the output for `cause`: said once, from
    // the event loop, as the loss that took them while one stands (its connectionLost line, or
    // outputLost if it ends before its words were said), else by outputLost. Nothing is said while
    // the transport shuts down (dropQuietly).
    void heldDropped(const QString &cause);
    bool m_dropQuietly = false;
    // What outputLost says.
    static QString heldLostWords(const QString &cause)
    {
        return QStringLiteral("Some MIDI messages (knob moves, notes) were not sent: %1.")
            .arg(cause.isEmpty() ? QStringLiteral("the MIDI output did not take them") : cause);
    }
    // The causes a paced message fails with when its output goes from under it.
    static QString outputClosedCause() { return QStringLiteral("the MIDI output was closed"); }
    static QString portGoneCause(const QString &port) { return QStringLiteral("the MIDI port %1 has gone").arg(port); }
    static QString portCutCause(const QString &port) { return QStringLiteral("the MIDI port %1 was disconnected").arg(port); }
    // ---- what the output wrote where it reached no one ----
    // Notes and other messages the output wrote into a port that reached no one, never written
    // again (over JACK, those handed over as the port's connection was cut, before the editor took
    // the cut: JackMidiOutput's count). Knob steps are not among them: those are written again.
    struct Unreached {
        quint64 notes = 0;    // played
        quint64 released = 0; // released, their notes having reached the instrument: still sounding
        quint64 others = 0;
        // Some went to another port connected to the output (a listener) while the instrument's
        // was lost: they did not reach the instrument, but did not reach nothing either.
        bool heardElsewhere = false;
        bool any() const { return notes != 0 || released != 0 || others != 0; }
        Unreached &operator+=(const Unreached &u)
        {
            notes += u.notes;
            released += u.released;
            others += u.others;
            heardElsewhere = heardElsewhere || u.heardElsewhere;
            return *this;
        }
    };
    // What the output counted so far, taken (each once). A transport whose output never writes
    // where it reaches no one: nothing.
    virtual Unreached takeUnreached() { return {}; }
    // The output has counted some (a notice of the transport): they are said once, in plain words,
    // with the loss they belong to while its words are still to come (its connectionLost line, or
    // the outputLost line of a loss over before its words); else UnreachedSayMs later, with what
    // came meanwhile: after the words of the loss that stands were said, joined to them
    // (lossWordsGrew: one notice for one loss), or on their own (outputLost) when none stands.
    void outputUnreached();
    // "5 notes played and 2 other MIDI messages sent meanwhile reached nothing. 1 note released
    // meanwhile reached nothing and may still sound." After a `cause` ("the MIDI port RIR5:SOUND was
    // not connected for a moment") when one is given: "The MIDI port RIR5:SOUND was not connected
    // for a moment: 5 notes played meanwhile reached nothing." Some heard by a listener
    // (heardElsewhere): "… meanwhile did not reach the RIR-5."
    static QString unreachedWords(const Unreached &u, const QString &cause);

    // Whether the service is there for the loss to end (a transport whose service stopped says no
    // until it has a client again).
    virtual bool serviceThere() const { return true; }

    // The connection is lost: every send is refused from now on, and `why` is said once, from the
    // event loop (a send that finds the loss never runs the user's handlers). A later loss while
    // this one stands says nothing.
    void lose(const QString &why, int sayAfterMs = 0);
    // The loss is for good (nothing more is tried until the editor starts again): `why` replaces
    // what the standing loss said and is said once more.
    void loseForGood(const QString &why);
    void clearLost()
    {
        m_lost.clear();
        m_lostSaid.clear();
        m_lossUnsaid = false;
        m_lossBy = -1;
        ++m_lossSerial;
    }
    // Ends the loss when nothing chosen holds one and the service is there.
    void refreshLost();

    // Whether the source `name` may not become the keyboard input: one source never serves as
    // instrument input and keyboard input at once, and a keyboard that is the output's own port
    // would loop the thru back into itself.
    static bool keyboardRefused(bool instrumentsSource, const QString &outputName, const QString &name)
    {
        return instrumentsSource || (!outputName.isEmpty() && outputName.compare(name, Qt::CaseInsensitive) == 0);
    }
    // An input about to be opened on a source: false when the keyboard may not take it (see
    // keyboardRefused; `sameAsInstrument` / `sameAsKeyboard`: the source is the one the other input
    // is open on). The instrument taking the keyboard's source closes the keyboard input first.
    bool inputChoiceAllowed(Input which, bool sameAsInstrument, bool sameAsKeyboard, const QString &name);

private:
    // The output's order: what send and sendPaced hand over, carried by this transport's own
    // output (the virtuals above).
    class Way : public OutputQueue::Wire
    {
    public:
        explicit Way(MidiTransport &t) : m_t(t) {}
        bool wireReady() const override { return m_t.outputSettled(); }
        bool writePlain(const QByteArray &message, bool free) override;
        Outcome writePaced(quint64 number, const QByteArray &message, int pauseMs) override
        {
            return m_t.handPaced(number, message, pauseMs);
        }
        bool pacesItself() const override { return m_t.pacesItself(); }
        bool keepsOrder() const override { return m_t.keepsOrder(); }
        bool waitsForPause(quint64 number) const override { return m_t.pacedWaitsForPause(number); }
        void heldRefused() override { m_t.heldRefused(); }
        qint64 timeLeft(qint64 passed) const override;

    private:
        MidiTransport &m_t;
    };
    bool sendInOrder(const QByteArray &message, bool free);
    // A held plain message the output refused at its turn: said once, with sendFailureCause, until
    // one goes out again.
    void heldRefused();
    // The first paced message held is due at its moment: its timer is started.
    void armPaced();
    void pacedDue();

    Chosen &chosenRef(Port p) { return m_chosen[static_cast<std::size_t>(p)]; }
    bool waiting(Port p) const { return !chosen(p).name.isEmpty() && chosen(p).state != PortState::Connected; }
    // The loss of the chosen port `p`, said as `why` (lose), is the one that stands unless another
    // stands already.
    void losePort(Port p, const QString &why, int sayAfterMs = 0);
    // The output lost while the instrument input's loss stands with its words not said yet (both of
    // the instrument's ports going or cut in one look): the output's loss takes its place, so that
    // what a send says names the port it writes to.
    bool outranksUnsaidLoss(Port p) const;
    void tellReconnected();

    QString m_lost;
    QString m_lostSaid;        // the standing loss's line as said (connectionLost), once said
    quint64 m_lossSerial = 0; // bumped as a loss ends: what it had still to say is not said
    bool m_lossUnsaid = false; // the standing loss's words are still to be said
    int m_lossBy = -1;         // the chosen port (a Port) whose loss stands; -1: the service's
    std::array<Chosen, 3> m_chosen;
    // The client names (plain, lower case) seen on two clients at once in this run.
    QSet<QString> m_twinned;
    bool m_restateDue = false; // sayOthersOfItsName's words on their way
    bool m_reconnectDue = false;
    quint64 m_pacedSerial = 0;
    Way m_way{*this};
    OutputQueue m_queue{m_way};         // what the output holds in its turn, in order
    PacedTimer *m_pacedTimer = nullptr; // made with the first paced message
    // Held plain messages' loss: its words on their way, said with the loss that stands, its cause;
    // one refused at its turn said (till one goes out again).
    bool m_heldLostDue = false;
    bool m_heldWithLoss = false;
    QString m_heldLostCause;
    bool m_refusedSaid = false;
    // What reached no one, taken from the output and not said yet; its words on their way.
    Unreached m_unreached;
    bool m_unreachedDue = false;
    // Everything that reached no one so far, taken (m_unreached and the output's count).
    Unreached takeAllUnreached();
    // The words of what reached no one, on their own, when no loss takes them (outputUnreached).
    void sayUnreached();
    QHash<quint64, bool> m_pacedTelling; // released, its notice on the way: whether it left
    quint64 m_pacedReleasing = 0;       // the one being sent now (releasePaced)
};
