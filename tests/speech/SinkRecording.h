#pragma once
// What the test's null sink plays, recorded from its monitor by the sound server's own recorder
// (parec, 16 kHz mono), so that a test judges the voice from the sound itself: where sound was
// heard and where it was silent (the null sink plays exact silence between texts). Each piece
// read is dated by the test's clock as it arrives, its samples counted back from there; the
// samples are kept too, so that how long a text sounded is counted on the sink's own clock
// (its samples), whatever the recorder's delivery lags. Read on the main thread's event loop;
// stopped by the destructor.
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <cstring>

class SinkRecording
{
public:
    // A stretch of sound: from its first to its last loud sample, in the test clock's ms.
    struct Span
    {
        qint64 begin;
        qint64 end;
        qint64 length() const { return end - begin; }
    };

    explicit SinkRecording(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }
    ~SinkRecording() { stop(); }

    // Starts recording the null sink's monitor on the server PULSE_SERVER names now; false with
    // `why` when it did not start. `latencyMs`: the recorder's latency, which the sink then keeps
    // too (each piece is dated within it); a long one leaves the sink the latency its playing
    // streams ask for, as on a desktop where nothing records.
    bool start(const QString &sinkName, QString *why, int latencyMs = 10)
    {
        stop();
        // The samples kept are this recording's alone (a mark counts from its start).
        m_pending.clear();
        m_samples.clear();
        const QString program = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (program.isEmpty()) {
            *why = QStringLiteral("no parec program (pulseaudio-utils)");
            return false;
        }
        m_process = new QProcess;
        QObject::connect(m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
        m_process->start(program, {QStringLiteral("--raw"), QStringLiteral("--device=%1.monitor").arg(sinkName),
                                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=16000"),
                                   QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=%1").arg(latencyMs)});
        if (!m_process->waitForStarted(5000)) {
            *why = QStringLiteral("parec did not start: %1").arg(m_process->errorString());
            stop();
            return false;
        }
        return true;
    }

    void stop()
    {
        if (!m_process)
            return;
        m_process->disconnect();
        m_process->kill();
        m_process->waitForFinished(3000);
        delete m_process;
        m_process = nullptr;
    }

    // The stretches of sound heard from `from` on (test clock ms); two stretches closer than
    // `gapMs` are one.
    QList<Span> spans(qint64 from = 0, int gapMs = 300) const
    {
        QList<Span> out;
        for (const Block &b : m_blocks) {
            if (!b.loud || b.at < from)
                continue;
            if (!out.isEmpty() && b.at - out.back().end <= gapMs)
                out.back().end = b.at;
            else
                out.append({b.at, b.at});
        }
        return out;
    }
    // When sound was first heard at `from` or later; -1: none.
    qint64 firstSound(qint64 from) const
    {
        const QList<Span> s = spans(from);
        return s.isEmpty() ? -1 : s.front().begin;
    }
    // How long sound was heard between `from` and `to`, in ms.
    qint64 soundMs(qint64 from, qint64 to) const
    {
        qint64 ms = 0;
        for (const Block &b : m_blocks) {
            if (b.loud && b.at >= from && b.at < to)
                ms += kBlockMs;
        }
        return ms;
    }
    // A text's sound in samples (16 kHz): from its first to its last loud sample, and the longest
    // silence between them (in 5 ms blocks with no loud sample). first < 0: no sound.
    struct Sound
    {
        qint64 first = -1;
        qint64 last = -1;
        qint64 longestSilenceMs = 0;
        qint64 ms() const { return first < 0 ? 0 : (last - first) * 1000 / kRate; }
    };
    // The sound of `count` samples (a recording, or the voice's own rendition of a text).
    static Sound soundOf(const qint16 *samples, qint64 count)
    {
        Sound s;
        for (qint64 i = 0; i < count; ++i) {
            if (std::abs(int(samples[i])) > kLoud) {
                if (s.first < 0)
                    s.first = i;
                s.last = i;
            }
        }
        if (s.first < 0)
            return s;
        constexpr qint64 block = kRate * 5 / 1000;
        qint64 quiet = 0;
        for (qint64 b = s.first; b <= s.last; b += block) {
            bool loud = false;
            for (qint64 i = b; i < qMin(b + block, s.last + 1) && !loud; ++i)
                loud = std::abs(int(samples[i])) > kLoud;
            quiet = loud ? 0 : quiet + 5;
            s.longestSilenceMs = qMax(s.longestSilenceMs, quiet);
        }
        return s;
    }
    // How many samples were recorded so far: a mark to judge what is recorded after it.
    qint64 samplesRecorded() const { return m_samples.size() / 2; }
    // The sound recorded since the mark.
    Sound soundSince(qint64 mark) const
    {
        const auto *samples = reinterpret_cast<const qint16 *>(m_samples.constData());
        return mark < samplesRecorded() ? soundOf(samples + mark, samplesRecorded() - mark) : Sound{};
    }
    // Whether the last `ms` recorded are silent (whatever sounded before has been recorded).
    bool silentFor(int ms) const
    {
        const qint64 n = qint64(ms) * kRate / 1000;
        if (samplesRecorded() < n)
            return false;
        const auto *samples = reinterpret_cast<const qint16 *>(m_samples.constData());
        return soundOf(samples + samplesRecorded() - n, n).first < 0;
    }

    std::string describe(qint64 from = 0) const
    {
        std::string s = "sound heard:";
        for (const Span &sp : spans(from))
            s += " " + std::to_string(sp.begin) + "-" + std::to_string(sp.end);
        return s;
    }

private:
    static constexpr int kRate = 16000;
    static constexpr int kBlockMs = 10;
    static constexpr int kBlockSamples = kRate * kBlockMs / 1000;
    // Louder than this in a block is sound (the voice reaches thousands; silence is 0).
    static constexpr int kLoud = 200;

    struct Block
    {
        qint64 at;
        bool loud;
    };

    void read()
    {
        const qint64 now = m_clock.elapsed();
        m_pending += m_process->readAllStandardOutput();
        const qsizetype blocks = m_pending.size() / (2 * kBlockSamples);
        for (qsizetype i = 0; i < blocks; ++i) {
            const char *p = m_pending.constData() + i * 2 * kBlockSamples;
            bool loud = false;
            for (int k = 0; k < kBlockSamples && !loud; ++k) {
                qint16 v;
                std::memcpy(&v, p + 2 * k, 2);
                loud = std::abs(int(v)) > kLoud;
            }
            m_blocks.append({now - (blocks - 1 - i) * kBlockMs, loud});
        }
        m_samples.append(m_pending.constData(), blocks * 2 * kBlockSamples);
        m_pending.remove(0, blocks * 2 * kBlockSamples);
    }

    const QElapsedTimer &m_clock;
    QProcess *m_process = nullptr;
    QByteArray m_pending;
    QList<Block> m_blocks;
    QByteArray m_samples;
};
