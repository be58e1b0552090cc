#pragma once
// The one key text of every speech-view handler: the arrows, Return, the keypad's Enter and Tab
// as the control bytes the key tests read, any other key as the text it types.
#include <QString>

class QKeyEvent;

namespace SpeechKeys {

QString keyText(const QKeyEvent *event);

} // namespace SpeechKeys
