#pragma once
// Speech mode: the switch, the one road by which the editor speaks, the key tests of the
// keyboard-driven views and the two spoken texts of a parameter.
//
// TalkNow adds the text to the pending ones and arms the main window's 10 ms single-shot speech
// timer unless it is armed already, so every request made within 10 ms of the first of a moment
// (all those of one handled event) is spoken when it fires, in the order given: the first cutting
// off the speech in progress, each other after the one before (a stop's cause and the count after
// it, a status line's two lines). A request made for a control's value (`control` set) replaces
// that control's value still pending, and the speech service replaces its value still waiting, so
// quick value changes say only the latest. Nothing is spoken while speech mode is off, for an
// empty text (which never takes a pending text's place), or for a text equal to the utterance
// just before it (that comparison is never reset). Turning speech mode off drops what is pending
// and silences the speech service at once.
#include <QString>
#include <functional>

namespace Module_V_I_M {

inline constexpr int kSpeakDelayMs = 10;

// Key bytes the views test for (the last byte of a key text).
inline constexpr int kKeyEnter = 3;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyLeft = 28;
inline constexpr int kKeyRight = 29;
inline constexpr int kKeyUp = 30;
inline constexpr int kKeyDown = 31;

extern bool SpeechON;       // starts off at every launch
extern QString Speaktext;    // the latest text given to TalkNow while speech was on
extern QString Texttospeech; // the last text handed to the speech service

struct Hooks
{
    // Arms the main window's single-shot speech timer, whose action calls SpeakWaiting().
    // Default: a timer of this module with the same period.
    std::function<void()> armSpeakTimer;
    // The speech service: speaks text, cutting off the speech in progress (interrupt) or after
    // it; `control`: the control whose value the text is, else null. Default: silence.
    std::function<void(const QString &text, bool interrupt, const void *control)> speak;
    // Cuts off the speech in progress and drops what waits (speech mode turned off). Default:
    // nothing.
    std::function<void()> silence;
};
Hooks &hooks();
// Arms the module's own timer (the hook's default, until a main window exists).
void armOwnTimer();
// Puts the state and the hooks back to their start (tests).
void reset();

// `control`: the control whose value the text is (a list's selection or value), else null.
void TalkNow(const QString &text, const void *control = nullptr);
// Speaks the texts given to TalkNow since the last time, in order (the speech timer's action).
void SpeakWaiting();
void SpeakNow(const QString &text);
void TalkCont(const QString &text);
// Turns speech mode on or off (off: what is pending is dropped and the speech service silenced). The main window's menu
// handler, its only caller, then hides the switch's item in the bar in effect and sets its check
// mark.
void Speech_Enable();

bool is_TAB(const QString &key);
bool is_ENTER(const QString &key);
bool is_ARR_Left(const QString &key);
bool is_ARR_Right(const QString &key);
bool is_LETTER(const QString &key, const QString &letter);

// "label value" (a row of the parameter list) and "label Equal value" (spoken); empty for a
// number without a descriptor.
QString get_Param_LV(qint64 n);
QString get_Param_EQ(qint64 n);

} // namespace Module_V_I_M
