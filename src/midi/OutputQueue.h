#pragma once
// The one ordered way out of a MIDI output. Everything the editor hands to an output goes through
// its OutputQueue: plain messages (a knob's NRPN, a note played through, a request) and paced
// messages (a program dump that keeps a pause after the previous paced one: Ctrl+T's edit buffer,
// a program written with Ctrl+W, the dumps of a bank sent). They leave in the order they were
// handed over, with one exception: a plain message handed over while a paced dump WAITS FOR ITS
// PAUSE goes before that dump, so that knobs and notes are never held behind a dump's pause.
//
// What waiting for its pause means, so that the order the musician made holds at the instrument:
// - A dump waits for its pause while it has not begun to leave, its pause is more than 0, and its
//   moment (its pause after the previous paced dump left) has not come. A dump behind it whose
//   pause is more than 0 waits for its pause too (its pause has not begun).
// - A dump of pause 0 (Ctrl+T, a Ctrl+W write, a request) never waits for its pause: a knob
//   turned after Ctrl+T arrives after the edit buffer, whatever waits before the dump; a knob
//   turned before it arrives before it.
// - A dump that has begun to leave is waited for until it is decided: left for good, or failed.
//   Over JACK a dump that met a late cycle is written again (a late cycle's copy); the process
//   cycle lets a knob step or a note handed over after it go on once a copy is written whole, and
//   writes the knob's latest value again after each later copy, so that an earlier dump's copy
//   never arrives after the musician's later change and undoes it (JackMidiOutput); anything else
//   waits for its last copy. A request of a few bytes, never written again, is passed as soon as
//   it is written whole.
// - A plain message handed over free (the device inquiry, which changes nothing at the instrument)
//   passes any dump, and any plain message held behind one.
//
// While the output is not ready for what is handed over (JACK: our output connected anew and the
// process cycle's graph not carrying that connection yet, Wire::wireReady), everything waits here
// in order, free messages too: nothing reaches the unit the output left, and once the output is
// ready it all leaves in the order it was handed over (the reconnect's device inquiry, a knob
// made before Ctrl+T, then the Ctrl+T dump).
//
// The queue decides what goes; the Wire (the transport's own output) carries it. A wire that
// paces dumps itself (JACK places each at its frame; the tests' seam lets each leave) is handed a
// dump at its turn, and one that keeps the order rule itself for what it was handed (JACK's process
// cycle, which alone knows to the frame whether a dump waits for its pause or has begun) holds
// nothing back here once handed; a wire that writes each message at once (the ALSA sequencer, the
// loopback) has each dump held here until its moment, on the clock the owner passes in (`now`, in
// milliseconds), the owner waking at nextMoment().
//
// Nothing held is dropped without a word: a held plain message the wire refuses when its turn
// comes is told to the wire (heldRefused), which says it; what dropAll() takes (the output lost,
// cut or closed) is handed back to the owner, which tells each dump failed and says the plain
// messages' loss, as the port's loss where that is the cause.
//
// No MIDI service here, no widgets, no timers: the owner calls it on its own thread (the window's).
#include <QByteArray>
#include <QList>

class OutputQueue
{
public:
    class Wire
    {
    public:
        virtual ~Wire() = default;
        // Whether the output takes messages now; false: everything handed over waits, in order.
        virtual bool wireReady() const = 0;
        // Writes a plain message now: true when the output took it whole.
        virtual bool writePlain(const QByteArray &message, bool free) = 0;
        // What became of a paced message handed to the wire at its turn: decided in the call (left,
        // or failed and told so by the wire), or pending, told later (OutputQueue::decided).
        enum class Outcome { Left, Failed, Pending };
        virtual Outcome writePaced(quint64 number, const QByteArray &message, int pauseMs) = 0;
        // The wire keeps each dump's pause itself: it is handed over at its turn, not at its moment.
        virtual bool pacesItself() const = 0;
        // The wire keeps the order rule itself for what it was handed: a pending dump holds nothing
        // back here (and is forgotten here once handed).
        virtual bool keepsOrder() const = 0;
        // A dump handed to the wire and pending that waits for its pause there (not begun).
        virtual bool waitsForPause(quint64 number) const = 0;
        // A plain message held here was refused by the output when its turn came (not sent).
        virtual void heldRefused() = 0;
        // The owner's clock as a paced message just written whole (Left) has left: the next dump's
        // pause counts from then, not from the moment the release began (the writes take time).
        // By default the moment passed in.
        virtual qint64 timeLeft(qint64 passed) const { return passed; }
    };

    explicit OutputQueue(Wire &wire) : m_wire(wire) {}
    OutputQueue(const OutputQueue &) = delete;
    OutputQueue &operator=(const OutputQueue &) = delete;

    // A plain message handed over: written at once when nothing handed over before it holds it
    // (the wire's answer is returned), else held (true) and written at its turn. `free`: a
    // question that changes nothing (see the class comment).
    bool plain(const QByteArray &message, qint64 now, bool free = false);
    // A paced message handed over with its pause and its number: handed to the wire (or, by a
    // wire that does not pace, written) at its turn, from the next release() on (never from
    // inside this call: its sender hears of it from the event loop).
    void paced(quint64 number, const QByteArray &message, int pauseMs);
    // The paced message `number` handed to the wire is decided (left or failed): what waited
    // behind it goes.
    void decided(quint64 number, qint64 now);
    // What may go now goes: after the output became ready, a moment came, a decision.
    void release(qint64 now);
    // Withdraws the paced message `number` while it is held here (never handed to the wire): true
    // (it never leaves). False when it is not held here.
    bool withdraw(quint64 number);

    // Everything held goes with the output (lost, cut, closed): the paced messages not handed to
    // the wire (for the owner to tell failed) and how many of the musician's plain messages went
    // (for it to say; the editor's own questions are not counted).
    // Those pending at the wire are the wire's to decide.
    struct Dropped {
        QList<quint64> paced;
        int plain = 0;
    };
    Dropped dropAll();

    // When the first paced message held for its moment is due (a wire that does not pace), on the
    // owner's clock; -1 when none is held so.
    qint64 nextMoment(qint64 now) const;
    int heldPlain() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

    // Whether a plain message may leave before a paced dump handed over before it: the one rule,
    // which a wire that keeps the order itself applies too. `begun`: the dump has begun to leave
    // (a copy under way, written and settling, or between two copies); `pauseMs` its pause;
    // `momentCome` its pause after the previous paced dump has passed.
    static constexpr bool passes(bool begun, int pauseMs, bool momentCome)
    {
        return !begun && pauseMs > 0 && !momentCome;
    }

private:
    enum class Kind { Plain, Paced };
    struct Entry {
        Kind kind = Kind::Plain;
        QByteArray message;
        int pauseMs = 0;
        quint64 number = 0; // paced
        bool free = false;  // plain: passes dumps
        bool handed = false; // paced: with the wire, pending (a wire that does not keep order)
        quint64 serial = 0;
    };
    // One pass over the entries from the front: the first thing that may go goes (true), else
    // nothing does (false).
    bool step(qint64 now);
    bool momentCome(const Entry &e, qint64 now) const;

    Wire &m_wire;
    QList<Entry> m_entries; // in the order handed over
    quint64 m_serial = 0;
    qint64 m_lastLeft = -1;
    bool m_releasing = false;
    bool m_again = false;
    // The plain message plain() waits to see written, and the wire's answer for it.
    quint64 m_watched = 0;
    bool m_watchedWritten = false;
    bool m_watchedTaken = false;
};
