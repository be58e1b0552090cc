#pragma once
// Speaks the editor's texts with a voice (SpeechVoice), one whole text at a time.
//
// A text begins only when the voice has finished the one before (spoken to its end, or failed)
// and a short quiet has passed (none after a text cut off); an interrupting text (the first of a
// new moment) cuts off the text in hand, whether it sounds already or is still being made, and an
// earlier moment's first text still waiting to begin (its moment's other texts wait on). Texts
// wait in two rows: a control's value (`control` set) replaces that control's value still
// waiting, and the values are spoken before the other texts, so the latest value is heard at
// once; every other text (status, a stop's cause and count, help) waits in the order given and
// none is replaced. At most kMaxWaiting texts wait: past that the oldest waiting text is let go,
// and the voice says how many were not read before it reads on. A voice that neither begins nor
// ends in its time is stopped and passed over. A voice that cannot be heard (no sound output, its
// server gone) keeps the text waiting and is asked again after a growing pause, so speech comes
// back by itself; that loss is told once (voiceLost). Without a voice every text is dropped
// silently.
//
// Lives on the main thread and only posts to the voice (whose sound work runs on a thread of its
// own); the voice is made on the first text and let go by close() (the application's quit),
// which ends the voice's thread and its sound output, waiting a bounded time.
#include "speech/SpeechVoice.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    using VoiceMaker = std::function<std::unique_ptr<SpeechVoice>()>;

    // Texts that wait at most (values and other texts together).
    static constexpr int kMaxWaiting = 16;
    // Quiet between a text read to its end (or failed) and the next, as between two sentences;
    // after a text cut off the next begins at once.
    static constexpr int kQuietMs = 100;
    // How long a voice may take to begin a text, and to go quiet once told to stop.
    static constexpr int kBeginBoundMs = 3000;
    // Longer than a working voice takes to begin a text: a text cut off sooner tells nothing of
    // whether the voice can be heard (keys held down cut every text before it sounds).
    static constexpr int kBeginChanceMs = 1000;
    static constexpr int kStopBoundMs = 2000;
    // The pause before a text the voice could not make heard is asked for again: the first, and
    // the longest it grows to while the voice stays unheard.
    static constexpr int kRetryFirstMs = 250;
    static constexpr int kRetryLastMs = 2000;

    explicit SpeechEngine(VoiceMaker makeVoice = &SpeechVoice::platform, QObject *parent = nullptr);
    ~SpeechEngine() override;

    // `interrupt`: the text being read is cut off. `control`: the control whose value the text
    // is (null for any other text).
    void say(const QString &text, bool interrupt, const void *control = nullptr);
    // Cuts off the text being read and lets every waiting text go (speech mode turned off).
    void silence();
    // Lets the voice go for good (the application's quit); later texts are dropped.
    void close();
    // Whether a voice is there (made now when it was not yet).
    bool available();

    // What is said when texts were let go: "3 earlier messages were not read".
    static QString lossText(int count);
    // How long a text may take from its beginning to its end before it is stopped.
    static int speakBoundMs(const QString &text);

signals:
    void started(const QString &text);
    // `whole`: spoken to its end (not cut off, not failed, not passed over).
    void ended(const QString &text, bool whole);
    // The voice cannot be heard (no sound output, or one that fails or does not answer): told
    // once, in plain words, and told again only after the voice was heard again.
    void voiceLost(const QString &words);

private:
    enum class Phase { Quiet, Asked, Speaking, Stopping, Resting };
    struct Waiting
    {
        QString text;
        const void *control;
        // The first text of its moment (it was to cut off what was read): a later moment's
        // first cuts it off in turn while it waits.
        bool first = false;
    };

    bool makeVoice();
    void cut();
    void enqueue(const QString &text, bool first, const void *control);
    // Keeps at most kMaxWaiting waiting, the oldest let go first (other texts before values).
    void bound();
    void next();
    void begin(const Waiting &w);
    void unheard(const QString &failure);
    void tellLoss(const QString &failure);
    void voiceState(SpeechVoice::State state, const QString &failure);
    void finish(bool whole, int restMs);
    void overdue();

    VoiceMaker m_makeVoice;
    std::unique_ptr<SpeechVoice> m_voice;
    bool m_tried = false;
    bool m_closed = false;
    Phase m_phase = Phase::Quiet;
    Waiting m_current{}; // the text in hand as it waited (its control, whether first)
    int m_retryMs = 0;
    bool m_lossTold = false;
    // Since the first text asked for and not yet heard, of texts in a row each given its chance
    // to begin (kBeginChanceMs); the text in hand since it was asked for.
    QElapsedTimer m_unheardSince;
    QElapsedTimer m_askedSince;
    QList<Waiting> m_values;
    QList<Waiting> m_texts;
    int m_lost = 0;
    QString m_lastFailure;
    QTimer m_rest;  // the quiet between two texts
    QTimer m_watch; // the bound of the phase in progress
};
