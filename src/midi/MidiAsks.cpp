#include "midi/MidiAsks.h"

#include "core/Declaration_Module.h"
#include "core/PacedTimer.h"
#include "core/Services.h"
#include "core/ZUV_Zip.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiTransport.h"
#include "midi/N_o_t_e_s.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <list>

namespace MidiAsks {

namespace {

// A request and the dump that answers it. Both begin with the instrument's header (F0 and two
// bytes), then the message's type.
struct Kind {
    unsigned char request; // the request's type byte
    unsigned char answer;  // the type byte of the dump that answers it
    int answerSize;        // the answer's whole size; 0: any
    const char *what;      // what the RIR-5 did not send, in the words said
    const char *shown;     // what that leaves on screen
    bool waitsForInstrument;
};
constexpr int kTypeAt = 3;
constexpr int kRequestSize = 5; // F0, two header bytes, the type, F7
const Kind kKinds[] = {
    // request answer size                  what                    shown
    {0x06, 0x03, ZUV_Zip::kEditDumpSize, "the program it plays", "The program on screen is not the RIR-5's.", true},
    {0x0E, 0x0F, 0, "its global settings", "The global settings shown are not the RIR-5's.", false},
};

unsigned char at(const QByteArray &m, int i)
{
    return static_cast<unsigned char>(m.at(i));
}

const Kind *kindOf(const QByteArray &request)
{
    if (request.size() != kRequestSize || at(request, 0) != 0xF0 || at(request, kRequestSize - 1) != 0xF7)
        return nullptr;
    for (const Kind &k : kKinds) {
        if (at(request, kTypeAt) == k.request)
            return &k;
    }
    return nullptr;
}

// One request watched until its answer comes.
struct Watch {
    const Kind *kind = nullptr;
    QByteArray request;
    int asks = 0;         // times handed over in this series
    bool out = false;     // the last ask handed over and not told yet
    qint64 due = 0;       // when its answer is late (once told)
    QString cause;        // why the last ask did not leave; empty when it left
    bool heard = false;   // the instrument answered when it was first asked, or since
    bool waiting = false; // gave up unheard: asked again once the instrument answers
    QByteArray onScreen;  // the edit program as it gave up: asked again only while it stays
};
std::list<Watch> g_watches;
bool g_repeating = false; // an ask of our own is being handed over

// The device inquiry.
struct Inquiry {
    qint64 at = -1;       // when it was last asked (handed over or not); -1: none since a change
    bool handed = false;  // that ask was handed over
    QString output;       // the output it was handed to
    int asks = 0;         // asks of the present check; 0: no check under way
};
Inquiry g_inquiry;

QPointer<QTimer> g_timer;
// While the output holds the inquiry handed over, it is looked at this often: its answer's time
// counts from when it leaves.
constexpr int kHeldLookMs = 50;

// Whether `message` is the dump `w` asks for, whole.
bool answers(const QByteArray &message, const Watch &w)
{
    return message.size() >= kRequestSize && at(message, 0) == 0xF0 && at(message, 1) == at(w.request, 1)
        && at(message, 2) == at(w.request, 2) && at(message, kTypeAt) == w.kind->answer
        && (w.kind->answerSize == 0 || message.size() == w.kind->answerSize);
}

Watch *find(const QByteArray &request)
{
    const auto w = std::find_if(g_watches.begin(), g_watches.end(), [&](const Watch &x) { return x.request == request; });
    return w == g_watches.end() ? nullptr : &*w;
}

bool sendsWaiting()
{
    const MidiTransport *t = MIDI_Module::transport();
    return t != nullptr && t->sendsWaiting();
}

QString outputName()
{
    const MidiTransport *t = MIDI_Module::transport();
    return t != nullptr ? t->outputName() : QString();
}

// The inquiry handed over and still held by the output (a paused server): not on its way yet, so
// its answer's time has not begun.
bool inquiryHeld()
{
    return g_inquiry.at >= 0 && g_inquiry.handed && sendsWaiting();
}

// The timer of look(), armed for the first decision due (a look sooner than due decides nothing).
void arm()
{
    qint64 next = std::numeric_limits<qint64>::max();
    if (inquiryHeld())
        next = PacedTimer::now() + kHeldLookMs;
    else if (g_inquiry.asks > 0 && g_inquiry.at >= 0)
        next = g_inquiry.at + InquiryAnswerMs;
    for (const Watch &w : g_watches) {
        if (!w.out && !w.waiting)
            next = std::min(next, w.due);
    }
    if (next == std::numeric_limits<qint64>::max()) {
        if (g_timer)
            g_timer->stop();
        return;
    }
    if (!g_timer) {
        QObject *owner = QCoreApplication::instance();
        if (owner == nullptr)
            return;
        g_timer = new QTimer(owner);
        g_timer->setSingleShot(true);
        QObject::connect(g_timer, &QTimer::timeout, g_timer, [] { look(); });
    }
    g_timer->start(int(std::clamp<qint64>(next - PacedTimer::now(), 0, DumpAnswerMs)));
}

// The inquiry handed over now (or refused): the check's next ask is timed from here.
bool sendInquiry()
{
    const bool handed = MIDI_Module::SendIdentityRequest();
    g_inquiry.at = PacedTimer::now();
    g_inquiry.handed = handed;
    g_inquiry.output = outputName();
    return handed;
}

// The request of `w` asked again, as it was first asked: an online check begins with it.
void askAgain(Watch &w)
{
    const QByteArray request = w.request;
    g_repeating = true;
    SysexHooks::onlineTest();
    Services::sendSysexTold(request, {});
    g_repeating = false;
    if (w.kind->answer == 0x03)
        ZUV_MIDI_Module::editBufferAskedAgain(); // its answer, too, must not undo a later knob step
}

void say(const Watch &w)
{
    const QString words = w.cause.isEmpty()
        ? QStringLiteral("The RIR-5 answers, but did not send %1 though asked %2 times. %3")
              .arg(QLatin1String(w.kind->what))
              .arg(w.asks)
              .arg(QLatin1String(w.kind->shown))
        : QStringLiteral("The RIR-5 was not asked for %1: %2. %3")
              .arg(QLatin1String(w.kind->what), w.cause, QLatin1String(w.kind->shown));
    if (Services::tellUser)
        Services::tellUser(words);
}

} // namespace

bool inquire(Inquire how)
{
    const qint64 now = PacedTimer::now();
    const bool held = inquiryHeld();
    if (held)
        g_inquiry.at = now;
    // One handed over to this output since the last change, whose answer may still come (the
    // output has not even let it go yet, or it left less than its answer's time ago): a second
    // would only leave beside it. One the output still holds leaves by whatever the output is
    // connected to now.
    const bool onItsWay = g_inquiry.at >= 0 && g_inquiry.handed && (held || g_inquiry.output == outputName())
        && now - g_inquiry.at < InquiryAnswerMs;
    if (onItsWay) {
        if (how == Inquire::Check)
            g_inquiry.asks = std::max(g_inquiry.asks, 1);
        arm();
        return true;
    }
    if (how == Inquire::Check)
        g_inquiry.asks = 1;
    else if (g_inquiry.asks > 0)
        ++g_inquiry.asks; // the repoll is the check's next ask
    const bool handed = sendInquiry();
    arm();
    return handed;
}

bool handedOver(const QByteArray &message)
{
    // The editor sending what a request asks for (the program on screen sent to the instrument's
    // edit buffer): the instrument holds the editor's own now, and an answer asked again for would
    // only bring it back.
    if (message.size() > kRequestSize) {
        g_watches.remove_if([&](const Watch &w) { return answers(message, w); });
        arm();
        if (message.size() == ZUV_Zip::kEditDumpSize && at(message, kTypeAt) == kKinds[0].answer)
            ZUV_MIDI_Module::editBufferSent(); // an answer still owed must not undo it either
    }
    const Kind *kind = kindOf(message);
    if (kind == nullptr)
        return false;
    // A request with a follow-up has its own time-out, which says what became of it.
    if (!g_repeating && ZUV_MIDI_Module::followUpsPending())
        return false;
    Watch *w = find(message);
    if (w == nullptr) {
        w = &g_watches.emplace_back();
        w->kind = kind;
        w->request = message;
    }
    if (!g_repeating) {
        // Asked anew (by the musician, a window): a series of its own. The online check it began
        // still counts an answer from before it (N_o_t_e_s::answering).
        w->asks = 0;
        w->heard = N_o_t_e_s::answering();
        w->waiting = false;
    }
    ++w->asks;
    w->out = true;
    w->cause.clear();
    return true;
}

void told(const QByteArray &message, bool left, const QString &cause)
{
    Watch *w = find(message);
    if (w == nullptr || !w->out)
        return;
    w->out = false;
    w->due = PacedTimer::now() + DumpAnswerMs;
    w->cause = left ? QString() : (cause.isEmpty() ? QStringLiteral("the MIDI output did not send the request") : cause);
    arm();
}

void received(const QByteArray &message)
{
    if (message.size() < kRequestSize)
        return;
    g_watches.remove_if([&](const Watch &w) { return answers(message, w); });
    arm();
}

void instrumentAnswered()
{
    // Answered: the next check asks anew.
    g_inquiry.asks = 0;
    g_inquiry.at = -1;
    g_inquiry.handed = false;
    for (Watch &w : g_watches) {
        w.heard = true;
        // Asked again from the event loop (this runs as an answer is handled), with a series of
        // its own, unless something else came on screen meanwhile.
        if (w.waiting && w.onScreen == Declaration_Module::EVL_EDIT.Data()) {
            w.waiting = false;
            w.asks = 0;
            w.due = PacedTimer::now();
        }
    }
    g_watches.remove_if([](const Watch &w) { return w.waiting && w.onScreen != Declaration_Module::EVL_EDIT.Data(); });
    arm();
}

void connectionChanged()
{
    // One the output still holds leaves on the connection there is now: asking again beside it
    // would have two leave together.
    if (inquiryHeld())
        return;
    g_inquiry.at = -1;
    g_inquiry.handed = false;
}

void forget()
{
    g_watches.clear();
    // Nothing is waited for any more: an edit-buffer answer that still comes is the instrument's
    // own, and a request whose answer was lost must not take a later request's answer as its own.
    ZUV_MIDI_Module::forgetEditBufferRequests();
    g_inquiry = Inquiry{};
    if (g_timer)
        g_timer->stop();
}

void look()
{
    const qint64 now = PacedTimer::now();
    // One the output still holds (a paused server) is left to leave first: its answer's time
    // begins as it leaves.
    if (inquiryHeld())
        g_inquiry.at = now;
    // The check's inquiry unanswered in its time: asked again, InquiryAsks times in all.
    if (g_inquiry.asks > 0 && g_inquiry.at >= 0 && now - g_inquiry.at >= InquiryAnswerMs) {
        if (N_o_t_e_s::ON_LINE || g_inquiry.asks >= InquiryAsks) {
            g_inquiry.asks = 0;
        } else {
            ++g_inquiry.asks;
            sendInquiry();
        }
    }
    for (auto w = g_watches.begin(); w != g_watches.end();) {
        if (w->out || w->waiting || now < w->due) {
            ++w;
            continue;
        }
        // The OS update holds the port: looked at again later.
        if (MIDI_Module::portHeld()) {
            w->due = now + DumpAnswerMs;
            ++w;
            continue;
        }
        if (w->asks < MostAsks) {
            askAgain(*w);
            ++w;
            continue;
        }
        // Asked its most: said when the instrument is there (this answer alone missing); else it
        // waits for the instrument, unsaid (the editor shows it off line), when it may.
        if (w->heard) {
            say(*w);
        } else if (w->kind->waitsForInstrument) {
            w->waiting = true;
            w->onScreen = Declaration_Module::EVL_EDIT.Data();
            ++w;
            continue;
        }
        // An edit-buffer request given up: none of its asks is answered now, and an answer to a
        // later request must not be taken for theirs.
        if (w->kind->answer == 0x03)
            ZUV_MIDI_Module::forgetEditBufferRequests();
        w = g_watches.erase(w);
    }
    arm();
}

int watched()
{
    return int(std::count_if(g_watches.begin(), g_watches.end(), [](const Watch &w) { return !w.waiting; }));
}

} // namespace MidiAsks
