// The editor as main() runs it (AppMain::run), for the end-signal test (SignalQuit_test.cpp):
// once its window is shown it adds a program named by its first argument to the library and puts
// it into U-1 01 of the bank memory, as a musician's session would, and says "ready" on stdout; the test then sends it a signal. With
// "asking" as its second argument it first closes the main window and says "ready" only once the
// quit's question is open (the signal then comes while the question waits for an answer). With
// "strict" a Qt warning of the editor's own making (any but those of the test's surroundings: no
// XDG_RUNTIME_DIR, the offscreen platform, fonts) ends it at once with code 3 and the warning on
// stdout, from before the application object is made on; "ready" then comes at the main window's
// first paint, and "status tick" at the MIDI status tick's first run. With "midi" it says "ready" at
// once and then, as they happen: "edit-buffer timer" when the main window's first edit-buffer
// request is due (its Timer1 fires), "on line" when the instrument first answers, and "told: "
// with the first line of each notice to the user (answered at once, in place of its box). With
// "midi-reset" it says the same and, once the edit-buffer timer has fired, presses the MIDI
// setup window's Reset, saying "reset done" once the reset's second step (the MIDI start again) ran.
// With "sending" the MIDI output is a loopback port that holds each program dump until the
// harness lets it leave: a bank of 16 programs named "Signal 01" … "Signal 16" is sent to U-5, and
// "ready" comes once five dumps left and the sixth is held. While the quit writes the bank store,
// the port lets whatever it still holds leave (as a JACK server goes on sending meanwhile), and
// "instrument got: N" says how many dumps reached the instrument. With "holding" the quit, once
// begun, holds before its first store: it says "quit held" and goes on when a line comes on stdin
// (a second signal is then sent while the quit surely runs). With "at-notice" it says "ready" once
// a notice of the start about the saved banks is up (the test left a damaged banks store), and
// with "before-window" as soon as the application object is made, before anything is read,
// holding there until a line comes on stdin; in both it adds nothing of a session, and says
// "start over" once the start is over (the main window shown): a signal taken during the start
// has its quit run from then on.
#include "AppMain.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "mainwindow/EditX.h"
#include "core/Services.h"
#include "midi/MidiController.h"
#include "midi/Module_MIDI.h"
#include "midi/LoopbackTransport.h"
#include "midi/N_o_t_e_s.h"
#include "transfer/Transmit_Support.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const QByteArray &line)
{
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, line.constData(), size_t(line.size()));
}

void sayReady()
{
    say("ready\n");
}

// What the surroundings of a test run make Qt say, not the editor ("This plugin does not
// support …" is the offscreen platform's: propagateSizeHints(), raise() and the like).
bool fromTheSurroundings(const QString &message)
{
    static const char *const Known[] = {"XDG_RUNTIME_DIR", "This plugin does not support", "QFontDatabase", "ontconfig"};
    for (const char *known : Known) {
        if (message.contains(QLatin1String(known)))
            return true;
    }
    return false;
}

void failOnWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || fromTheSurroundings(message))
        return;
    say("Qt warning: " + message.toLocal8Bit() + "\n");
    ::_exit(3);
}

// The "midi" and "midi-reset" modes' lines (see the top of the file).
void sayMidiEvents(bool reset)
{
    auto *app = QCoreApplication::instance();
    if (EditX::Window *w = EditX::instance()) {
        QObject::connect(w->Timer1(), &QTimer::timeout, app, [reset, app] {
            say("edit-buffer timer\n");
            if (!reset)
                return;
            MidiController &c = Module_MIDI::controller();
            QObject::connect(&c.initTimer(), &QTimer::timeout, app, [] { say("reset done\n"); }, Qt::SingleShotConnection);
            QTimer::singleShot(0, app, [] { Module_MIDI::controller().reset(); });
        }, Qt::SingleShotConnection);
    }
    auto *watch = new QTimer(app);
    QObject::connect(watch, &QTimer::timeout, watch, [watch] {
        if (N_o_t_e_s::ON_LINE) {
            watch->stop();
            say("on line\n");
        }
    });
    watch->start(20);
    // Answered at once, as a musician reads and closes it: the box would hold what follows it.
    Services::tellUser = [](const QString &text) {
        say("told: " + text.section(QLatin1Char('\n'), 0, 0).toLocal8Bit() + "\n");
    };
}

// Says "ready" once the main window's first paint is done.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget != nullptr && widget->window() == EditX::instance()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, [] { sayReady(); });
        }
        return false;
    }
};

// The "sending" mode (see the top of the file), once the main window is shown.
void sendABank(LoopbackTransport *loop)
{
    auto *app = QCoreApplication::instance();
    static int got = 0;
    QObject::connect(loop, &LoopbackTransport::transmitted, app, [](const QByteArray &m) {
        if (m.size() == 4695)
            ++got;
    });
    loop->destinations();
    loop->openOutputAt(0);
    Services::instrumentOnLine = [] { return true; };
    const std::function<bool()> writeBanks = Services::saveAllData;
    Services::saveAllData = [writeBanks, loop] {
        loop->leavePaced();
        say("instrument got: " + QByteArray::number(got) + "\n");
        return writeBanks();
    };
    BankClass &bank = Transmit_Support::stage(2);
    for (int p = 0; p < 16; ++p) {
        bank.PRG[p].INITIALIZE();
        bank.PRG[p].SetNameA(QByteArray("Signal ") + QByteArray::number(p + 1).rightJustified(2, '0'));
    }
    auto *port = new QTimer(app);
    QObject::connect(port, &QTimer::timeout, port, [port, loop] {
        if (loop->pacedHeld().isEmpty())
            return;
        if (got < 5) {
            loop->leavePaced();
            return;
        }
        port->stop();
        sayReady();
    });
    port->start(5);
    QTimer::singleShot(0, app, [] { Transmit_Support::P5_Bank[2]->Send_Bank(4, true); });
}

// The "at-notice" mode: "ready" once the banks notice is up, from inside the notice's own loop.
void watchForTheBanksNotice()
{
    auto *watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, watch, [watch] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (box && box->isVisible() && box->text().startsWith(QLatin1String("The saved banks"))) {
                watch->stop();
                sayReady();
                return;
            }
        }
    });
    watch->start(10);
}

// The "before-window" mode: "ready" as the application object is made, then held until a line
// comes on stdin (the signal is sent meanwhile).
void holdBeforeTheWindow()
{
    sayReady();
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray name = argc > 1 ? QByteArray(argv[1]) : QByteArray("Session");
    const bool asking = argc > 2 && QByteArray(argv[2]) == "asking";
    const bool strict = argc > 2 && QByteArray(argv[2]) == "strict";
    const bool midiReset = argc > 2 && QByteArray(argv[2]) == "midi-reset";
    const bool midi = midiReset || (argc > 2 && QByteArray(argv[2]) == "midi");
    const bool sending = argc > 2 && QByteArray(argv[2]) == "sending";
    const bool holding = argc > 2 && QByteArray(argv[2]) == "holding";
    const bool atNotice = argc > 2 && QByteArray(argv[2]) == "at-notice";
    const bool beforeWindow = argc > 2 && QByteArray(argv[2]) == "before-window";
    if (strict)
        qInstallMessageHandler(failOnWarnings);
    // Run as the application object is made (before the start reads anything).
    if (atNotice)
        qAddPreRoutine(watchForTheBanksNotice);
    if (beforeWindow)
        qAddPreRoutine(holdBeforeTheWindow);
    LoopbackTransport *loop = nullptr;
    if (sending) {
        Module_MIDI::makeTransport = [&loop]() -> MidiTransport * {
            loop = new LoopbackTransport;
            loop->setDestinations({QStringLiteral("RIR5:SOUND")});
            loop->setSources({QStringLiteral("RIR5:KBD/KNOB")});
            loop->setPacedSeam(true);
            return loop;
        };
    }
    return AppMain::run(argc, argv, [name, asking, strict, midi, midiReset, sending, holding, atNotice, beforeWindow, &loop] {
        if (atNotice || beforeWindow) {
            say("start over\n");
            return;
        }
        QVL_PROGRAM p;
        p.INITIALIZE();
        p.SetNameA(name);
        p.SetCat(3);
        QByteArray item = p.GetData();
        NewLibrary_Module::PLIB().AddItem(item, 3);
        Declaration_Module::RA5_PROG(0, 0) = p;
        if (strict) {
            QCoreApplication::instance()->installEventFilter(new FirstPaint(QCoreApplication::instance()));
            QObject::connect(&Module_MIDI::controller().statusTimer(), &QTimer::timeout, QCoreApplication::instance(),
                             [] { say("status tick\n"); }, Qt::SingleShotConnection);
            return;
        }
        if (midi)
            sayMidiEvents(midiReset);
        if (sending && loop) {
            sendABank(loop);
            return;
        }
        if (holding) {
            const std::function<bool()> writeBanks = Services::saveAllData;
            Services::saveAllData = [writeBanks] {
                say("quit held\n");
                char c = 0;
                while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
                }
                return writeBanks();
            };
        }
        if (!asking) {
            sayReady();
            return;
        }
        // Looked for from inside the question's own event loop (another message, such as the one
        // of a MIDI service that is not there, may stand above it).
        auto *watch = new QTimer(QCoreApplication::instance());
        QObject::connect(watch, &QTimer::timeout, watch, [watch] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(top);
                if (box && box->isVisible() && box->text() == QLatin1String("Are you sure you want to exit?")) {
                    watch->stop();
                    sayReady();
                    return;
                }
            }
        });
        watch->start(10);
        QTimer::singleShot(0, [] {
            if (EditX::Window *w = EditX::instance())
                w->close();
        });
    });
}
