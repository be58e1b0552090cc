#pragma once
// What the tie row and the rest row share: one 30-pixel cell per step of the current track,
// composed into a 1920-pixel picture that Paint copies; a click pushes its undo snapshot, then
// toggles the row's flag of the step under it through the sequence model (which sends it) and
// raises hasChanged. The two rows differ only in their flag, captions, undo text and whether
// step 0 can be toggled.
#include "sequencer/ui/SqS_StepLane.h"

#include <QImage>
#include <QString>
#include <array>

class SqS_CapFlagRow : public SqS_StepLane
{
    Q_OBJECT
public:
    explicit SqS_CapFlagRow(QWidget *parent = nullptr);

    bool ShowNotes = false;
    std::array<QImage, Steps> PPP; // cell pictures of steps 0..63
    std::array<qint64, Steps + 1> TAG{};

    // Redraws all 64 cells of the current track (the argument is not consulted), repaints once.
    void PaintMe(qint64 track);
    void SetPosition(qint64 track, qint64 left);
    void upDateLen(qint64 lastStep);
    // Redraws the cell of (track, step); with redraw the cell is also repainted on screen.
    void setCaption(qint64 track, qint64 step, bool redraw);
    // value 0 or 1 and step 0..63, else nothing; with store the flag is written (and sent).
    void setFlagValue(qint64 track, qint64 step, qint64 value, bool store);
    // A change asked from outside (the note grid's tie drag): no undo entry here.
    void makeChange(qint64 track, qint64 step, qint64 value);

signals:
    void hasChanged(qint64 track, qint64 step);

protected:
    struct Caption {
        QString text;
        int size;
    };
    virtual qint64 readFlag(qint64 track, qint64 step) const = 0;
    virtual void writeFlag(qint64 track, qint64 step, qint64 value) = 0;
    virtual Caption captionFor(qint64 track, qint64 step) const = 0;
    virtual QString undoText() const = 0;
    virtual bool clickTakesStepZero() const = 0;

    void openEvent() override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;

private:
    void makePictures();
    void toggle(qint64 track, qint64 step);
};

class SqS_CapTie_control : public SqS_CapFlagRow
{
    Q_OBJECT
public:
    using SqS_CapFlagRow::SqS_CapFlagRow;
    void Set_TieValue(qint64 t, qint64 s, qint64 v, bool store) { setFlagValue(t, s, v, store); }
    void Set_TieCaption(qint64 t, qint64 s, bool redraw) { setCaption(t, s, redraw); }
    void Make_Change_Tie(qint64 t, qint64 s, qint64 v) { makeChange(t, s, v); }
    // Every flag of the track from the model; with store each is written back (and sent).
    void Set_AllTieValues(qint64 track, bool store);

protected:
    qint64 readFlag(qint64 track, qint64 step) const override;
    void writeFlag(qint64 track, qint64 step, qint64 value) override;
    Caption captionFor(qint64 track, qint64 step) const override;
    QString undoText() const override { return QStringLiteral("Note Tie"); }
    bool clickTakesStepZero() const override { return false; }
};

class SqS_CapRest_control : public SqS_CapFlagRow
{
    Q_OBJECT
public:
    using SqS_CapFlagRow::SqS_CapFlagRow;
    void Set_RESTValue(qint64 t, qint64 s, qint64 v, bool store) { setFlagValue(t, s, v, store); }
    void Set_RESTCaption(qint64 t, qint64 s, bool redraw) { setCaption(t, s, redraw); }
    void Make_Change_REST(qint64 t, qint64 s, qint64 v) { makeChange(t, s, v); }

protected:
    qint64 readFlag(qint64 track, qint64 step) const override;
    void writeFlag(qint64 track, qint64 step, qint64 value) override;
    Caption captionFor(qint64 track, qint64 step) const override;
    QString undoText() const override { return QStringLiteral("Note Rest"); }
    bool clickTakesStepZero() const override { return true; }
};
