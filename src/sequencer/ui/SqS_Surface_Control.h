#pragma once
// The note grid of the step-sequencer editor: a piano roll of the 64 steps against the 128 note
// rows, every note of the five tracks a bar (the current track red-violet by velocity, the
// others blue), the functions' step range tinted. It paints into a surface of its own size
// built from a pre-rendered background; Paint copies the surface, then lets the host draw the
// run-position line. It is the master of the step frame: its position goes to every lane.
#include "widgets/DrawnControl.h"

#include <QColor>
#include <QImage>
#include <array>
#include <utility>
#include <vector>

class SqS_Surface_Control : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 30;
    static constexpr int RowHeight = 10;
    static constexpr int Steps = 64;
    static constexpr int Rows = 128;

    explicit SqS_Surface_Control(QWidget *parent = nullptr);

    QImage PAP;                      // the background of the whole 1920 × 1280 canvas
    std::array<bool, 151> Sharp{};   // sharp note numbers
    qint64 pLeft = 0;
    qint64 pTop = 0;
    QImage BSURF;                    // the composed surface, the control's size
    bool Initialized = false;
    bool HasStepsSelected = false;   // the functions' range is tinted on full rebuilds
    qint64 SeqLen = 0;
    std::array<bool, 6> Trk_ON{};
    qint64 Layer_ID = 0;
    qint64 Draw_Mode = 1;

    // ---- the step frame -------------------------------------------------------------------
    qint64 Max_HOR() const;
    qint64 Max_VER() const;
    void setLeft(qint64 p);
    void setTOP(qint64 p);
    qint64 getCol(qint64 x) const; // capped at 63
    qint64 getRow(qint64 y) const; // the note under y, at least 0
    // Clamp, PositionChanged (as requested), SetMaxArea, then a full rebuild with redraw.
    void SetPosition(qint64 track, qint64 left, qint64 top, bool redraw);

    // ---- drawing ---------------------------------------------------------------------------
    // Whole columns and rows of the room given; a size below one column or row is ignored.
    void ResizeSurf(qint64 w, qint64 h);
    void SET_SURFACE();
    void PaintSurface_Col(qint64 step);
    void PAINT_NOTE(qint64 step, bool redraw);
    void PAINT_A_NOTE(qint64 track, qint64 step);
    // A step and the steps tied after it on the current track.
    void Draw_Step(qint64 step, bool redraw);
    void Paint_Selected();
    void VisibleTracks(const std::array<bool, 5> &on);
    void D_R_A_W() { reDraw(false); }
    static QColor Track_Color(qint64 track, qint64 velocity);
    static QColor Track_Color_X(qint64 track, qint64 velocity);
    // The step reached by following ties from the step on each track in turn.
    static qint64 Calculate_Steps_Width(qint64 step);

    // ---- editing (SqS_Surface_ControlEdit.cpp) ------------------------------------------
    // Drag states of a press.
    static constexpr qint64 DragNone = 0;
    static constexpr qint64 DragTranspose = 3;
    static constexpr qint64 DragTie = 5;

    qint64 Drag_Type = DragNone;
    qint64 CurRow = 0;
    qint64 CurStep = 0;
    qint64 edge_Note = -1;
    qint64 edge_Step = -1;
    qint64 b_NoteLength = 0;
    bool tie_changed = false;

    // The pointer on the right edge of a note of the track (its last column's right 9 pixels).
    bool FindEdgeOfNote(qint64 track, qint64 x, qint64 y);
    // The note number of the track's note under the pointer, or -1.
    qint64 FindNoteOnTrack(qint64 track, qint64 x, qint64 y) const;
    // The first track (0..4) with a note under the pointer becomes current.
    bool action_LocateNoteAndSwitchTrack(qint64 x, qint64 y);
    void Drag_Surface(qint64 track, qint64 x, qint64 y);
    void Set_NoteValue(qint64 track, qint64 step, qint64 note, bool check, bool redraw);
    // The dragged note ends at the pointer's step; later steps keep their flags from the press.
    void Set_Ties(qint64 track, qint64 x);
    void Make_Change_Tie(qint64 track, qint64 step, qint64 state);
    void pop_NoteDelete(qint64 track, qint64 step, qint64 note);
    void pop_NoteCreate(qint64 track, qint64 step, qint64 note);
    bool WarningMenu(const QString &text);
    void Note_Create(qint64 track, qint64 step, qint64 note);
    void Note_Delete(qint64 track, qint64 step);
    // Audition: at most one note sounds; OFF releases every marked note, also with audition off.
    void Play_Note_ON(qint64 note, qint64 velocity);
    void Play_Note_OFF();
    qint64 First_Note_Pos(qint64 track) const;

signals:
    void PositionChanged(qint64 track, qint64 left, qint64 top);
    void SetMaxArea(qint64 maxLeft, qint64 maxTop);
    void drawRunner(QPainter &g);
    void ValueChanged(qint64 note, qint64 step);
    void Draw_Mode_Change(qint64 mode);
    void WheelScroll(qint64 direction);
    void ChangeCurrentTrack(qint64 track);
    void Update(qint64 layer, qint64 track);
    void TextOutput(const QString &text);
    void TieHasChanged(qint64 track, qint64 step, qint64 state);

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseDragEvent(const QPoint &pos) override;
    void mouseUpEvent(const QPoint &pos) override;
    bool mouseWheelEvent(const QPoint &pos, int deltaX, int deltaY) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void Make_Surface();
    // Step of the note's first step for a column (walking back over ties), -1 for none.
    qint64 rootOf(qint64 track, qint64 step) const;
    // The ties Set_Ties would write for the pointer at x: (step, state) pairs that differ.
    std::vector<std::pair<qint64, qint64>> tieChanges(qint64 track, qint64 x) const;
    std::array<bool, Steps> m_pressTies{}; // the track's tie flags at the press of a tie drag
};
