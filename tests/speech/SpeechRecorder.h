#pragma once
// Stands in for the speech engine in tests: records each text handed to the speech service, and
// each time it is silenced.
#include "speech/Module_V_I_M.h"

#include <QStringList>

namespace SpeechRecorder {

struct Said
{
    QString text;
    bool interrupt;
    const void *control = nullptr;
};

inline QList<Said> &said()
{
    static QList<Said> s;
    return s;
}

// How often the speech service was silenced (speech mode turned off).
inline int &silenced()
{
    static int n = 0;
    return n;
}

inline QStringList texts()
{
    QStringList t;
    for (const Said &s : said())
        t << s.text;
    return t;
}

// Resets the speech module, records what it speaks and sets speech mode as asked.
inline void install(bool speechOn)
{
    Module_V_I_M::reset();
    said().clear();
    Module_V_I_M::hooks().speak = [](const QString &text, bool interrupt, const void *control) {
        said().append({text, interrupt, control});
    };
    silenced() = 0;
    Module_V_I_M::hooks().silence = [] { ++silenced(); };
    Module_V_I_M::SpeechON = speechOn;
}

} // namespace SpeechRecorder
