// The MIDI setup window, driven with real mouse and key events over the loopback service.
#include "core/Declarations.h"
#include "midi/Key_Piano_Module.h"
#include "midi/LoopbackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "core/Services.h"
#include "midi/MidiController.h"
#include "midi/MidiHooks.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "midi/ui/MIDI_IO.h"
#include "midi/ui/MidiListClass.h"
#include "support/TestSupport.h"
#include "widgets/MChannelClass.h"
#include "widgets/MSButton.h"
#include "widgets/msCheckClass.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace MIDI_Module;

class MidiSetupTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoopbackTransport> loop;
    QPointer<MIDI_IO> window;
    const QByteArray inquiry = QByteArray::fromHex("F07E7F0601F7");

    void start(const QString &in, const QString &out, const QString &kbd,
               const std::function<void(LoopbackTransport &)> &before = {})
    {
        MIDI_Module::setTransport(nullptr);
        MIDI_Module::RestoreInitialValues();
        MidiHooks::resetAll();
        N_o_t_e_s::ON_LINE = false;
        loop = std::make_unique<LoopbackTransport>();
        loop->setSources({QStringLiteral("Keys:out"), QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("Other:x")});
        loop->setDestinations({QStringLiteral("Synth:in"), QStringLiteral("RIR5:SOUND"), QStringLiteral("Other:y")});
        if (before)
            before(*loop);
        MIDI_Module::setTransport(loop.get());
        Module_MIDI::readSettings = [=] {
            MIDI_IN_STRING = in;
            MIDI_OUT_STRING = out;
            MIDI_KBD_STRING = kbd;
        };
        Module_MIDI::writeSettings = [] { return true; };
        Module_MIDI::MIDI_INITIALIZE();
        Module_MIDI::controller().searchTimer().stop();
        loop->clearSent();
    }

    MIDI_IO *shown()
    {
        window = MIDI_IO::instance();
        window->show();
        QApplication::setActiveWindow(window);
        if (!window->isActiveWindow())
            window->ActivateMe();
        return window;
    }

    void clickRow(MidiListClass *list, int row)
    {
        QVERIFY(list->isVisible());
        QCoreApplication::processEvents();
        list->doItemsLayout();
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

private slots:
    void cleanup()
    {
        if (window)
            delete window;
        MIDI_Module::setTransport(nullptr);
    }

    void showingListsThePortsSelectsTheSavedOnesAndPolls()
    {
        start(QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QString());
        MIDI_IO *w = shown();
        QCOMPARE(w->windowTitle(), QStringLiteral("MIDI Setup"));
        QCOMPARE(w->size(), QSize(614, 396));
        QCOMPARE(w->CB_IN()->count(), 3);
        QCOMPARE(w->CB_KB()->count(), 3);
        QCOMPARE(w->CB_OUT()->count(), 3);
        QCOMPARE(w->CB_IN()->PortName[1], QStringLiteral("RIR5:KBD/KNOB"));
        QCOMPARE(w->CB_IN()->selectedRow(), 1);
        QCOMPARE(w->CB_OUT()->selectedRow(), 1);
        QCOMPARE(w->CB_KB()->selectedRow(), -1);
        QVERIFY(!w->ChKbd()->mValue);
        QVERIFY(loop->sent().contains(inquiry));
        QCOMPARE(w->StatC()->text(), QStringLiteral("Not Connected"));
        QVERIFY(w->StatC()->font().bold());
        QVERIFY(Module_MIDI::controller().statusTimer().isActive());
        QVERIFY(w->CB_IN()->isVisible());
        QVERIFY(!w->CB_KB()->isVisible());
        QVERIFY(!Declarations::GONOT);
        QTest::qWait(0);
        QString shot = TestSupport::outputDir() + QStringLiteral("/midi-setup.png");
        w->grab().save(shot);
    }

    void aSavedRowThatIsGoneShowsNoRow()
    {
        start(QString(), QString(), QString());
        MIDI_OUT_NUMBER = 5;
        MIDI_IN_NUMBER = 3;
        MIDI_Module::MIDIPORT_IN_COUNT = 0;
        MIDI_IO *w = shown();
        QCOMPARE(w->CB_OUT()->selectedRow(), -1);
        QCOMPARE(w->CB_IN()->selectedRow(), -1);
        QCOMPARE(loop->outputRow(), -1);
    }

    void listingThePortsKeepsTheEchoGuardAsItFoundIt_data()
    {
        QTest::addColumn<bool>("activate");
        QTest::addColumn<bool>("raised");
        QTest::newRow("display, guard down") << false << false;
        QTest::newRow("display, guard up") << false << true;
        QTest::newRow("activate, guard down") << true << false;
        QTest::newRow("activate, guard up") << true << true;
    }
    void listingThePortsKeepsTheEchoGuardAsItFoundIt()
    {
        // The window may list the ports while incoming data is being applied (guard up): lowering
        // the guard then would echo the rest of that data back to the instrument.
        QFETCH(bool, activate);
        QFETCH(bool, raised);
        start(QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QStringLiteral("Keys:out"));
        MIDI_IO *w = shown();
        const int opens = loop->openCount();
        Declarations::GONOT = raised;
        if (activate)
            w->ActivateMe();
        else
            w->DisplayDevices();
        QCOMPARE(Declarations::GONOT, raised);
        Declarations::GONOT = false;
        // Showing the saved rows reopens nothing.
        QCOMPARE(loop->openCount(), opens);
        QCOMPARE(w->CB_KB()->selectedRow(), 0);
    }

    void clickingAnOutputRowOpensItAndPolls()
    {
        start(QStringLiteral("Keys:out"), QStringLiteral("Synth:in"), QString());
        MIDI_IO *w = shown();
        loop->clearSent();
        clickRow(w->CB_OUT(), 2);
        QCOMPARE(MIDI_OUT_STRING, QStringLiteral("Other:y"));
        QCOMPARE(loop->outputRow(), 2);
        QCOMPARE(loop->inputRow(MidiTransport::Input::Instrument), 0);
        QCOMPARE(loop->sent(), QList<QByteArray>{inquiry});
        // Arrow keys move the selection and choose as well.
        w->CB_OUT()->setFocus();
        QTest::keyClick(w->CB_OUT(), Qt::Key_Up);
        QCOMPARE(MIDI_OUT_STRING, QStringLiteral("RIR5:SOUND"));
    }

    // A click on one list changes that list's port only: the ports of the other lists are neither
    // closed nor opened again (over JACK a port closed and opened at once on the same peer can be
    // left unconnected, and a connection of the instrument's cut and made again is said lost).
    void aClickOnOneListLeavesTheOtherListsPortsAlone_data()
    {
        QTest::addColumn<int>("list"); // 0 instrument input, 1 output, 2 keyboard
        QTest::newRow("the instrument input") << 0;
        QTest::newRow("the output") << 1;
        QTest::newRow("the keyboard") << 2;
    }
    void aClickOnOneListLeavesTheOtherListsPortsAlone()
    {
        QFETCH(int, list);
        using Input = MidiTransport::Input;
        start(QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QStringLiteral("Keys:out"));
        MIDI_IO *w = shown();
        QCOMPARE(loop->inputRow(Input::Instrument), 1);
        QCOMPARE(loop->outputRow(), 1);
        QCOMPARE(loop->inputRow(Input::Keyboard), 0);
        if (list == 2)
            QTest::mouseClick(w->MSButton2(), Qt::LeftButton, {}, QPoint(20, 8));
        const int opens = loop->openCount();
        clickRow(list == 0 ? w->CB_IN() : list == 1 ? w->CB_OUT() : w->CB_KB(), 2);
        QCOMPARE(loop->inputRow(Input::Instrument), list == 0 ? 2 : 1);
        QCOMPARE(loop->outputRow(), list == 1 ? 2 : 1);
        QCOMPARE(loop->inputRow(Input::Keyboard), list == 2 ? 2 : 0);
        // The clicked list's port alone was opened.
        QCOMPARE(loop->openCount(), opens + 1);
        QTRY_COMPARE(w->CB_OUT()->selectedRow(), list == 1 ? 2 : 1);
        QCOMPARE(w->CB_IN()->selectedRow(), list == 0 ? 2 : 1);
    }

    // An output the service refused to connect (a JACK server where only the patchbay connects)
    // stays the choice: its row is framed, not filled, and says it is not connected, until the
    // connection comes.
    void aChosenOutputThatIsNotConnectedIsShownSo()
    {
        start(QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QString());
        MIDI_IO *w = shown();
        QVERIFY(!w->CB_OUT()->waiting());
        loop->setWaiting(true);
        clickRow(w->CB_OUT(), 2);
        QCOMPARE(w->CB_OUT()->selectedRow(), 2);
        QVERIFY(w->CB_OUT()->waiting());
        QVERIFY(!w->CB_KB()->waiting());
        QTest::qWait(0);
        const QImage shot = w->CB_OUT()->viewport()->grab().toImage();
        shot.save(TestSupport::outputDir() + QStringLiteral("/midi-setup-not-connected.png"));
        // Right of the names, inside the frame: the plain row's colour, not the selection's.
        const QRect chosen = w->CB_OUT()->visualItemRect(w->CB_OUT()->item(2));
        const QRect other = w->CB_OUT()->visualItemRect(w->CB_OUT()->item(0));
        QCOMPARE(shot.pixelColor(chosen.right() - 8, chosen.center().y()),
                 shot.pixelColor(other.right() - 8, other.center().y()));
        // Connected: filled again at the next status.
        loop->setWaiting(false);
        Module_MIDI::controller().statusChanged();
        QVERIFY(!w->CB_OUT()->waiting());
    }

    // The open window shows the lists as they are, whatever changed with the count the same: a
    // port back under its name beside another of its name (told as a reconnect), the order, the
    // connection moved from outside, the chosen port no longer connected. The lit row is the
    // connected port's. On line, as the status tick then looks at nothing.
    void theOpenWindowFollowsEveryChangeOfTheListsAndLightsTheConnectedRow_data()
    {
        QTest::addColumn<QStringList>("destinations");
        QTest::addColumn<int>("connectTo"); // a connection made from outside, -1 none
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("reconnect");
        QTest::addColumn<int>("lit");
        QTest::addColumn<int>("marked");
        const QString synth = QStringLiteral("Synth:in");
        const QString sound = QStringLiteral("RIR5:SOUND");
        const QString other = QStringLiteral("Other:y");
        QTest::newRow("back beside another of its name") << QStringList{synth, QStringLiteral("RIR5-01:SOUND"), sound}
                                                         << -1 << false << true << 2 << -1;
        QTest::newRow("the order") << QStringList{sound, other, synth} << -1 << false << false << 0 << -1;
        QTest::newRow("connected elsewhere from outside") << QStringList{synth, sound, other} << 2 << false << false
                                                          << 2 << -1;
        QTest::newRow("no longer connected") << QStringList{synth, sound, other} << -1 << true << false << 1 << 1;
    }
    void theOpenWindowFollowsEveryChangeOfTheListsAndLightsTheConnectedRow()
    {
        QFETCH(QStringList, destinations);
        QFETCH(int, connectTo);
        QFETCH(bool, cut);
        QFETCH(bool, reconnect);
        QFETCH(int, lit);
        QFETCH(int, marked);
        start(QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QString());
        N_o_t_e_s::ON_LINE = true;
        Module_MIDI::controller().statusTimer().stop();
        MIDI_IO *w = shown();
        QCOMPARE(w->CB_OUT()->selectedRow(), 1);
        loop->setDestinations(destinations);
        if (connectTo >= 0) {
            loop->destinations();
            loop->openOutputAt(connectTo);
        }
        loop->setWaiting(cut);
        if (reconnect)
            emit loop->reconnected();
        QTRY_COMPARE(w->CB_OUT()->rows(), destinations);
        QTRY_COMPARE(w->CB_OUT()->selectedRow(), lit);
        QTRY_COMPARE(w->CB_OUT()->waitingRow(), marked);
        QCOMPARE(w->CB_IN()->selectedRow(), 1);
    }

    // A click chooses the port by the name its row shows, even when the list changed underneath
    // before the window showed it (listed again by a reconnect or a status tick); a row whose port
    // has gone chooses nothing and says so. The window then shows the list as it is.
    void aClickChoosesThePortItsRowShows_data()
    {
        QTest::addColumn<QStringList>("destinations");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("told");
        QTest::addColumn<int>("lit");
        QTest::newRow("the order changed")
            << QStringList{QStringLiteral("RIR5:SOUND"), QStringLiteral("Other:y"), QStringLiteral("Synth:in")}
            << QStringLiteral("Other:y") << false << 1;
        QTest::newRow("its port gone, another in its row")
            << QStringList{QStringLiteral("Synth:in"), QStringLiteral("RIR5:SOUND"), QStringLiteral("New:z")}
            << QStringLiteral("RIR5:SOUND") << true << 1;
    }
    void aClickChoosesThePortItsRowShows()
    {
        QFETCH(QStringList, destinations);
        QFETCH(QString, chosen);
        QFETCH(bool, told);
        QFETCH(int, lit);
        start(QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QString());
        QStringList said;
        Services::tellUser = [&](const QString &t) { said << t; };
        MIDI_IO *w = shown();
        MidiListClass *out = w->CB_OUT();
        QCoreApplication::processEvents();
        out->doItemsLayout();
        const QPoint otherRow = out->visualItemRect(out->item(2)).center();
        QCOMPARE(out->PortName[2], QStringLiteral("Other:y"));
        loop->setDestinations(destinations);
        MIDI_RT_Module::GetDeviceNames();
        loop->clearSent();
        QTest::mouseClick(out->viewport(), Qt::LeftButton, {}, otherRow);
        QCOMPARE(loop->outputName(), chosen);
        QCOMPARE(MIDI_OUT_STRING, chosen);
        QCOMPARE(said.size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(said.value(0), QStringLiteral("The MIDI port Other:y is not there any more: it was not chosen. "
                                                   "MIDI setup shows the ports there are now."));
            QVERIFY(loop->sent().isEmpty());
        }
        QTRY_COMPARE(out->rows(), destinations);
        QTRY_COMPARE(out->selectedRow(), lit);
        QCOMPARE(out->PortName[static_cast<std::size_t>(lit)], chosen);
        Services::tellUser = [](const QString &) {};
    }

    // The chosen port not connected (a server that refused the connect, a port not there) is
    // marked as the window opens, and again at every opening: its row "… - not connected", or,
    // not listed, a line above the list "… — awaited, not there".
    void theChosenPortNotConnectedIsMarkedAtEveryOpening()
    {
        const struct {
            const char *what;
            std::function<void(LoopbackTransport &)> before;
            QString out;
            int row;
            QString awaited;
        } cases[] = {
            {"listed, its connect refused", [](LoopbackTransport &l) { l.setWaiting(true); }, QStringLiteral("Synth:in"),
             0, QString()},
            {"not listed",
             [](LoopbackTransport &l) {
                 l.setAwaits(true);
                 l.setDestinations({QStringLiteral("Synth:in"), QStringLiteral("Other:y")});
             },
             QStringLiteral("RIR5:SOUND"), -1, QStringLiteral("RIR5:SOUND \u2014 awaited, not there")},
        };
        for (const auto &c : cases) {
            start(QStringLiteral("RIR5:KBD/KNOB"), c.out, QString(), c.before);
            for (int opening = 0; opening < 2; ++opening) {
                const QString where = QStringLiteral("%1, opening %2").arg(QLatin1String(c.what)).arg(opening + 1);
                MIDI_IO *w = shown();
                QVERIFY2(w->CB_OUT()->selectedRow() == c.row, qPrintable(where));
                QVERIFY2(w->CB_OUT()->waitingRow() == c.row, qPrintable(where));
                QVERIFY2(w->CB_OUT()->awaitedText() == c.awaited, qPrintable(where));
                // The line stands above the rows, never over the first of them.
                QVERIFY2(w->CB_OUT()->viewport()->geometry().top()
                             >= (c.awaited.isEmpty() ? 0 : MidiListClass::AwaitedHeight),
                         qPrintable(where));
                if (c.row >= 0) {
                    // The instrument input, refused alike.
                    QVERIFY2(w->CB_IN()->waitingRow() == 1, qPrintable(where));
                }
                if (opening == 0) {
                    QTest::qWait(0);
                    w->grab().save(TestSupport::outputDir()
                                   + QStringLiteral("/midi-setup-marked-%1.png").arg(c.row >= 0 ? "row" : "awaited"));
                }
                w->close();
                QTRY_VERIFY(!MIDI_IO::exists());
            }
        }
    }

    void theKeyboardNeverSharesTheInstrumentsSource()
    {
        start(QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QString());
        MIDI_IO *w = shown();
        QTest::mouseClick(w->MSButton2(), Qt::LeftButton, {}, QPoint(20, 8));
        QCOMPARE(w->view(), 1);
        QVERIFY(w->CB_KB()->isVisible());
        QVERIFY(!w->CB_IN()->isVisible());
        // The input's row chosen for the keyboard: nothing changes.
        clickRow(w->CB_KB(), 1);
        QCOMPARE(loop->inputRow(MidiTransport::Input::Keyboard), -1);
        // The box turned on with that row turns itself off again.
        QTest::mouseClick(w->ChKbd(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!w->ChKbd()->mValue);
        // Another row, then the box: the keyboard port opens there.
        clickRow(w->CB_KB(), 2);
        QTest::mouseClick(w->ChKbd(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(w->ChKbd()->mValue);
        QCOMPARE(loop->inputRow(MidiTransport::Input::Keyboard), 2);
        QCOMPARE(MIDI_KBD_STRING, QStringLiteral("Other:x"));
        // Choosing the keyboard's source as input closes the keyboard port and empties its name.
        QTest::mouseClick(w->MSButton1(), Qt::LeftButton, {}, QPoint(20, 8));
        clickRow(w->CB_IN(), 2);
        QCOMPARE(loop->inputRow(MidiTransport::Input::Instrument), 2);
        QCOMPARE(loop->inputRow(MidiTransport::Input::Keyboard), -1);
        QVERIFY(MIDI_KBD_STRING.isEmpty());
        QVERIFY(!w->ChKbd()->mValue);
    }

    void returnHidesAndClosingLeavesMidiRunning()
    {
        start(QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QString());
        MIDI_IO *w = shown();
        QCOMPARE(Win_MIDI_IO, 1);
        QTest::keyClick(w, Qt::Key_Return);
        QVERIFY(!w->isVisible());
        QVERIFY(MIDI_IO::exists());
        w = shown();
        w->close();
        QTRY_VERIFY(!MIDI_IO::exists());
        QCOMPARE(Win_MIDI_IO, 0);
        QCOMPARE(loop->outputRow(), 1);
        QVERIFY(Module_MIDI::controller().statusTimer().isActive());
        // A later poll still goes out and the status line lives on without the window.
        loop->clearSent();
        QVERIFY(MIDI_Module::Poll());
        QCOMPARE(Module_MIDI::controller().statusText(), QStringLiteral("Not Connected"));
    }

    void resetLocksTheButtonAndStartsMidiAgain()
    {
        start(QStringLiteral("RIR5:KBD/KNOB"), QStringLiteral("RIR5:SOUND"), QString());
        MIDI_IO *w = shown();
        QTest::mouseClick(w->butRST(), Qt::LeftButton);
        QVERIFY(!w->butRST()->isEnabled());
        QCOMPARE(loop->outputRow(), -1);
        QVERIFY(Module_MIDI::controller().initTimer().isActive());
        QTRY_COMPARE_WITH_TIMEOUT(loop->outputRow(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w->butRST()->isEnabled(), 10000);
    }

    void channelChoiceGoesToTheGlobalChannel()
    {
        start(QString(), QString(), QString());
        MIDI_IO *w = shown();
        int chosen = -1;
        MidiHooks::setMidiChan = [&](int ch) { chosen = ch; };
        emit w->MChannel()->Changed(16);
        QCOMPARE(chosen, 16);
        QTest::mouseClick(w->MSButton2(), Qt::LeftButton, {}, QPoint(20, 8));
        QTest::mouseClick(w->MIDIClock1(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(ClockOn);
    }

    void listHelpTextsNameTheirOwnPorts()
    {
        start(QString(), QString(), QString());
        MIDI_IO *w = shown();
        QVERIFY(w->helpText(w->CB_OUT()).startsWith(QStringLiteral("To select MIDI OUT port")));
        QVERIFY(w->helpText(w->CB_KB()).startsWith(QStringLiteral("To select MIDI Keyboard Controller port")));
    }
};

RIR5_QTEST(MidiSetupTest)
#include "MidiSetup_qtest.moc"
