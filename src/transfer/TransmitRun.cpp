#include "TransmitRun.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "midi/MIDI_Module.h"
#include "midi/N_o_t_e_s.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/SysexHooks.h"
#include "transfer/BankClass.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"

#include <QEventLoop>

namespace {

TransmitRun *g_current = nullptr;

void waitOrClose(TransmitRun &run)
{
    if (!run.Started) {
        run.closeWindow();
        return;
    }
    QEventLoop loop;
    QObject::connect(&run, &TransmitRun::closed, &loop, &QEventLoop::quit);
    // No window to show why it stopped: the run ends there.
    QObject::connect(&run, &TransmitRun::stopped, &run, &TransmitRun::closeWindow);
    if (!run.isClosed())
        loop.exec();
}

} // namespace

TransmitRun::TransmitRun()
{
    // The run is the notices' context: none reaches it once it has gone.
    connect(&m_dump, &PacedDump::left, this, &TransmitRun::dumpLeft);
    connect(&m_dump, &PacedDump::failed, this, &TransmitRun::dumpFailed);
    connect(&m_dump, &PacedDump::waiting, this, &TransmitRun::dumpWaiting);
    openInterval();
}

TransmitRun::~TransmitRun()
{
    m_dump.withdraw();
    if (g_current == this)
        g_current = nullptr;
}

std::function<void(TransmitRun &)> &TransmitRun::presenter()
{
    static std::function<void(TransmitRun &)> p = waitOrClose;
    return p;
}

TransmitRun *TransmitRun::current()
{
    return g_current;
}

int TransmitRun::openInterval()
{
    int &period = WinPrgSend_supportModule::TimerSpoolPeriod;
    if (period < IntervalMin || period > IntervalMax)
        period = IntervalDefault;
    return period;
}

QString TransmitRun::stopReason(ZZZZZ::WriteResult result, int bank, int prog, const QString &cause)
{
    // Off line, or the dump refused, because the connection went away (it may be back already,
    // the instrument not asked yet): "the RIR-5 does not answer" would send the musician to the
    // instrument when the server or a port is what went. Named as ZZZZZ::writeFailure names it.
    const QString lost = ZZZZZ::writeFailed(result) ? N_o_t_e_s::offLineCause() : QString();
    if (lost.isEmpty())
        return ZZZZZ::writeFailure(result, bank, prog, true, cause);
    return ZZZZZ::writeFailure(ZZZZZ::WriteResult::NotSent, bank, prog, true, lost);
}

QString TransmitRun::waitText(int bank, int prog)
{
    return Declaration_Module::FormatPrg(bank, prog) + QStringLiteral(": waiting for the JACK server\u2026");
}

void TransmitRun::ShowAndSend(int mode, const QList<int> &sources, const QList<int> &destinations, bool startAtOnce)
{
    // One run at a time: a second opener while one runs would interleave two banks' dumps.
    if (g_current || sources.isEmpty() || sources.size() != destinations.size())
        return;
    TransmitRun run;
    g_current = &run;
    run.prepare(mode, sources, destinations);
    if (startAtOnce)
        run.StartSending();
    presenter()(run);
    if (!run.isClosed())
        run.closeWindow();
    g_current = nullptr;
}

BankClass *TransmitRun::currentBank() const
{
    if (INCR < 0 || INCR >= bank_Source.size())
        return nullptr;
    const int s = bank_Source[INCR];
    if (s < 0 || s >= Transmit_Support::StagingEntries)
        return nullptr;
    return Transmit_Support::P5_Bank[s].get();
}

void TransmitRun::prepare(int mode, const QList<int> &sources, const QList<int> &destinations)
{
    transmit_TYPE = mode;
    QString list;
    BankClass *first = Transmit_Support::P5_Bank[qBound(0, sources[0], Transmit_Support::StagingEntries - 1)].get();
    for (int i = 0; i < sources.size(); ++i) {
        bank_Source.append(sources[i]);
        bank_Destin.append(destinations[i]);
        if (first)
            list += first->get_BankDest_Format_sm(sources[i]) + QStringLiteral(" , ");
    }
    INCR = 0;
    m_progress = 0;
    switch (mode) {
    case 0:
        m_caption = QStringLiteral("Transmit Program  ") + (first ? first->get_BankDest_Format(destinations[0]) : QString());
        break;
    case 1: m_caption = QStringLiteral("Transmit All User Program  Banks"); break;
    case 2: m_caption = QStringLiteral("Transmit Factory Program  Banks"); break;
    case 3: m_caption = QStringLiteral("Transmit All User and Factory Program  Banks"); break;
    default: m_caption = QStringLiteral("Transmit Programs to Banks ") + list; break;
    }
    emit changed();
}

void TransmitRun::StartSending()
{
    if (Started || m_closed || m_failed)
        return;
    BankClass *bank = currentBank();
    if (!bank)
        return;
    Started = true;
    bank->Transmit_Start(bank_Destin[INCR]);
}

void TransmitRun::StartCom_Action()
{
    if (m_startEnabled)
        StartSending();
}

void TransmitRun::PushClose_Action()
{
    closeWindow();
}

void TransmitRun::TM_ValueChanged(int interval)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = qBound(IntervalMin, interval, IntervalMax);
    emit changed();
}

void TransmitRun::sendProgram(const QVL_PROGRAM &program, int bank, int prog)
{
    if (!Started || m_closed || m_failed)
        return;
    const QByteArray dump = ZZZZZ::Format_T5_PROGRAM(program, bank, prog);
    ZZZZZ::WriteResult result = ZZZZZ::Program_Dump_Ready(dump);
    if (result == ZZZZZ::WriteResult::Written) {
        // Read at each dump: a slider change applies from the next one on.
        const int pause = m_firstDump ? 0 : openInterval() + (m_bankChanged ? PauseMs : 0);
        m_held = Held{program, bank, prog};
        if (m_dump.send(dump, pause)) {
            m_firstDump = false;
            m_bankChanged = false;
            return;
        }
        result = ZZZZZ::WriteResult::NotSent;
    }
    if (ZZZZZ::writeFailed(result))
        stopFailed(result, bank, prog, Services::sendFailureCause ? Services::sendFailureCause() : QString());
}

void TransmitRun::dumpLeft()
{
    ZZZZZ::Store_Written_Program(m_held.program, m_held.bank, m_held.prog, false);
    BankClass *bank = currentBank();
    if (bank)
        bank->Transmit_Written();
    if (Started && !m_closed && !m_failed && bank)
        bank->Transmit_Prog();
}

void TransmitRun::dumpFailed(const QString &cause)
{
    // This program and every one after it stay unwritten, in the instrument and here.
    stopFailed(ZZZZZ::WriteResult::NotSent, m_held.bank, m_held.prog, cause);
}

bool TransmitRun::sayWait(QString &line, QString &before, int bank, int prog, bool waiting)
{
    const QString text = waitText(bank, prog);
    if (waiting) {
        if (line == text)
            return false;
        before = line;
        line = text;
        return true;
    }
    if (line != text)
        return false;
    line = before;
    return true;
}

void TransmitRun::dumpWaiting(bool waiting)
{
    if (m_closed || m_failed)
        return;
    QString status = m_status;
    if (sayWait(status, m_statusBeforeWait, m_held.bank, m_held.prog, waiting))
        setStatus(status);
}

void TransmitRun::bankDone()
{
    if (!Started || m_closed || m_failed)
        return;
    if (transmit_TYPE != 0 && INCR < bank_Source.size() - 1) {
        ++INCR;
        m_bankChanged = true;
        Started = false;
        StartSending();
        return;
    }
    closeWindow();
}

void TransmitRun::closeWindow()
{
    end(false);
}

void TransmitRun::endForQuit()
{
    end(true);
}

void TransmitRun::end(bool quitting)
{
    if (m_closed)
        return;
    // Started stays as it is until the dump held is accounted for, which then goes no further.
    m_closed = true;
    if (m_dump.held() && (quitting ? m_dump.finish() : m_dump.withdraw()))
        dumpLeft(); // it had begun to leave: it leaves whole (at the quit: it has left)
    Started = false;
    for (int bank = 0; bank < Transmit_Support::StagingBanks; ++bank)
        Services::updateProgramBanks(bank);
    Program_Module::Receive_ON = false;
    MIDI_Module::Receive_TYPE = 0;
    emit closed();
}

void TransmitRun::setStatus(const QString &text)
{
    m_status = text;
    emit statusWritten(text);
    emit changed();
}

void TransmitRun::setProgress(int value)
{
    m_progress = value;
    emit changed();
}

void TransmitRun::stopFailed(ZZZZZ::WriteResult result, int bank, int prog, const QString &cause)
{
    m_failed = true;
    Started = false;
    m_dump.withdraw();
    m_startEnabled = false;
    // Said once the loss that stopped it is said as what it turned out to be (a port cut a moment
    // ago that went meanwhile "has gone"), as its notice says it.
    N_o_t_e_s::whenLossSaid(this, [this, result, bank, prog, cause] {
        setStatus(stopReason(result, bank, prog, cause));
        emit stopped();
    });
}

void TransmitRun::disableStart()
{
    m_startEnabled = false;
    emit changed();
}
