#pragma once
// A bank sent over a JACK server of its own as the musician sends it (MIDI › Transmit Bank ›
// Program Bank U-1, Start pressed in the transmit window's run), from the editor's JackTransport
// to a JACK client standing for the instrument, which stamps each program dump with the frame it
// arrived at (the first frame of its cycle plus the event's offset), as an instrument hears time.
// For the JACK tests and the transmit bench: the spacing of the dumps at the instrument, in frames.
// With a keyboard added, a JACK client standing for a controller keyboard plays a note on or off
// at a steady interval into the editor's keyboard input while each bank goes out; the editor
// passes the notes through to its output, and the instrument stamps them too: how late each one
// arrived after the keyboard played it, in frames.
#include "support/JackServer.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class JackTransport;

class JackBankSend
{
public:
    static constexpr int kRate = 48000; // the server's sample rate
    static constexpr int kPrograms = 16;

    // A server of `period` frames per cycle; `synchronous`: it waits for a late client (jackd -S,
    // as scripts/run.sh starts it) rather than going on without it; `serverOptions`: more of
    // jackd's own options (OwnJackServer).
    explicit JackBankSend(int period, bool synchronous = true, const QStringList &serverOptions = {});
    ~JackBankSend();
    JackBankSend(const JackBankSend &) = delete;
    JackBankSend &operator=(const JackBankSend &) = delete;

    // The server, the instrument's client and the editor's, its output open on the instrument and
    // known to carry; false with failure() saying why.
    bool start();
    // Sends bank U-1 once at `intervalMs`, the window's run waited for until it closed;
    // `meanwhile` runs on a thread of its own as it goes (it may pause the server). False, with
    // failure() saying why, when the run stopped or not every dump arrived.
    bool send(int intervalMs, const std::function<void()> &meanwhile = {});
    // A keyboard of its own, connected to the editor's keyboard input, which plays a note on or
    // off every `everyMs` during each later send(); false with failure() saying why.
    bool addKeyboard(int everyMs);
    // For each note the keyboard played during the last send(), the frames from when it played it
    // to when it reached the instrument (notes lost are left out; notesLost() counts them).
    std::vector<std::uint32_t> noteLateness() const;
    std::size_t notesLost() const;
    // For send()'s `meanwhile`: the server stands 400 ms, from 100 ms after the fifth dump of the
    // bank arrived (stopped as a wedged driver stands), before the sixth is due: the sixth is handed
    // over while it stands and goes out once it runs again.
    void standAfterTheFifthDump();
    // The dumps of the last bank that have arrived (read from any thread).
    std::size_t arrived() const;
    // Every SysEx message that has arrived at the instrument so far, and the frame the k-th did
    // (from 0; read from any thread).
    std::size_t sysexSoFar() const;
    std::uint32_t sysexFrame(std::size_t k) const;
    // From the next send() on: the instrument's process cycle sleeps `sleepMs` once, in the cycle
    // `cyclesBefore` cycles before the one slot `slot`'s dump is due in (its interval after the
    // dump before it arrived), as a receiver held up by its machine (a late client: the server
    // tells an xrun).
    void lateBeforeSlot(int slot, int cyclesBefore, int sleepMs);
    // From the next send() on: the instrument's process cycle sleeps `sleepMs` once, in the cycle
    // after the one slot `slot`'s dump (0: U-1 01) arrived in, as a receiver that falls behind and
    // stays behind.
    void lateAfterSlot(int slot, int sleepMs);
    // From now on (0: never): the instrument's process cycle misses one cycle in `everyCycles`,
    // sleeping `sleepUs` past its start in it (a period and a half: the server goes on without it
    // and tells an xrun), as a receiver on a machine that now and then holds it up.
    void missOneCycleIn(int everyCycles, int sleepUs);
    // The dumps of the last bank that arrived whole (every byte from F0 to F7, in pieces or not),
    // by slot, in order.
    std::vector<int> wholeSlots() const;
    // The slots (from 1) of the last bank the editor told left (and so stored) that are not among
    // `arrived` (arrivedSlots() or wholeSlots(), from 0).
    QStringList storedNotArrived(const std::vector<int> &arrived) const;
    // The slots of the last bank's dumps as they arrived at the instrument, in order (a dump
    // written again arrives again), and how many of its dumps the editor's transport told left
    // (the sender stores each of those).
    std::vector<int> arrivedSlots() const;
    std::size_t toldLeft() const { return m_toldLeft; }
    // The server's frame now, as the instrument's client estimates it (any thread).
    std::uint32_t frameNow() const;
    // The editor's output and the instrument's input, as JACK names them ("client:port").
    QString editorOutput() const;
    QString instrumentInput() const;
    // The frames from each dump of the last bank to the next, as they arrived.
    std::vector<std::uint32_t> gaps() const;
    // The gaps in plain words, in ms ("250.000 250.000 …"), for a test's message.
    QString gapsText() const;
    static double framesToMs(double frames) { return frames * 1000.0 / kRate; }

    OwnJackServer &server() { return m_server; }
    // The editor's transport (once started).
    JackTransport *editor() const { return m_editor.get(); }
    QString failure() const { return m_failure; }

private:
    struct Instrument;
    struct Keyboard;
    OwnJackServer m_server;
    std::unique_ptr<Instrument> m_instrument;
    std::unique_ptr<Keyboard> m_keyboard;
    std::unique_ptr<JackTransport> m_editor;
    std::size_t m_first = 0; // the instrument's first dump of the last bank
    std::size_t m_firstWhole = 0; // and its first whole one
    std::size_t m_toldLeft = 0;
    QString m_failure;
};
