#pragma once
// The notice boxes open now (a plain message with one OK button), each saying one event. The same
// event told again while its box is open joins that box, never a second box over it (each box
// waits for its answer in an event loop of its own, in which the next telling would open the next
// box: a burst of one event stacked a box for each time): the box counts it ("(3 times)") and
// shows its latest words, and the telling waits for that box's answer as its opener does, so what
// follows it still comes after the answer.
//
// Two tellings are of the same event when their words are the same, or when both name it the same
// way before a colon and differ after it only, in the state or the cause it comes with now ("The
// program was not sent: …", "The MIDI port RIR5:SOUND has gone: …"). Words that belong to what a
// box says join it too (`addTo`: notes that reached nothing during the loss it tells).
//
// Both notice boxes of the editor keep their list here: Services::tellUser's (src/app, placed
// beside an open window) and ZZZZZ::Notice's (DialogQuestionBox::notify).
#include <QString>

class QMessageBox;

namespace OpenNotices {

// `box` says `text` from now until it is answered or destroyed; call it before it is shown.
void opened(QMessageBox *box, const QString &text);

// Tells `text` in the box open for its event, if there is one: the box counts it and shows its
// words, and the call returns once that box is answered. False, at once, when no box is open for it.
bool joined(const QString &text);

// `more` joins the words of the box that said `said` (the last opened of them): false when none
// is open.
bool addTo(const QString &said, const QString &more);

} // namespace OpenNotices
