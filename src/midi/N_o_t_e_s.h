#pragma once
// The online state: whether the instrument has answered since the last online check.
#include <QString>

#include <functional>

class QObject;

namespace N_o_t_e_s {

// False at load; cleared by each check, set by the SysEx dispatcher when the instrument answers
// (its identity reply, an edit-buffer dump or a global dump: answered()).
extern bool ON_LINE;

// Starts an online check: clears ON_LINE and arms the top frame's 500 ms indicator check, which
// repaints the indicator once the answer has had its time (so that a check answered in time
// never shows OFF-LINE meanwhile).
void OnLine_test();

// The instrument answered: ON_LINE, shown by the indicator at once.
void answered();

// Whether the instrument is taken to answer, which every write into its memory needs: ON_LINE,
// or a check under way for less than AnswerWaitMs that began while ON_LINE was set (the answer,
// up to a whole edit-buffer dump, can take that long over a 31,250 baud cable).
bool answering();
constexpr int AnswerWaitMs = 2000;

// The MIDI connection went away (the service stopped, the instrument's port vanished): off
// line at once, with no check under way that could still count an earlier answer, and shown by
// the indicator at once. `why`: the transport's notice of it (MidiTransport::connectionLost).
void connectionLost(const QString &why = QString());

// What cut the connection, as the transport's notice names it before ": the RIR-5 is OFF-LINE…"
// ("the JACK server has stopped", "the MIDI port RIR5:SOUND has gone"), while the transport in
// use is still without it; empty otherwise.
QString lossCause();

// Why the editor is off line when a connection loss is what put it there: the loss's cause while
// it stands (lossCause), else the cause of the last loss until the instrument answers again (the
// port came back meanwhile, the instrument not asked yet: "the MIDI port RIR5:SOUND has gone");
// empty otherwise.
QString offLineCause();

// Runs `then` once the words of the loss that stands now are said (a cut over JACK is said a
// moment after it was taken, as what it turned out to be: "has gone" when its port went
// meanwhile), so that what a stop says (offLineCause) is what the loss turned out to be; at once,
// from within the call, when no loss waits for its words. Dropped when `context` goes first.
void whenLossSaid(QObject *context, std::function<void()> then);

// What kept the last message the transport in use refused from going out, named the same way:
// the loss's cause while the connection stays cut, else the transport's own
// (MidiTransport::sendFailureCause: "the JACK server did not take it (paused or overloaded)");
// empty when neither says more than that the output did not send it.
QString sendFailureCause();

// Back to the state at load: off line, no check under way (tests).
void reset();

} // namespace N_o_t_e_s
