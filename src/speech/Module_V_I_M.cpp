/*
 * Passes texts to a replaceable speak hook by two routes. TalkNow queues them and arms a timer
 * whose timeout runs SpeakWaiting, while SpeakNow and TalkCont call the hook directly. Both routes
 * share the SpeechON switch and record each utterance in Texttospeech, which is how repeats are
 * filtered across them. The remaining functions compare the last byte of key texts and build
 * strings from the parameter descriptors.
 */
#include "speech/Module_V_I_M.h"

#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"

#include <QList>
#include <QTimer>
#include <utility>

namespace Module_V_I_M {

bool SpeechON = false;
QString Speaktext;
QString Texttospeech;

namespace {

struct Pending
{
    QString text;
    // Used only as an identity to compare, never dereferenced here, so it may outlive the control.
    const void *control;
};

// The texts given to TalkNow that the speech timer has not spoken yet, in order.
QList<Pending> g_waiting;

QTimer &ownTimer()
{
    // Created on first use and never deleted, so no timer destructor runs during static
    // destruction, after the application object may be gone.
    static QTimer *t = [] {
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        timer->setInterval(kSpeakDelayMs);
        QObject::connect(timer, &QTimer::timeout, [] { SpeakWaiting(); });
        return timer;
    }();
    return *t;
}

Hooks defaults()
{
    Hooks d;
    d.armSpeakTimer = armOwnTimer;
    // Does nothing, but is not empty: calling an empty std::function throws, and the callers do
    // not test for one.
    d.speak = [](const QString &, bool, const void *) {};
    d.silence = [] {};
    return d;
}

// The key's last byte, or -1 for an empty text.
int lastByte(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return bytes.isEmpty() ? -1 : int(quint8(bytes.back()));
}

const QvLVirCont *descriptor(qint64 n)
{
    if (n < 0 || n >= qint64(Ror_2_Module::ParV.size()))
        return nullptr;
    return Ror_2_Module::ParV[size_t(n)].get();
}

QString joined(qint64 n, const QString &between)
{
    const QvLVirCont *d = descriptor(n);
    return d ? d->get_Label() + between + d->get_Caption() : QString();
}

} // namespace

void armOwnTimer()
{
    // Armed once a moment: started again at every text, a steady run of texts would never be
    // spoken until it ended.
    if (!ownTimer().isActive())
        ownTimer().start();
}

Hooks &hooks()
{
    static Hooks h = defaults();
    return h;
}

void reset()
{
    SpeechON = false;
    Speaktext.clear();
    Texttospeech.clear();
    g_waiting.clear();
    ownTimer().stop();
    // Assigns into the same static object, so references obtained from hooks() earlier stay valid.
    hooks() = defaults();
}

void TalkNow(const QString &text, const void *control)
{
    if (!SpeechON || text.isEmpty())
        return;
    Speaktext = text;
    bool replaced = false;
    if (control) {
        for (Pending &p : g_waiting) {
            if (p.control == control) {
                // The new text keeps the old one's place: with A for a control and then B waiting,
                // C for that control leaves C, B. Texts without a control are always appended.
                p.text = text;
                replaced = true;
                break;
            }
        }
    }
    if (!replaced)
        g_waiting.append({text, control});
    hooks().armSpeakTimer();
}

void SpeakWaiting()
{
    // Emptied before anything is spoken, so a text queued from within the speak hook waits for the
    // next firing and does not alter the list being walked.
    const QList<Pending> texts = std::exchange(g_waiting, {});
    bool first = true;
    for (const Pending &p : texts) {
        // The switch is tested for each text because the hook may turn it off midway.
        if (!SpeechON || p.text == Texttospeech)
            continue;
        Texttospeech = p.text;
        hooks().speak(p.text, first, p.control);
        // Cleared only after a text was really spoken. If A was the last utterance and A, B, B, C
        // are waiting, B interrupts, the second B is skipped and C follows on.
        first = false;
    }
}

void SpeakNow(const QString &text)
{
    if (text.isEmpty() || !SpeechON || text == Texttospeech)
        return;
    Texttospeech = text;
    // The queue is left as it is, so texts already pending are still spoken when the timer fires.
    hooks().speak(text, true, nullptr);
}

void TalkCont(const QString &text)
{
    if (!SpeechON || text.isEmpty() || text == Texttospeech)
        return;
    Texttospeech = text;
    // Differs from SpeakNow only in the interrupt flag: the text follows the speech in progress.
    hooks().speak(text, false, nullptr);
}

void Speech_Enable()
{
    SpeechON = !SpeechON;
    if (!SpeechON) {
        // Nothing given before the switch went off is spoken once it is on again.
        g_waiting.clear();
        hooks().silence();
    }
}

bool is_TAB(const QString &key)
{
    return lastByte(key) == kKeyTab;
}

bool is_ENTER(const QString &key)
{
    const int b = lastByte(key);
    return b == kKeyReturn || b == kKeyEnter;
}

bool is_ARR_Left(const QString &key)
{
    return lastByte(key) == kKeyLeft;
}

bool is_ARR_Right(const QString &key)
{
    return lastByte(key) == kKeyRight;
}

bool is_LETTER(const QString &key, const QString &letter)
{
    const int b = lastByte(key);
    // Without the test for -1 two empty texts would match. Case counts: "a" ends in 97, "A" in 65.
    return b >= 0 && b == lastByte(letter);
}

QString get_Param_LV(qint64 n)
{
    return joined(n, QStringLiteral(" "));
}

QString get_Param_EQ(qint64 n)
{
    return joined(n, QStringLiteral(" Equal "));
}

} // namespace Module_V_I_M
