#pragma once
// Shared set-up of the transmission tests: a fresh bank memory with distinct programs, empty
// staging banks, the MIDI layer sending into a loopback port, and a 1 ms interval.
#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "midi/MidiTestSupport.h"
#include "midi/N_o_t_e_s.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"

#include <QEventLoop>
#include <QList>
#include <QTimer>
#include <gtest/gtest.h>

// A whole record whose bytes tell where it came from.
inline QVL_PROGRAM taggedProgram(int tag, const char *name = "Tagged")
{
    QVL_PROGRAM p;
    p.Initialize_Zero();
    for (int i = 0; i < 64; ++i)
        p.setByte(200 + i, (tag + i) & 0x7F);
    p.SetNameA(QByteArray(name));
    return p;
}

class TransferFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Services::resetToDefaults();
        SysexHooks::resetAll();
        Declaration_Module::InitBankMemory();
        for (int b = 0; b < 32; ++b)
            for (int p = 0; p < 16; ++p)
                Declaration_Module::RA5_PROG(b, p) = taggedProgram(b * 16 + p);
        Transmit_Support::clearAll();
        loop = MidiTest::freshMidi({}, {QStringLiteral("RIR-5 In")});
        MidiTest::openOutput(*loop);
        Module_MIDI::ConnectServices();
        N_o_t_e_s::ON_LINE = true;   // the instrument has answered
        WinPrgSend_supportModule::TimerSpoolPeriod = 1;
        TransmitRun::presenter() = [this](TransmitRun &run) { present(run); };
    }
    void TearDown() override
    {
        TransmitRun::presenter() = nullptr;
        MIDI_Module::setTransport(nullptr);
        Services::resetToDefaults();
        SysexHooks::resetAll();
        Transmit_Support::clearAll();
    }
    // Presses Start when the run waits for it, then lets the timers run to the end.
    void present(TransmitRun &run)
    {
        caption = run.caption();
        sentBeforeStart = int(loop->sent().size());
        handedBeforeStart = loop->pacedHandedCount();
        QObject::connect(&run, &TransmitRun::statusWritten, [&](const QString &t) { statuses.append(t); });
        if (pressStart)
            run.StartCom_Action();
        if (onPresent)
            onPresent(run);
        QEventLoop wait;
        QObject::connect(&run, &TransmitRun::closed, &wait, &QEventLoop::quit);
        QObject::connect(&run, &TransmitRun::stopped, &wait, &QEventLoop::quit);
        QTimer::singleShot(20000, &wait, &QEventLoop::quit);
        if (!run.isClosed() && !run.failed())
            wait.exec();
        closedByItself = run.isClosed();
        stoppedByFailure = run.failed();
    }
    // A fresh bank memory and nothing sent; staging bank 2 holds tagged programs 700.. to be sent
    // into U-5. Returns what U-5 held before.
    QList<QByteArray> stageTaggedBankForU5()
    {
        Declaration_Module::InitBankMemory();
        Transmit_Support::clearAll();
        loop->clearSent();
        statuses.clear();
        QList<QByteArray> before;
        for (int p = 0; p < 16; ++p)
            before.append(Declaration_Module::RA5_PROG(4, p).Data());
        BankClass &bank = Transmit_Support::stage(2);
        for (int p = 0; p < 16; ++p)
            bank.PRG[p] = taggedProgram(700 + p);
        return before;
    }
    QList<QByteArray> dumps() const
    {
        QList<QByteArray> r;
        for (const QByteArray &m : loop->sent())
            if (m.size() == 4695)
                r.append(m);
        return r;
    }

    std::unique_ptr<LoopbackTransport> loop;
    bool pressStart = true;
    std::function<void(TransmitRun &)> onPresent;
    QString caption;
    QStringList statuses;
    int sentBeforeStart = -1;
    int handedBeforeStart = -1; // paced dumps handed to the transport before the presentation
    bool closedByItself = false;
    bool stoppedByFailure = false;
};
