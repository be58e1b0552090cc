#pragma once
// The timed program write behind the "Send" window: prepared entries (one program dump, its
// name line and a copy of its program each), sent one per tick of the shared interval after OK.
// When the window closes, by whatever path, exactly the programs that were sent are stored into
// the bank memory at the bank and slot their own dumps name, and those banks' lists are redrawn.
// Headless like TransmitRun; presenter() shows it (the application puts the Send window there).
#include "core/PacedTimer.h"
#include "core/QVL_PROGRAM.h"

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
    void Transmit_Continue_PRG();  // a tick
    void Transmit_Stop_Prg();      // DONE, or the end of a folded send: asks the window to close
    void a_More(bool more);
    void TM_ValueChanged(int interval);
    // Whether a close request may end the window now (never while a send runs).
    bool mayClose() const { return !m_timer.isActive(); }
    // The window has closed: stores the sent programs (once) and redraws their banks.
    void closed();

    QString labelA() const { return m_labelA; }
    QString labelB() const { return m_labelB; }
    const QStringList &log() const { return m_log; }
    bool doneVisible() const { return m_doneVisible; }
    bool isClosed() const { return m_closed; }
    // A program was not written: the send stopped there and OK sends no more.
    bool failed() const { return m_failed; }
    PacedTimer &TimerSpool() { return m_timer; }

signals:
    void changed();
    void closeRequested();

private:
    QString rowText(qint64 entry) const;
    // Sends entry `entry`, to leave no sooner than `pauseMs` after the previous dump
    // (MIDI_Module::PacedSend); when it is not written, stops the send and says why.
    bool sendEntry(qint64 entry, int pauseMs);
    // The timer for the next entry: the interval, due the transport's lead ahead.
    void armTimer();
    void refreshTheBank_Prg();

    QList<QVL_PROGRAM> m_programs;   // the program of each entry, as prepared
    qint64 m_sent = 0;               // entries 0..m_sent-1 have gone out
    QString m_labelA = QStringLiteral("-");
    QString m_labelB = QStringLiteral("-");
    QStringList m_log;
    bool m_doneVisible = true;
    bool m_closed = false;
    bool m_failed = false;
    PacedTimer m_timer;   // the interval (its lead ahead); the next dump keeps it
};
