#include "sysex/BankReceiveRun.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "core/QuestionBox.h"
#include "core/ZZZZZ.h"

#include <QPointer>

namespace {
constexpr int kFirstFactoryBank = 16;
constexpr int kLastUserBank = 15;
constexpr int kLastBank = 31;
constexpr int kLastSlot = 15;
constexpr int kInitialPauseMs = 10;

bool isOneBank(qint64 type)
{
    return type >= 0 && type <= kLastBank;
}
} // namespace

BankReceiveRun::BankReceiveRun(QObject *parent) : QObject(parent)
{
    // The pause is a promise to the instrument: never shorter than set.
    m_timer1.setInterval(kInitialPauseMs);
    m_timerRec.setSingleShot(true);
    m_timerRec.setInterval(TimeoutMs);
    connect(&m_timer1, &PacedTimer::timeout, this, &BankReceiveRun::Timer1_Action);
    connect(&m_timerRec, &QTimer::timeout, this, &BankReceiveRun::TimerREC_Action);
}

BankReceiveRun::~BankReceiveRun()
{
    if (m_open)
        Event_Close();
    closeQuestion(); // a question of a run already ended is closed with it too
    if (Program_Module::bankReceiveRun() == this)
        Program_Module::setBankReceiveRun(nullptr);
}

void BankReceiveRun::setHeadingByType()
{
    if (isOneBank(m_type))
        m_heading = QStringLiteral("Receive Program Bank ") + Declaration_Module::FormatBank(m_type);
    else if (m_type == AllUserBanks)
        m_heading = QStringLiteral("Receive Program User Banks");
    else if (m_type == AllFactoryBanks)
        m_heading = QStringLiteral("Receive Program Factory Banks");
    else if (m_type == AllBanks)
        m_heading = QStringLiteral("Receive Program RIR-5 Banks");
    emit changed();
}

void BankReceiveRun::setStatus(const QString &text)
{
    m_status = text;
    emit changed();
}

void BankReceiveRun::ShowREC(qint64 type)
{
    m_type = type;
    m_open = true;
    SysexHooks::receiveTypeChanged(type);
    Program_Module::setBankReceiveRun(this);
    setHeadingByType();
    REC_Action();
}

void BankReceiveRun::REC_Action()
{
    // A run restarted by Start forgets the request it was pausing for or waiting on.
    m_timer1.stop();
    m_timerRec.stop();
    setStatus(QStringLiteral("Check MIDI Communication"));
    Program_Module::Receive_ON = true;
    int bank = -1;
    QString status;
    if (isOneBank(m_type)) {
        bank = int(m_type);
        status = QStringLiteral("Requesting Program Bank ") + Declaration_Module::FormatBank(m_type);
    } else if (m_type == AllUserBanks) {
        bank = 0;
        status = QStringLiteral("Requesting User Program Banks ");
    } else if (m_type == AllFactoryBanks) {
        bank = kFirstFactoryBank;
        status = QStringLiteral("Requesting Factory Program Banks ");
    } else if (m_type == AllBanks) {
        bank = 0;
        status = QStringLiteral("Requesting RIR-5 Program Banks ");
    }
    if (bank < 0)
        return; // no run of this type: nothing is requested
    m_progressMax = ProgramsPerBank;
    setStatus(status);
    m_fireReq = ZUV_MIDI_Module::ReqProgram;
    m_fireHH = bank;
    m_fireLL = 0;
    sendPending();
}

void BankReceiveRun::sendPending()
{
    // The time-out watches the answer: it counts from when the request left. One that could not
    // leave stops the run, saying why.
    const QPointer<BankReceiveRun> self(this);
    const quint64 request = ++m_requests;
    ZUV_MIDI_Module::Dump_Request(m_fireReq, m_fireHH, m_fireLL, [self, request](bool left, const QString &cause) {
        if (!self || !self->m_open || request != self->m_requests)
            return;
        if (left) {
            self->m_timerRec.start();
            return;
        }
        self->m_timerRec.stop();
        self->setStatus(QStringLiteral("Stopped: the request for %1 was not sent: %2")
                            .arg(Declaration_Module::FormatPrg(self->m_fireHH, self->m_fireLL),
                                 cause.isEmpty() ? QStringLiteral("the MIDI output did not send it") : cause));
    });
}

void BankReceiveRun::Fire_Req(int type, int bank, int prog)
{
    m_fireReq = type;
    m_fireHH = bank;
    m_fireLL = prog;
    m_timer1.start();
    m_timerRec.stop();
}

void BankReceiveRun::Timer1_Action()
{
    if (!m_open)
        return;
    sendPending();
}

void BankReceiveRun::TimerREC_Action()
{
    m_timerRec.stop();
    // One question at a time: a time-out while it is open asks nothing more.
    if (!m_open || m_asking)
        return;
    const QPointer<BankReceiveRun> self(this);
    m_asking = true;
    m_questionOutdated = false;
    const int answer = ZZZZZ::MOKBox(this, QStringLiteral("Data not received or received incomplete - request again?"),
                                     true, true, false);
    // The question's event loop ran: the run may have gone with its window (the question closed
    // with it), and then nothing is left to act on.
    if (!self)
        return;
    m_asking = false;
    // A dump that came while the question was open has moved the run on and closed it, as did the
    // run's end: an answer that crossed either repeats nothing.
    const bool runMovedOn = m_questionOutdated || m_timer1.isActive() || m_timerRec.isActive();
    if (answer == QuestionBox::Ok && m_open && !runMovedOn)
        sendPending();
}

void BankReceiveRun::closeQuestion()
{
    if (!m_asking)
        return;
    m_questionOutdated = true;
    ZZZZZ::closeQuestionOf(this);
}

void BankReceiveRun::setPause(int value)
{
    value = qBound(PauseMin, value, PauseMax);
    m_pause = value;
    Declaration_Module::TimeIntRP = value;
    m_pauseText = QString::number(PauseStepMs * value) + QStringLiteral(" mS");
    m_timer1.setInterval(PauseStepMs * value + 1);
    emit changed();
}

void BankReceiveRun::Event_Activate()
{
    if (Declaration_Module::TimeIntRP < PauseMin)
        Declaration_Module::TimeIntRP = PauseMin;
    setHeadingByType();
    if (m_pause != Declaration_Module::TimeIntRP)
        setPause(int(qBound(qint64(PauseMin), Declaration_Module::TimeIntRP, qint64(PauseMax))));
}

void BankReceiveRun::Event_Close()
{
    const bool wasOpen = m_open;
    m_open = false;
    m_timer1.stop();
    m_timerRec.stop();
    m_type = 0;
    closeQuestion();
    if (!wasOpen)
        return; // closing twice (the window's close and its destruction) ends nothing of a newer run
    Program_Module::Receive_ON = false;
    SysexHooks::receiveTypeChanged(0);
    emit closed();
}

void BankReceiveRun::programStored(int bank, int prog, const QString &trimmedName)
{
    // Only the answer to the request under way moves the run on. Another (the first answer to a
    // request asked again, come after the second) is kept in its slot and changes nothing here.
    if (bank != m_fireHH || prog != m_fireLL)
        return;
    // The question about it, if open, is answered by the instrument.
    closeQuestion();
    m_progress = prog + 1;
    m_status = QStringLiteral("Receiving Program ") + Declaration_Module::FormatBankSmall(bank) + QStringLiteral(" : ")
               + QString::number(prog + 1) + QStringLiteral(" ") + trimmedName;
    emit changed();
    const qint64 type = m_type;
    if (type > kLastBank && type != AllUserBanks && type != AllFactoryBanks && type != AllBanks)
        return;
    if (prog < kLastSlot) {
        Fire_Req(ZUV_MIDI_Module::ReqProgram, bank, prog + 1);
        return;
    }
    Services::updateProgramBanks(bank);
    const int lastBank = type == AllUserBanks ? kLastUserBank : kLastBank;
    if (type > kLastBank && bank < lastBank)
        Fire_Req(ZUV_MIDI_Module::ReqProgram, bank + 1, 0);
    else
        Event_Close();
}
