// The editor as main() runs it (AppMain::run), for the bank receive over JACK
// (BankReceiveJack_jacktest.cpp). Its first argument is the bank to receive (0..31). Once the
// instrument answers it says "on line", opens the Receive window for that bank, says
// "receiving", and then, as they happen:
//   "question K"    a question "request again?" opened; K of them are open now
//   "program P"     program P (1..16) of the bank reached the bank memory (the instrument's
//                   own program of the slot, isInstrumentProgram)
//   "stopped: …"    the run stopped, its status line saying why
//   "window closed" the Receive window closed
//   "at store: N"   the quit writes the bank store now, N programs of the bank received by then
// Lines on stdin: "return" presses Return on the question on top ("returned", else "no
// question"); "start" presses the window's Start; "quit" closes the main window as the session's end does, the quit's question
// answered Yes. A signal ends it as it ends the editor.
#include "AppMain.h"
#include "InstrumentProgram.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "mainwindow/EditX.h"
#include "midi/N_o_t_e_s.h"
#include "siminstrument/SimInstrument.h"
#include "sysex/ui/M_REC.h"
#include "sysex/ui/MesQ.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <unistd.h>

namespace {

void say(const QByteArray &line)
{
    const QByteArray whole = line + '\n';
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, whole.constData(), size_t(whole.size()));
}

QList<MesQ *> openQuestions()
{
    QList<MesQ *> open;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *q = qobject_cast<MesQ *>(top); q && q->isVisible())
            open.append(q);
    }
    return open;
}

int receivedOf(int bank)
{
    int n = 0;
    for (int p = 0; p < SimInstrument::kPrograms; ++p) {
        if (isInstrumentProgram(Declaration_Module::RA5_PROG(bank, p).Data(), bank, p))
            ++n;
    }
    return n;
}

// Everything the harness watches, from inside whatever event loop runs (a question's included).
class Watch : public QObject
{
public:
    explicit Watch(int bank) : QObject(QCoreApplication::instance()), m_bank(bank)
    {
        connect(&m_tick, &QTimer::timeout, this, &Watch::tick);
        m_tick.start(5);
        auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, &Watch::command);
        const std::function<bool()> writeBanks = Services::saveAllData;
        Services::saveAllData = [writeBanks, bank] {
            say("at store: " + QByteArray::number(receivedOf(bank)));
            return writeBanks();
        };
        // Answered Yes at once: the session's end asks nobody.
        Services::askYesNo = [](const QString &) { return true; };
    }

private:
    void tick()
    {
        if (!m_receiving) {
            if (!N_o_t_e_s::ON_LINE)
                return;
            m_receiving = true;
            say("on line");
            m_window = M_REC::ShowREC(m_bank);
            say("receiving");
            return;
        }
        for (int p = 0; p < SimInstrument::kPrograms; ++p) {
            if (!m_arrived[p] && isInstrumentProgram(Declaration_Module::RA5_PROG(m_bank, p).Data(), m_bank, p)) {
                m_arrived[p] = true;
                say("program " + QByteArray::number(p + 1));
            }
        }
        const QList<MesQ *> open = openQuestions();
        for (MesQ *q : open) {
            if (!m_seen.contains(q)) {
                m_seen.append(q);
                say("question " + QByteArray::number(open.size()));
            }
        }
        // A request that could not leave (the server paused) stops the run, saying why.
        const QString status = m_window ? m_window->Stat->text() : QString();
        const bool stopped = status.startsWith(QLatin1String("Stopped"));
        if (stopped && !m_stoppedSaid)
            say("stopped: " + status.toLocal8Bit());
        m_stoppedSaid = stopped;
        if (!m_window && !m_closedSaid) {
            m_closedSaid = true;
            say("window closed");
        }
    }

    void command()
    {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            return;
        m_input += QByteArray(buffer, int(n));
        while (m_input.contains('\n')) {
            const QByteArray line = m_input.left(m_input.indexOf('\n')).trimmed();
            m_input.remove(0, m_input.indexOf('\n') + 1);
            if (line == "return")
                pressReturn();
            else if (line == "start" && m_window)
                m_window->StartCom->click();
            else if (line == "quit")
                QTimer::singleShot(0, [] {
                    if (EditX::Window *w = EditX::instance())
                        w->close();
                });
        }
    }

    void pressReturn()
    {
        const QList<MesQ *> open = openQuestions();
        if (open.isEmpty()) {
            say("no question");
            return;
        }
        say("returned");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(open.last(), &press);
    }

    int m_bank;
    QTimer m_tick;
    bool m_receiving = false;
    bool m_closedSaid = false;
    bool m_stoppedSaid = false;
    QPointer<M_REC> m_window;
    bool m_arrived[SimInstrument::kPrograms] = {};
    QList<QPointer<MesQ>> m_seen;
    QByteArray m_input;
};

} // namespace

int main(int argc, char *argv[])
{
    const int bank = argc > 1 ? QByteArray(argv[1]).toInt() : 3;
    return AppMain::run(argc, argv, [bank] { new Watch(bank); });
}
