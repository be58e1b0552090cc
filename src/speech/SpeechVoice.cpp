#include "speech/SpeechVoice.h"

#ifdef RIR5_HAVE_FLITE
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include <cstring>
#include <functional>
#include <limits>

extern "C" {
#include <flite/flite.h>
cst_voice *register_cmu_us_kal16(const char *voxdir);
}
#elif defined(RIR5_HAVE_TEXTTOSPEECH)
#include <QTextToSpeech>
#endif

namespace {

#ifdef RIR5_HAVE_FLITE

// The offline voice (flite, its 16 kHz US English voice) speaks each text into samples here, on
// the main thread (a few milliseconds a text), and one sound output plays them. The output
// is opened at the first text and reads on without end until the voice is let go: a text's
// samples, then silence. It is never stopped, started or torn down between texts: the sound
// output of this Qt version dies (in its own thread or in the sound server's) when its streams
// are torn down and made anew in quick succession, which is what the platform's text-to-speech
// module does at every stop and at every text it fails on.
constexpr int kSampleRate = 16000;
// About what the output holds ahead (its default buffer): a text read to its end is heard to
// its end about this much later.
constexpr int kAheadMs = 150;

class SpeechFeed : public QIODevice
{
public:
    // Called (from the output's reading, on the main thread) when a text's first sample and its
    // last sample have been read.
    std::function<void()> begun;
    std::function<void()> allRead;

    void play(QByteArray samples)
    {
        m_samples = std::move(samples);
        m_at = 0;
    }
    void drop()
    {
        m_samples.clear();
        m_at = 0;
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return std::numeric_limits<int>::max(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 left = m_samples.size() - m_at;
        const qint64 n = qMax<qint64>(0, qMin(max, left));
        if (n > 0) {
            const bool first = m_at == 0;
            std::memcpy(data, m_samples.constData() + m_at, size_t(n));
            m_at += n;
            if (first && begun)
                begun();
            if (m_at == m_samples.size()) {
                m_samples.clear();
                m_at = 0;
                if (allRead)
                    allRead();
            }
        }
        std::memset(data + n, 0, size_t(max - n));
        return max;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_samples;
    qint64 m_at = 0;
};

class OfflineVoice : public SpeechVoice
{
public:
    static std::unique_ptr<SpeechVoice> make()
    {
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        if (output.isNull())
            return nullptr;
        static cst_voice *voice = [] {
            flite_init();
            return register_cmu_us_kal16(nullptr);
        }();
        if (!voice)
            return nullptr;
        return std::unique_ptr<SpeechVoice>(new OfflineVoice(output, voice));
    }

    ~OfflineVoice() override
    {
        m_quiet.stop();
        // Stopped before it is deleted: deleted while it reads, the output dies in the sound
        // server's thread.
        m_sink->stop();
        delete m_sink;
    }

    void say(const QString &text) override
    {
        cst_wave *wave = flite_text_to_wave(text.toUtf8().constData(), m_voice);
        if (!wave || wave->num_samples <= 0 || wave->sample_rate != kSampleRate || wave->num_channels != 1) {
            if (wave)
                delete_wave(wave);
            tell(State::Failed, QStringLiteral("the voice could not speak the text"));
            return;
        }
        QByteArray samples(reinterpret_cast<const char *>(wave->samples),
                           qsizetype(wave->num_samples) * qsizetype(sizeof(short)));
        delete_wave(wave);
        if (m_sink->state() == QAudio::StoppedState) {
            m_sink->start(&m_feed);
            if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
                tell(State::Failed, failureWords(m_sink->error()));
                return;
            }
        }
        m_quiet.stop();
        m_feed.play(std::move(samples));
    }

    void stop() override
    {
        m_feed.drop();
        m_quiet.stop();
        tell(State::Quiet, QString());
    }

private:
    OfflineVoice(const QAudioDevice &output, cst_voice *voice)
        : m_voice(voice)
    {
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Int16);
        format.setSampleRate(kSampleRate);
        format.setChannelCount(1);
        m_sink = new QAudioSink(output, format);
        // Unbuffered: the output reads only what it is about to play, so a text begins (and
        // a cut-off one ends) within about kAheadMs.
        m_feed.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        m_feed.begun = [this] { tell(State::Speaking, QString()); };
        // The last samples read are heard once what the output holds ahead has played.
        m_feed.allRead = [this] { m_quiet.start(); };
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(kAheadMs + 50);
        connect(&m_quiet, &QTimer::timeout, this, [this] { emit stateChanged(State::Quiet, QString()); });
        connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            const QAudio::Error error = m_sink->error();
            if (state == QAudio::StoppedState && error != QAudio::NoError) {
                m_feed.drop();
                m_quiet.stop();
                tell(State::Failed, failureWords(error));
            }
        });
    }

    static QString failureWords(QAudio::Error error)
    {
        return error == QAudio::OpenError ? QStringLiteral("the sound output could not be opened")
                                          : QStringLiteral("the sound output failed");
    }

    // Told after the call in progress has returned, so that the engine never hears of a state
    // from within its own call.
    void tell(State state, const QString &failure)
    {
        QMetaObject::invokeMethod(
            this, [this, state, failure] { emit stateChanged(state, failure); }, Qt::QueuedConnection);
    }

    cst_voice *m_voice;
    SpeechFeed m_feed;
    QAudioSink *m_sink = nullptr;
    QTimer m_quiet;
};

#elif defined(RIR5_HAVE_TEXTTOSPEECH)

const QString kOfflineVoice = QStringLiteral("flite");

// The platform's text-to-speech (where the offline voice is not built in). Its engine speaks on
// a thread of its own and tells its state on this object's thread.
class PlatformVoice : public SpeechVoice
{
public:
    static std::unique_ptr<SpeechVoice> make()
    {
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty())
            return nullptr;
        const QString name = engines.contains(kOfflineVoice) ? kOfflineVoice : engines.first();
        auto *tts = new QTextToSpeech(name);
        if (tts->state() == QTextToSpeech::Error) {
            delete tts;
            return nullptr;
        }
        return std::unique_ptr<SpeechVoice>(new PlatformVoice(tts));
    }

    void say(const QString &text) override { m_tts->say(text); }
    void stop() override { m_tts->stop(); }

private:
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

    QTextToSpeech *m_tts;
};

#endif

} // namespace

std::unique_ptr<SpeechVoice> SpeechVoice::platform()
{
#ifdef RIR5_HAVE_FLITE
    return OfflineVoice::make();
#elif defined(RIR5_HAVE_TEXTTOSPEECH)
    return PlatformVoice::make();
#else
    return nullptr;
#endif
}
