#include "speech/SpeechEngine.h"

#include <QtGlobal>
#include <utility>

namespace {

// The beginning bound plus about twice the time the voice takes for a character.
constexpr int kSpeakBaseMs = 4000;
constexpr int kSpeakPerCharMs = 150;

} // namespace

SpeechEngine::SpeechEngine(VoiceMaker makeVoice, QObject *parent)
    : QObject(parent)
    , m_makeVoice(std::move(makeVoice))
{
    m_rest.setSingleShot(true);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        m_phase = Phase::Quiet;
        next();
    });
    m_watch.setSingleShot(true);
    connect(&m_watch, &QTimer::timeout, this, &SpeechEngine::overdue);
}

SpeechEngine::~SpeechEngine()
{
    close();
}

QString SpeechEngine::lossText(int count)
{
    return count == 1 ? QStringLiteral("1 earlier message was not read")
                      : QStringLiteral("%1 earlier messages were not read").arg(count);
}

int SpeechEngine::speakBoundMs(const QString &text)
{
    return kSpeakBaseMs + kSpeakPerCharMs * int(qMin<qsizetype>(text.size(), 2000));
}

bool SpeechEngine::makeVoice()
{
    if (m_closed)
        return false;
    if (!m_tried) {
        m_tried = true;
        m_voice = m_makeVoice ? m_makeVoice() : nullptr;
        if (m_voice)
            connect(m_voice.get(), &SpeechVoice::stateChanged, this, &SpeechEngine::voiceState);
    }
    return m_voice != nullptr;
}

bool SpeechEngine::available()
{
    return makeVoice();
}

void SpeechEngine::say(const QString &text, bool interrupt, const void *control)
{
    if (!makeVoice())
        return;
    if (interrupt) {
        cut();
        // A moment's first text still waiting to begin (behind a text going quiet, or unheard) is
        // cut off as the text in hand is; its moment's other texts and the values wait on.
        m_texts.removeIf([](const Waiting &w) { return w.first; });
    }
    enqueue(text, interrupt, control);
    next();
}

void SpeechEngine::silence()
{
    m_values.clear();
    m_texts.clear();
    m_lost = 0;
    cut();
}

void SpeechEngine::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_values.clear();
    m_texts.clear();
    m_lost = 0;
    m_rest.stop();
    m_watch.stop();
    m_phase = Phase::Quiet;
    // Its engine stops what it says and ends its thread here.
    m_voice.reset();
}

void SpeechEngine::cut()
{
    switch (m_phase) {
    case Phase::Asked:
        // Being made, or written but not yet heard: dropped as one that sounds. Cut off before
        // a working voice would have begun it, it tells nothing of the voice: the texts unheard
        // in a row are counted again from the next.
        if (m_askedSince.elapsed() < kBeginChanceMs)
            m_unheardSince.invalidate();
        [[fallthrough]];
    case Phase::Speaking:
        m_phase = Phase::Stopping;
        m_watch.start(kStopBoundMs);
        m_voice->stop();
        break;
    default:
        break;
    }
}

void SpeechEngine::enqueue(const QString &text, bool first, const void *control)
{
    if (control) {
        for (Waiting &w : m_values) {
            if (w.control == control) {
                w.text = text;
                return;
            }
        }
        m_values.append({text, control, first});
    } else {
        m_texts.append({text, nullptr, first});
    }
    bound();
}

void SpeechEngine::bound()
{
    while (m_values.size() + m_texts.size() > kMaxWaiting) {
        if (!m_texts.isEmpty())
            m_texts.removeFirst();
        else
            m_values.removeFirst();
        ++m_lost;
    }
}

void SpeechEngine::next()
{
    if (m_phase != Phase::Quiet || !m_voice)
        return;
    if (!m_values.isEmpty()) {
        begin(m_values.takeFirst());
    } else if (m_lost > 0) {
        begin({lossText(std::exchange(m_lost, 0)), nullptr});
    } else if (!m_texts.isEmpty()) {
        begin(m_texts.takeFirst());
    } else {
        // Nothing asked for: the next text's wait counts from its own start.
        m_unheardSince.invalidate();
    }
}

void SpeechEngine::begin(const Waiting &w)
{
    m_current = w;
    // Texts cut off one after the other before they begin, each given its chance, never run into
    // the begin bound: a voice unheard that long is lost all the same.
    if (!m_unheardSince.isValid())
        m_unheardSince.start();
    else if (m_unheardSince.elapsed() > kBeginBoundMs)
        tellLoss(QStringLiteral("the sound output does not answer"));
    m_phase = Phase::Asked;
    m_askedSince.start();
    m_watch.start(kBeginBoundMs);
    m_voice->say(m_current.text);
}

void SpeechEngine::voiceState(SpeechVoice::State state, const QString &failure)
{
    switch (state) {
    case SpeechVoice::State::Speaking:
        if (m_phase != Phase::Asked)
            return;
        m_phase = Phase::Speaking;
        m_watch.start(speakBoundMs(m_current.text));
        // Heard again: a later loss of the voice is told anew.
        m_retryMs = 0;
        m_lossTold = false;
        m_unheardSince.invalidate();
        emit started(m_current.text);
        break;
    case SpeechVoice::State::Quiet:
        // A quiet before the text has begun is the tail of the one before (the voice tells its
        // quiet again as it gets ready for the next); one while resting, that of a failed text.
        if (m_phase == Phase::Speaking)
            finish(true, kQuietMs);
        else if (m_phase == Phase::Stopping)
            finish(false, 0);
        break;
    case SpeechVoice::State::Failed:
        if (failure != m_lastFailure) {
            m_lastFailure = failure;
            qWarning("Speech: the voice failed: %s", qPrintable(failure));
        }
        if (m_phase == Phase::Asked || m_phase == Phase::Speaking || m_phase == Phase::Stopping)
            finish(false, kQuietMs);
        break;
    case SpeechVoice::State::Unheard:
        unheard(failure);
        break;
    }
}

void SpeechEngine::unheard(const QString &failure)
{
    if (m_phase != Phase::Asked && m_phase != Phase::Speaking && m_phase != Phase::Stopping)
        return;
    tellLoss(failure);
    m_retryMs = qBound(kRetryFirstMs, 2 * m_retryMs, kRetryLastMs);
    if (m_phase == Phase::Asked) {
        // Not begun: it waits again where it stood (unless a newer value of its control has
        // come meanwhile), and the voice is asked again after a pause that grows to
        // kRetryLastMs while it stays unheard.
        const void *control = m_current.control;
        bool newer = false;
        if (control) {
            for (const Waiting &w : std::as_const(m_values))
                newer = newer || w.control == control;
        }
        if (!newer) {
            (control ? m_values : m_texts).prepend(m_current);
            bound();
        }
        m_watch.stop();
        m_phase = Phase::Resting;
        m_rest.start(m_retryMs);
        return;
    }
    // Lost while it sounded: its end is not heard.
    finish(false, m_retryMs);
}

void SpeechEngine::tellLoss(const QString &failure)
{
    if (failure != m_lastFailure) {
        m_lastFailure = failure;
        qWarning("Speech: the voice cannot be heard: %s", qPrintable(failure));
    }
    if (!std::exchange(m_lossTold, true))
        emit voiceLost(QStringLiteral("Speech cannot be heard: %1. It comes back by itself once the sound output "
                                      "works again.")
                           .arg(failure));
}

void SpeechEngine::finish(bool whole, int restMs)
{
    m_watch.stop();
    m_phase = Phase::Resting;
    m_rest.start(restMs);
    emit ended(m_current.text, whole);
}

void SpeechEngine::overdue()
{
    switch (m_phase) {
    case Phase::Speaking:
        // Speaking far longer than the text takes: a voice that hangs.
        cut();
        break;
    case Phase::Asked:
    case Phase::Stopping:
        // Never began, or never went quiet: passed over, so that what waits is still read.
        qWarning("Speech: the voice did not answer; going on with the next text");
        if (m_phase == Phase::Asked)
            tellLoss(QStringLiteral("the sound output does not answer"));
        finish(false, kQuietMs);
        break;
    default:
        break;
    }
}
