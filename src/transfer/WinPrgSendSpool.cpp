/*
 * Builds addressed program dumps and sends them one at a time, driven by the transport's notices
 * and not by a loop. A preparation makes a spool on its stack, queues the entries and presents it
 * until it has closed. Transmit_Start_PRG hands over entry 0; each entryLeft stores that program,
 * advances DATA_INCR and hands over the next, while entryFailed breaks the chain. Every way of
 * closing meets in finish, which m_closed lets run once. The interval lives in TimerSpoolPeriod,
 * shared with TransmitRun.
 */
#include "transfer/WinPrgSendSpool.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "midi/N_o_t_e_s.h"
#include "transfer/TransmitRun.h"
#include "transfer/WinPrgSend_supportModule.h"

#include <QSet>

namespace {

// Not owned: the constructor appends and the destructor removes, so a pointer here lasts only as
// long as its spool.
QList<WinPrgSendSpool *> g_live;

constexpr int SpoolBankByte = 4;   // 0-based: F0 10 5A 02 bank slot …
constexpr int SpoolSlotByte = 5;

// The dump must hold at least six bytes for these two; queue lets no empty one in.
int bankOf(const QByteArray &dump) { return quint8(dump.at(SpoolBankByte)); }
int slotOf(const QByteArray &dump) { return quint8(dump.at(SpoolSlotByte)); }

void present(WinPrgSendSpool &spool)
{
    // The spool is a local of the caller, so nothing may use it once this returns. With no
    // presenter nothing is sent, and the close below still redraws the current bank.
    if (WinPrgSendSpool::presenter())
        WinPrgSendSpool::presenter()(spool);
    if (!spool.isClosed())
        spool.closed();
}

} // namespace

std::function<void(WinPrgSendSpool &)> &WinPrgSendSpool::presenter()
{
    static std::function<void(WinPrgSendSpool &)> p;
    return p;
}

int WinPrgSendSpool::openInterval()
{
    // A reference, so the correction is seen by TransmitRun too: 0 becomes 150 here, and a run
    // opened later finds 150 in range and does not fall back to its own 250.
    int &shared = WinPrgSend_supportModule::TimerSpoolPeriod;
    if (shared < IntervalMin || shared > IntervalMax)
        shared = IntervalDefault;
    return shared;
}

WinPrgSendSpool::WinPrgSendSpool()
{
    // The spool is the notices' context: none reaches it once it has gone.
    connect(&m_dump, &PacedDump::left, this, &WinPrgSendSpool::entryLeft);
    connect(&m_dump, &PacedDump::waiting, this, &WinPrgSendSpool::entryWaiting);
    // The notice carries only a cause, so the result is supplied here; a late failure then takes
    // the same path as a refusal in sendEntry.
    connect(&m_dump, &PacedDump::failed, this,
            [this](const QString &cause) { entryFailed(ZZZZZ::WriteResult::NotSent, cause); });
    g_live.append(this);
}

WinPrgSendSpool::~WinPrgSendSpool()
{
    g_live.removeOne(this);
}

const QList<WinPrgSendSpool *> &WinPrgSendSpool::live()
{
    return g_live;
}

// ---- preparations --------------------------------------------------------------------------------

void WinPrgSendSpool::EXE_PasteToProgramBank(qint64 bank, qint64 first, qint64 last, const QString &title, const QString &text)
{
    WinPrgSendSpool spool;
    spool.set_Boxes(title, text);
    const QList<QVL_PROGRAM> &copy = NewLibrary_Module::PLIB().COPY();
    // Ends with whichever runs out first: slots 4..7 with three copied programs fill 4, 5 and 6
    // and leave 7 alone.
    for (qint64 s = first, k = 0; s <= last && k < copy.size(); ++s, ++k)
        spool.queue(copy.at(k), int(bank), int(s));
    present(spool);
}

void WinPrgSendSpool::EXE_WriteProgramsFromLib(qint64 first, qint64 last, qint64 category, const QString &title,
                                               const QString &text, const QList<qint64> &indexes)
{
    WinPrgSendSpool spool;
    spool.set_Boxes(title, text);
    // Read once, before the window shows: the entries stay addressed to this bank even if another
    // becomes current during the send.
    const int bank = int(Program_Module::Cur_SBn);
    // Slot and item advance together, also past an item that queue leaves out, so the items after
    // it keep their own slots.
    for (qint64 s = first, k = 0; s <= last && k < indexes.size(); ++s, ++k) {
        QVL_PROGRAM w;
        w.SetData(NewLibrary_Module::PLIB().getItem(indexes.at(k), category));
        spool.queue(w, bank, int(s));
    }
    present(spool);
}

void WinPrgSendSpool::EXE_Initialize_Programs_In_Bank(qint64 bank, const QString &title, const QString &text,
                                                      const QList<qint64> &slotList)
{
    WinPrgSendSpool spool;
    spool.set_Boxes(title, text);
    QVL_PROGRAM blank;
    blank.INITIALIZE();
    for (qint64 s : slotList)
        spool.queue(blank, int(bank), int(s));
    present(spool);
}

// ---- spool ---------------------------------------------------------------------------------------

QByteArray WinPrgSendSpool::Make_Write_Program(const QVL_PROGRAM &program, int bank, int slot)
{
    const QByteArray dump = ZZZZZ::Format_T5_PROGRAM(program, bank, slot);
    // Must come before the backup: BCKP has 16 elements, and a slot outside them gives an empty
    // dump and returns here.
    if (dump.isEmpty())
        return {};
    BCKP[slot] = program;
    return dump;
}

void WinPrgSendSpool::set_Boxes(const QString &first, const QString &second)
{
    m_labelA = first;
    m_labelB = second;
    emit changed();
}

void WinPrgSendSpool::reset_BCKP()
{
    for (QVL_PROGRAM &p : BCKP)
        p = QVL_PROGRAM();
}

void WinPrgSendSpool::queue(const QVL_PROGRAM &program, int bank, int slot)
{
    // Entries past the 201st are dropped without a notice, and DATA_COUNT does not include them.
    if (DATA_COUNT >= Entries)
        return;
    const QByteArray dump = Make_Write_Program(program, bank, slot);
    if (dump.isEmpty())
        return;   // no short or misaddressed dump is ever built or sent
    // The dump, name and program lists grow together, so one index serves all three; an append to
    // only one would store a program under another's address.
    DATA_DAT.append(dump);
    DATA_NAM.append(QStringLiteral("Transmitting... ") + Declaration_Module::FormatPrg(bank, slot)
                    + QStringLiteral("  ") + program.trimName());
    m_programs.append(program);
    ++DATA_COUNT;
}

QString WinPrgSendSpool::rowText(qint64 entry) const
{
    // The address is taken from the dump itself, so the row names the slot really written to.
    const QByteArray &dump = DATA_DAT.at(entry);
    return QStringLiteral("To:  ") + Declaration_Module::FormatPrg(bankOf(dump), slotOf(dump)) + QStringLiteral("  ")
           + DATA_NAM.at(entry);
}

void WinPrgSendSpool::sendEntry(qint64 entry, int pauseMs)
{
    const QByteArray &dump = DATA_DAT.at(entry);
    // Asked anew for each entry, as the state may change between two dumps. Written means here
    // only that the dump may go; it is stored later, in entryLeft.
    const ZZZZZ::WriteResult ready = ZZZZZ::Program_Dump_Ready(dump);
    if (ready != ZZZZZ::WriteResult::Written) {
        entryFailed(ready, QString());
        return;
    }
    if (!m_dump.send(dump, pauseMs))
        entryFailed(ZZZZZ::WriteResult::NotSent, Services::sendFailureCause ? Services::sendFailureCause() : QString());
}

void WinPrgSendSpool::entryLeft()
{
    // DATA_INCR still names the dump that left; it moves on only after the program is stored and
    // logged.
    const qint64 entry = DATA_INCR;
    if (entry < 0 || entry >= DATA_COUNT)
        return;
    const QByteArray &dump = DATA_DAT.at(entry);
    // Where its own dump was addressed, whatever bank is current now.
    ZZZZZ::Store_Written_Program(m_programs.at(entry), bankOf(dump), slotOf(dump), false);
    // A count, one above the index: after entry 2 has left, three are written.
    m_sent = entry + 1;
    m_labelA = rowText(entry);
    if (entry == 0)
        m_log.clear();
    else
        m_labelB.clear();
    m_log.append(m_labelA);
    DATA_INCR = entry + 1;
    emit changed();
    // Comes after the storing on purpose: finish calls this with m_closed set, so the last dump is
    // still stored and counted but no further one is sent.
    if (m_closed || m_failed)
        return;
    if (DATA_INCR < DATA_COUNT) {
        // Read anew at each dump: a slider change applies from the next one on.
        sendEntry(DATA_INCR, openInterval());
    } else if (isMore) {
        // With isMore set the window stays open with DONE showing; otherwise the spool asks it to
        // close by itself.
        m_doneVisible = true;
        emit changed();
    } else {
        Transmit_Stop_Prg();
    }
}

void WinPrgSendSpool::entryFailed(ZZZZZ::WriteResult result, const QString &cause)
{
    // This entry and the ones after it are neither sent nor stored; the window stays open and
    // says so until it is closed.
    const QByteArray &dump = DATA_DAT.at(DATA_INCR);
    // Set at once, before the message, which may come later: until then OK and wait notices are
    // already refused. Bank and slot are captured as numbers, so the message does not depend on
    // the dump list.
    m_failed = true;
    // Said once the loss that stopped it is said as what it turned out to be.
    N_o_t_e_s::whenLossSaid(this, [this, result, bank = bankOf(dump), slot = slotOf(dump), cause] {
        m_labelA = TransmitRun::stopReason(result, bank, slot, cause);
        // If entry 3 of 8 queued entries fails, 0 to 2 have left and this reads "Written: 3 of 8
        // programs."
        m_labelB = QStringLiteral("Written: %1 of %2 programs. The rest were not sent.").arg(m_sent).arg(DATA_COUNT);
        m_log.append(m_labelA);
        m_doneVisible = true;
        emit changed();
    });
}

void WinPrgSendSpool::entryWaiting(bool waiting)
{
    // After the last entry has left, DATA_INCR equals DATA_COUNT and names no dump.
    if (m_closed || m_failed || DATA_INCR < 0 || DATA_INCR >= DATA_COUNT)
        return;
    const QByteArray &dump = DATA_DAT.at(DATA_INCR);
    if (TransmitRun::sayWait(m_labelB, m_labelBBeforeWait, bankOf(dump), slotOf(dump), waiting))
        emit changed();
}

void WinPrgSendSpool::Transmit_Start_PRG()
{
    // Starting again while a dump is held would reset DATA_INCR under it, and its program would be
    // stored as entry 0.
    if (m_failed || m_dump.held() || m_closed)
        return;   // what was not written stays so; the window only closes now
    m_doneVisible = false;
    DATA_INCR = 0;
    if (DATA_COUNT == 0) {
        emit changed();
        return;
    }
    m_log.clear();
    emit changed();
    // No pause, as no dump of this spool goes before it.
    sendEntry(0, 0);
}

void WinPrgSendSpool::Transmit_Stop_Prg()
{
    // Settles the held dump and redraws before the window is asked to close; the closed() that
    // follows then finds m_closed set and does nothing.
    finish();
    emit closeRequested();
}

void WinPrgSendSpool::finish(bool quitting)
{
    if (m_closed)
        return;
    // Set before the held dump is settled, so that entryLeft does not start the next entry.
    m_closed = true;
    if (m_dump.held() && (quitting ? m_dump.finish() : m_dump.withdraw()))
        entryLeft(); // it had begun to leave: it leaves whole (at the quit: it has left)
    // The banks the sent programs went to are redrawn.
    QList<int> banks;
    // Only entries that left count, and each bank once: 16 programs sent to one bank cause one
    // redraw.
    for (qint64 k = 0; k < m_sent && k < DATA_DAT.size(); ++k) {
        const int bank = bankOf(DATA_DAT.at(k));
        if (!banks.contains(bank))
            banks.append(bank);
    }
    if (banks.isEmpty())
        banks.append(int(Program_Module::Cur_SBn));
    for (int bank : banks)
        Services::updateProgramBanks(bank);
}

void WinPrgSendSpool::closed()
{
    finish();
}

void WinPrgSendSpool::endForQuit()
{
    // Without this check a spool already finished would ask its window to close a second time.
    if (m_closed)
        return;
    finish(true);
    emit closeRequested();
}

void WinPrgSendSpool::a_More(bool more)
{
    // Looked at only when the last entry has left, so it can still be changed while the send runs.
    isMore = more;
    emit changed();
}

void WinPrgSendSpool::TM_ValueChanged(int interval)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = qBound(IntervalMin, interval, IntervalMax);
    emit changed();
}
