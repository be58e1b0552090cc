// The note grid's mouse: hit tests on note bodies and right edges, tie and transpose drags, the
// create and delete pop-ups, and the audition of the dragged note. Every edit takes its undo
// snapshot before the change; tie flags are asked of the tie row through TieHasChanged.
#include "sequencer/ui/SqS_Surface_Control.h"

#include "core/Declaration_Module.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "params/CaptionModule.h"
#include "sequencer/SeqNote_Module.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/newUpdateModule.h"
#include "widgets/PopupMenu.h"

#include <QCursor>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr qint64 HighestEditableNote = 120;
constexpr qint64 LowestSoundedNote = 2;
constexpr int PopupTag = 100;
// MIDI status bytes; the channel is added to them, so channel 3 counted from 0 sends 0x93 for note
// on.
constexpr int NoteOn = 0x90;
constexpr int NoteOff = 0x80;
// Horizontal zone of a note's right edge within its last column, from the column's first
// inner pixel (the edge is its right 9 pixels and the first pixel of the next column).
constexpr double EdgeFrom = 19.8;
// The body zone reaches beyond the 10-pixel row: with the row's first inner pixel at T it takes y
// from T - 2 to T + 13, so a press slightly off the bar still finds the note.
constexpr qint64 BodyAbove = 3;
constexpr qint64 BodyBelow = 13;
constexpr qint64 EdgeBelow = 10;
constexpr int RightMargin = 20;

Seq_Class &surfaceEditSeq()
{
    return SeqNote_Module::Seq64;
}

void undo(const char *description)
{
    newUpdateModule::UNDO_PARAM.Add_mParams(0, QString::fromLatin1(description));
}

} // namespace

// Steps back while the tie flag is set: with ties on 5 and 6, step 6 leads to 4. A chain tied all
// the way through step 0 runs out at -1, which callers must treat as no note.
qint64 SqS_Surface_Control::rootOf(qint64 track, qint64 step) const
{
    qint64 r = step;
    while (r >= 0 && surfaceEditSeq().get_TIE(track, r) > 0)
        --r;
    return r;
}

bool SqS_Surface_Control::FindEdgeOfNote(qint64 track, qint64 x, qint64 y)
{
    // Cleared before any test, so a miss leaves -1, which tieChanges takes as nothing to drag.
    edge_Note = -1;
    edge_Step = -1;
    const qint64 s = getCol(x);
    // Only the last step of a chain has a right edge: if the next step is tied, the note goes on
    // there.
    if (s < Steps - 1 && (surfaceEditSeq().get_TIE(track, s + 1) > 0 || surfaceEditSeq().get_REST(track, s) > 0))
        return false;
    const qint64 r = rootOf(track, s);
    if (r < 0 || !surfaceEditSeq().is_Note(track, r))
        return false;
    const qint64 n = surfaceEditSeq().get_NOTE(track, r);
    const qint64 L = (r - pLeft) * ColumnWidth + 1;
    const qint64 T = (Rows - 1 - n - pTop) * RowHeight + 1;
    if (L < 0 || L >= width() - RightMargin || T < 0)
        return false;
    // Shifts the pointer back to the first step's column, so one zone serves notes of any length.
    // With pLeft 0, a note from step 4 and x 205 in step 6, L is 121 and xb is 145, inside 140.8
    // to 151.
    const double xb = double(x - ColumnWidth * (s - r));
    if (xb < L + EdgeFrom || xb > L + ColumnWidth || y < T || y > T + EdgeBelow)
        return false;
    edge_Note = n;
    edge_Step = r;
    return true;
}

qint64 SqS_Surface_Control::FindNoteOnTrack(qint64 track, qint64 x, qint64 y) const
{
    const qint64 s = getCol(x);
    const qint64 r = rootOf(track, s);
    if (r < 0 || !surfaceEditSeq().is_Note(track, r))
        return -1;
    const qint64 n = surfaceEditSeq().get_NOTE(track, r);
    const qint64 L = (r - pLeft) * ColumnWidth + 1;
    const qint64 T = (Rows - 1 - n - pTop) * RowHeight + 1;
    if (L < 0 || L >= width() - RightMargin || T < 0)
        return -1;
    const qint64 xb = x - ColumnWidth * (s - r);
    if (xb < L || xb > L + ColumnWidth || y <= T - BodyAbove || y > T + BodyBelow)
        return -1;
    return n;
}

bool SqS_Surface_Control::action_LocateNoteAndSwitchTrack(qint64 x, qint64 y)
{
    for (qint64 t = 0; t < Seq_Class::Tracks; ++t) {
        if (FindNoteOnTrack(t, x, y) < 0)
            continue;
        if (t != Sequen_Module::Cur_Track)
            Sequen_Module::SetCurTrack(t);
        return true;
    }
    return false;
}

bool SqS_Surface_Control::mouseDownEvent(const QPoint &pos, bool contextual)
{
    const qint64 x = pos.x();
    const qint64 y = pos.y();
    Drag_Type = DragNone;
    CurStep = getCol(x);
    CurRow = getRow(y);
    if (CurRow < 0 || CurRow > HighestEditableNote || CurStep < 0 || CurStep >= Steps)
        return false;
    // Edges are tried before bodies because the edge zone lies inside the body zone; the other way
    // round, no tie drag would start.
    for (qint64 t = 0; t < Seq_Class::Tracks; ++t) {
        if (!FindEdgeOfNote(t, x, y))
            continue;
        setCursor(Qt::SizeHorCursor);
        if (t != Sequen_Module::Cur_Track)
            Sequen_Module::SetCurTrack(t);
        tie_changed = false;
        b_NoteLength = surfaceEditSeq().get_NoteLength(t, edge_Step);
        // The flags as they stand now are the reference for the whole drag: when the pointer moves
        // back, steps it had overrun regain their own flag.
        for (qint64 s = 0; s < Steps; ++s)
            m_pressTies[std::size_t(s)] = surfaceEditSeq().get_TIE(t, s) > 0;
        Drag_Type = DragTie;
        return true;
    }
    if (action_LocateNoteAndSwitchTrack(x, y)) {
        if (contextual) {
            pop_NoteDelete(Sequen_Module::Cur_Track, CurStep, FindNoteOnTrack(Sequen_Module::Cur_Track, x, y));
            return false;
        }
        undo("Transpose Note");
        Drag_Type = DragTranspose;
        return true;
    }
    if (contextual)
        pop_NoteCreate(Sequen_Module::Cur_Track, CurStep, CurRow);
    return false;
}

void SqS_Surface_Control::mouseDragEvent(const QPoint &pos)
{
    if (Drag_Type == DragTranspose) {
        Drag_Surface(Sequen_Module::Cur_Track, pos.x(), pos.y());
    } else if (Drag_Type == DragTie) {
        // One undo entry covers the whole drag, taken before its first tie change.
        if (!tie_changed) {
            undo("Change Note Tie");
            tie_changed = true;
        }
        Set_Ties(Sequen_Module::Cur_Track, pos.x());
    }
}

void SqS_Surface_Control::mouseUpEvent(const QPoint &pos)
{
    // Comes before the drag type is checked, so that a transpose drag ends its sounding note as
    // well.
    Play_Note_OFF();
    if (Drag_Type != DragTie)
        return;
    // A release that changes ties without a drag before it is still one undo step.
    if (!tie_changed && !tieChanges(Sequen_Module::Cur_Track, pos.x()).empty()) {
        undo("Change Note Tie");
        tie_changed = true;
    }
    Set_Ties(Sequen_Module::Cur_Track, pos.x());
}

void SqS_Surface_Control::mouseMoveEvent(QMouseEvent *event)
{
    // With a button held the hover test must not run: FindEdgeOfNote would overwrite edge_Step,
    // which a running tie drag depends on.
    if (event->buttons() != Qt::NoButton) {
        DrawnControl::mouseMoveEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    for (qint64 t = 0; t < Seq_Class::Tracks; ++t)
        if (FindEdgeOfNote(t, p.x(), p.y())) {
            setCursor(Qt::SizeHorCursor);
            return;
        }
    emit TextOutput(QString());
    setCursor(Qt::ArrowCursor);
}

bool SqS_Surface_Control::mouseWheelEvent(const QPoint &, int, int deltaY)
{
    emit WheelScroll(deltaY < 0 ? -1 : (deltaY > 0 ? 1 : 0));
    return false;
}

void SqS_Surface_Control::Drag_Surface(qint64 track, qint64, qint64 y)
{
    const qint64 n = getRow(y);
    if (n < 0 || n > HighestEditableNote || CurStep < 0 || CurStep >= Steps)
        return;
    // The step is the one of the press, so moving sideways does not shift the note. Pitch is
    // written to the first step of a tied chain, from which the grid draws all its bars.
    const qint64 r = surfaceEditSeq().get_TIE(track, CurStep) > 0 ? surfaceEditSeq().find_TieRoot(track, CurStep) : CurStep;
    if (r < 0)
        return;
    Set_NoteValue(track, r, n, true, true);
    // The audition follows the note just written, at the note's own velocity.
    Play_Note_ON(surfaceEditSeq().get_NOTE(track, r), surfaceEditSeq().get_VEL(track, r));
}

void SqS_Surface_Control::Set_NoteValue(qint64 track, qint64 step, qint64 note, bool check, bool redraw)
{
    if (note < 0 || step < 0)
        return;
    // Keeps drag events within one row from writing, repainting and signalling again.
    if (check && surfaceEditSeq().get_NOTE(track, step) == note)
        return;
    surfaceEditSeq().set_NOTE(track, step, note);
    if (redraw)
        Draw_Step(step, true);
    emit ValueChanged(note, step);
}

std::vector<std::pair<qint64, qint64>> SqS_Surface_Control::tieChanges(qint64 track, qint64 x) const
{
    std::vector<std::pair<qint64, qint64>> changes;
    if (edge_Step < 0)
        return changes;
    const qint64 last = surfaceEditSeq().SequencerLen();
    // Capped at the sequence's last step, so a drag past the end ties nothing there.
    const qint64 p = std::min(getCol(x), last);
    // With edge_Step 4 and b_NoteLength 2 this is 6. Pointer at 5: 5 stays tied, 6 is released.
    // Pointer at 8: 5 to 8 are tied. Pointer before 4: 5 and 6 are released and step 4 remains.
    const qint64 pressEnd = edge_Step + b_NoteLength;
    for (qint64 s = 1; s < Steps && s <= last; ++s) {
        if (s <= edge_Step)
            continue;
        // Up to the pointer the note goes on; its own former steps beyond it end; every later
        // step keeps the flag it had at the press (a next note tied by the drag is let go).
        const bool want = s <= p ? true : (s <= pressEnd ? false : m_pressTies[std::size_t(s)]);
        // Only differences are listed, so an empty result means the pointer changes nothing;
        // mouseUpEvent relies on that before taking an undo snapshot.
        if ((surfaceEditSeq().get_TIE(track, s) > 0) != want)
            changes.emplace_back(s, want ? 1 : 0);
    }
    return changes;
}

void SqS_Surface_Control::Set_Ties(qint64 track, qint64 x)
{
    // The list is complete before the first signal, so slots that change the flags do not disturb
    // the loop.
    for (const auto &[step, state] : tieChanges(track, x))
        Make_Change_Tie(track, step, state);
}

// Asks for the change by signal and writes nothing itself. Step 0 is refused as it has no step
// before it to tie to, and a state other than 0 or 1 has no effect.
void SqS_Surface_Control::Make_Change_Tie(qint64 track, qint64 step, qint64 state)
{
    if (step == 0 || step > surfaceEditSeq().SequencerLen())
        return;
    const bool tied = surfaceEditSeq().get_TIE(track, step) > 0;
    if ((tied && state == 0) || (!tied && state == 1))
        emit TieHasChanged(track, step, state);
}

void SqS_Surface_Control::pop_NoteDelete(qint64 track, qint64 step, qint64 note)
{
    if (track == 0 && step == 0)
        return;
    const QString text = QStringLiteral("Delete note ") + CaptionModule::KeyListCol(note) + QStringLiteral(" on Step ")
                         + QString::number(step + 1);
    if (PopupMenu::show({{text, PopupTag, false}}, QCursor::pos()) == PopupTag)
        Note_Delete(track, step);
}

void SqS_Surface_Control::pop_NoteCreate(qint64 track, qint64 step, qint64 note)
{
    if (step > surfaceEditSeq().SequencerLen())
        return;
    const QString text = QStringLiteral("Create note ") + CaptionModule::KeyListCol(note) + QStringLiteral(" on Step ")
                         + QString::number(step + 1);
    if (PopupMenu::show({{text, PopupTag, false}}, QCursor::pos()) == PopupTag)
        Note_Create(track, step, note);
}

bool SqS_Surface_Control::WarningMenu(const QString &text)
{
    return PopupMenu::show({{text, 0, false}}, QCursor::pos()) == 0;
}

void SqS_Surface_Control::Note_Create(qint64 track, qint64 step, qint64 note)
{
    if (step > surfaceEditSeq().SequencerLen())
        return;
    const auto isFree = [step](qint64 t) { return !surfaceEditSeq().is_Note(t, step) && surfaceEditSeq().get_TIE(t, step) == 0; };
    if (isFree(track)) {
        undo("Create a Note");
        surfaceEditSeq().Note_xCreate(track, step, note);
        Sequen_Module::SetCurTrack(track);
        return;
    }
    // The wanted track is occupied by a note or tie, so the first free track from 0 up takes the
    // note and becomes current. If all are occupied, nothing happens and no undo entry is made.
    for (qint64 k = 0; k < Seq_Class::Tracks; ++k) {
        if (!isFree(k))
            continue;
        if (k > 0 && Declaration_Module::EVL_EDIT.is_Unison() && !WarningMenu(QStringLiteral("Unison Mode ON - Create anyway?")))
            return;
        undo("Create a Note");
        surfaceEditSeq().Note_xCreate(k, step, note);
        Sequen_Module::SetCurTrack(k);
        return;
    }
}

void SqS_Surface_Control::Note_Delete(qint64 track, qint64 step)
{
    qint64 r = step;
    // Stops at step 0 even if that step is tied, unlike rootOf, so the walk does not go below 0.
    while (r > 0 && surfaceEditSeq().get_TIE(track, r) > 0)
        --r;
    undo("Delete Note");
    surfaceEditSeq().Note_xDelete(track, r);
    emit Update(Layer_ID, track);
}

void SqS_Surface_Control::Play_Note_ON(qint64 note, qint64 velocity)
{
    if (!SeqNote_Module::PlayNotes_Enabled || note < LowestSoundedNote || note >= Rows)
        return;
    // Drag_Surface asks at each drag event inside the grid; a note already sounding is left alone
    // instead of being struck again.
    if (SeqNote_Module::NotesPlayed[std::size_t(note)])
        return;
    // Has to come before the new note is marked, or it would release that one too.
    Play_Note_OFF();
    SeqNote_Module::NotesPlayed[std::size_t(note)] = true;
    MIDI_Module::Send_CC(NoteOn + Key_Piano_Module::MIDI_CH, int(note), int(velocity));
}

void SqS_Surface_Control::Play_Note_OFF()
{
    for (int n = 0; n < Rows; ++n) {
        if (!SeqNote_Module::NotesPlayed[std::size_t(n)])
            continue;
        MIDI_Module::Send_CC(NoteOff + Key_Piano_Module::MIDI_CH, n, 0);
        SeqNote_Module::NotesPlayed[std::size_t(n)] = false;
    }
}

qint64 SqS_Surface_Control::First_Note_Pos(qint64 track) const
{
    // The inner top pixel of the note's row at the first visible step: note 60 with pTop 40 gives
    // 10 * 27 + 1 = 271.
    return RowHeight * (Rows - 1 - surfaceEditSeq().get_NOTE(track, pLeft) - pTop) + 1;
}

void SqS_Surface_Control::hideEvent(QHideEvent *event)
{
    // A hidden grid may get no mouse release, which otherwise ends the note.
    Play_Note_OFF();
    DrawnControl::hideEvent(event);
}

bool SqS_Surface_Control::event(QEvent *event)
{
    // A grab taken away mid-drag (a window in between, a pop-up) ends the audition too.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        Play_Note_OFF();
    return DrawnControl::event(event);
}
