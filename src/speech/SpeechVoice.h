#pragma once
// The voice the speech engine drives: one text at a time, told to begin (say) or to end early
// (stop), and telling when it speaks, when it is quiet again, when it failed on a text and when
// it cannot speak at all for now. The platform's voice is the offline voice ("flite") spoken into
// a sound output of its own (SoundOutput) when both are built in, else the platform's text-to-speech
// module; tests drive the engine with a stand-in.
//
// stop() may come at any time: a text being made or not yet sounding is dropped as one that
// sounds. Every state is told after the call that caused it has returned.
#include <QObject>
#include <QString>
#include <memory>

class SpeechVoice : public QObject
{
    Q_OBJECT
public:
    // Unheard: the text was not begun because the voice has no sound output now (none there,
    // the sound server gone or not answering); the same text may be asked for again later.
    enum class State { Quiet, Speaking, Failed, Unheard };

    using QObject::QObject;

    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;

    // The platform's voice, or null when this system has none built in. The offline voice does
    // all its sound work (opening, feeding and closing its output) on a thread of its own; its
    // destructor ends that thread, waiting a bounded time.
    static std::unique_ptr<SpeechVoice> platform();

signals:
    // `failure`: the voice's own words when it failed or cannot be heard, else empty.
    void stateChanged(SpeechVoice::State state, const QString &failure);
};
