#include "speech/SpeechVoice.h"

#ifdef RIR5_HAVE_TEXTTOSPEECH
#include <QTextToSpeech>
#endif

namespace {

#ifdef RIR5_HAVE_TEXTTOSPEECH
const QString kOfflineVoice = QStringLiteral("flite");

// The platform's text-to-speech. Its engine speaks on a thread of its own and tells its state
// on this object's thread (the main thread, where the engine is made and used).
class PlatformVoice : public SpeechVoice
{
public:
    explicit PlatformVoice(QTextToSpeech *tts)
        : m_tts(tts)
    {
        m_tts->setParent(this);
        connect(m_tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) {
            switch (s) {
            case QTextToSpeech::Speaking:
                emit stateChanged(State::Speaking, QString());
                break;
            case QTextToSpeech::Error:
                emit stateChanged(State::Failed, m_tts->errorString());
                break;
            default:
                emit stateChanged(State::Quiet, QString());
                break;
            }
        });
    }

    void say(const QString &text) override { m_tts->say(text); }
    void stop() override { m_tts->stop(); }

private:
    QTextToSpeech *m_tts;
};
#endif

} // namespace

std::unique_ptr<SpeechVoice> SpeechVoice::platform()
{
#ifdef RIR5_HAVE_TEXTTOSPEECH
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty())
        return nullptr;
    const QString name = engines.contains(kOfflineVoice) ? kOfflineVoice : engines.first();
    auto *tts = new QTextToSpeech(name);
    if (tts->state() == QTextToSpeech::Error) {
        delete tts;
        return nullptr;
    }
    return std::make_unique<PlatformVoice>(tts);
#else
    return nullptr;
#endif
}
