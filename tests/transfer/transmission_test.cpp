// Staging banks written into the instrument, one whole program dump per tick, over the loopback.
#include "TransferFixture.h"

#include "core/Services.h"
#include "core/ZUV_Zip.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

using Transmission = TransferFixture;

TEST_F(Transmission, OneUserBankWaitsForStartThenSendsSixteenDumpsInOrder)
{
    Declaration_Module::RA5_PROG(0, 15).SetNameA(QByteArray("  Last One   "));
    Transmit_Support::Transmit_One_Bank(0);
    EXPECT_EQ(caption, "Transmit Program  Bank USER 1");
    EXPECT_EQ(sentBeforeStart, 0);
    const QList<QByteArray> sent = dumps();
    ASSERT_EQ(sent.size(), 16);
    EXPECT_EQ(loop->sent().size(), 16);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(sent[k].left(6), QByteArray::fromHex("F0105A0200") + char(k)) << k;
        EXPECT_EQ(uchar(sent[k].back()), 0xF7);
        EXPECT_EQ(ZUV_Zip::UnPackData(sent[k]), Declaration_Module::RA5_PROG(0, k).Data()) << k;
    }
    EXPECT_TRUE(statuses.contains("Writing  to: U-1 16   Last One"));
    EXPECT_TRUE(closedByItself);
}

TEST_F(Transmission, ClosingTheWaitingWindowSendsNothingAndClearsTheReceiveState)
{
    pressStart = false;
    QList<int> redrawn;
    Services::updateProgramBanks = [&](int b) { redrawn.append(b); };
    Program_Module::Receive_ON = true;
    MIDI_Module::Receive_TYPE = 33;
    onPresent = [](TransmitRun &run) { run.PushClose_Action(); };
    Transmit_Support::Transmit_One_Bank(3);
    EXPECT_TRUE(loop->sent().isEmpty());
    ASSERT_EQ(redrawn.size(), 32);
    EXPECT_EQ(redrawn.front(), 0);
    EXPECT_EQ(redrawn.back(), 31);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
}

TEST_F(Transmission, UserBanksGoOutBankAfterBankAscending)
{
    Transmit_Support::Transmit_User_Banks();
    EXPECT_EQ(caption, "Transmit All User Program  Banks");
    const QList<QByteArray> sent = dumps();
    ASSERT_EQ(sent.size(), 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(sent[i].mid(4, 2), QByteArray(1, char(i / 16)) + char(i % 16)) << i;
}

TEST_F(Transmission, FactoryBanksLeaveStagingBankZeroAlone)
{
    // A bank loaded from a file waits in staging bank 0; sending the factory banks must not
    // replace it with an empty one.
    Transmit_Support::LoadBankColection(QByteArray(65536, '\x11'));
    const auto loaded = Transmit_Support::P5_Bank[0];
    Transmit_Support::Transmit_Factory_Banks();
    EXPECT_EQ(caption, "Transmit Factory Program  Banks");
    EXPECT_EQ(Transmit_Support::P5_Bank[0], loaded);
    EXPECT_TRUE(Transmit_Support::P5_Bank[0]->Bank_OK);
    const QList<QByteArray> sent = dumps();
    ASSERT_EQ(sent.size(), 256);
    EXPECT_EQ(uchar(sent.front()[4]), 16);
    EXPECT_EQ(uchar(sent.back()[4]), 31);
}

TEST_F(Transmission, PartlyStagedBankSkipsTheEmptySlotsAndKeepsThemInMemory)
{
    Transmit_Support::LoadSysexColection({});
    BankClass &bank = *Transmit_Support::P5_Bank[2];
    for (int p = 0; p < 8; ++p)
        bank.PRG[p] = taggedProgram(900 + p);
    const QByteArray kept = Declaration_Module::RA5_PROG(2, 12).Data();
    pressStart = false;
    bank.Send_Bank(2, true);
    const QList<QByteArray> sent = dumps();
    ASSERT_EQ(sent.size(), 8);
    EXPECT_EQ(uchar(sent.back()[5]), 7);
    EXPECT_EQ(statuses.count("..."), 8);
    EXPECT_EQ(Declaration_Module::RA5_PROG(2, 12).Data(), kept);
    EXPECT_EQ(Declaration_Module::RA5_PROG(2, 3).Data(), taggedProgram(903).Data());
}

TEST_F(Transmission, AWriteThatFailsStopsTheRunAndNothingUnwrittenIsStored)
{
    // Off line nothing at all goes out; an output that refuses the eighth dump stops the run
    // there. Either way the bank memory holds only what the instrument took.
    const struct {
        const char *name;
        bool onLine;
        int refuseFrom;   // dumps taken before the output refuses
        QString status;
    } cases[] = {
        {"off line", false, 16, "Stopped at U-5 01: the RIR-5 does not answer (OFF-LINE)"},
        {"output refuses", true, 7, "Stopped at U-5 08: the MIDI output did not send it"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        loop->setSendFails(false);
        const QList<QByteArray> before = stageTaggedBankForU5();
        BankClass &bank = *Transmit_Support::P5_Bank[2];
        N_o_t_e_s::ON_LINE = c.onLine;
        QMetaObject::Connection refuse = QObject::connect(loop.get(), &LoopbackTransport::transmitted, [&] {
            if (loop->sent().size() == c.refuseFrom)
                loop->setSendFails(true);
        });
        bank.Send_Bank(4, false);
        QObject::disconnect(refuse);
        EXPECT_EQ(dumps().size(), c.onLine ? c.refuseFrom : 0);
        EXPECT_TRUE(stoppedByFailure);
        EXPECT_FALSE(closedByItself);
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.back(), c.status);
        const int written = c.onLine ? c.refuseFrom : 0;
        for (int p = 0; p < 16; ++p)
            EXPECT_EQ(Declaration_Module::RA5_PROG(4, p).Data(), p < written ? taggedProgram(700 + p).Data() : before[p])
                << "slot " << p;
    }
}

// The connection lost under a send (the server stopped, the instrument's port gone or cut): the
// run stops at the next program and its status names the cause as the loss's notice does, not
// "the RIR-5 does not answer"; once the connection is back, an instrument that has not answered
// yet is that again.
TEST_F(Transmission, AStopAfterTheConnectionWentNamesWhatWent)
{
    // The loss reaches the editor through the handler the start connects to its own transport.
    MIDI_Module::setTransport(nullptr);
    const auto madeBefore = Module_MIDI::makeTransport;
    Module_MIDI::makeTransport = [this] { return loop.get(); };
    ASSERT_TRUE(Module_MIDI::Initialize_MIDI());
    ASSERT_EQ(MIDI_Module::transport(), loop.get());
    const struct {
        const char *notice;
        bool back;   // the connection comes back at once, the instrument does not answer
        const char *status;
    } cases[] = {
        {"The JACK server has stopped: the RIR-5 is OFF-LINE and nothing more is sent.", false,
         "Stopped at U-5 06: the JACK server has stopped"},
        {"The MIDI port RIR5:SOUND has gone: the RIR-5 is OFF-LINE and nothing more is sent.", false,
         "Stopped at U-5 06: the MIDI port RIR5:SOUND has gone"},
        {"The MIDI port RIR5:SOUND was disconnected: the RIR-5 is OFF-LINE.", false,
         "Stopped at U-5 06: the MIDI port RIR5:SOUND was disconnected"},
        // Back before the next dump: the editor is off line still (the instrument not asked), and
        // the stop names what went.
        {"The JACK server has stopped: the RIR-5 is OFF-LINE and nothing more is sent.", true,
         "Stopped at U-5 06: the JACK server has stopped"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        loop->setLost(QString());
        N_o_t_e_s::answered();
        Transmit_Support::clearAll();
        loop->clearSent();
        statuses.clear();
        BankClass &bank = Transmit_Support::stage(2);
        for (int p = 0; p < 16; ++p)
            bank.PRG[p] = taggedProgram(700 + p);
        QMetaObject::Connection cut = QObject::connect(loop.get(), &LoopbackTransport::transmitted, [&] {
            if (dumps().size() != 5)
                return;
            loop->setLost(QString::fromLatin1(c.notice));
            // Back from the event loop, after the loss has been told (a loss taken back before
            // it is told is never said, and the editor never went off line).
            if (c.back)
                QTimer::singleShot(0, loop.get(), [&] { loop->setLost(QString()); });
        });
        bank.Send_Bank(4, false);
        QObject::disconnect(cut);
        EXPECT_EQ(dumps().size(), 5);
        EXPECT_TRUE(stoppedByFailure);
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.back().toStdString(), c.status);
    }
    MIDI_Module::setTransport(nullptr);
    Module_MIDI::makeTransport = madeBefore;
}

TEST_F(Transmission, AFailureStopsAllBanksNotJustTheOneUnderWay)
{
    Transmit_Support::LoadBankColection(QByteArray(3 * 65536, '"'));
    QObject::connect(loop.get(), &LoopbackTransport::transmitted, [&] {
        if (loop->sent().size() == 20)
            loop->setSendFails(true);
    });
    Transmit_Support::P5_Bank[0]->Send_Selected({0, 1, 2}, {0, 1, 2}, false);
    EXPECT_EQ(dumps().size(), 20);
    EXPECT_TRUE(stoppedByFailure);
    EXPECT_EQ(statuses.back(), "Stopped at U-2 05: the MIDI output did not send it");
}

TEST_F(Transmission, SelectedBanksCaptionListsEverySource)
{
    Transmit_Support::LoadBankColection(QByteArray(3 * 65536, '\x22'));
    pressStart = false;
    Transmit_Support::P5_Bank[0]->Send_Selected({0, 2}, {0, 2}, true);
    EXPECT_EQ(caption, "Transmit Programs to Banks Bank U-1 , Bank U-3 , ");
    const QList<QByteArray> sent = dumps();
    ASSERT_EQ(sent.size(), 32);
    EXPECT_EQ(uchar(sent[15][4]), 0);
    EXPECT_EQ(uchar(sent[16][4]), 2);
}

TEST_F(Transmission, StartAtOnceSendsProgramZeroBeforeThePresentation)
{
    Transmit_Support::LoadBankColection(QByteArray(65536, '\x05'));
    bool startDisabled = false;
    pressStart = false;
    onPresent = [&](TransmitRun &run) {
        startDisabled = !run.startEnabled();
        run.StartCom_Action();   // a second start sends the bank once only
    };
    Transmit_Support::P5_Bank[0]->Send_Bank(4, true);
    EXPECT_EQ(handedBeforeStart, 1);
    EXPECT_TRUE(startDisabled);
    EXPECT_EQ(dumps().size(), 16);
}

// Stop pressed as the third dump goes out, before the transport has told it left: that one left,
// so it is counted; nothing after it is handed over or sent.
TEST_F(Transmission, StopAsADumpLeavesCountsItAndSendsNothingMore)
{
    WinPrgSend_supportModule::TimerSpoolPeriod = 20;
    int atClose = -1;
    int progress = -1;
    onPresent = [&](TransmitRun &run) {
        QEventLoop wait;
        QObject::connect(loop.get(), &LoopbackTransport::transmitted, &wait, [&] {
            if (loop->sent().size() == 3) {
                run.PushClose_Action();
                atClose = int(loop->sent().size());
                progress = run.progress();
                wait.quit();
            }
        });
        wait.exec();
    };
    Transmit_Support::Transmit_One_Bank(1);
    QCoreApplication::processEvents(); // a notice still on its way reaches nothing
    EXPECT_EQ(atClose, 3);
    EXPECT_EQ(loop->sent().size(), 3);
    EXPECT_EQ(loop->pacedHandedCount(), 3);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(statuses.back(), "Writing  to: U-2 03   Tagged");
    EXPECT_TRUE(closedByItself);
}

TEST_F(Transmission, IntervalOutsideTheSliderOpensWithTheDefault)
{
    const struct { int stored, opened; } cases[] = {{0, 250}, {1001, 250}, {-5, 250}, {1, 1}, {1000, 1000}, {150, 150}};
    for (const auto &c : cases) {
        WinPrgSend_supportModule::TimerSpoolPeriod = c.stored;
        EXPECT_EQ(TransmitRun::openInterval(), c.opened) << c.stored;
        EXPECT_EQ(WinPrgSend_supportModule::TimerSpoolPeriod, c.opened);
    }
}

TEST_F(Transmission, StagedCopyIsSentAsItWasWhenStaged)
{
    Transmit_Support::stage(5);
    const QByteArray before = Declaration_Module::RA5_PROG(5, 0).Data();
    onPresent = [](TransmitRun &) { Declaration_Module::RA5_PROG(5, 0) = taggedProgram(4000); };
    pressStart = true;
    Transmit_Support::P5_Bank[5]->Write_Bank(5, false);
    ASSERT_FALSE(dumps().isEmpty());
    // Start went out before the change, yet every later slot is also the staged copy.
    EXPECT_EQ(ZUV_Zip::UnPackData(dumps()[0]), before);
}

TEST(StagingCaptions, TextsOfTheStagingBank)
{
    BankClass factory(16);
    EXPECT_EQ(factory.get_Prog_Format(15), "F-1 16");
    EXPECT_EQ(factory.get_BankDest_Format(16), "Bank FACTORY 1");
    EXPECT_EQ(factory.get_BankDest_Format_sm(9), "Bank U-A");
    EXPECT_EQ(BankClass(0).get_Prog_Format(0), "U-1 01");
    EXPECT_EQ(BankClass(3).get_BankDest_Format(9), factory.get_BankDest_Format(9));
}
