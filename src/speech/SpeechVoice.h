#pragma once
// The voice the speech engine drives: one text at a time, told to begin (say) or to end early
// (stop), and telling when it speaks, when it is quiet again and when it failed. The platform's
// voice is the text-to-speech engine with the offline voice ("flite") when that is installed;
// tests drive the engine with a stand-in.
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

    // The platform's voice, or null when this system has none (no text-to-speech module, no
    // engine, or an engine that failed to start).
    static std::unique_ptr<SpeechVoice> platform();

signals:
    // `failure`: the voice's own words when it failed, else empty.
    void stateChanged(SpeechVoice::State state, const QString &failure);
};
