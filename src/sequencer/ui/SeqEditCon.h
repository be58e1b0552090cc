#pragma once
// The step-sequencer editor: the note grid with its lanes, rulers and scroll bars, the five
// track buttons, FUNCTIONS, "Play Notes", the PLAY / REC lamps and the run-position line, in
// one container that lays them out for its size and answers their events (alignment on the
// grid's position, refresh after a tie, rest or length change, the quick mute, the length bar
// with its undo snapshot, the run position drawn over the grid).
#include <QImage>
#include <QWidget>
#include <array>

class BarIndicClass;
class LedCheckClassLb;
class NoteVelCntr;
class OtherContainerClass;
class QLabel;
class QvLBut;
class SQ_ScrollClass;
class Scroll_Timer;
class SqS_CapRest_control;
class SqS_CapTie_control;
class SqS_CapVel_Control;
class SqS_Hor_Control;
class SqS_Mode_Control;
class SqS_Surface_Control;
class SqS_Velocity_Control;
class SqS_Ver_Control;

class SeqEditCon : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Tracks = 5;

    explicit SeqEditCon(QWidget *parent = nullptr);
    ~SeqEditCon() override;

    qint64 Layer_ID = 0;

    // ---- children (tests and the window reach them here) ---------------------------------
    SqS_Surface_Control *SqS_Surf = nullptr;
    SqS_Velocity_Control *SqS_Vel = nullptr;
    SqS_CapVel_Control *SqS_CapV = nullptr;
    NoteVelCntr *NVC = nullptr;
    QLabel *LabC_Vel = nullptr;
    QLabel *StaticText1 = nullptr;
    SQ_ScrollClass *Scr_Len = nullptr;
    SqS_Ver_Control *SVC = nullptr;
    SqS_Hor_Control *SHC = nullptr;
    SqS_Mode_Control *SMC = nullptr;
    QLabel *LabC_Tie = nullptr;
    SqS_CapTie_control *SqS_CapT = nullptr;
    QvLBut *SeqFunctions = nullptr;
    std::array<QvLBut *, Tracks> TRKcap{};
    QLabel *LabC_Track = nullptr;
    SQ_ScrollClass *Slider_T = nullptr;
    SQ_ScrollClass *Slider_L = nullptr;
    Scroll_Timer *Scroll_Tm = nullptr;
    LedCheckClassLb *AutoNOTE = nullptr;
    SqS_CapRest_control *SqS_CapR = nullptr;
    QLabel *LabC_Rest = nullptr;
    OtherContainerClass *OtherPlay = nullptr;
    OtherContainerClass *OtherRec = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText3 = nullptr;
    BarIndicClass *BIC = nullptr;

    // ---- layout and refresh -------------------------------------------------------------------
    // Opening frames, the first layout, track 1 current, all tracks drawn. Runs once.
    void Event_Open();
    void ResizeMe();
    void Sequencer_SetValue_PS(qint64 layer);
    void SetTracks();
    void Update_Poly(qint64 layer, qint64 track);
    void Update_SeqLength(qint64 layer);
    void ScrollSurf(qint64 row);
    void Center_This(qint64 layer);
    void SetCurTrackButtons();
    // Releases every auditioned note (the editor is hidden or closed).
    void stopAudition();
    // The sequencer's play and record states on the PLAY / REC lamps, without acting.
    void showPlayState(int value);
    void showRecordState(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void CreateControls();
    void bindGrid();
    void bindBars();
    QLabel *label(const QString &text, const QRect &r, int pixels, bool right, const QColor &colour);
    void bindRunner();
    void init_BUFF();
    void AutoNOTE_Clicked();
    void SqS_CapV_ValueChanged(qint64 track, qint64 step);
    void SqS_Vel_ValueChanged(qint64 track, qint64 step);

    QImage BUFF;
    int gwidth = 0;
    int gheight = 0;
    bool m_opened = false;
};
