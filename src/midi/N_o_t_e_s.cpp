#include "midi/N_o_t_e_s.h"

#include "core/PacedTimer.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/MidiTransport.h"

#include <QPointer>
#include <QTimer>

namespace N_o_t_e_s {

bool ON_LINE = false;

namespace {
bool g_answeredBefore = false;   // ON_LINE when the check under way began
qint64 g_checkBegan = 0;         // on the monotonic clock of the paced timers
QString g_lastLoss;              // the cause of the last loss, till the instrument answers again
constexpr int kLossWordsLookMs = 5; // whenLossSaid's look at words still to come
} // namespace

void OnLine_test()
{
    // Only a real answer carries over: checks that keep coming unanswered never stretch it.
    g_answeredBefore = ON_LINE;
    g_checkBegan = PacedTimer::now();
    ON_LINE = false;
    MidiHooks::armOnlineIndicator();
}

void answered()
{
    ON_LINE = true;
    g_lastLoss.clear();
    MidiHooks::showOnline();
}

bool answering()
{
    if (ON_LINE)
        return true;
    return g_answeredBefore && PacedTimer::now() - g_checkBegan < AnswerWaitMs;
}

void connectionLost(const QString &why)
{
    ON_LINE = false;
    g_answeredBefore = false;
    if (!why.isEmpty())
        g_lastLoss = MidiTransport::causeOfLoss(why);
    MidiHooks::showOnline();
}

QString lossCause()
{
    const MidiTransport *t = MIDI_Module::transport();
    if (t == nullptr || !t->isLost())
        return {};
    // Every notice of a loss names the cause, then what it means ("…: the RIR-5 is OFF-LINE").
    // The transport's own text, which stands from the moment of the loss (its notice is told
    // from the event loop, maybe after a send it refused).
    return MidiTransport::causeOfLoss(t->lostWhy());
}

QString offLineCause()
{
    const QString loss = lossCause();
    if (!loss.isEmpty() || ON_LINE)
        return loss;
    return g_lastLoss;
}

void whenLossSaid(QObject *context, std::function<void()> then)
{
    const QPointer<MidiTransport> t = MIDI_Module::transport();
    if (t == nullptr || !t->lossUnsaid()) {
        then();
        return;
    }
    // Looked at from the event loop until the words are said, or the loss ended unsaid (its ports
    // back within the moment): a wait of the cut's moment at most.
    auto *watch = new QTimer(context);
    watch->setInterval(kLossWordsLookMs);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, t, then = std::move(then)] {
        if (t != nullptr && t->lossUnsaid())
            return;
        watch->stop();
        watch->deleteLater();
        then();
    });
    watch->start();
}

QString sendFailureCause()
{
    const QString loss = lossCause();
    if (!loss.isEmpty())
        return loss;
    const MidiTransport *t = MIDI_Module::transport();
    return t ? t->sendFailureCause() : QString();
}

void reset()
{
    ON_LINE = false;
    g_answeredBefore = false;
    g_lastLoss.clear();
    g_checkBegan = 0;
}

} // namespace N_o_t_e_s
