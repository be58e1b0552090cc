/*
 * The constructor builds, places, opens and wires the controls, then paints them from the edit
 * program. Afterwards control runs through signals: a scroll of the grid is passed to the lanes
 * and rulers, and an edit in one control leads to a repaint of those that show the same steps. The
 * state shared between them is the global Seq64 and Cur_Track, so a program changed directly needs
 * refreshAll() to become visible. The track hook is global too, so only one host should live at a
 * time.
 */
#pragma once
// A small stand-in for the sequencer editor: it creates the grid controls where the editor puts
// them and gives the answers the editor gives to their events (alignment, refresh after a tie
// or rest change, the quick mute of the caption row), so the controls are tested together.
#include "sequencer/SeqNote_Module.h"
#include "sequencer/SequencerHooks.h"
#include "sequencer/Sequen_Module.h"
#include "sequencer/newUpdateModule.h"
#include "sequencer/ui/NoteVelCntr.h"
#include "sequencer/ui/SqS_CapFlagRow.h"
#include "sequencer/ui/SqS_CapVel_Control.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Mode_Control.h"
#include "sequencer/ui/SqS_Surface_Control.h"
#include "sequencer/ui/SqS_Velocity_Control.h"
#include "sequencer/ui/SqS_Ver_Control.h"

#include <QWidget>

class LaneHost : public QWidget
{
public:
    static constexpr int GridLeft = 76;
    static constexpr int GridTop = 44;

    // Made with the host as parent, so Qt deletes them with it.
    SqS_Surface_Control *grid = new SqS_Surface_Control(this);
    SqS_Velocity_Control *vel = new SqS_Velocity_Control(this);
    SqS_CapVel_Control *capV = new SqS_CapVel_Control(this);
    SqS_CapTie_control *capT = new SqS_CapTie_control(this);
    SqS_CapRest_control *capR = new SqS_CapRest_control(this);
    SqS_Hor_Control *shc = new SqS_Hor_Control(this);
    SqS_Ver_Control *svc = new SqS_Ver_Control(this);
    SqS_Mode_Control *smc = new SqS_Mode_Control(this);
    NoteVelCntr *nvc = new NoteVelCntr(this);

    explicit LaneHost(int gridWidth = 600, int gridHeight = 260)
    {
        resize(GridLeft + gridWidth + 20, 520);
        setStyleSheet(QStringLiteral("background: #202020;"));
        vel->setGeometry(GridLeft, 311, 736, 127);
        capV->setGeometry(GridLeft, 440, 736, 20);
        capT->setGeometry(GridLeft, 462, 736, 20);
        capR->setGeometry(GridLeft, 484, 736, 20);
        shc->setGeometry(GridLeft, 24, 20, 19);
        svc->setGeometry(16, GridTop, 60, 20);
        smc->setGeometry(16, 24, 60, 20);
        grid->move(GridLeft, GridTop);
        for (DrawnControl *c : std::initializer_list<DrawnControl *>{grid, vel, capV, capT, capR, shc, svc, smc})
            c->open();
        // The lanes and rulers take their size from the grid afterwards, not from the arguments,
        // because the grid may settle on another size: asked for 625 by 405 it stays at 600 by
        // 400.
        grid->ResizeSurf(gridWidth, gridHeight);
        for (QWidget *lane : std::initializer_list<QWidget *>{vel, capV, capT, capR})
            lane->setGeometry(GridLeft, lane->y(), grid->width(), lane->height());
        shc->ResizeMe(grid->width());
        svc->ResizeVerCnt(60, grid->height());
        // Ends where the grid begins: 16 + 34 + 26 = 76.
        nvc->setGeometry(svc->x() + 34, vel->y(), 26, vel->height());

        // Left and top arrive as they were asked for, not yet limited; the receivers limit them
        // themselves.
        QObject::connect(grid, &SqS_Surface_Control::PositionChanged, grid, [this](qint64 t, qint64 left, qint64 top) {
            vel->SetPosition(left);
            capV->SetPosition(t, left);
            capT->SetPosition(t, left);
            capR->SetPosition(t, left);
            shc->SetPosition(left, true);
            svc->SetPosition(t, top, true);
        });
        // A tie changes which steps begin a note, so the caption row is painted again as well; a
        // rest needs only its own row.
        QObject::connect(capT, &SqS_CapFlagRow::hasChanged, capT, [this](qint64 t, qint64) {
            Update_Poly(t);
            capV->PaintMe();
            capT->PaintMe(t);
        });
        QObject::connect(capR, &SqS_CapFlagRow::hasChanged, capR, [this](qint64 t, qint64) {
            Update_Poly(t);
            capR->PaintMe(t);
        });
        QObject::connect(vel, &SqS_Velocity_Control::ValueChanged, vel, [this](qint64 t, qint64 step, qint64) {
            capV->set_VelCaption(t, step, true);
            grid->Draw_Step(step, true);
        });
        // The undo entry is added before the velocity changes. A sounding step keeps its value in
        // TAG and goes to 0; a silent one gets TAG back, or 100 when nothing was kept: 77 becomes
        // 0, then 77 again.
        QObject::connect(capV, &SqS_CapVel_Control::ValueChanged, capV, [this](qint64 t, qint64 step) {
            newUpdateModule::UNDO_PARAM.Add_mParams(0, QStringLiteral("Note Velocity"));
            const qint64 v = SeqNote_Module::Seq64.get_VEL(t, step);
            if (v > 0) {
                capV->TAG[std::size_t(step)] = v;
                vel->Set_Vel_Value(t, step, 0, true);
            } else {
                const qint64 back = capV->TAG[std::size_t(step)];
                vel->Set_Vel_Value(t, step, back > 0 ? back : 100, true);
            }
        });
        QObject::connect(grid, &SqS_Surface_Control::TieHasChanged, grid,
                         [this](qint64 t, qint64 step, qint64 state) { capT->Make_Change_Tie(t, step, state); });
        QObject::connect(grid, &SqS_Surface_Control::Update, grid, [this](qint64, qint64 t) { Update_Poly(t); });
        // The hook captures this host, so the destructor has to replace it; a callable that does
        // nothing keeps later track changes harmless.
        SequencerHooks::currentTrackChanged = [this](qint64) { refreshAll(); };
        refreshAll();
    }

    ~LaneHost() override { SequencerHooks::currentTrackChanged = [](qint64) {}; }

    // The editor's refresh of lengths, lane and grid for a track.
    void Update_Poly(qint64 track)
    {
        const qint64 last = SeqNote_Module::Seq64.SequencerLen();
        shc->upDateLen(last);
        vel->upDateLen(last);
        capV->upDateLen(last);
        capT->upDateLen(last);
        capR->upDateLen(last);
        vel->PaintMe(track);
        // Columns come before notes, since a tied note reaches over several columns and must lie
        // on top of them.
        for (qint64 s = 0; s < 64; ++s)
            grid->PaintSurface_Col(s);
        for (qint64 s = 0; s < 64; ++s)
            grid->PAINT_NOTE(s, false);
        grid->D_R_A_W();
    }

    // Everything drawn again from the edit program (a new track or program).
    void refreshAll()
    {
        // Runs first so that the rows already know the current length when they paint.
        Update_Poly(Sequen_Module::Cur_Track);
        capV->PaintMe();
        capT->PaintMe(Sequen_Module::Cur_Track);
        capR->PaintMe(Sequen_Module::Cur_Track);
    }
};
