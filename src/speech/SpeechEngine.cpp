#include "speech/SpeechEngine.h"

#ifdef RIR5_HAVE_TEXTTOSPEECH
#include <QTextToSpeech>
#endif

namespace {
#ifdef RIR5_HAVE_TEXTTOSPEECH
const QString kOfflineVoice = QStringLiteral("flite");
#endif
} // namespace

SpeechEngine::SpeechEngine(QObject *parent)
    : QObject(parent)
{
}

SpeechEngine::~SpeechEngine() = default;

bool SpeechEngine::makeEngine()
{
    if (m_tried)
        return m_tts != nullptr;
    m_tried = true;
#ifdef RIR5_HAVE_TEXTTOSPEECH
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty())
        return false;
    const QString name = engines.contains(kOfflineVoice) ? kOfflineVoice : engines.first();
    m_tts = new QTextToSpeech(name, this);
    if (m_tts->state() == QTextToSpeech::Error) {
        delete m_tts;
        m_tts = nullptr;
        return false;
    }
    connect(m_tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) {
        if (s == QTextToSpeech::Ready)
            speakNext();
    });
    return true;
#else
    return false;
#endif
}

bool SpeechEngine::available()
{
    return makeEngine();
}

void SpeechEngine::say(const QString &text, bool interrupt)
{
    if (!makeEngine())
        return;
#ifdef RIR5_HAVE_TEXTTOSPEECH
    if (interrupt) {
        m_after.clear();
        m_tts->stop();
        m_tts->say(text);
        return;
    }
    m_after.append(text);
    if (m_tts->state() != QTextToSpeech::Speaking)
        speakNext();
#else
    Q_UNUSED(text);
    Q_UNUSED(interrupt);
#endif
}

void SpeechEngine::speakNext()
{
#ifdef RIR5_HAVE_TEXTTOSPEECH
    if (m_tts && !m_after.isEmpty())
        m_tts->say(m_after.takeFirst());
#endif
}
