#pragma once
// The paced program write behind the "Send" window: prepared entries (one program dump, its
// name line and a copy of its program each), sent one after the other after OK: each dump is
// handed to the transport with its pause (none for the first, then the shared interval, read anew
// at each) once the transport told the one before it left. A program is stored into the bank
// memory, at the bank and slot its own dump names, and counted once its dump left; when the window
// closes, by whatever path, a dump still held is withdrawn (one that had begun to leave counts as
// sent) and the banks written are redrawn. Headless like TransmitRun; presenter() shows it (the
// application puts the Send window there).
#include "core/QVL_PROGRAM.h"
#include "core/ZZZZZ.h"
#include "midi/PacedDump.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class WinPrgSendSpool : public QObject
{
    Q_OBJECT
public:
    static constexpr int Entries = 201;
    static constexpr int Slots = 16;
    static constexpr int IntervalMin = 1;
    static constexpr int IntervalMax = 1000;
    static constexpr int IntervalDefault = 150;

    WinPrgSendSpool();
    ~WinPrgSendSpool() override;
    // The spools that exist now, the oldest first (the quit ends each).
    static const QList<WinPrgSendSpool *> &live();

    // ---- the three preparations: fill a spool, show it, return once it has closed ----------
    // Copy-buffer programs 0.. into slots first..last of `bank`.
    static void EXE_PasteToProgramBank(qint64 bank, qint64 first, qint64 last, const QString &title, const QString &text);
    // Library items (in the order given) of `category` into slots first..last of the current bank.
    static void EXE_WriteProgramsFromLib(qint64 first, qint64 last, qint64 category, const QString &title,
                                         const QString &text, const QList<qint64> &indexes);
    // The blank program into the listed slots of `bank`, in list order.
    static void EXE_Initialize_Programs_In_Bank(qint64 bank, const QString &title, const QString &text,
                                                const QList<qint64> &slotList);
    // Shows a spool and returns once it has closed. Without one, the spool is closed at once.
    static std::function<void(WinPrgSendSpool &)> &presenter();
    // The interval a new window opens with: the shared one when it lies in 1..1000, else 150
    // (which then becomes the shared one).
    static int openInterval();

    // ---- spool ----------------------------------------------------------------------------
    QList<QByteArray> DATA_DAT;
    QStringList DATA_NAM;
    qint64 DATA_COUNT = 0;
    qint64 DATA_INCR = 0;
    std::array<QVL_PROGRAM, Slots> BCKP;   // the backup of each prepared slot (no data: none)
    bool isMore = false;

    // The dump of a program for a slot, with that slot's backup; empty (and no backup) for a slot
    // outside 32 × 16 or a program that is not a whole record.
    QByteArray Make_Write_Program(const QVL_PROGRAM &program, int bank, int slot);
    void set_Boxes(const QString &first, const QString &second);
    void reset_BCKP();
    // Queues one entry; a program that gives no dump is left out with its slot.
    void queue(const QVL_PROGRAM &program, int bank, int slot);

    void Transmit_Start_PRG();     // OK
    void Transmit_Stop_Prg();      // DONE, or the end of a folded send: asks the window to close
    void a_More(bool more);
    void TM_ValueChanged(int interval);
    // Whether a close request may end the window now: never while a dump is held by the
    // transport (the send runs).
    bool mayClose() const { return !m_dump.held(); }
    // The window has closed (the quit's end of it too): withdraws a dump still held and redraws
    // the banks written (once).
    void closed();
    // The quit, before any store is written: the send ends as by DONE, except that a dump under
    // way is given its bound to finish and is stored only when the output recorded it left
    // (PacedDump::finish); then the window is asked to close.
    void endForQuit();

    QString labelA() const { return m_labelA; }
    QString labelB() const { return m_labelB; }
    const QStringList &log() const { return m_log; }
    bool doneVisible() const { return m_doneVisible; }
    bool isClosed() const { return m_closed; }
    // A program was not written: the send stopped there and OK sends no more.
    bool failed() const { return m_failed; }

signals:
    void changed();
    void closeRequested();

private:
    QString rowText(qint64 entry) const;
    // Hands entry `entry` over, to leave no sooner than `pauseMs` after the previous dump
    // (MIDI_Module::Send_sysex_paced); when it is not written, stops the send and says why.
    void sendEntry(qint64 entry, int pauseMs);
    // The held entry left (told, or withdrawn after it had begun to leave): stored and counted.
    void entryLeft();
    void entryFailed(ZZZZZ::WriteResult result, const QString &cause);
    // The held entry began or ended a wait for the server: said in the second line while it lasts.
    void entryWaiting(bool waiting);
    // The send is over: a dump still held is withdrawn (at the quit: finished, see endForQuit),
    // the banks written are redrawn (once).
    void finish(bool quitting = false);

    QList<QVL_PROGRAM> m_programs;   // the program of each entry, as prepared
    qint64 m_sent = 0;               // entries 0..m_sent-1 have gone out
    QString m_labelA = QStringLiteral("-");
    QString m_labelB = QStringLiteral("-");
    QString m_labelBBeforeWait; // what the second line said as the held entry's wait began
    QStringList m_log;
    bool m_doneVisible = true;
    bool m_closed = false;
    bool m_failed = false;
    PacedDump m_dump;   // the entry DATA_INCR while held
};
