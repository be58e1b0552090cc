#include "transfer/WinPrgSendSpool.h"

#include "core/Declaration_Module.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "midi/MIDI_Module.h"
#include "transfer/TransmitRun.h"
#include "transfer/WinPrgSend_supportModule.h"

#include <QSet>

namespace {

constexpr int DumpBankByte = 4;   // 0-based: F0 10 5A 02 bank slot …
constexpr int DumpSlotByte = 5;

int bankOf(const QByteArray &dump) { return quint8(dump.at(DumpBankByte)); }
int slotOf(const QByteArray &dump) { return quint8(dump.at(DumpSlotByte)); }

void present(WinPrgSendSpool &spool)
{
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
    int &shared = WinPrgSend_supportModule::TimerSpoolPeriod;
    if (shared < IntervalMin || shared > IntervalMax)
        shared = IntervalDefault;
    return shared;
}

WinPrgSendSpool::WinPrgSendSpool()
{
    connect(&m_timer, &PacedTimer::timeout, this, &WinPrgSendSpool::Transmit_Continue_PRG);
}

// ---- preparations --------------------------------------------------------------------------------

void WinPrgSendSpool::EXE_PasteToProgramBank(qint64 bank, qint64 first, qint64 last, const QString &title, const QString &text)
{
    WinPrgSendSpool spool;
    spool.set_Boxes(title, text);
    const QList<QVL_PROGRAM> &copy = NewLibrary_Module::PLIB().COPY();
    for (qint64 s = first, k = 0; s <= last && k < copy.size(); ++s, ++k)
        spool.queue(copy.at(k), int(bank), int(s));
    present(spool);
}

void WinPrgSendSpool::EXE_WriteProgramsFromLib(qint64 first, qint64 last, qint64 category, const QString &title,
                                               const QString &text, const QList<qint64> &indexes)
{
    WinPrgSendSpool spool;
    spool.set_Boxes(title, text);
    const int bank = int(Program_Module::Cur_SBn);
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
    if (DATA_COUNT >= Entries)
        return;
    const QByteArray dump = Make_Write_Program(program, bank, slot);
    if (dump.isEmpty())
        return;   // no short or misaddressed dump is ever built or sent
    DATA_DAT.append(dump);
    DATA_NAM.append(QStringLiteral("Transmitting... ") + Declaration_Module::FormatPrg(bank, slot)
                    + QStringLiteral("  ") + program.trimName());
    m_programs.append(program);
    ++DATA_COUNT;
}

QString WinPrgSendSpool::rowText(qint64 entry) const
{
    const QByteArray &dump = DATA_DAT.at(entry);
    return QStringLiteral("To:  ") + Declaration_Module::FormatPrg(bankOf(dump), slotOf(dump)) + QStringLiteral("  ")
           + DATA_NAM.at(entry);
}

bool WinPrgSendSpool::sendEntry(qint64 entry, int pauseMs)
{
    const QByteArray &dump = DATA_DAT.at(entry);
    const ZZZZZ::WriteResult result = [&] {
        const MIDI_Module::PacedSend paced(pauseMs);
        return ZZZZZ::Send_Program_Dump(dump);
    }();
    if (!ZZZZZ::writeFailed(result)) {
        m_sent = qMax(m_sent, entry + 1);
        return true;
    }
    // This entry and the ones after it are neither sent nor stored; the window stays open and
    // says so until it is closed.
    m_timer.stop();
    m_failed = true;
    m_labelA = TransmitRun::stopReason(result, bankOf(dump), slotOf(dump));
    m_labelB = QStringLiteral("Written: %1 of %2 programs. The rest were not sent.").arg(m_sent).arg(DATA_COUNT);
    m_log.append(m_labelA);
    m_doneVisible = true;
    emit changed();
    return false;
}

void WinPrgSendSpool::Transmit_Start_PRG()
{
    if (m_failed)
        return;   // what was not written stays so; the window only closes now
    m_doneVisible = false;
    DATA_INCR = 0;
    if (DATA_COUNT == 0) {
        emit changed();
        return;
    }
    m_log.clear();
    if (!sendEntry(0, 0))
        return;
    m_labelA = rowText(0);
    m_log = QStringList{m_labelA};
    DATA_INCR = 1;
    emit changed();
    if (DATA_COUNT > 1) {
        armTimer();
    } else {
        Transmit_Stop_Prg();
    }
}

void WinPrgSendSpool::Transmit_Continue_PRG()
{
    if (DATA_INCR >= DATA_COUNT) {
        m_timer.stop();
        if (isMore) {
            m_doneVisible = true;
            emit changed();
        } else {
            Transmit_Stop_Prg();
        }
        return;
    }
    // The interval the pause before this tick was armed with.
    if (!sendEntry(DATA_INCR, m_timer.interval()))
        return;
    m_labelA = rowText(DATA_INCR);
    m_labelB.clear();
    m_log.append(m_labelA);
    ++DATA_INCR;
    emit changed();
    armTimer();
}

void WinPrgSendSpool::armTimer()
{
    // Read anew at every tick: a slider change applies from the next pause on.
    m_timer.startAhead(openInterval(), MIDI_Module::pacedLeadMs());
}

void WinPrgSendSpool::Transmit_Stop_Prg()
{
    m_timer.stop();
    refreshTheBank_Prg();
    emit closeRequested();
}

void WinPrgSendSpool::refreshTheBank_Prg()
{
    if (m_closed)
        return;
    m_closed = true;
    // Each sent program goes where its own dump was addressed, whatever bank is current now.
    QList<int> banks;
    for (qint64 k = 0; k < m_sent && k < DATA_DAT.size(); ++k) {
        const int bank = bankOf(DATA_DAT.at(k));
        ZZZZZ::PUSHpr(m_programs.at(k), bank, slotOf(DATA_DAT.at(k)));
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
    m_timer.stop();
    refreshTheBank_Prg();
}

void WinPrgSendSpool::a_More(bool more)
{
    isMore = more;
    emit changed();
}

void WinPrgSendSpool::TM_ValueChanged(int interval)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = qBound(IntervalMin, interval, IntervalMax);
    emit changed();
}
