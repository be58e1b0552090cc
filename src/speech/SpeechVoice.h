#pragma once
// The voice the speech engine drives: one text at a time, told to begin (say) or to end early
// (stop), and telling when it speaks, when it is quiet again and when it failed. The platform's
// voice is the offline voice ("flite") spoken into a Qt Multimedia sound output when both are
// built in, else the platform's text-to-speech module; tests drive the engine with a stand-in.
// Every state is told after the call that caused it has returned.
#include <QObject>
#include <QString>
#include <memory>

class SpeechVoice : public QObject
{
    Q_OBJECT
public:
    enum class State { Quiet, Speaking, Failed };

    using QObject::QObject;

    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;

    // The platform's voice, or null when this system has none (no voice built in, no sound
    // output, or an engine that failed to start).
    static std::unique_ptr<SpeechVoice> platform();

signals:
    // `failure`: the voice's own words when it failed, else empty.
    void stateChanged(SpeechVoice::State state, const QString &failure);
};
