#include "speech/SpeechVoice.h"

#ifdef RIR5_HAVE_FLITE
#include "speech/SoundOutput.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <utility>

extern "C" {
#include <flite/flite.h>
cst_voice *register_cmu_us_kal16(const char *voxdir);
}
#elif defined(RIR5_HAVE_TEXTTOSPEECH)
#include <QTextToSpeech>
#endif

namespace {

#ifdef RIR5_HAVE_FLITE

// The offline voice (flite, its 16 kHz US English voice) makes each text's samples and one
// sound output of our own (SoundOutput) plays them, both on the voice's own thread: the sound
// server can be stopped, gone or slow, and the window must not wait for it. The output (its own
// connection to the server, run by this thread alone, never waiting) is opened at the first text
// and stays open between texts, fed on a short clock. A text's samples are written whole as it
// begins, and silence after them up to kLeadMs beyond the server's own buffer, so that neither a
// busy moment of this thread nor a server that buffers long leaves the sound dry inside a text;
// what the output holds is dropped (flushed) as a text begins and when one is cut off, so a text
// begins, and one cut off ends, at once however far ahead was written. When the output fails
// (the server gone, killed or restarted), or its server does not answer within kConnectMs, it is
// let go, and the next text opens a new one.
constexpr int kSampleRate = 16000;
constexpr qint64 kBytesPerSecond = kSampleRate * 2;
// Asked of the sound server for the output's buffer.
constexpr int kBufferMs = 200;
// Silence written ahead of what is heard, beyond the server's buffer (which it holds before it
// plays once it ran dry).
constexpr int kLeadMs = 250;
// The feeding clock.
constexpr int kTickMs = 10;
// How long a server may take to connect and open the output.
constexpr int kConnectMs = 1500;

constexpr qint64 bytesOfMs(qint64 ms)
{
    return ms * kBytesPerSecond / 1000 / 2 * 2;
}

// Lives on the voice's thread; every call and every timer runs there. `latest`: the number of
// the latest request the window made (a text or a stop); a text whose number is older was cut
// off or let go meanwhile and is dropped wherever it stands (waiting, being made, sounding).
class VoiceWorker : public QObject
{
    Q_OBJECT
public:
    explicit VoiceWorker(std::shared_ptr<std::atomic<quint64>> latest)
        : m_latest(std::move(latest))
        , m_clock(this)
    {
        m_clock.setTimerType(Qt::PreciseTimer);
        m_clock.setInterval(kTickMs);
        connect(&m_clock, &QTimer::timeout, this, &VoiceWorker::feed);
    }
    ~VoiceWorker() override
    {
        // The voice's end (the quit): the output and its connection closed here, on the thread
        // that ran them; nothing of the sound system's is left running.
        closeOutput();
    }

    void say(const QString &text, quint64 number)
    {
        if (!current(number))
            return;
        static cst_voice *voice = [] {
            flite_init();
            return register_cmu_us_kal16(nullptr);
        }();
        cst_wave *wave = voice ? flite_text_to_wave(text.toUtf8().constData(), voice) : nullptr;
        if (!wave || wave->num_samples <= 0 || wave->sample_rate != kSampleRate || wave->num_channels != 1) {
            if (wave)
                delete_wave(wave);
            emit told(number, int(SpeechVoice::State::Failed), voice ? QStringLiteral("the voice could not speak the text")
                                                                   : QStringLiteral("the offline voice is missing"));
            return;
        }
        QByteArray samples(reinterpret_cast<const char *>(wave->samples),
                           qsizetype(wave->num_samples) * qsizetype(sizeof(short)));
        delete_wave(wave);
        if (!current(number))
            return;
        QString why;
        if (!openOutput(&why)) {
            emit told(number, int(SpeechVoice::State::Unheard), why);
            return;
        }
        // Opening can take long (a server that answers slowly).
        if (!current(number))
            return;
        m_samples = std::move(samples);
        m_at = 0;
        m_number = number;
        m_beginAt = -1;
        m_endAt = -1;
        m_begun = false;
        m_fresh = true;
        feed();
    }

    // What the output holds is dropped at once; silence follows.
    void stop()
    {
        m_samples.clear();
        m_at = 0;
        m_number = 0;
        m_endAt = -1;
        m_fresh = false;
        if (m_out)
            m_out->flush();
    }

signals:
    void told(quint64 number, int state, const QString &failure);

private:
    bool current(quint64 number) const { return number == m_latest->load(); }

    // Opens the output, or keeps the one open (false, with `why`, when it cannot even begin).
    // Its connection is made on the feeding clock; the text waits meanwhile.
    bool openOutput(QString *why)
    {
        if (m_out)
            return true;
        m_out = std::make_unique<SoundOutput>(kSampleRate, int(bytesOfMs(kBufferMs)));
        if (m_out->poll() == SoundOutput::State::Failed) {
            *why = m_out->failure();
            closeOutput();
            return false;
        }
        m_opening.start();
        m_clock.start();
        return true;
    }

    void closeOutput()
    {
        m_clock.stop();
        m_out.reset();
    }

    // The output failed (its server gone, killed, restarted, or not answering): let go; the text
    // in hand is lost, said as `why`, and the next one opens a new output.
    void lost(const QString &why)
    {
        const quint64 number = m_number;
        const bool speaking = !m_samples.isEmpty() || m_endAt >= 0;
        stop();
        closeOutput();
        if (speaking && current(number))
            emit told(number, int(SpeechVoice::State::Unheard), why);
    }

    // Writes the text in hand whole (what the output held before it dropped first), then keeps
    // silence written ahead; tells when the text begins to be heard and when its end has been
    // heard.
    void feed()
    {
        if (!m_out)
            return;
        switch (m_out->poll()) {
        case SoundOutput::State::Failed:
            lost(m_out->wasReady() ? QStringLiteral("the sound output failed") : m_out->failure());
            return;
        case SoundOutput::State::Connecting:
            if (m_opening.elapsed() > kConnectMs)
                lost(QStringLiteral("the sound server did not answer"));
            return;
        case SoundOutput::State::Ready:
            break;
        }
        if (std::exchange(m_fresh, false) && m_out->written() > 0)
            m_out->flush();
        if (m_at < m_samples.size()) {
            if (m_at == 0)
                m_beginAt = m_out->written();
            m_at += m_out->write(m_samples.constData() + m_at, m_samples.size() - m_at);
            if (m_at == m_samples.size()) {
                m_endAt = m_beginAt + m_samples.size();
                m_samples.clear();
                m_at = 0;
            }
        }
        const qint64 heard = m_out->heard();
        if (m_samples.isEmpty()) {
            const qint64 ahead = m_out->written() - qMax<qint64>(heard, 0);
            const qint64 want = qMax(m_out->serverBuffer() + bytesOfMs(kLeadMs) - ahead, m_out->writable()) / 2 * 2;
            if (want > 0) {
                const QByteArray silence(want, '\0');
                m_out->write(silence.constData(), want);
            }
        }
        if (m_number == 0 || heard < 0)
            return;
        if (!m_begun && m_beginAt >= 0 && heard > m_beginAt) {
            m_begun = true;
            emit told(m_number, int(SpeechVoice::State::Speaking), QString());
        }
        if (m_begun && m_endAt >= 0 && heard >= m_endAt) {
            const quint64 number = std::exchange(m_number, 0);
            m_endAt = -1;
            emit told(number, int(SpeechVoice::State::Quiet), QString());
        }
    }

    std::shared_ptr<std::atomic<quint64>> m_latest;
    std::unique_ptr<SoundOutput> m_out;
    QElapsedTimer m_opening; // since the output was opened
    QTimer m_clock; // a child, so that it moves to the voice's thread with its worker
    // The text in hand: its number (0: none), its samples not yet written, where it begins and
    // ends in what was written since the output last dropped what it held, whether it is heard
    // already, and whether the output is still to drop what it holds before the text.
    quint64 m_number = 0;
    QByteArray m_samples;
    qint64 m_at = 0;
    qint64 m_beginAt = -1;
    qint64 m_endAt = -1;
    bool m_begun = false;
    bool m_fresh = false;
};

// The voice's thread: one for the process, started with a voice and ended when it is let go; a
// voice made again (tests) runs on the same thread object, started anew.
QThread &voiceThread()
{
    static QThread *thread = [] {
        auto *t = new QThread;
        t->setObjectName(QStringLiteral("speech voice"));
        return t;
    }();
    return *thread;
}

// The offline voice as the window sees it: every request is posted to the voice's thread, and
// what the voice tells comes back through the window's event loop. A stop is done here at once
// (the text's number is let go, so whatever the thread still holds of it is dropped).
class OfflineVoice : public SpeechVoice
{
public:
    // How long the quit waits for the voice's thread to close its output and end.
    static constexpr int kEndBoundMs = 1500;

    OfflineVoice()
        : m_latest(std::make_shared<std::atomic<quint64>>(0))
        , m_thread(&voiceThread())
        , m_worker(new VoiceWorker(m_latest))
    {
        // Still ending after the voice before (held by its sound server): waited for a bounded
        // time, else this voice takes a thread of its own.
        if (!m_thread->wait(kEndBoundMs)) {
            m_thread = new QThread;
            m_ownThread = true;
        }
        m_worker->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        connect(m_worker, &VoiceWorker::told, this,
                [this](quint64 number, int state, const QString &failure) {
                    if (number == m_asked)
                        emit stateChanged(State(state), failure);
                },
                Qt::QueuedConnection);
        m_thread->start();
    }

    ~OfflineVoice() override
    {
        m_latest->store(++m_asked);
        m_worker->disconnect(this);
        m_thread->quit();
        // Held in the sound server: left to end (and close its output) by itself.
        if (!m_thread->wait(kEndBoundMs))
            qWarning("Speech: the voice's thread did not end in %d ms", kEndBoundMs);
        else if (m_ownThread)
            delete m_thread;
    }

    void say(const QString &text) override
    {
        const quint64 number = ++m_asked;
        m_latest->store(number);
        QMetaObject::invokeMethod(m_worker, [w = m_worker, text, number] { w->say(text, number); },
                                  Qt::QueuedConnection);
    }

    void stop() override
    {
        const quint64 number = ++m_asked;
        m_latest->store(number);
        QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->stop(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            this, [this, number] {
                if (number == m_asked)
                    emit stateChanged(State::Quiet, QString());
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<std::atomic<quint64>> m_latest;
    quint64 m_asked = 0;
    QThread *m_thread;
    bool m_ownThread = false;
    VoiceWorker *m_worker;
};

#elif defined(RIR5_HAVE_TEXTTOSPEECH)

const QString kOfflineVoice = QStringLiteral("flite");

// The platform's text-to-speech (where the offline voice is not built in). Its engine speaks on
// a thread of its own and tells its state on this object's thread. Told to stop before it has
// begun, it could still begin afterwards: it is stopped once it speaks.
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

    void say(const QString &text) override
    {
        m_stopWanted = false;
        m_speaking = false;
        m_tts->say(text);
    }
    void stop() override
    {
        if (m_speaking)
            m_tts->stop();
        else
            m_stopWanted = true;
    }

private:
    explicit PlatformVoice(QTextToSpeech *tts)
        : m_tts(tts)
    {
        m_tts->setParent(this);
        connect(m_tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) {
            switch (s) {
            case QTextToSpeech::Speaking:
                m_speaking = true;
                emit stateChanged(State::Speaking, QString());
                if (std::exchange(m_stopWanted, false))
                    m_tts->stop();
                break;
            case QTextToSpeech::Error:
                m_speaking = false;
                emit stateChanged(State::Failed, m_tts->errorString());
                break;
            default:
                m_speaking = false;
                emit stateChanged(State::Quiet, QString());
                break;
            }
        });
    }

    QTextToSpeech *m_tts;
    bool m_speaking = false;
    bool m_stopWanted = false;
};

#endif

} // namespace

std::unique_ptr<SpeechVoice> SpeechVoice::platform()
{
#ifdef RIR5_HAVE_FLITE
    return std::make_unique<OfflineVoice>();
#elif defined(RIR5_HAVE_TEXTTOSPEECH)
    return PlatformVoice::make();
#else
    return nullptr;
#endif
}

#ifdef RIR5_HAVE_FLITE
#include "SpeechVoice.moc"
#endif
