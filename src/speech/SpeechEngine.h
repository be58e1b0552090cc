#pragma once
// The platform's text-to-speech, with the offline voice when it is installed: speak a text
// cutting off the speech in progress, or after it (a queue of our own, since the engine has no
// queue). No voice, rate or volume is set. Without an engine every text is dropped silently.
#include <QObject>
#include <QStringList>

class QTextToSpeech;

class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    explicit SpeechEngine(QObject *parent = nullptr);
    ~SpeechEngine() override;

    // The engine is made on the first text, so a run that never speaks never loads it.
    void say(const QString &text, bool interrupt);
    bool available();

private:
    void speakNext();
    bool makeEngine();

    QTextToSpeech *m_tts = nullptr;
    bool m_tried = false;
    QStringList m_after; // texts waiting for the speech in progress to end
};
